// Time sources of the simulated console, in console units (1/10000 s) since
// the clock started. Tests use ManualClock to run whole sessions in virtual
// time; the simulator program uses SteadySimClock.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace quen::sim {

class SimClock {
public:
    virtual ~SimClock() = default;
    virtual std::uint64_t NowUnits() const = 0;
};

class ManualClock final : public SimClock {
public:
    std::uint64_t NowUnits() const override { return now_.load(); }
    void Advance(std::uint64_t units) { now_ += units; }
    void AdvanceMs(std::uint64_t ms) { now_ += ms * 10; }
    void Set(std::uint64_t units) { now_ = units; }

private:
    std::atomic<std::uint64_t> now_{0};
};

// Real time from the monotonic clock, optionally running `speed` times faster.
class SteadySimClock final : public SimClock {
public:
    explicit SteadySimClock(double speed = 1.0) : speed_(speed), start_(std::chrono::steady_clock::now()) {}
    std::uint64_t NowUnits() const override
    {
        auto elapsed = std::chrono::steady_clock::now() - start_;
        double micros = std::chrono::duration<double, std::micro>(elapsed).count();
        return static_cast<std::uint64_t>(micros * speed_ / 100.0);
    }

private:
    double speed_;
    std::chrono::steady_clock::time_point start_;
};

} // namespace quen::sim
