// When a changed snapshot goes out to the spectators: a change they must see
// (laps, places, the state, a name) at once; one of the clocks alone (the
// session clock, the rented time left) at most ten times a second, which is
// more than a clock showing seconds needs.
#pragma once

#include <cstdint>

namespace quen {

class PushPacer {
public:
    static constexpr std::int64_t kClockIntervalMs = 100;

    // In how many ms the change seen at nowMs goes out; 0: at once.
    std::int64_t DelayFor(bool clocksOnly, std::int64_t nowMs) const
    {
        if (!clocksOnly || !pushed_)
            return 0;
        const std::int64_t since = nowMs - lastPushMs_;
        return since >= kClockIntervalMs ? 0 : kClockIntervalMs - since;
    }
    void Pushed(std::int64_t nowMs)
    {
        pushed_ = true;
        lastPushMs_ = nowMs;
    }

private:
    bool pushed_ = false;
    std::int64_t lastPushMs_ = 0;
};

} // namespace quen
