#include "mjpeg_avi.h"
#include "overlay_fixture.h"

#include "foundation/config_lookups.h"
#include "overlays/overlay_set.h"
#include "overlays/overlay_windows.h"
#include "overlays/picture_box.h"
#include "overlays/player/video_playback.h"
#include "overlays/video_overlay.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QTest>
#include <QtEndian>

namespace quen {
namespace {

using testing::AllBlack;
using testing::Grab;
using testing::InFolder;
using testing::Near;

// Generous bounds for a decoder that may be slow to start on a busy machine;
// they only end a wait that would otherwise never finish.
constexpr int kStartWaitMs = 20000;
constexpr int kLoopWaitMs = 20000;

QColor Centre(VideoOverlay& video) { return Grab(video).pixelColor(video.width() / 2, video.height() / 2); }

} // namespace

class VideoOverlayTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void videoLoopsFromItsBeginningUntilHidden_data();
    void videoLoopsFromItsBeginningUntilHidden();
    void undecodableVideoStaysBlack_data();
    void undecodableVideoStaysBlack();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<OverlayWindows> windows_;
};

void VideoOverlayTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    testing::UseFreshProgramFolder(*dir_);
    windows_ = std::make_unique<OverlayWindows>();
}

void VideoOverlayTest::cleanup()
{
    windows_.reset();
    dir_.reset();
}

void VideoOverlayTest::videoLoopsFromItsBeginningUntilHidden_data()
{
    QTest::addColumn<bool>("withSound");
    QTest::newRow("picture only") << false;
    // Played with or without an audio output, whichever this machine has.
    QTest::newRow("with a sound track") << true;
}

void VideoOverlayTest::videoLoopsFromItsBeginningUntilHidden()
{
    QFETCH(bool, withSound);
    // Half a second of red, then half a second of blue.
    std::vector<QColor> frames(10, Qt::red);
    frames.resize(20, Qt::blue);
    QVERIFY(testing::WriteMjpegAvi(InFolder(*dir_, "avi", "race_video_top.avi"), frames, 20, withSound));

    OverlaySet set(*windows_, OverlayMode::Race, nullptr);
    VideoOverlay& video = windows_->TopVideo();
    QVERIFY(set.Toggle(OverlayPane::TopVideo));
    QVERIFY(video.Playback());
    // Sound goes to an output only when the system has one.
    if (qEnvironmentVariableIsSet("QUEN_TEST_AUDIO_OUTPUT"))
        QVERIFY(!QMediaDevices::audioOutputs().isEmpty());
    QCOMPARE(video.Playback()->PlaysSound(), !QMediaDevices::audioOutputs().isEmpty());
    QCOMPARE(video.geometry(), QRect(655, 81, 361, 320));
    QTRY_VERIFY_WITH_TIMEOUT(Near(Centre(video), Qt::red), kStartWaitMs);
    // The content sits at 20, 40; the border around it stays black.
    QVERIFY(Near(Grab(video).pixelColor(10, 20), Qt::black, 8));
    QVERIFY(Near(Grab(video).pixelColor(20 + 5, 40 + 5), Qt::red));

    // Red again after blue means it started over; twice, so the restart
    // itself is followed by another one.
    for (int loop = 0; loop < 2; ++loop) {
        QTRY_VERIFY_WITH_TIMEOUT(Near(Centre(video), Qt::blue), kLoopWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(Near(Centre(video), Qt::red), kLoopWaitMs);
    }

    // Hidden in the blue half, the file replaced and shown again at once:
    // the new file from its beginning.
    QTRY_VERIFY_WITH_TIMEOUT(Near(Centre(video), Qt::blue), kLoopWaitMs);
    QVERIFY(!set.Toggle(OverlayPane::TopVideo));
    QVERIFY(!video.Playback()->IsPlaying());
    std::vector<QColor> replaced(10, Qt::green);
    replaced.resize(20, Qt::blue);
    QVERIFY(testing::WriteMjpegAvi(InFolder(*dir_, "avi", "race_video_top.avi"), replaced, 20, withSound));
    QVERIFY(set.Toggle(OverlayPane::TopVideo));
    QVERIFY(!Near(Centre(video), Qt::blue));
    QTRY_VERIFY_WITH_TIMEOUT(Near(Centre(video), Qt::green), kStartWaitMs);

    // Hidden for good: the picture stops at once and the file is let go.
    QVERIFY(!set.Toggle(OverlayPane::TopVideo));
    QVERIFY(!video.Playback()->IsPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(video.Playback()->File().isEmpty(), kStartWaitMs);

    // Shown again with the file gone: black, nothing left of the last frame.
    QVERIFY(QFile::remove(InFolder(*dir_, "avi", "race_video_top.avi")));
    QVERIFY(set.Toggle(OverlayPane::TopVideo));
    QVERIFY(video.Playback()->File().isEmpty());
    QVERIFY(AllBlack(video));
}

void VideoOverlayTest::undecodableVideoStaysBlack_data()
{
    QTest::addColumn<bool>("container"); // a sound AVI container around frames that are no pictures
    QTest::newRow("not a video at all") << false;
    QTest::newRow("frames that are no pictures") << true;
}

void VideoOverlayTest::undecodableVideoStaysBlack()
{
    QFETCH(bool, container);
    const QString file = InFolder(*dir_, "avi", "practice_video_bottom.avi");
    QByteArray bytes("RIFF\x10\x00\x00\x00"
                     "AVI LIST garbage that no demuxer accepts",
                     48);
    if (container) {
        QVERIFY(testing::WriteMjpegAvi(file, std::vector<QColor>(20, Qt::white), 20, true));
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        bytes = in.readAll();
        // Every frame's data overwritten, the chunk sizes left as they are.
        for (qsizetype at = bytes.indexOf("00dc"); at >= 0; at = bytes.indexOf("00dc", at + 4)) {
            auto size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
            if (at + 8 + size <= bytes.size())
                std::fill(bytes.begin() + at + 8, bytes.begin() + at + 8 + size, '\x55');
        }
    }
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    OverlaySet set(*windows_, OverlayMode::Practice, nullptr);
    VideoOverlay& video = windows_->BottomVideo();
    QVERIFY(set.Toggle(OverlayPane::BottomVideo));
    QCOMPARE(video.geometry(), QRect(617, 424, 399, 298));
    // A good file shows its first picture well within this time; depending
    // on how far the player gets, it reports an error or keeps trying. The
    // window stays black throughout.
    for (int look = 0; look < 10; ++look) {
        QTest::qWait(150);
        QVERIFY(AllBlack(video));
    }
    QVERIFY(video.isVisible());
    QVERIFY(!set.Toggle(OverlayPane::BottomVideo));
    QVERIFY(!video.isVisible());
}

} // namespace quen

QTEST_MAIN(quen::VideoOverlayTest)
#include "video_overlay_test.moc"
