#include "console/console_startup.h"

#include "console/commands.h"
#include "console/link_monitor.h"
#include "console/serial_transport.h"
#include "console/usb_transport.h"
#include "foundation/configuration.h"
#include "foundation/event_log.h"
#include "foundation/startup.h"

#include <charconv>
#include <string>

namespace quen {
namespace {

int BaudRateSetting()
{
    std::string text = GetParameter("comm_baudrate");
    int baud = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), baud);
    return ec == std::errc() && end == text.data() + text.size() ? baud : 0;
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

} // namespace quen
