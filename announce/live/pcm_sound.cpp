/*
 * Reads WAV files into raw samples with their format, and works out frame sizes and durations from
 * that format. ParseWav walks the chunks in file order, keeps the format from the "fmt " chunk and
 * returns at the first "data" chunk, skipping other chunks by their size. The little-endian
 * readers do no bounds check, so ParseWav tests sizes before it calls them.
 */
#include "announce/live/pcm_sound.h"

namespace quen {
namespace {

std::uint32_t Le32(std::string_view s, std::size_t at)
{
    // The bytes go through uint8_t because a signed char of 0xFF would spread its sign over the
    // higher bits. The top byte is widened to unsigned before the shift so that it cannot reach an
    // int's sign bit.
    return static_cast<std::uint8_t>(s[at]) | static_cast<std::uint8_t>(s[at + 1]) << 8 |
           static_cast<std::uint8_t>(s[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at + 3])) << 24;
}

std::uint16_t Le16(std::string_view s, std::size_t at)
{
    // The low byte comes first: 0x22 0x56 reads as 0x5622, or 22050.
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(s[at]) | static_cast<std::uint8_t>(s[at + 1]) << 8);
}

constexpr std::uint16_t kFormatPcm = 1, kFormatFloat = 3, kFormatExtensible = 0xFFFE;

} // namespace

int PcmFormat::BytesPerFrame() const
{
    int bytes = 2;
    switch (sample) {
    case Sample::U8: bytes = 1; break;
    case Sample::S16: bytes = 2; break;
    case Sample::S24: bytes = 3; break;
    case Sample::S32:
    case Sample::F32: bytes = 4; break;
    }
    // 24-bit stereo gives 3 * 2 = 6 bytes.
    return bytes * channels;
}

double PcmSound::Seconds() const
{
    const int frame = format.BytesPerFrame();
    if (frame <= 0 || format.rate <= 0)
        return 0;
    // The integer division leaves out an incomplete last frame: 44101 bytes of 16-bit mono are
    // 22050 frames, or 1 s at 22050 Hz.
    return static_cast<double>(bytes.size() / static_cast<std::size_t>(frame)) / format.rate;
}

std::optional<PcmSound> ParseWav(std::string_view file)
{
    if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.substr(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<PcmFormat> format;
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        const std::string_view id = file.substr(at, 4);
        const std::size_t size = Le32(file, at + 4);
        const std::size_t body = at + 8;
        // The loop condition ensures body is within the file, so the subtraction cannot wrap. Only
        // the data chunk may claim more than is there.
        if (size > file.size() - body) {
            if (id != "data")
                return std::nullopt;
        }
        if (id == "fmt ") {
            // The fields read below end at byte 16 of the chunk.
            if (size < 16)
                return std::nullopt;
            std::uint16_t tag = Le16(file, body);
            const int channels = Le16(file, body + 2);
            const int rate = static_cast<int>(Le32(file, body + 4));
            const int bits = Le16(file, body + 14);
            // The extensible form keeps the real tag in the first two bytes of its subformat, at
            // offset 24. A chunk too short for that keeps the extensible tag and is refused below.
            if (tag == kFormatExtensible && size >= 26)
                tag = Le16(file, body + 24);
            PcmFormat f;
            f.rate = rate;
            f.channels = channels;
            if (tag == kFormatPcm && bits == 8)
                f.sample = PcmFormat::Sample::U8;
            else if (tag == kFormatPcm && bits == 16)
                f.sample = PcmFormat::Sample::S16;
            else if (tag == kFormatPcm && bits == 24)
                f.sample = PcmFormat::Sample::S24;
            else if (tag == kFormatPcm && bits == 32)
                f.sample = PcmFormat::Sample::S32;
            else if (tag == kFormatFloat && bits == 32)
                f.sample = PcmFormat::Sample::F32;
            else
                return std::nullopt;
            // At least one channel means a frame size above zero for the remainder taken below. A
            // rate too large for int turns negative in the cast and fails the lower limit.
            if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000)
                return std::nullopt;
            format = f;
        } else if (id == "data") {
            if (!format)
                return std::nullopt;
            // Writers that stream often leave the size open; take what is there.
            const std::size_t length = std::min(size, file.size() - body);
            const std::size_t frame = static_cast<std::size_t>(format->BytesPerFrame());
            PcmSound sound{*format, {}};
            // Cuts the end to whole frames: 1003 bytes with 4-byte frames keep 1003 - 3 = 1000.
            sound.bytes.assign(file.begin() + static_cast<std::ptrdiff_t>(body),
                               file.begin() + static_cast<std::ptrdiff_t>(body + length - length % frame));
            return sound;
        }
        // Chunks start at even offsets, so an odd size is followed by a padding byte: size 5 moves
        // on by 6.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace quen
