/*
 * Runs RunStartup and RunShutdown on a temporary folder and checks what they leave there:
 * subfolders, config.ini and the day's log. The machine is replaced by a MachineActions that
 * writes down what it is asked, so the order of display and screen saver calls can be compared as
 * one list. Program() and GetParameter() take no folder, so the tests query them after the start
 * whose values they expect. The cases cover a first start, a second one on an edited config.ini, a
 * display that is wide enough, unreadable USB ids and a folder that cannot be made.
 */
#include "foundation/atomic_file.h"
#include "foundation/config_lookups.h"
#include "foundation/event_log.h"
#include "foundation/lanes.h"
#include "foundation/startup.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quen {
namespace {

// Only the width follows SetDisplayMode; the height stays 600. A machine built with width 800
// therefore reports 800x600 at first, 1024 wide after start-up, and 800 again once shutdown has
// put the old mode back, so a second start meets the same display as the first.
class RecordingMachine : public MachineActions {
public:
    explicit RecordingMachine(int width) : width_(width) {}
    int ScreenWidth() override { return width_; }
    int ScreenHeight() override { return 600; }
    void SetDisplayMode(int w, int h) override
    {
        width_ = w;
        calls.push_back("mode " + std::to_string(w) + "x" + std::to_string(h));
    }
    void SetScreenSaving(bool on) override { calls.push_back(on ? "saving on" : "saving off"); }
    void RegisterFont(const std::filesystem::path& f) override { calls.push_back("font + " + f.string()); }
    void UnregisterFont(const std::filesystem::path& f) override { calls.push_back("font - " + f.string()); }
    std::vector<std::string> calls;

private:
    int width_;
};

// Returns the texts of today's log without their time stamps, so that tests can compare whole
// lists. The stamp is 10 characters of date, a blank and 8 of time, 19 in all, then " : ", which
// puts the text at offset 22.
std::vector<std::string> LogEvents(const std::filesystem::path& folder)
{
    std::string bytes;
    ReadWholeFile(folder / "logs" / (LogDayName() + ".LOG"), bytes);
    std::vector<std::string> events;
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t end = bytes.find("\r\n", pos);
        std::string line = bytes.substr(pos, end - pos);
        // "DD/MM/YYYY HH:MM:SS : text"
        EXPECT_EQ(line.substr(2, 1) + line.substr(5, 1) + line.substr(13, 1) + line.substr(19, 3), "//: : ") << line;
        events.push_back(line.substr(22));
        pos = end + 2;
    }
    return events;
}

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char name[] = "/tmp/quen-start-XXXXXX";
        folder = ::mkdtemp(name);
        std::filesystem::remove(folder);
        // Only jpeg exists before the start, so the other subfolders must come from RunStartup,
        // and logo.jpg shows that a folder already there keeps its content.
        std::filesystem::create_directories(folder / "jpeg");
        std::ofstream(folder / "jpeg" / "logo.jpg") << "image";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(StartupFixture, FirstAndSecondStart)
{
    RecordingMachine machine(800);
    std::vector<std::string> order;
    StartupModules modules;
    modules.loadSounds = [&] { order.push_back("sounds"); };
    modules.initVoice = [&] { order.push_back("voice"); };
    modules.prepareUsageFile = [&] { order.push_back("usage"); };
    // Reads the console type at the moment of the call, so the entry "console RS232" also proves
    // that the configuration was loaded before the console is opened.
    modules.openConsole = [&] { order.push_back("console " + Program().consoleType); };
    std::string error;
    ASSERT_TRUE(RunStartup(folder, machine, modules, &error)) << error;
    EXPECT_EQ(order, (std::vector<std::string>{"sounds", "voice", "usage", "console RS232"}));
    for (const char* sub : {"html", "jpeg", "avi", "export", "import", "logs"})
        EXPECT_TRUE(std::filesystem::is_directory(folder / sub)) << sub;
    EXPECT_TRUE(std::filesystem::exists(folder / "jpeg" / "logo.jpg"));
    EXPECT_EQ(Program().usbVid, 0x1234);
    EXPECT_EQ(Program().usbPid, 0x1020);
    EXPECT_EQ(GetParameter("slot_qualifying"), "4");
    EXPECT_EQ(FirstActiveLane(), 1);
    RunShutdown(machine);
    EXPECT_EQ(machine.calls, (std::vector<std::string>{"mode 1024x768", "saving off", "mode 800x600", "saving on"}));

    std::string first;
    ASSERT_TRUE(ReadWholeFile(folder / "config.ini", first));
    EXPECT_EQ(first.substr(0, 7), "[misc]\r");
    EXPECT_EQ(first.find('\n'), first.find('\r') + 1);
    // E7 and E3 are the single Windows-1252 bytes of the two accented letters; UTF-8 would need
    // two bytes for each.
    EXPECT_NE(first.find("word_qualifying=Qualifica\xE7\xE3o\r\n"), std::string::npos);
    // Each section, the last one too, ends with one empty line.
    EXPECT_EQ(first.substr(first.size() - 4), "\r\n\r\n");
    EXPECT_NE(first.substr(first.size() - 6), "\r\n\r\n\r\n");
    // The match sits on the LF just before "[", so the four bytes from at - 3 are the end of the
    // line above and the empty line. The first section has no LF before it and is not visited.
    for (std::size_t at = first.find("\n["); at != std::string::npos; at = first.find("\n[", at + 1))
        EXPECT_EQ(first.substr(at - 3, 4), "\r\n\r\n") << first.substr(at + 1, 20);

    // Emptied values come back, changed ones stay, the log goes on in the same file.
    std::string edited = first;
    // The lengths 21 and 23 cover exactly key, "=" and old value, which leaves the line's CR LF in
    // place.
    edited.replace(edited.find("time_session_race=180"), 21, "time_session_race=");
    edited.replace(edited.find("time_session_warmup=120"), 23, "time_session_warmup=99");
    ASSERT_TRUE(WriteFileAtomically(folder / "config.ini", edited, nullptr));
    // No module callbacks are set this time; start-up has to succeed without them.
    ASSERT_TRUE(RunStartup(folder, machine, {}, &error)) << error;
    RunShutdown(machine);
    EXPECT_EQ(GetParameter("time_session_race"), "180");
    EXPECT_EQ(GetParameter("time_session_warmup"), "99");
    EXPECT_EQ(LogEvents(folder),
              (std::vector<std::string>{"system enter", "configurations", "load modules", "system exit", "system enter",
                                        "configurations", "load modules", "system exit"}));
}

