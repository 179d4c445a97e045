#include "overlays/video_overlay.h"

#include "overlays/overlay_file.h"
#include "overlays/picture_box.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace quen {
namespace {

// The GStreamer back end is the one set up with the decoders the club's AVI
// files need; an explicit choice in the environment still wins.
void PreferGStreamer()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
}

} // namespace

VideoOverlay::VideoOverlay(OverlayPane which) : MediaOverlay(which)
{
    PreferGStreamer();
    player_ = new QMediaPlayer(this);
    sink_ = new QVideoSink(this);
    player_->setVideoSink(sink_);
    // Writing sound to a device that is not there brings the player down.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        audio_ = new QAudioOutput(this);
        player_->setAudioOutput(audio_);
    }
    connect(sink_, &QVideoSink::videoFrameChanged, this, &VideoOverlay::ShowFrame);
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, &VideoOverlay::OnStatus);
    connect(player_, &QMediaPlayer::errorOccurred, this, [this] { Surface().Clear(); });

    // Long enough for a pause to have settled in the player, after which
    // letting go of the file takes a few milliseconds only.
    release_.setSingleShot(true);
    release_.setInterval(1000);
    connect(&release_, &QTimer::timeout, this, &VideoOverlay::Release);
}

VideoOverlay::~VideoOverlay()
{
    // The player goes first, while this window can still take its last notices.
    release_.stop();
    player_->disconnect(this);
    sink_->disconnect(this);
    delete player_;
    player_ = nullptr;
}

void VideoOverlay::Load(OverlayMode mode)
{
    release_.stop();
    Surface().Clear();
    QString file = ExistingOverlayFile(Which(), mode);
    if (file.isEmpty()) {
        Release();
        return;
    }
    // Setting the source reads the file afresh even under the same name.
    player_->setSource(QUrl::fromLocalFile(file));
    player_->play();
}

void VideoOverlay::ShowFrame(const QVideoFrame& frame)
{
    // Frames still in flight after a pause must not light up a hidden window.
    if (!isVisible() || player_->source().isEmpty())
        return;
    QImage picture = frame.toImage();
    if (!picture.isNull())
        Surface().SetPicture(picture);
}

void VideoOverlay::OnStatus(QMediaPlayer::MediaStatus status)
{
    if (status == QMediaPlayer::EndOfMedia) {
        // Playing again from inside the end notice is lost by the player;
        // asking once control is back in the event loop is not.
        QTimer::singleShot(0, this, &VideoOverlay::PlayAgain);
    } else if (status == QMediaPlayer::InvalidMedia) {
        Surface().Clear();
    }
}

void VideoOverlay::PlayAgain()
{
    if (!isVisible() || player_->source().isEmpty())
        return;
    player_->setPosition(0);
    player_->play();
}

void VideoOverlay::Release()
{
    if (!player_->source().isEmpty())
        player_->setSource(QUrl());
}

void VideoOverlay::hideEvent(QHideEvent* event)
{
    if (!player_->source().isEmpty()) {
        player_->pause();
        release_.start();
    }
    Surface().Clear();
    MediaOverlay::hideEvent(event);
}

} // namespace quen
