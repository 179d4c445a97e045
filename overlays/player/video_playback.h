// What a video overlay asks of the media player: one file played over and
// over, each decoded picture handed back. The player is a module of its own
// (quen_video_player), loaded with the toolkit's multimedia libraries the
// first time a video is shown, so a night that shows none never loads them.
#pragma once

#include <QImage>
#include <QString>

#include <cstddef>
#include <functional>

namespace quen {

class VideoPlayback {
public:
    struct Notices {
        std::function<void(const QImage&)> frame; // each picture decoded while playing
        std::function<void()> failed;             // the file cannot be played
    };

    virtual ~VideoPlayback() = default;

    // Plays the file from its beginning, and again each time it ends, until
    // Pause or Release; the file is read afresh even under the same name.
    virtual void Play(const QString& file) = 0;
    // Stops the picture at once and keeps the file: letting go of a running
    // player blocks for a good part of a second.
    virtual void Pause() = 0;
    // Lets go of the file (quick once paused a moment).
    virtual void Release() = 0;

    // The file held (empty when none), for diagnostics and tests.
    virtual QString File() const = 0;
    virtual bool IsPlaying() const = 0;
    // Whether the sound track goes to an audio output (only when the system has one).
    virtual bool PlaysSound() const = 0;
};

// The module's table (its factory is "quen_video_player_functions"): make
// gives a player on the toolkit's media service, deleted by its owner.
struct VideoPlayerFunctions {
    std::size_t size;
    VideoPlayback* (*make)(VideoPlayback::Notices notices);
};

} // namespace quen
