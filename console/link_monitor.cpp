#include "console/link_monitor.h"

#include "console/commands.h"
#include "console/usb_transport.h"
#include "foundation/event_log.h"
#include "foundation/startup.h"

#include <ctime>

namespace quen {
namespace {

struct MonitorState {
    std::function<std::uint32_t()> tick;
    bool started = false;
    std::uint32_t lastCheck = 0;
};

MonitorState& State()
{
    static MonitorState state;
    return state;
}

std::uint32_t Now()
{
    MonitorState& s = State();
    return s.tick ? s.tick() : MonotonicTickMs();
}

} // namespace

std::uint32_t MonotonicTickMs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

void SetTickSource(std::function<std::uint32_t()> source) { State().tick = std::move(source); }

void ResetLinkMonitor()
{
    MonitorState& s = State();
    s.lastCheck = Now();
    s.started = true;
}

void LinkMonitorTick()
{
    const ProgramValues& program = Program();
    if (program.consoleType == "RS232" || !program.usbOpenedAtStart)
        return;
    MonitorState& s = State();
    if (!s.started)
        ResetLinkMonitor();
    // Unsigned difference: the schedule survives the 32-bit tick wrapping.
    if (static_cast<std::uint32_t>(Now() - s.lastCheck) < kLinkCheckIntervalMs)
        return;
    if (!ConsolePing()) {
        LogEvent("communication lost");
        ForgetUsbDevice();
        if (OpenUsb(program.usbVid, program.usbPid))
            LogEvent("communication restored");
    }
    s.lastCheck += kLinkCheckIntervalMs;
}

} // namespace quen
