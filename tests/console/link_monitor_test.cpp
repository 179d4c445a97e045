#include "console/link_monitor.h"

#include "console/commands.h"
#include "console/usb_transport.h"
#include "foundation/startup.h"
#include "tests/console/fake_hidapi.h"
#include "tests/console/log_reader.h"
#include "tests/console/recording_link.h"

#include <gtest/gtest.h>

namespace quen {
namespace {

using Events = std::vector<std::string>;

// A USB console opened at start-up, on a tick the test moves.
class LinkMonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureTestLog();
        ForgetUsbDevice();
        SetConsole(nullptr);
        fake = &test::ResetFakeHid();
        SetTickSource([this] { return tick; });
        Program().consoleType = "USB";
        Program().usbVid = 0x1234;
        Program().usbPid = 0x1020;
        Program().usbOpenedAtStart = OpenUsb(0x1234, 0x1020);
        ASSERT_TRUE(Program().usbOpenedAtStart);
        ResetLinkMonitor();
        mark = test::LoggedEvents().size();
    }
    void TearDown() override
    {
        SetTickSource(nullptr);
        ForgetUsbDevice();
        SetConsole(nullptr);
    }
    // Calls the monitor at `at` and says how many pings it sent.
    std::size_t TickAt(std::uint32_t at)
    {
        tick = at;
        std::size_t before = fake->writes.size();
        LinkMonitorTick();
        return fake->writes.size() - before;
    }
    Events Logged() const { return test::EventsSince(mark); }

    std::uint32_t tick = 1000; // program start
    test::FakeHid* fake = nullptr;
    std::size_t mark = 0;
};

TEST_F(LinkMonitorTest, ChecksAtFixedStepsFromProgramStart)
{
    EXPECT_EQ(TickAt(1001), 0u);
    EXPECT_EQ(TickAt(5999), 0u);
    EXPECT_EQ(TickAt(6000), 1u);
    EXPECT_EQ(TickAt(6001), 0u);
    // A late check does not move the schedule: the next is due at 11000.
    EXPECT_EQ(TickAt(10500), 0u);
    EXPECT_EQ(TickAt(12900), 1u);
    EXPECT_EQ(TickAt(12901), 0u);
    EXPECT_EQ(TickAt(16000), 1u);
    EXPECT_TRUE(Logged().empty()) << "a console that answers leaves no trace";
}

TEST_F(LinkMonitorTest, AfterAPauseEachCallCatchesUpOneCheck)
{
    // 60 s in the menus: twelve overdue checks, one per call.
    for (int pass = 0; pass < 12; ++pass)
        EXPECT_EQ(TickAt(61000 + static_cast<std::uint32_t>(pass)), 1u) << pass;
    EXPECT_EQ(TickAt(61020), 0u);
    EXPECT_EQ(TickAt(66000), 1u);
}

TEST_F(LinkMonitorTest, UnpluggedFor12SecondsIsLostThenRestoredOnce)
{
    TickAt(6000);
    fake->plugged = false; // pulled at 7 s
    TickAt(7000);
    TickAt(11000);
    TickAt(16000);
    fake->plugged = true; // back at 19 s
    TickAt(19000);
    TickAt(21000);
    TickAt(26000);
    EXPECT_EQ(Logged(),
              (Events{"communication lost", "communication lost", "communication lost", "communication restored"}));
    EXPECT_TRUE(ConsolePing());
    EXPECT_EQ(fake->openDevices, 1) << "each lost device was let go";
}

TEST_F(LinkMonitorTest, ConsoleThatStopsAnsweringIsReopenedEachCheck)
{
    // Plugged but silent: the reopen succeeds, the next ping fails again.
    fake->console.SilenceFor(1000000);
    TickAt(6000);
    TickAt(11000);
    EXPECT_EQ(Logged(),
              (Events{"communication lost", "communication restored", "communication lost", "communication restored"}));
    EXPECT_EQ(fake->openDevices, 1);
}

TEST_F(LinkMonitorTest, SurvivesTheTickWrapping)
{
    tick = 0xFFFFF000u;
    ResetLinkMonitor();
    EXPECT_EQ(TickAt(0xFFFFFFFFu), 0u);
    EXPECT_EQ(TickAt(0x00000387u), 0u); // 4999 ms after the reset
    EXPECT_EQ(TickAt(0x00000388u), 1u);
}

TEST_F(LinkMonitorTest, LeavesSerialAndNeverOpenedConsolesAlone)
{
    // A serial console, unplugged: not pinged, nothing logged.
    std::vector<std::uint8_t> sent;
    SetConsole(std::make_unique<test::RecordingLink>(&sent));
    Program().consoleType = "RS232";
    for (std::uint32_t t = 6000; t < 60000; t += 1000)
        TickAt(t);
    EXPECT_TRUE(sent.empty());

    // A USB console that did not open at start-up is never opened later.
    ForgetUsbDevice();
    Program().consoleType = "USB";
    Program().usbOpenedAtStart = false;
    int opens = fake->openCalls;
    for (std::uint32_t t = 60000; t < 90000; t += 1000)
        TickAt(t);
    EXPECT_EQ(fake->openCalls, opens);
    EXPECT_FALSE(UsbDeviceHeld());
    EXPECT_TRUE(Logged().empty());
}

} // namespace
} // namespace quen
