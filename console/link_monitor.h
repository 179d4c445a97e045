// Watches the console during sessions.
// USB: every 5 s (counted from program start) a ping; when it fails,
// "communication lost" is logged, the device is forgotten and reopened, and
// "communication restored" is logged when the reopen succeeds. A USB console
// that did not open at start-up is left alone.
// Serial: when no whole reply came for more than a second (a silent console,
// a line that failed or hung up), "communication lost" is logged once and the
// port is opened again, at most every 2 s, until replies come back; then
// "communication restored" is logged once.
#pragma once

#include <cstdint>
#include <functional>

namespace quen {

inline constexpr std::uint32_t kLinkCheckIntervalMs = 5000;
inline constexpr std::uint32_t kSerialSilenceMs = 1000;
inline constexpr std::uint32_t kSerialReopenIntervalMs = 2000;

// Milliseconds from the monotonic clock, as 32 bits.
std::uint32_t MonotonicTickMs();

// Replaces the tick source (tests drive it); an empty function restores the
// monotonic clock.
void SetTickSource(std::function<std::uint32_t()> source);

// Sets the last check to the current tick (program start).
void ResetLinkMonitor();

// Called at the top of every session-loop pass; cheap when no check is due.
// An overdue schedule catches up one check per call.
void LinkMonitorTick();

} // namespace quen
