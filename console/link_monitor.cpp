/*
 * Decides from the program's console type which link to watch. A serial link is judged from the
 * outcome of the session's own exchanges and sends nothing extra, while a USB link is pinged. Both
 * paths share one MonitorState, which has no lock, and measure time as unsigned differences of
 * Now().
 */
#include "console/link_monitor.h"

#include "console/commands.h"
#include "console/serial_transport.h"
#include "console/usb_transport.h"
#include "foundation/event_log.h"
#include "foundation/startup.h"

#include <ctime>
#include <optional>
#include <string>

namespace quen {
namespace {

struct MonitorState {
    std::function<std::uint32_t()> tick;
    bool started = false;
    std::uint32_t lastCheck = 0;
    // The serial link's outage.
    std::optional<std::uint32_t> troubleSince;
    bool outage = false;
    std::uint32_t lastReopen = 0;
    std::string lastError;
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

void WatchSerial(SerialTransport& serial)
{
    MonitorState& s = State();
    const std::uint32_t now = Now();
    if (serial.Answering()) {
        s.troubleSince.reset();
        if (s.outage) {
            s.outage = false;
            s.lastError.clear();
            LogEvent("communication restored");
        }
        return;
    }
    if (!s.troubleSince)
        s.troubleSince = now;
    // Silence of exactly 1000 ms is still tolerated: trouble first seen at tick 5000 becomes an
    // outage at 6001.
    if (static_cast<std::uint32_t>(now - *s.troubleSince) <= kSerialSilenceMs)
        return;
    if (!s.outage) {
        s.outage = true;
        LogEvent("communication lost");
        // Dating the last reopen one interval back makes the first attempt due in this same pass.
        s.lastReopen = now - kSerialReopenIntervalMs;
    }
    if (static_cast<std::uint32_t>(now - s.lastReopen) < kSerialReopenIntervalMs)
        return;
    // A port that hung up stays dead on its old descriptor; a console plugged
    // back (or a new device behind the same name) needs a new open.
    s.lastReopen = now;
    std::string error;
    // A port that stays away gives the same error every two seconds, so only a changed text is
    // logged.
    if (!serial.Reopen(&error) && error != s.lastError) {
        LogEvent(error);
        s.lastError = error;
    }
}

} // namespace

std::uint32_t MonotonicTickMs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                       static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

// Stored ticks are not converted to the new source; ResetLinkMonitor restarts the USB schedule
// from it.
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
    if (program.consoleType == "RS232") {
        if (auto* serial = dynamic_cast<SerialTransport*>(&Console()))
            WatchSerial(*serial);
        return;
    }
    if (!program.usbOpenedAtStart)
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
    // Adding the interval instead of taking the current tick keeps the schedule from drifting: a
    // check made at 5300 leaves the next one due at 10000.
    s.lastCheck += kLinkCheckIntervalMs;
}

} // namespace quen
