// Session times: console clock counts of 1/10000 s, held in 64 bits so that a
// long-running console never wraps inside a session.
#pragma once

#include <cstdint>

namespace quen {

using SessionTime = std::int64_t;

inline constexpr SessionTime kTimeUnitsPerSecond = 10000;
inline constexpr SessionTime kTimeUnitsPerMs = 10;
// Passes closer than this to the lap start are sensor bounce.
inline constexpr SessionTime kBounceTime = 5000;

// Extends the console's 32-bit timestamp to 64 bits by adding the signed
// difference between consecutive readings. A reply of zeros from a lost link
// therefore reads as a step backwards, and the time resumes when replies return.
class ConsoleTimeBase {
public:
    SessionTime Extend(std::uint32_t raw)
    {
        if (!started_) {
            started_ = true;
            now_ = raw;
        } else {
            now_ += static_cast<std::int32_t>(raw - lastRaw_);
        }
        lastRaw_ = raw;
        return now_;
    }
    SessionTime Now() const { return now_; }

private:
    bool started_ = false;
    std::uint32_t lastRaw_ = 0;
    SessionTime now_ = 0;
};

} // namespace quen
