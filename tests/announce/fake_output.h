// An audio output that keeps what it is given; it can be held shut after a
// number of writes so a test can act while a sound is "playing".
#pragma once

#include "announce/live/audio_output.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace quen::test {

struct OutputLog {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t bytes = 0;
    int writes = 0;
    int flushes = 0;
    int holdAfterWrites = -1; // -1: never hold
    bool refuseOpen = false;
    bool hangOpen = false; // Open waits until released, like a hung sound server
    bool opening = false;
    bool destroyed = false;
    PcmFormat format;

    void Release()
    {
        std::lock_guard lock(mutex);
        holdAfterWrites = -1;
        changed.notify_all();
    }
    void WaitFor(const std::function<bool()>& condition)
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, condition);
    }
    // Waits until the output is held (a write is waiting).
    void WaitHeld()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return holdAfterWrites >= 0 && writes >= holdAfterWrites; });
    }
    std::size_t Bytes()
    {
        std::lock_guard lock(mutex);
        return bytes;
    }
};

class FakeOutput final : public AudioOutput {
public:
    explicit FakeOutput(std::shared_ptr<OutputLog> log) : log_(std::move(log)) {}
    ~FakeOutput() override
    {
        std::lock_guard lock(log_->mutex);
        log_->destroyed = true;
        log_->changed.notify_all();
    }
    bool Open(const PcmFormat& format, std::string* error) override
    {
        std::unique_lock lock(log_->mutex);
        log_->opening = true;
        log_->changed.notify_all();
        log_->changed.wait(lock, [&] { return !log_->hangOpen; });
        if (log_->refuseOpen) {
            *error = "refused";
            return false;
        }
        log_->format = format;
        return true;
    }
    bool Write(const std::uint8_t*, std::size_t bytes) override
    {
        std::unique_lock lock(log_->mutex);
        log_->changed.wait(lock, [&] { return log_->holdAfterWrites < 0 || log_->writes < log_->holdAfterWrites; });
        log_->bytes += bytes;
        ++log_->writes;
        log_->changed.notify_all();
        return true;
    }
    void Drain() override {}
    void Flush() override
    {
        std::lock_guard lock(log_->mutex);
        ++log_->flushes;
    }

private:
    std::shared_ptr<OutputLog> log_;
};

} // namespace quen::test