// With no mode change at the start there is none to undo at shutdown, so only the screen saver
// calls remain.
TEST_F(StartupFixture, DisplayAlreadyWideIsLeftAlone)
{
    RecordingMachine machine(1024);
    ASSERT_TRUE(RunStartup(folder, machine, {}, nullptr));
    RunShutdown(machine);
    EXPECT_EQ(machine.calls, (std::vector<std::string>{"saving off", "saving on"}));
}

// G is no hex digit, so the id cannot be converted. Start-up still succeeds and opens the console;
// the problem shows in usbIdsValid and as the last of four log lines.
TEST_F(StartupFixture, BadUsbIdsAreLoggedAndKeepTheLinkClosed)
{
    std::ofstream(folder / "config.ini") << "[parameters]\r\nusb_vid=12G4\r\ncomm_type=rs232\r\n";
    NoMachineActions machine;
    bool consoleOpened = false;
    StartupModules modules;
    modules.openConsole = [&] { consoleOpened = true; };
    ASSERT_TRUE(RunStartup(folder, machine, modules, nullptr));
    EXPECT_FALSE(Program().usbIdsValid);
    EXPECT_EQ(Program().consoleType, "rs232"); // not "RS232": the console layer picks USB
    EXPECT_TRUE(consoleOpened);
    const auto events = LogEvents(folder);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3], "usb_vid / usb_pid : Illegal character in hex string");
}

TEST_F(StartupFixture, FolderThatCannotBeCreatedStopsWithItsName)
{
    // A plain file holds the name, so the directory of that name cannot be made.
    std::ofstream(folder / "html") << "a file where a folder should be";
    NoMachineActions machine;
    std::string error;
    EXPECT_FALSE(RunStartup(folder, machine, {}, &error));
    EXPECT_NE(error.find("html"), std::string::npos) << error;
}

} // namespace
} // namespace quen
