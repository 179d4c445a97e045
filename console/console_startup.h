// Opening the console at program start: the link of the console type, its
// log line, and a first ping with its log line.
#pragma once

namespace quen {

// Reads Program() (consoleType, usbVid, usbPid, usbIdsValid, set by start-up),
// opens and installs the link, logs "communication rs232" or "communication
// usb", sets Program().usbOpenedAtStart, starts the link monitor's schedule,
// then logs "communication active" or "communication not active".
void OpenConsoleAtStartup();

} // namespace quen
