// Opening the console at program start: the link of the console type, its
// log line, and a first ping with its log line.
#pragma once

#include <string>

namespace quen {

// Reads Program() (consoleType, usbVid, usbPid, usbIdsValid, set by start-up),
// opens and installs the link, logs "communication rs232" or "communication
// usb", sets Program().usbOpenedAtStart, starts the link monitor's schedule,
// then logs "communication active" or "communication not active".
void OpenConsoleAtStartup();

// Before a session: a console that is not open (unplugged at start-up,
// plugged in since) is opened again, then pinged. On failure *why tells the
// port and the system's reason, or that the console did not answer.
bool ConsoleReady(std::string* why);

} // namespace quen
