#include "overlays/video_overlay.h"

#include "overlays/overlay_file.h"
#include "overlays/picture_box.h"
#include "overlays/player/video_playback.h"

namespace quen {

VideoOverlay::VideoOverlay(OverlayPane which) : MediaOverlay(which)
{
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
    playback_.reset();
}

VideoPlayback& VideoOverlay::Player()
{
    if (!playback_) {
        VideoPlayback::Notices notices;
        notices.frame = [this](const QImage& picture) {
            // Frames still in flight after a pause must not light up a hidden window.
            if (isVisible())
                Surface().SetPicture(picture);
        };
        notices.failed = [this] { Surface().Clear(); };
        playback_ = MakeMediaPlayback(std::move(notices));
    }
    return *playback_;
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
    Player().Play(file);
}

void VideoOverlay::Release()
{
    if (playback_)
        playback_->Release();
}

void VideoOverlay::hideEvent(QHideEvent* event)
{
    if (playback_ && !playback_->File().isEmpty()) {
        playback_->Pause();
        release_.start();
    }
    Surface().Clear();
    MediaOverlay::hideEvent(event);
}

} // namespace quen
