#include "console/console_startup.h"

#include "console/commands.h"
#include "console/link_monitor.h"
#include "foundation/configuration.h"
#include "foundation/message_texts.h"
#include "foundation/startup.h"
#include "tests/console/log_reader.h"
#include "tests/console/pty_console_fixture.h"

namespace quen {
namespace {

class StartupOnSerial : public test::PtyConsoleFixture {
protected:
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
    void TearDown() override
    {
        SetConsole(nullptr);
        PtyConsoleFixture::TearDown();
    }
    std::size_t mark = 0;
};

TEST_F(StartupOnSerial, ActiveAgainstTheSimulator)
{
    SetParameter("comm_port", Path());
    OpenConsoleAtStartup();
    EXPECT_EQ(test::EventsSince(mark), (std::vector<std::string>{"communication rs232", "communication active"}));
    EXPECT_TRUE(ConsolePing());
    EXPECT_FALSE(Program().usbOpenedAtStart);
}

TEST_F(StartupOnSerial, NotActiveWithoutAConsole)
{
    SetParameter("comm_port", "/dev/quen-no-such-port");
    OpenConsoleAtStartup();
    auto events = test::EventsSince(mark);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_NE(events[0].find("/dev/quen-no-such-port"), std::string::npos) << "the reason comes first";
    EXPECT_EQ(events[1], "communication rs232");
    EXPECT_EQ(events[2], "communication not active");
    EXPECT_FALSE(Console().IsOpen());
}

TEST_F(StartupOnSerial, SilentConsoleOnAnOpenPortIsNotActive)
{
    SetParameter("comm_port", Path());
    console.SilenceFor(1);
    OpenConsoleAtStartup();
    EXPECT_EQ(test::EventsSince(mark), (std::vector<std::string>{"communication rs232", "communication not active"}));
}

TEST_F(StartupOnSerial, OnlyExactRS232SelectsTheSerialPort)
{
    // Any other type is USB; with no such device here the real HID library
    // finds nothing and the link stays closed.
    SetParameter("comm_port", Path());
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
    EXPECT_EQ(why, Path() + ": " + MessageText("frase_reason_no_answer"));
}

// A serial console that goes silent in a session: lost once, the port
// opened again every 2 s, restored once when replies come back.
TEST_F(StartupOnSerial, SilentSerialConsoleIsLostReopenedAndRestoredOnce)
{
    SetParameter("comm_port", Path());
    OpenConsoleAtStartup();
    std::uint32_t tick = 1000;
    SetTickSource([&] { return tick; });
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
    clock.Advance(1'000'000);
    for (int i = 0; i < 8; ++i)
        pass();
    SetTickSource(nullptr);
    EXPECT_EQ(test::EventsSince(before), (std::vector<std::string>{"communication lost", "communication restored"}));
    EXPECT_TRUE(ConsolePing()) << "the port opened again still answers";
}

} // namespace
} // namespace quen
