/*
 * Builds a whole AVI file in memory as nested RIFF chunks and writes it out in one go. The frames
 * are encoded first, because the headers state the largest frame's size; then come the headers,
 * and last the picture and sound data together with the index that points into it. The header
 * fields have no names in the file, only positions, so none may be moved or left out.
 */
#include "mjpeg_avi.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>

namespace quen::testing {
namespace {

// RIFF numbers are little-endian, whatever the machine: 0x10 becomes the bytes 10 00 00 00.
void U32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void U16(QByteArray& out, quint16 v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

QByteArray Chunk(const char* id, const QByteArray& body)
{
    QByteArray out(id, 4);
    U32(out, static_cast<quint32>(body.size()));
    out += body;
    // Chunks start at even offsets. The pad byte is not counted in the size field: a body of 5
    // bytes says 5 but takes 4 + 4 + 5 + 1 = 14 bytes.
    if (body.size() % 2)
        out.append('\0');
    return out;
}

// The type tag is part of the body, so the list's size includes its 4 bytes.
QByteArray List(const char* type, const QByteArray& body) { return Chunk("LIST", QByteArray(type, 4) + body); }

QByteArray Jpeg(const QColor& colour, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

constexpr quint32 kSoundRate = 8000;

QByteArray SoundStream(quint32 samples)
{
    // The length is given because the literal holds zero bytes, at which QByteArray would
    // otherwise stop.
    QByteArray strh("auds\0\0\0\0", 8);
    U32(strh, 0);
    U16(strh, 0);
    U16(strh, 0);
    U32(strh, 0);
    U32(strh, 1);          // block size
    U32(strh, kSoundRate); // bytes per second
    U32(strh, 0);
    // With one byte per sample, this length counts samples and bytes alike.
    U32(strh, samples);
    U32(strh, kSoundRate);
    U32(strh, 0xFFFFFFFFu);
    U32(strh, 1);
    for (int i = 0; i < 4; ++i)
        U16(strh, 0);

    QByteArray strf;
    U16(strf, 1); // PCM
    U16(strf, 1); // mono
    U32(strf, kSoundRate);
    U32(strf, kSoundRate);
    U16(strf, 1);
    U16(strf, 8);
    U16(strf, 0);
    return List("strl", Chunk("strh", strh) + Chunk("strf", strf));
}

} // namespace

bool WriteMjpegAvi(const QString& file, const std::vector<QColor>& frames, int framesPerSecond, bool withSound,
                   int width, int height)
{
    std::vector<QByteArray> jpegs;
    quint32 largest = 0;
    for (const QColor& colour : frames) {
        jpegs.push_back(Jpeg(colour, width, height));
        largest = std::max(largest, static_cast<quint32>(jpegs.back().size()));
    }
    const auto count = static_cast<quint32>(frames.size());

    QByteArray avih;
    // framesPerSecond must be above zero, as it divides here and below. 10 gives 100000; 30 is cut
    // to 33333, while the rate and scale in the stream header stay exact.
    U32(avih, 1000000 / static_cast<quint32>(framesPerSecond)); // microseconds per frame
    U32(avih, largest * static_cast<quint32>(framesPerSecond));
    U32(avih, 0);
    U32(avih, 0x10); // has an index
    U32(avih, count);
    U32(avih, 0);
    U32(avih, withSound ? 2 : 1); // streams
    U32(avih, largest);
    U32(avih, static_cast<quint32>(width));
    U32(avih, static_cast<quint32>(height));
    for (int i = 0; i < 4; ++i)
        U32(avih, 0);

    QByteArray strh("vidsMJPG", 8);
    U32(strh, 0);
    U16(strh, 0);
    U16(strh, 0);
    U32(strh, 0);
    U32(strh, 1);                                     // scale
    U32(strh, static_cast<quint32>(framesPerSecond)); // rate
    U32(strh, 0);
    U32(strh, count);
    U32(strh, largest);
    U32(strh, 0xFFFFFFFFu);
    U32(strh, 0);
    U16(strh, 0);
    U16(strh, 0);
    U16(strh, static_cast<quint16>(width));
    U16(strh, static_cast<quint16>(height));

    QByteArray strf;
    // 40 is the size of the bitmap header that these fields make up.
    U32(strf, 40);
    U32(strf, static_cast<quint32>(width));
    U32(strf, static_cast<quint32>(height));
    U16(strf, 1);
    U16(strf, 24);
    strf += QByteArray("MJPG", 4);
    U32(strf, static_cast<quint32>(width * height * 3));
    for (int i = 0; i < 4; ++i)
        U32(strf, 0);

    const quint32 soundPerFrame = kSoundRate / static_cast<quint32>(framesPerSecond);
    QByteArray streams = List("strl", Chunk("strh", strh) + Chunk("strf", strf));
    if (withSound)
        streams += SoundStream(soundPerFrame * count);
    QByteArray hdrl = List("hdrl", Chunk("avih", avih) + streams);
    // 8-bit PCM is unsigned, so silence is the midpoint 0x80, not zero.
    const QByteArray silence(static_cast<qsizetype>(soundPerFrame), '\x80');

    QByteArray movi;
    QByteArray index;
    for (const QByteArray& jpeg : jpegs) {
        // Taken before the chunk is appended, so it points at the chunk's own header. The first
        // frame is at 4, right behind the tag, and pad bytes of earlier chunks are counted in.
        quint32 offset = 4 + static_cast<quint32>(movi.size()); // from the "movi" tag
        movi += Chunk("00dc", jpeg);
        index += QByteArray("00dc", 4);
        U32(index, 0x10); // key frame
        U32(index, offset);
        U32(index, static_cast<quint32>(jpeg.size()));
        if (withSound) {
            offset = 4 + static_cast<quint32>(movi.size());
            movi += Chunk("01wb", silence);
            index += QByteArray("01wb", 4);
            U32(index, 0x10);
            U32(index, offset);
            U32(index, static_cast<quint32>(silence.size()));
        }
    }

    QByteArray riff = Chunk("RIFF", QByteArray("AVI ", 4) + hdrl + List("movi", movi) + Chunk("idx1", index));
    QFile out(file);
    // A short write counts as failure, not only a file that cannot be opened.
    return out.open(QIODevice::WriteOnly) && out.write(riff) == riff.size();
}

} // namespace quen::testing
