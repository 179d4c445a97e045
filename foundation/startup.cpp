/*
 * Brings the program up in a fixed order and takes it down again. The folders come first, then the
 * log inside them, leftover cleanup, display and font, configuration, modules and last the console
 * link, each step leaning on earlier ones. Results are shared through the single ProgramValues
 * object, which shutdown reads to restore the screen. A folder, log or configuration failure ends
 * the start, while bad USB ids are only logged and flagged.
 */
#include "foundation/startup.h"
#include "foundation/atomic_file.h"

#include "foundation/configuration.h"
#include "foundation/event_log.h"
#include "foundation/formats.h"
#include "foundation/lanes.h"
#include "foundation/message_texts.h"

#include <cstdlib>
#include <ctime>

namespace quen {
namespace {

constexpr const char* kFolders[] = {"html", "jpeg", "avi", "export", "import", "logs"};

void ChangeDisplay(MachineActions& machine, int width, int height)
{
    // Only the width decides, so a screen already 1024 wide gets no mode change at start, nor at
    // shutdown if its width is still the same.
    if (width == machine.ScreenWidth())
        return;
    machine.SetDisplayMode(width, height);
}

bool FontFileExists()
{
    std::error_code ec;
    // With the error_code form a failed check counts as no font file instead of throwing.
    return std::filesystem::exists(Program().fontFile, ec);
}

// Temporary files of saves and prunes that a kill or a power cut stopped half
// way. The folder lock says no other program is writing them.
void RemoveLeftovers(const std::filesystem::path& programFolder)
{
    int removed = RemoveStaleTemporaries(programFolder);
    for (const char* sub : {"export", "import", "html", "html/qualifying", "html/race", "html/practice", "html/gp"})
        removed += RemoveStaleTemporaries(programFolder / sub);
    std::error_code ec;
    // remove returns false without an error when the file does not exist, so only a real deletion
    // is counted.
    if (std::filesystem::remove(programFolder / "temp.dat", ec))
        ++removed;
    if (removed > 0)
        LogEvent("temporary files removed : " + std::to_string(removed));
}

// A USB id is 16 bits: a longer value would open another device's low half.
std::uint16_t UsbId(const std::string& text)
{
    // For example "10000" is 0x10000, which the cast below would cut to 0, so it is thrown out
    // first.
    const std::int64_t value = HexToInt(text);
    if (value > 0xFFFF)
        throw ConversionError("Hex value too large");
    return static_cast<std::uint16_t>(value);
}

void ReadConsoleSettings()
{
    ProgramValues& p = Program();
    p.consoleType = GetParameter("comm_type");
    // Assumed good until a conversion throws. If usb_pid is the bad one, usbVid has already been
    // set, so this flag has to be checked before either id is used.
    p.usbIdsValid = true;
    try {
        p.usbVid = UsbId(GetParameter("usb_vid"));
        p.usbPid = UsbId(GetParameter("usb_pid"));
    } catch (const ConversionError& e) {
        // The console link stays closed; the operator finds the reason in the log.
        p.usbIdsValid = false;
        LogEvent(std::string("usb_vid / usb_pid : ") + e.what());
    }
}

} // namespace

ProgramValues& Program()
{
    static ProgramValues values;
    return values;
}

bool RunStartup(const std::filesystem::path& programFolder, MachineActions& machine, const StartupModules& modules,
                std::string* error)
{
    ProgramValues& p = Program();
    p.folder = programFolder;

    for (const char* name : kFolders) {
        std::error_code ec;
        std::filesystem::path folder = programFolder / name;
        if (!CreateFolders(folder, ec)) {
            if (error)
                *error = folder.string() + ": " + MessageText("frase_file_cannot_be_created") + ": " +
                         ErrnoText(ec.value());
            return false;
        }
    }

    // The log needs the logs folder made above; a failure up to this point can be reported only
    // through *error.
    if (!OpenLog(programFolder / "logs" / (LogDayName() + ".LOG"), error))
        return false;
    LogEvent("system enter");
    RemoveLeftovers(programFolder);

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    p.versionText = kVersionText;
    p.fontFile = "arialnb.ttf";

    // Must be read before ChangeDisplay, or shutdown would restore the new size instead of the
    // operator's.
    p.savedWidth = machine.ScreenWidth();
    p.savedHeight = machine.ScreenHeight();
    ChangeDisplay(machine, 1024, 768);
    machine.SetScreenSaving(false);
    if (FontFileExists())
        machine.RegisterFont(p.fontFile);

    Configuration& config = Config();
    // From here on a false return leaves the display switched and the screen saver off;
    // RunShutdown is what reverses both.
    if (!config.Open(programFolder / "config.ini", error))
        return false;
    config.WriteAllDefaults();
    if (!config.Save(error))
        return false;
    LogEvent("configurations");

    config.LoadParameters();
    LoadColors();
    LoadLanes();
    // A hook left empty is skipped; calling an empty std::function would throw.
    if (modules.loadSounds)
        modules.loadSounds();
    if (modules.initVoice)
        modules.initVoice();
    if (modules.prepareUsageFile)
        modules.prepareUsageFile();
    LogEvent("load modules");

    // Goes before openConsole so that the hook finds the console type and USB ids already in
    // Program().
    ReadConsoleSettings();
    if (modules.openConsole)
        modules.openConsole();
    return true;
}

// Uses the size saved by RunStartup and logs last, so the exit line follows the restoring steps.
void RunShutdown(MachineActions& machine)
{
    ProgramValues& p = Program();
    ChangeDisplay(machine, p.savedWidth, p.savedHeight);
    machine.SetScreenSaving(true);
    if (FontFileExists())
        machine.UnregisterFont(p.fontFile);
    LogEvent("system exit");
}

} // namespace quen
