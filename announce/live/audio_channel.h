// A worker thread that owns one audio stream and plays sounds in turn, so no
// audio call ever runs on the screen thread. A sound is made on the worker by
// a producer (a stored buffer, or the voice synthesising a sentence).
#pragma once

#include "announce/live/audio_output.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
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
    AudioChannel(std::string name, std::unique_ptr<AudioOutput> output,
                 std::function<void(const std::string&)> log);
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
    struct Item {
        Ticket ticket;
        Producer producer;
    };
    void Run();
    void PlayOn(const PcmSound& sound, Ticket ticket);
    bool CutRequested(Ticket ticket) const; // mutex held
    void Finish(Ticket ticket);
    void DropQueued(); // mutex held

    std::string name_;
    std::unique_ptr<AudioOutput> output_;
    std::function<void(const std::string&)> log_;
    PcmFormat openFormat_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Item> queue_;
    std::set<Ticket> pending_;
    Ticket lastTicket_ = 0;
    Ticket cutBelow_ = 0; // sounds with a ticket below this are cut
    bool quit_ = false;
    State state_ = State::Connecting;
    std::string failure_;
    bool reportLate_ = false; // a wait gave up before the outcome: the worker logs it
    double secondsWritten_ = 0;
    std::thread worker_;
};

} // namespace quen
