// The top or bottom video overlay: a video from the "avi" folder played on the
// 320 x 240 content area, over and over until the window is hidden. Hiding
// stops the picture at once and lets go of the file a moment later: the media
// player blocks for a good part of a second when it is torn down while still
// running, and that must not hold up a session loop polling the console.
//
// Playback goes through the toolkit's media player, loaded as a module and
// made the first time a video file is shown; its frames are painted by the
// window itself, so the overlay looks the same on every display (and in a
// screenshot) as the image overlays do. Sound is played only when the system
// has an audio output. A player that cannot be loaded is said so in the
// window, in place of the video.
#pragma once

#include "foundation/loadable_module.h"
#include "overlays/media_overlay.h"

#include <QTimer>

#include <memory>

namespace quen {

class VideoPlayback;

class VideoOverlay : public MediaOverlay {
public:
    explicit VideoOverlay(OverlayPane which);
    ~VideoOverlay() override;

    void Load(OverlayMode mode) override;

    // Read-only access for diagnostics: the player, null until the first
    // video file is shown.
    const VideoPlayback* Playback() const { return playback_.get(); }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // Null when the player's module cannot be loaded.
    VideoPlayback* Player();
    void Release();

    QTimer release_;
    std::unique_ptr<VideoPlayback> playback_;
};

// The video player's module, loaded if not yet.
ModuleCheck VideoPlayerModule();

} // namespace quen
