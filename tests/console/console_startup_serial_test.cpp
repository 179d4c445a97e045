#include "console/console_startup.h"

#include "console/commands.h"
#include "foundation/configuration.h"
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

} // namespace
} // namespace quen
