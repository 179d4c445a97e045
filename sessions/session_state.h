// The states of a session loop, shared by the race and the qualifying (0..21)
// and the practice (10, 12..21: no warm-up, no countdown). The numbers are
// kept as they are: the live page publishes them, and the order of the
// blocks in a pass (SessionCore::StandardOrder) is written in them.
// Each line: what the state means, then what leaves it (-> the next state).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iosfwd>

namespace quen {

enum class SessionState : std::uint8_t {
    // Warm-up (race and qualifying); no laps are counted.
    WarmupReady = 0,          // warm-up length shown; F2 -> 1, F11 -> 10, ESC ends the loop
    WarmupStarting = 1,       // start text and signal, lanes powered -> 2
    WarmupRunning = 2,        // time up or F9 -> 7, SPACE -> 3, ESC asks, yes -> 7
    WarmupPauseRequested = 3, // lanes cut -> 4
    WarmupPauseDelay = 4,     // sensor delay -> 5
    WarmupPaused = 5,         // SPACE -> 6, F9 or ESC (no question) -> 7
    WarmupContinuing = 6,     // continue text, lanes powered -> 2
    WarmupStopRequested = 7,  // lanes cut -> 8
    WarmupStopDelay = 8,      // sensor delay, then 'X' -> 9
    WarmupEnded = 9,          // stop signal, usage records -> 0
    // The session.
    Preparation = 10,     // countdown and alerts set -> 11 (practice: -> 12)
    WaitingForStart = 11, // countdown end or F2 -> 12, F11 -> 0, ESC ends the loop
    Starting = 12,        // start text and signal, lap timers reset, lanes powered -> 13
    Running = 13,         // laps counted; time up, lap limit, F9 -> 18; SPACE, auto-pause -> 14; ESC asks
    PauseRequested = 14,  // lanes cut -> 15
    PauseDelay = 15,      // laps still counted; sensor delay, then 'X' -> 16
    Paused = 16,          // SPACE or auto-restart -> 17, F9 -> 18, ESC asks, yes -> 18
    Continuing = 17,      // continue text, pause taken out of the times, lanes powered -> 13
    StopRequested = 18,   // lanes cut -> 19
    StopDelay = 19,       // laps still counted; sensor delay, then 'X' -> 20
    Ended = 20,           // usage records, the engine's end work (saving, report) -> 21
    AfterSession = 21,    // post-session countdown; its end or ESC ends the loop, R (stand-alone) -> 10
};

constexpr int kSessionStateCount = 22;

constexpr int StateNumber(SessionState s) { return static_cast<int>(s); }
constexpr bool IsWarmup(SessionState s) { return s <= SessionState::WarmupEnded; }
// The lanes are cut and the sensor delay runs: a car already on its way
// still counts its lap.
constexpr bool InSensorDelay(SessionState s) { return s == SessionState::PauseDelay || s == SessionState::StopDelay; }

// A set of states, as the block table and the boxes name them.
class StateSet {
public:
    constexpr StateSet() = default;
    constexpr StateSet(std::initializer_list<SessionState> states)
    {
        for (SessionState s : states)
            bits_ |= Bit(s);
    }
    static constexpr StateSet All() { return Range(SessionState::WarmupReady, SessionState::AfterSession); }
    // first..last, both included.
    static constexpr StateSet Range(SessionState first, SessionState last)
    {
        StateSet set;
        for (int n = StateNumber(first); n <= StateNumber(last); ++n)
            set.bits_ |= std::uint32_t{1} << n;
        return set;
    }
    constexpr bool Has(SessionState s) const { return (bits_ & Bit(s)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr StateSet operator|(StateSet other) const { return FromBits(bits_ | other.bits_); }
    constexpr StateSet Without(StateSet other) const { return FromBits(bits_ & ~other.bits_); }

private:
    static constexpr std::uint32_t Bit(SessionState s) { return std::uint32_t{1} << StateNumber(s); }
    static constexpr StateSet FromBits(std::uint32_t bits)
    {
        StateSet set;
        set.bits_ = bits;
        return set;
    }
    std::uint32_t bits_ = 0;
};

// Writes "13 Running": the number and the name, for logs and test messages.
std::ostream& operator<<(std::ostream& out, SessionState s);

} // namespace quen
