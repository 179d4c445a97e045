/*
 * Checks the USB link against a fake HID library, from the bytes of one report up to the program's
 * startup and its messages. A test sets the fake to answer, fall short, refuse or be unplugged,
 * runs the program's own functions over it, then reads the calls the fake recorded and the events
 * that were logged. The held device and the program-wide link outlive a single test, so the
 * fixture clears both before and after each one.
 */
#include "console/usb_transport.h"

#include "console/commands.h"
#include "console/console_startup.h"
#include "foundation/configuration.h"
#include "foundation/message_texts.h"
#include "foundation/startup.h"
#include "tests/console/fake_hidapi.h"
#include "tests/console/log_reader.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quen {
namespace {

using Bytes = std::vector<std::uint8_t>;

class UsbTest : public ::testing::Test {
protected:
    // The device is let go before the fake is reset, so that closing it does not touch the counts
    // of the new test.
    void SetUp() override
    {
        ForgetUsbDevice();
        SetConsole(nullptr);
        test::ResetFakeHid();
    }
    void TearDown() override
    {
        ForgetUsbDevice();
        SetConsole(nullptr);
    }
};

TEST_F(UsbTest, OutputReportAndReplyBytes)
{
    test::FakeHid& fake = test::ResetFakeHid();
    ASSERT_TRUE(OpenUsb(0x1234, 0x1020));
    fake.clock.Set(100000);
    // Exchange3 gives back byte 1 of the reply. Here that is the value just stored, and below '_'
    // reads the same 0x2A whatever its arguments are.
    EXPECT_EQ(ConsoleExchange3(0x60, 0x00, 0x2A), 0x2A);
    EXPECT_EQ(ConsoleExchange3('_', 0xAB, 0xCD), 0x2A);
    EXPECT_EQ(ConsoleExchange('A'), (ConsoleReply{'A', 0x80, 0x00, 0x01, 0x86, 0xA0}));
    ASSERT_EQ(fake.writes.size(), 3u);
    // A report is 11 bytes: the report number 0, the command, two arguments, then zeros to the
    // end.
    EXPECT_EQ(fake.writes[0], (Bytes{0x00, 0x60, 0x00, 0x2A, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(fake.writes[1], (Bytes{0x00, '_', 0xAB, 0xCD, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(fake.writes[2], (Bytes{0x00, 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0})) << "no argument left from before";
    EXPECT_EQ(fake.readTimeouts, (std::vector<int>{100, 100, 100}));
}

TEST_F(UsbTest, AnyShortWriteOrReadGivesZeros)
{
    test::FakeHid& fake = test::ResetFakeHid();
    ASSERT_TRUE(OpenUsb(0x1234, 0x1020));
    fake.clock.Set(0x01020304);
    // The first four are read lengths. Even 6, enough for a whole ConsoleReply, is refused, since
    // only a full read of 10 counts. The 11 stands for the other fault: reads are normal again,
    // but the write reports 10 of its 11 bytes.
    for (int length : {-1, 0, 6, 9, 11}) {
        fake.readLength = length > 10 ? 10 : length;
        if (length == 11) {
            fake.readLength.reset();
            fake.writeResult = 10; // the write fell short instead
        }
        EXPECT_EQ(ConsoleExchange('U'), ConsoleReply{}) << length;
        EXPECT_EQ(ConsoleExchange3('_', 0, 0), 0) << length;
    }
    fake.writeResult.reset();
    fake.readLength = 10;
    EXPECT_EQ(ConsoleExchange('U'), (ConsoleReply{0x55, 0, 1, 2, 3, 4}));
}

TEST_F(UsbTest, OpenUsbKeepsAHeldDevice)
{
    test::FakeHid& fake = test::ResetFakeHid();
    EXPECT_TRUE(OpenUsb(0x1234, 0x1020));
    EXPECT_TRUE(OpenUsb(0x1234, 0x1020));
    // The second OpenUsb keeps the handle it has and does not reach the library. Only after
    // ForgetUsbDevice, which closes it, does a new call open the device again.
    EXPECT_EQ(fake.openCalls, 1);
    EXPECT_EQ(fake.openDevices, 1);
    EXPECT_TRUE(ConsolePing());

    ForgetUsbDevice();
    EXPECT_FALSE(Console().IsOpen());
    EXPECT_FALSE(ConsolePing());
    EXPECT_EQ(fake.openDevices, 0) << "a forgotten device is not left open";
    EXPECT_TRUE(OpenUsb(0x1234, 0x1020));
    EXPECT_EQ(fake.openCalls, 2);
}

TEST_F(UsbTest, FailedOpenLeavesTheLinkClosed)
{
    test::FakeHid& fake = test::ResetFakeHid();
    std::string why;
    EXPECT_FALSE(OpenUsb(0x1234, 0x9999, &why));
    EXPECT_EQ(why, "Failed to open a device with path '/dev/hidraw3': Permission denied");
    EXPECT_FALSE(Console().IsOpen());
    EXPECT_FALSE(ConsolePing());
    EXPECT_EQ(ConsoleExchange('T'), ConsoleReply{});
    EXPECT_TRUE(fake.writes.empty()) << "nothing is sent without a device";
}

class UsbStartup : public UsbTest {
protected:
    // The Program fields are set after LoadParameters so that loading can't replace them, and the
    // mark is taken last so that events logged during setup are not counted.
    void SetUp() override
    {
        UsbTest::SetUp();
        test::EnsureTestLog();
        Config().OpenInMemory();
        Config().WriteAllDefaults();
        Config().LoadParameters();
        Program().consoleType = "USB";
        Program().usbVid = 0x1234;
        Program().usbPid = 0x1020;
        Program().usbIdsValid = true;
        mark = test::LoggedEvents().size();
    }
    std::size_t mark = 0;
};

TEST_F(UsbStartup, LogsAndFlagOfEachOutcome)
{
    struct Case {
        bool plugged;
        bool idsValid;
        const char* type;
        const char* result;
        bool openedAtStart;
        int openCalls;
    };
    const Case cases[] = {
        {true, true, "USB", "communication active", true, 1},
        {true, true, "", "communication active", true, 1},
        {false, true, "usb", "communication not active", false, 1},
        {true, false, "USB", "communication not active", false, 0}, // ids unreadable: nothing opened
    };
    for (const Case& c : cases) {
        ForgetUsbDevice();
        test::FakeHid& fake = test::ResetFakeHid();
        fake.plugged = c.plugged;
        Program().consoleType = c.type;
        Program().usbIdsValid = c.idsValid;
        // Starts from the opposite value, so the check below passes only if startup really wrote
        // the flag.
        Program().usbOpenedAtStart = !c.openedAtStart;
        mark = test::LoggedEvents().size();
        OpenConsoleAtStartup();
        std::vector<std::string> events = {"communication usb", c.result};
        if (c.plugged && c.idsValid)
            events.push_back("all relays off");
        EXPECT_EQ(test::EventsSince(mark), events) << c.type;
        EXPECT_EQ(Program().usbOpenedAtStart, c.openedAtStart);
        EXPECT_EQ(fake.openCalls, c.openCalls);
        // The library is initialised once for each attempt to open, and not at all when the ids
        // are invalid.
        EXPECT_EQ(fake.initCalls, c.openCalls);
    }
}

// A console the entry cannot open is told with the library's reason, after
// the device it looked for.
TEST_F(UsbStartup, ARefusedOpenIsToldWithTheLibrarysReason)
{
    struct Case {
        int initResult;
        bool plugged;
        const char* reason;
    };
    // The first case gets through hid_init and fails on opening; the second fails in hid_init
    // although the device is plugged in, so the reason told has to come from the step that failed.
    const Case cases[] = {
        {0, false, "Failed to open a device with path '/dev/hidraw3': Permission denied"},
        {-1, true, "hid_init: couldn't initialize udev"},
    };
    SetParameter("comm_type", "USB");
    for (const Case& c : cases) {
        ForgetUsbDevice();
        test::FakeHid& fake = test::ResetFakeHid();
        fake.initResult = c.initResult;
        fake.plugged = c.plugged;
        mark = test::LoggedEvents().size();
        std::string why;
        EXPECT_FALSE(ConsoleReady(&why));
        const std::string told = MessageWith("frase_usb_no_device", "1234:1020") + ": " + c.reason;
        // Only the first line is compared. With no '\r' in the text, find gives npos and substr
        // takes all of it.
        EXPECT_EQ(why.substr(0, why.find('\r')), told);
        const auto events = test::EventsSince(mark);
        EXPECT_NE(std::find(events.begin(), events.end(), told), events.end()) << "logged too";
    }
}

} // namespace
} // namespace quen
