#include "console/console_startup.h"

#include "console/commands.h"
#include "console/link_monitor.h"
#include "console/port_finder.h"
#include "console/serial_transport.h"
#include "console/usb_transport.h"
#include "foundation/config_lookups.h"
#include "foundation/event_log.h"
#include "foundation/formats.h"
#include "foundation/message_texts.h"
#include "foundation/startup.h"

#include <cstdio>
#include <string>

namespace quen {
namespace {

// What a link is opened with: the console type, the serial port and its baud
// rate, as the parameters give them.
struct LinkSettings {
    std::string type;
    std::string port;
    int baudRate = 0;
    bool operator==(const LinkSettings&) const = default;
};

// The link opened last and whether its relays were switched off yet.
struct OpenedLink {
    LinkSettings settings;
    bool relaysOff = false;
};

OpenedLink& Opened()
{
    static OpenedLink opened;
    return opened;
}

int BaudRateSetting() { return ParseInt(GetParameter("comm_baudrate")).value_or(0); }

LinkSettings SettingsInParameters()
{
    return {GetParameter("comm_type"), GetParameter("comm_port"), BaudRateSetting()};
}

bool IsSerial(const LinkSettings& settings) { return settings.type == "RS232"; }

std::string Described(const LinkSettings& settings)
{
    if (!IsSerial(settings))
        return "usb";
    return "rs232 " + settings.port + " " + std::to_string(settings.baudRate);
}

std::string UsbIds(std::uint16_t vid, std::uint16_t pid)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", vid, pid);
    return text;
}

// With the USB library's reason after it when it gave one.
std::string UsbNotFound(const ProgramValues& program, const std::string& why)
{
    const std::string text = MessageWith("frase_usb_no_device", UsbIds(program.usbVid, program.usbPid));
    return why.empty() ? text : text + ": " + why;
}

// Opens the link of `settings` in place of the one held (a serial port is
// let go before another is opened). False with *error when the port or the
// device could not be opened.
bool OpenLink(const LinkSettings& settings, std::string* error)
{
    ProgramValues& program = Program();
    program.consoleType = settings.type;
    program.usbOpenedAtStart = false;
    Opened() = {settings, false};
    if (IsSerial(settings)) {
        ForgetUsbDevice();
        return OpenSerial(settings.port, settings.baudRate, error);
    }
    SetConsole(nullptr);
    // With unreadable ids (logged when they were read) nothing is opened.
    if (!program.usbIdsValid) {
        *error = MessageText("frase_usb_ids_unreadable");
        return false;
    }
    std::string why;
    if (!InitUsbLibrary(&why)) {
        *error = UsbNotFound(program, why);
        return false;
    }
    // Watched by the link monitor from now on.
    program.usbOpenedAtStart = OpenUsb(program.usbVid, program.usbPid, &why);
    if (!program.usbOpenedAtStart)
        *error = UsbNotFound(program, why);
    return program.usbOpenedAtStart;
}

// A console that kept its power while the program was not running (killed,
// crashed, the PC reset) still powers the lanes of the last session, and
// its cars would lap unseen through the menus and the countdown: the first
// time a link opened anew answers, every relay is switched off.
void SwitchRelaysOffOnce()
{
    if (Opened().relaysOff)
        return;
    Opened().relaysOff = true;
    for (int relay = 1; relay <= kRelayCount; ++relay)
        RelayOff(relay);
    LogEvent("all relays off");
}

} // namespace

void OpenConsoleAtStartup()
{
    const ProgramValues& program = Program();
    const LinkSettings settings{program.consoleType, GetParameter("comm_port"), BaudRateSetting()};
    std::string error;
    if (!OpenLink(settings, &error) && IsSerial(settings))
        LogEvent(error);
    LogEvent(IsSerial(settings) ? "communication rs232" : "communication usb");
    ResetLinkMonitor();
    const bool active = ConsolePing();
    LogEvent(active ? "communication active" : "communication not active");
    if (active)
        SwitchRelaysOffOnce();
}

bool ConsoleReady(std::string* why)
{
    ProgramValues& program = Program();
    const LinkSettings wanted = SettingsInParameters();
    const bool serial = IsSerial(wanted);
    std::string error;
    auto* port = dynamic_cast<SerialTransport*>(&Console());
    if (wanted != Opened().settings) {
        // Changed on the parameters page since the link was opened: the old
        // port is closed and the new one opened, no restart needed.
        LogEvent("communication changed to " + Described(wanted) + " from " + Described(Opened().settings));
        if (!OpenLink(wanted, &error))
            LogEvent(error);
    } else if (serial && port && !port->Answering()) {
        // A line that hung up (the cable pulled) needs a new open.
        if (!port->Reopen(&error))
            LogEvent(error);
    } else if (!Console().IsOpen()) {
        // Unreadable USB ids were logged when they were read.
        if (!OpenLink(wanted, &error) && (serial || program.usbIdsValid))
            LogEvent(error);
    }
    if (ConsolePing()) {
        SwitchRelaysOffOnce();
        return true;
    }
    if (error.empty())
        error = (serial ? SerialDevicePath(wanted.port)
                        : MessageWith("frase_usb_console", UsbIds(program.usbVid, program.usbPid))) +
                ": " + ReasonText(SystemReason::kNoAnswer, "no answer");
    // What is there to pick instead, for the operator and the log.
    const std::string found = FoundConsolesText(
        FindConsoleChoices(program.usbIdsValid, program.usbVid, program.usbPid));
    LogEvent(found);
    if (why)
        *why = error + "\r" + found;
    return false;
}

} // namespace quen
