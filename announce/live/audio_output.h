// One long-lived audio stream. Every call runs on the owning channel's thread
// and may block (a hung sound server blocks a connect for many seconds).
#pragma once

#include "announce/live/pcm_sound.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quen {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // (Re)opens the stream for this format; false with the reason on failure.
    virtual bool Open(const PcmFormat& format, std::string* error) = 0;
    virtual bool Write(const std::uint8_t* data, std::size_t bytes) = 0;
    // Returns when everything written has been heard.
    virtual void Drain() = 0;
    // Gets a fresh stream going, so that its first real sound is not late.
    virtual void Prime() {}
    // Drops written sound not yet heard.
    virtual void Flush() = 0;
};

// Makes the output of one channel, given the stream's name.
using AudioOutputFactory = std::function<std::unique_ptr<AudioOutput>(const std::string& streamName)>;

// A stream on the desktop's sound server (PulseAudio protocol).
std::unique_ptr<AudioOutput> MakePulseOutput(std::string streamName);

} // namespace quen
