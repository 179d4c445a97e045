// A worker thread that owns one audio stream and plays sounds in turn, so no
// audio call ever runs on the screen thread. A sound is made on the worker by
// a producer (a stored buffer, or the voice synthesising a sentence).
#pragma once

#include "announce/live/audio_output.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace quen {

class AudioChannel {
public:
    // Runs on the worker. Returning nothing plays nothing. dropped() turns true
    // once the sound has been dropped, so a long synthesis can give up early.
    using Producer = std::function<std::optional<PcmSound>(const std::function<bool()>& dropped)>;
    using Ticket = std::uint64_t;

    // The output is opened on the worker in the default format at once; a
    // failure leaves the channel silent (see WaitSettled for its report).
    AudioChannel(std::string name, std::unique_ptr<AudioOutput> output, std::function<void(const std::string&)> log);
    ~AudioChannel();
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    // Plays behind everything queued or playing.
    Ticket Queue(Producer producer);
    // Drops everything queued, cuts what is playing, then plays this.
    Ticket Replace(Producer producer);
    // Drops everything queued or playing.
    void DropAll();
    // Returns when that sound has been heard, cut or dropped. While the stream
    // is not ready (still connecting, or no sound server) it returns at once so
    // a slow server never holds the screen thread.
    void Wait(Ticket ticket);

    enum class State { Connecting, Ready, Failed };
    State CurrentState() const;
    // Waits at most this long for the stream to connect or fail; the caller
    // reports a failure. One found after the wait gave up is reported through
    // the log function instead.
    State WaitSettled(std::chrono::milliseconds limit, std::string* failure);
    // Seconds of sound handed to the stream so far (what tests can observe).
    double SecondsWritten() const;

private:
    // Everything the worker touches. The worker holds its own reference, so a
    // worker left behind on a hung connect never reaches a destroyed channel.
    class Core;
    std::shared_ptr<Core> core_;
    std::thread worker_;
};

} // namespace quen
