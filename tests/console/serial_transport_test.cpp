/*
 * Drives the serial code against a simulated console, from port names up to the separate simulator
 * program. Most tests use a pseudo-terminal whose far end is served by the base fixture's thread:
 * the test sets the clock or a fault on the console, sends a command through the terminal and
 * checks the bytes that come back. Some go through the program-wide link that OpenSerial sets,
 * others through a SerialTransport of their own. The last test starts the simulator as a process
 * and reaches it through its symbolic link.
 */
#include "console/serial_transport.h"

#include "console/commands.h"
#include "tests/console/pty_console_fixture.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace quen {
namespace {

using test::PtyConsoleFixture;

TEST(SerialDevicePath, PortNames)
{
    // COM ports count from 1 and ttyS from 0, so COM10 becomes ttyS9, in upper or lower case. COM0
    // and COMX match no such port and are taken as plain names under /dev, while a full path stays
    // as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"COM1", "/dev/ttyS0"},           {"COM4", "/dev/ttyS3"},      {"COM10", "/dev/ttyS9"},
        {"ttyUSB0", "/dev/ttyUSB0"},      {"ttyACM1", "/dev/ttyACM1"}, {"/dev/pts/7", "/dev/pts/7"},
        {"/tmp/console", "/tmp/console"}, {"COM0", "/dev/COM0"},       {"COMX", "/dev/COMX"},
        {"com2", "/dev/ttyS1"},           {"Com3", "/dev/ttyS2"},      {"cOM12", "/dev/ttyS11"},
    };
    for (auto [name, path] : cases)
        EXPECT_EQ(SerialDevicePath(name), path) << name;
}

TEST(SerialTransport, MissingPortLeavesTheLinkClosed)
{
    std::string error;
    SerialTransport port;
    EXPECT_FALSE(port.Open("/dev/quen-no-such-port", 115200, &error));
    EXPECT_NE(error.find("/dev/quen-no-such-port"), std::string::npos) << error;
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Exchange('U'), ConsoleReply{});

    EXPECT_FALSE(OpenSerial("quen-no-such-port", 115200));
    EXPECT_FALSE(Console().IsOpen());
    EXPECT_EQ(ConsoleExchange('T'), ConsoleReply{});
    EXPECT_EQ(ConsoleExchange3('_', 0, 0), 0);
}

class SerialOnPty : public PtyConsoleFixture {
protected:
    // Drops the program-wide link while the server thread still runs; only then does the base stop
    // the server and join it.
    void TearDown() override
    {
        SetConsole(nullptr);
        PtyConsoleFixture::TearDown();
    }
};

TEST_F(SerialOnPty, CommandsThroughTheSerialCode)
{
    ASSERT_TRUE(OpenSerial(Path(), 115200));
    clock.Set(100000);
    EXPECT_TRUE(ConsolePing());

    RelayOn(1);
    RelayOn(8);
    ConsoleReply u = ConsoleExchange('U');
    EXPECT_EQ(u[0], 0x55);
    EXPECT_TRUE(RelayState(u, 1));
    EXPECT_TRUE(RelayState(u, 8));
    EXPECT_FALSE(RelayState(u, 2));
    RelayOff(1);
    // Relay n is bit 0x80 >> (n - 1) of byte 1, so with relay 1 off again only the 0x01 of relay 8
    // is left.
    EXPECT_EQ(ConsoleExchange('U')[1], 0x01);

    SendCommand('W');
    console.PassSensor(2);
    console.PassSensor(7);
    clock.Set(0x00123456);
    ConsoleReply y = ReadSensorPasses();
    EXPECT_TRUE(SensorHit(y, 2));
    EXPECT_TRUE(SensorHit(y, 7));
    EXPECT_FALSE(SensorHit(y, 1));
    EXPECT_EQ(ReplyTimestamp(y), 0x00123456u);
    EXPECT_FALSE(SensorHit(ReadSensorPasses(), 2)) << "a pass is read once";

    StoreTrackButton(0x33);
    EXPECT_EQ(ReadTrackButton(), 0x33);
    // The log keeps command bytes without their arguments, so 0x60 and '_' take one entry each.
    // The first 'U' is the ping.
    EXPECT_EQ(console.TakeCommandLog(),
              (std::vector<std::uint8_t>{'U', 'A', 'H', 'U', 'J', 'U', 'W', 'Y', 'Y', 0x60, '_'}));
}

TEST_F(SerialOnPty, ControlBytesArriveUnchangedOnACookedTerminal)
{
    // Leave the terminal as a login line would have it: echo, line editing,
    // XON/XOFF, CR to NL, signals. Opening the port must undo all of it.
    int fd = ::open(Path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(::tcgetattr(fd, &t), 0);
    t.c_iflag |= ICRNL | IXON | IXOFF | ISTRIP;
    t.c_oflag |= OPOST | ONLCR;
    t.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &t), 0);
    ::close(fd);

    SerialTransport port;
    ASSERT_TRUE(port.Open(Path(), 9600));
    // The stamps travel as raw bytes that a cooked terminal would change or swallow: 0x130D0A11
    // holds XOFF, CR, NL and XON, 0x03FF7F1A holds Ctrl-C, DEL and Ctrl-Z, and ISTRIP would turn
    // the 0x9C of the third into 0x1C.
    for (std::uint32_t t : {0x130D0A11u, 0x03FF7F1Au, 0x9C0D0D13u}) {
        clock.Set(t);
        ConsoleReply r = port.Exchange('T');
        EXPECT_EQ(ReplyTimestamp(r), t) << std::hex << t;
    }
}

