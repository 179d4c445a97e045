#include "console/console_startup.h"

#include "console/commands.h"
#include "console/link_monitor.h"
#include "console/serial_transport.h"
#include "console/usb_transport.h"
#include "foundation/configuration.h"
#include "foundation/event_log.h"
#include "foundation/formats.h"
#include "foundation/message_texts.h"
#include "foundation/startup.h"

#include <cstdio>
#include <string>

namespace quen {
namespace {

int BaudRateSetting()
{
    return ParseInt(GetParameter("comm_baudrate")).value_or(0);
}

std::string UsbIds(std::uint16_t vid, std::uint16_t pid)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", vid, pid);
    return text;
}

} // namespace

void OpenConsoleAtStartup()
{
    ProgramValues& program = Program();
    program.usbOpenedAtStart = false;
    if (program.consoleType == "RS232") {
        std::string error;
        if (!OpenSerial(GetParameter("comm_port"), BaudRateSetting(), &error))
            LogEvent(error);
        LogEvent("communication rs232");
    } else {
        SetConsole(nullptr);
        // With unreadable ids (logged when they were read) nothing is opened.
        if (program.usbIdsValid) {
            InitUsbLibrary();
            program.usbOpenedAtStart = OpenUsb(program.usbVid, program.usbPid);
        }
        LogEvent("communication usb");
    }
    ResetLinkMonitor();
    LogEvent(ConsolePing() ? "communication active" : "communication not active");
}

bool ConsoleReady(std::string* why)
{
    ProgramValues& program = Program();
    const bool serial = program.consoleType == "RS232";
    std::string error;
    auto* port = dynamic_cast<SerialTransport*>(&Console());
    if (serial && port && !port->Answering()) {
        // A line that hung up (the cable pulled) needs a new open.
        if (!port->Reopen(&error))
            LogEvent(error);
    } else if (!Console().IsOpen()) {
        if (serial) {
            if (!OpenSerial(GetParameter("comm_port"), BaudRateSetting(), &error))
                LogEvent(error);
        } else if (!program.usbIdsValid) {
            error = MessageText("frase_usb_ids_unreadable");
        } else {
            InitUsbLibrary();
            // Watched by the link monitor from now on, as if opened at start-up.
            if (OpenUsb(program.usbVid, program.usbPid))
                program.usbOpenedAtStart = true;
            else
                LogEvent(error = MessageWith("frase_usb_no_device", UsbIds(program.usbVid, program.usbPid)));
        }
    }
    if (ConsolePing())
        return true;
    if (error.empty())
        error = (serial ? SerialDevicePath(GetParameter("comm_port")) : MessageWith("frase_usb_console", UsbIds(program.usbVid, program.usbPid))) +
                ": " + ReasonText(SystemReason::kNoAnswer, "no answer");
    if (why)
        *why = error;
    return false;
}

} // namespace quen
