// The program's start-up and shutdown sequences and the process-wide values
// they establish.
#pragma once

#include "foundation/machine_actions.h"
#include "foundation/version.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace quen {

struct ProgramValues {
    std::filesystem::path folder; // the program folder; every file is opened under it
    std::string versionText;
    std::string fontFile; // relative: resolved against the working folder
    int savedWidth = 0;
    int savedHeight = 0;
    std::string consoleType; // "RS232" exactly selects the serial port
    std::uint16_t usbVid = 0;
    std::uint16_t usbPid = 0;
    bool usbIdsValid = true; // false when usb_vid or usb_pid is no hex text
    bool usbOpenedAtStart = false;
};

ProgramValues& Program();

// Modules that later subsystems plug into step 11 and steps 13-14.
struct StartupModules {
    std::function<void()> loadSounds;
    std::function<void()> initVoice;
    std::function<void()> prepareUsageFile; // prune, then open
    std::function<void()> openConsole;      // open the link, log, first ping
};

// Steps 1 to 14. On a step that cannot be done, returns false with the file
// and the reason in *error.
bool RunStartup(const std::filesystem::path& programFolder, MachineActions& machine, const StartupModules& modules,
                std::string* error);

// Undoes the machine changes and writes the last log line.
void RunShutdown(MachineActions& machine);

} // namespace quen
