#include "overlays/player/video_playback.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

namespace quen {
namespace {

// The GStreamer back end is the one set up with the decoders the club's AVI
// files need; an explicit choice in the environment still wins.
void PreferGStreamer()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
}

class MediaPlayback final : public VideoPlayback {
public:
    explicit MediaPlayback(Notices notices) : notices_(std::move(notices))
    {
        PreferGStreamer();
        player_ = std::make_unique<QMediaPlayer>();
        player_->setVideoSink(&sink_);
        // Writing sound to a device that is not there brings the player down.
        if (!QMediaDevices::audioOutputs().isEmpty()) {
            audio_ = std::make_unique<QAudioOutput>();
            player_->setAudioOutput(audio_.get());
        }
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &context_, [this](const QVideoFrame& frame) {
            // Frames still in flight after a pause are not the overlay's any more.
            if (!wanted_ || player_->source().isEmpty())
                return;
            QImage picture = frame.toImage();
            if (!picture.isNull() && notices_.frame)
                notices_.frame(picture);
        });
        QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, &context_,
                         [this](QMediaPlayer::MediaStatus status) { OnStatus(status); });
        QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, &context_, [this] { Fail(); });
    }

    ~MediaPlayback() override
    {
        // No notice may reach the overlay once it lets go of this player.
        context_.disconnect();
        QObject::disconnect(player_.get(), nullptr, &context_, nullptr);
        QObject::disconnect(&sink_, nullptr, &context_, nullptr);
        player_.reset();
    }

    void Play(const QString& file) override
    {
        wanted_ = true;
        // Setting the source reads the file afresh even under the same name.
        player_->setSource(QUrl::fromLocalFile(file));
        player_->play();
    }

    void Pause() override
    {
        wanted_ = false;
        if (!player_->source().isEmpty())
            player_->pause();
    }

    void Release() override
    {
        wanted_ = false;
        if (!player_->source().isEmpty())
            player_->setSource(QUrl());
    }

    QString File() const override { return player_->source().toLocalFile(); }
    bool IsPlaying() const override { return player_->playbackState() == QMediaPlayer::PlayingState; }
    bool PlaysSound() const override { return player_->audioOutput() != nullptr; }

private:
    void OnStatus(QMediaPlayer::MediaStatus status)
    {
        if (status == QMediaPlayer::EndOfMedia) {
            // Playing again from inside the end notice is lost by the player;
            // asking once control is back in the event loop is not.
            QTimer::singleShot(0, &context_, [this] { PlayAgain(); });
        } else if (status == QMediaPlayer::InvalidMedia) {
            Fail();
        }
    }

    void PlayAgain()
    {
        if (!wanted_ || player_->source().isEmpty())
            return;
        player_->setPosition(0);
        player_->play();
    }

    void Fail()
    {
        if (notices_.failed)
            notices_.failed();
    }

    Notices notices_;
    QObject context_; // the receiver of the player's signals; they end with it
    QVideoSink sink_;
    std::unique_ptr<QAudioOutput> audio_;
    std::unique_ptr<QMediaPlayer> player_;
    bool wanted_ = false;
};

VideoPlayback* MakeMediaPlayback(VideoPlayback::Notices notices) { return new MediaPlayback(std::move(notices)); }

const VideoPlayerFunctions kFunctions{sizeof(VideoPlayerFunctions), &MakeMediaPlayback};

} // namespace
} // namespace quen

extern "C" __attribute__((visibility("default"))) const void* quen_video_player_functions()
{
    return &quen::kFunctions;
}
