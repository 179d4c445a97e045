#include "mjpeg_avi.h"
#include "overlay_fixture.h"

#include "foundation/configuration.h"
#include "overlays/overlay_set.h"
#include "overlays/overlay_windows.h"
#include "overlays/picture_box.h"
#include "overlays/video_overlay.h"

#include <QFile>
#include <QTest>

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

QColor Centre(VideoOverlay& video)
{
    return Grab(video).pixelColor(video.width() / 2, video.height() / 2);
}

} // namespace

class VideoOverlayTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void videoLoopsFromItsBeginningUntilHidden();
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

void VideoOverlayTest::videoLoopsFromItsBeginningUntilHidden()
{
    // Half a second of red, then half a second of blue.
    std::vector<QColor> frames(10, Qt::red);
    frames.resize(20, Qt::blue);
    QVERIFY(testing::WriteMjpegAvi(InFolder(*dir_, "avi", "race_video_top.avi"), frames, 20));

    OverlaySet set(*windows_, OverlayMode::Race, nullptr);
    VideoOverlay& video = windows_->TopVideo();
    QVERIFY(set.Toggle(Overlay::TopVideo));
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

    QVERIFY(!set.Toggle(Overlay::TopVideo));
    QVERIFY(video.Player().source().isEmpty());
    QCOMPARE(video.Player().playbackState(), QMediaPlayer::StoppedState);

    // Shown again with the file gone: black, nothing left of the last frame.
    QVERIFY(QFile::remove(InFolder(*dir_, "avi", "race_video_top.avi")));
    QVERIFY(set.Toggle(Overlay::TopVideo));
    QVERIFY(video.Player().source().isEmpty());
    QVERIFY(AllBlack(video));
}

void VideoOverlayTest::undecodableVideoStaysBlack()
{
    QFile junk(InFolder(*dir_, "avi", "practice_video_bottom.avi"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray("RIFF\x10\x00\x00\x00" "AVI LIST garbage that no demuxer accepts", 48));
    junk.close();

    OverlaySet set(*windows_, OverlayMode::Practice, nullptr);
    VideoOverlay& video = windows_->BottomVideo();
    QVERIFY(set.Toggle(Overlay::BottomVideo));
    QCOMPARE(video.geometry(), QRect(617, 424, 399, 298));
    QTRY_VERIFY_WITH_TIMEOUT(video.Player().mediaStatus() == QMediaPlayer::InvalidMedia
                                 || video.Player().error() != QMediaPlayer::NoError,
                             kStartWaitMs);
    QVERIFY(video.isVisible());
    QVERIFY(AllBlack(video));
    QVERIFY(!set.Toggle(Overlay::BottomVideo));
}

} // namespace quen

QTEST_MAIN(quen::VideoOverlayTest)
#include "video_overlay_test.moc"
