#include "console/console_startup.h"

#include "console/commands.h"
#include "console/link_monitor.h"
#include "console/serial_transport.h"
#include "foundation/configuration.h"
#include "foundation/message_texts.h"
#include "foundation/startup.h"
#include "tests/console/log_reader.h"
#include "tests/console/pty_console_fixture.h"

#include <algorithm>
#include <termios.h>

namespace quen {
namespace {

// The reason a console is not ready, without the ports found after it.
std::string FirstLine(const std::string& why) { return why.substr(0, why.find('\r')); }

class StartupOnSerial : public test::PtyConsoleFixture {
protected:
    // The base comes first, because its server supplies the Path() the tests open. The log is
    // shared by the whole process, so `mark` is taken last to leave out earlier events.
    void SetUp() override
    {
        PtyConsoleFixture::SetUp();
        test::EnsureTestLog();
        Config().OpenInMemory();
        Config().WriteAllDefaults();
        Config().LoadParameters();
        Program().consoleType = "RS232";
        Program().usbIdsValid = true;
        mark = test::LoggedEvents().size();
    }
    // The link goes before the base stops the server, so the port is closed while its terminal
    // still exists.
    void TearDown() override
    {
        SetConsole(nullptr);
        PtyConsoleFixture::TearDown();
    }
    std::size_t mark = 0;
};

std::string Commands(std::vector<std::uint8_t> log) { return std::string(log.begin(), log.end()); }

// Lanes left powered by a program that was killed: the start-up cuts them.
TEST_F(StartupOnSerial, ActiveAgainstTheSimulatorWithEveryRelayOff)
{
    console.Command('B');
    console.Command('E');
    console.TakeCommandLog();
    SetParameter("comm_port", Path());
    OpenConsoleAtStartup();
    EXPECT_EQ(test::EventsSince(mark),
              (std::vector<std::string>{"communication rs232", "communication active", "all relays off"}));
    EXPECT_EQ(console.RelayBits(), 0);
    EXPECT_EQ(Commands(console.TakeCommandLog()), "UJKLMNOPQ");
    EXPECT_FALSE(Program().usbOpenedAtStart);

    std::string why;
    EXPECT_TRUE(ConsoleReady(&why));
    EXPECT_EQ(Commands(console.TakeCommandLog()), "U") << "once: the relays are the program's own from now on";
    EXPECT_EQ(test::EventsSince(mark).size(), 3u);
}

TEST_F(StartupOnSerial, RelaysAreSwitchedOffWhenASilentConsoleFirstAnswers)
{
    console.Command('C');
    SetParameter("comm_port", Path());
    console.SilenceFor(1'000'000);
    OpenConsoleAtStartup();
    EXPECT_TRUE(console.RelayIsOn(3));
    std::string why;
    EXPECT_FALSE(ConsoleReady(&why));
    clock.Advance(1'000'000);
    EXPECT_TRUE(ConsoleReady(&why));
    EXPECT_EQ(console.RelayBits(), 0);
    EXPECT_TRUE(ConsoleReady(&why));
    const auto events = test::EventsSince(mark);
    EXPECT_EQ(std::count(events.begin(), events.end(), "all relays off"), 1);
}

TEST_F(StartupOnSerial, NotActiveWithoutAConsole)
{
    SetParameter("comm_port", "/dev/quen-no-such-port");
    OpenConsoleAtStartup();
    auto events = test::EventsSince(mark);
    // Stops the test here on a wrong count, since the lines below index three events.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_NE(events[0].find("/dev/quen-no-such-port"), std::string::npos) << "the reason comes first";
    EXPECT_EQ(events[1], "communication rs232");
    EXPECT_EQ(events[2], "communication not active");
    EXPECT_FALSE(Console().IsOpen());
}

TEST_F(StartupOnSerial, SilentConsoleOnAnOpenPortIsNotActive)
{
    SetParameter("comm_port", Path());
    // The manual clock is not advanced in this test, so even one unit of silence lasts through the
    // whole opening.
    console.SilenceFor(1);
    OpenConsoleAtStartup();
    EXPECT_EQ(test::EventsSince(mark), (std::vector<std::string>{"communication rs232", "communication not active"}));
}

TEST_F(StartupOnSerial, OnlyExactRS232SelectsTheSerialPort)
{
    // Any other type is USB; with no such device here the real HID library
    // finds nothing and the link stays closed.
    SetParameter("comm_port", Path());
    // The match is case-sensitive: lower-case "rs232" and an empty type both take the USB path.
    for (const char* type : {"rs232", "USB", ""}) {
        mark = test::LoggedEvents().size();
        Program().consoleType = type;
        OpenConsoleAtStartup();
        EXPECT_EQ(test::EventsSince(mark), (std::vector<std::string>{"communication usb", "communication not active"}))
            << type;
        EXPECT_FALSE(Console().IsOpen());
        EXPECT_FALSE(Program().usbOpenedAtStart);
    }
}

TEST_F(StartupOnSerial, APortMissingAtStartIsOpenedBeforeTheSessionOrTheReasonIsGiven)
{
    SetParameter("comm_port", Path() + "-missing");
    OpenConsoleAtStartup();
    std::string why;
    EXPECT_FALSE(ConsoleReady(&why));
    // In the program's language, the system's reason included.
    EXPECT_NE(why.find(Path() + "-missing: " + MessageText("frase_file_cannot_be_opened") + ": " +
                       MessageText("frase_reason_no_such_file")),
              std::string::npos)
        << why;
    SetParameter("comm_port", Path());
    EXPECT_TRUE(ConsoleReady(&why)) << "plugged in since: opened by the next entry";

    console.SilenceFor(1'000'000);
    EXPECT_FALSE(ConsoleReady(&why));
    EXPECT_EQ(FirstLine(why), Path() + ": " + MessageText("frase_reason_no_answer"));
    // The next line names what there is to pick (this machine's ports).
    const std::string found = why.substr(why.find('\r') + 1);
    EXPECT_TRUE(found.rfind(MessageText("frase_ports_found") + ": ", 0) == 0 ||
                found == MessageText("frase_no_port_found"))
        << why;
}

// The console's port, type and baud rate changed on the parameters page
// are used by the next entry: the old port is let go, the new one opened.
TEST_F(StartupOnSerial, AChangedPortBaudRateOrTypeIsOpenedByTheNextEntry)
{
    // A port that exists with nothing answering on it (a built-in serial
    // port with no cable).
    sim::ManualClock deadClock;
    sim::SimulatedConsole nobody{deadClock};
    nobody.SilenceFor(~0ull >> 1);
    sim::PtyConsoleServer deadPort{nobody};
    std::string error;
    ASSERT_TRUE(deadPort.Open(&error)) << error;
    std::thread deadThread([&] { deadPort.Run(); });

    SetParameter("comm_port", deadPort.TerminalPath());
    OpenConsoleAtStartup();
    std::string why;
    EXPECT_FALSE(ConsoleReady(&why));
    EXPECT_EQ(FirstLine(why), deadPort.TerminalPath() + ": " + MessageText("frase_reason_no_answer"));

    SetParameter("comm_port", Path());
    console.TakeCommandLog();
    EXPECT_TRUE(ConsoleReady(&why)) << why;
    EXPECT_NE(Commands(console.TakeCommandLog()).find('U'), std::string::npos) << "the new port is asked";
    EXPECT_EQ(server.LineSpeed(), static_cast<unsigned>(B115200));
    const auto events = test::EventsSince(mark);
    EXPECT_NE(std::find(events.begin(), events.end(),
                        "communication changed to rs232 " + Path() + " 115200 from rs232 " + deadPort.TerminalPath() +
                            " 115200"),
              events.end());
    // The old port is free: another program may hold it alone.
    SerialTransport other;
    EXPECT_TRUE(other.Open(deadPort.TerminalPath(), 9600, &error)) << error;
    other.Close();

    SetParameter("comm_baudrate", "9600");
    EXPECT_TRUE(ConsoleReady(&why)) << why;
    EXPECT_EQ(server.LineSpeed(), static_cast<unsigned>(B9600)) << "opened again at the new rate";

    // Another type: the serial port is let go for the USB console (none here).
    SetParameter("comm_type", "USB");
    EXPECT_FALSE(ConsoleReady(&why));
    EXPECT_EQ(Program().consoleType, "USB");
    EXPECT_EQ(dynamic_cast<SerialTransport*>(&Console()), nullptr);
    EXPECT_TRUE(other.Open(Path(), 9600, &error)) << error;
    other.Close();
    SetParameter("comm_type", "RS232");
    EXPECT_TRUE(ConsoleReady(&why)) << why;

    deadPort.Stop();
    deadThread.join();
}

// A serial console that goes silent in a session: lost once, the port
// opened again every 2 s, restored once when replies come back.
TEST_F(StartupOnSerial, SilentSerialConsoleIsLostReopenedAndRestoredOnce)
{
    SetParameter("comm_port", Path());
    OpenConsoleAtStartup();
    std::uint32_t tick = 1000;
    // The source refers to a local variable, so it has to be reset before the test returns.
    SetTickSource([&] { return tick; });
    // Taken after start-up, so the two opening events stay out of the comparison.
    const std::size_t before = test::LoggedEvents().size();
    auto pass = [&] {
        LinkMonitorTick();
        ConsoleExchange('T');
        tick += 250;
    };
    for (int i = 0; i < 8; ++i)
        pass();
    console.SilenceFor(1'000'000);
    for (int i = 0; i < 24; ++i) // 6 s without a reply
        pass();
    // Ends the silence by moving the simulator's clock; the monitor's tick is separate and moves
    // 250 ms per pass.
    clock.Advance(1'000'000);
    for (int i = 0; i < 8; ++i)
        pass();
    SetTickSource(nullptr);
    EXPECT_EQ(test::EventsSince(before), (std::vector<std::string>{"communication lost", "communication restored"}));
    EXPECT_TRUE(ConsolePing()) << "the port opened again still answers";
}

} // namespace
} // namespace quen
