// Watches a USB console during sessions: every 5 s (counted from program
// start) a ping; when it fails, "communication lost" is logged, the device is
// forgotten and reopened, and "communication restored" is logged when the
// reopen succeeds. A serial console, or a USB console that did not open at
// start-up, is left alone.
#pragma once

#include <cstdint>
#include <functional>

namespace quen {

inline constexpr std::uint32_t kLinkCheckIntervalMs = 5000;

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