TEST_F(SerialOnPty, ShortRepliesAndSilence)
{
    SerialTransport port;
    ASSERT_TRUE(port.Open(Path(), 115200));
    clock.Set(0x01020304);
    const ConsoleReply full = {0x55, 0x00, 0x01, 0x02, 0x03, 0x04};
    // Bytes that did not come read as zero: cut to 3, the reply is 55 00 01 00 00 00. A cut is
    // used up by one reply, so it is set again for the counted exchange.
    for (int bytes : {0, 1, 3, 4, 5}) {
        console.CutReplies(bytes);
        ConsoleReply r = port.Exchange('U');
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(r[static_cast<std::size_t>(i)], i < bytes ? full[static_cast<std::size_t>(i)] : 0)
                << bytes << " bytes, byte " << i;
        console.CutReplies(bytes);
        EXPECT_EQ(port.ExchangeCounted('U').received, static_cast<std::size_t>(bytes)) << bytes << " bytes counted";
    }
    EXPECT_EQ(port.ExchangeCounted('U').received, 6u);
    console.CutReplies(0);
    EXPECT_EQ(port.Exchange3('_', 0, 0), 0);

    // Silence is measured on the manual clock, which stands still until Advance, so the first
    // exchange falls inside it and the second right at its end.
    console.SilenceFor(1000);
    EXPECT_EQ(port.Exchange('U'), ConsoleReply{});
    clock.Advance(1000);
    ConsoleReply back = port.Exchange('U');
    EXPECT_EQ(back[0], 0x55);
    EXPECT_EQ(ReplyTimestamp(back), 0x01020304u + 1000);
}

TEST_F(SerialOnPty, ALateReplyIsNotTakenForTheNextOne)
{
    SerialTransport port;
    ASSERT_TRUE(port.Open(Path(), 115200));
    // The delay outlasts the transport's wait, so this exchange gives up with zeros while its
    // answer is still on the way.
    server.DelayReplies(250);
    EXPECT_EQ(port.Exchange('U'), ConsoleReply{});
    // Let the late reply land in the input queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    clock.Set(77);
    ConsoleReply t = port.Exchange('T');
    // A zero here could also mean that nothing came; the stamp 77, set after the late reply, shows
    // that 'T' was really answered.
    EXPECT_EQ(t[0], 0x00) << "0x55 would be the late answer to 'U'";
    EXPECT_EQ(ReplyTimestamp(t), 77u);
}

TEST_F(SerialOnPty, PortIsHeldByOneOpenerAndCanBeOpenedAgain)
{
    auto first = std::make_unique<SerialTransport>();
    ASSERT_TRUE(first->Open(Path(), 115200));
    SerialTransport second;
    std::string error;
    EXPECT_FALSE(second.Open(Path(), 115200, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(first->Exchange('U')[0], 0x55);

    first.reset();
    ASSERT_TRUE(second.Open(Path(), 115200, &error)) << error;
    EXPECT_EQ(second.Exchange('U')[0], 0x55);
    // Opening again while open lets the old handle go first.
    ASSERT_TRUE(second.Open(Path(), 115200, &error)) << error;
    EXPECT_EQ(second.Exchange('U')[0], 0x55);

    // A failed open does not fall back on the handle held before: the port ends up closed.
    EXPECT_FALSE(second.Open(Path(), 12345, &error)) << "no such baud rate";
    EXPECT_FALSE(second.IsOpen());
}

// The simulator program itself: its terminal path on stdout, the link, laps
// coming in, and a port closed and opened again by the program.
TEST(ConsoleSimProgram, ServesThroughItsLinkAcrossReopens)
{
    char folderName[] = "/tmp/quen-sim-XXXXXX";
    std::filesystem::path folder = ::mkdtemp(folderName);
    std::filesystem::path link = folder / "console";

    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    // These actions run in the child, whose stdout becomes the write end of the pipe. The parent
    // closes its own write end after the spawn, so that fgets sees end of file if the simulator
    // ends without printing.
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string linkArg = link.string();
    const char* argv[] = {QUEN_CONSOLE_SIM_PROGRAM,
                          "--link",
                          linkArg.c_str(),
                          "--auto-laps",
                          "0,1.0",
                          "--spread",
                          "0",
                          "--speed",
                          "20",
                          nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);

    FILE* stdoutOfSim = ::fdopen(out[0], "r");
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, stdoutOfSim), nullptr);
    std::string terminal(line);
    ASSERT_EQ(terminal.back(), '\n');
    terminal.pop_back();
    EXPECT_EQ(std::filesystem::read_symlink(link), terminal);

    // The port closes at the end of each round, so the second round reopens it on the same running
    // simulator. 'a' cuts the relays and disarms, which is why each round sends 'W' and 'B' again.
    for (int round = 0; round < 2; ++round) {
        SerialTransport port;
        std::string error;
        ASSERT_TRUE(port.Open(link.string(), 115200, &error)) << error;
        EXPECT_EQ(port.Exchange('U')[0], 0x55) << "round " << round;
        port.Exchange('W');
        port.Exchange('B');
        // 1 s laps at 20 times real speed: a lap every 50 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ConsoleReply y = port.Exchange('Y');
        EXPECT_TRUE(SensorHit(y, 2)) << "round " << round;
        EXPECT_FALSE(SensorHit(y, 1));
        port.Exchange('a');
    }

    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // SIGTERM has to lead to a normal exit with status 0. The link is checked before remove_all,
    // which would delete it in any case.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(std::filesystem::is_symlink(link)) << "the link goes with the simulator";
    std::fclose(stdoutOfSim);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace quen
