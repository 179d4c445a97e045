/*
 * Pins down the bytes behind the console operations, in both directions. The table tests check the
 * pure lookups from relay and sensor numbers to command letters and reply bits, with no link
 * involved. The fixture tests install a RecordingLink that collects what is sent and answers with
 * a canned reply, then compare the collected bytes with an exact string, so both the choice of
 * commands and their order are fixed. Lane operations go through the lanes table, which has to be
 * loaded again after the stored settings change.
 */
#include "console/commands.h"

#include "foundation/configuration.h"
#include "foundation/lanes.h"
#include "tests/console/recording_link.h"

#include <gtest/gtest.h>
#include <string>

namespace quen {
namespace {

using test::RecordingLink;

std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The defaults must be in the store before the loads that follow, which build the tables
        // the lane tests rely on.
        Config().OpenInMemory();
        Config().WriteAllDefaults();
        Config().LoadParameters();
        LoadColors();
        LoadLanes();
    }
    // The installed link holds a pointer to sent, so it is dropped before the fixture and its
    // vector go away.
    void TearDown() override { SetConsole(nullptr); }
    void Answer(ConsoleReply reply, bool open = true)
    {
        // Emptied for each new link, so a check sees just the bytes sent since the last Answer.
        sent.clear();
        SetConsole(std::make_unique<RecordingLink>(&sent, reply, open));
    }
    std::vector<std::uint8_t> sent;
};

TEST(CommandTables, RelayAndSensorTables)
{
    EXPECT_EQ(Text({RelayOnCommand(1), RelayOnCommand(2), RelayOnCommand(3), RelayOnCommand(4), RelayOnCommand(5),
                    RelayOnCommand(6), RelayOnCommand(7), RelayOnCommand(8)}),
              "ABCDEFGH");
    // The off commands skip 'I'.
    EXPECT_EQ(Text({RelayOffCommand(1), RelayOffCommand(2), RelayOffCommand(3), RelayOffCommand(4), RelayOffCommand(5),
                    RelayOffCommand(6), RelayOffCommand(7), RelayOffCommand(8)}),
              "JKLMNOPQ");
    // Relay n is bit 0x80 >> (n - 1). Sensors use every second bit, four to a byte: sensor 7 is
    // the third of byte 1, so 0x80 >> 4 = 0x08.
    const std::uint8_t bits[] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
    const std::uint8_t masks[] = {0x80, 0x20, 0x08, 0x02, 0x80, 0x20, 0x08, 0x02};
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(RelayStateBit(n), bits[n - 1]) << n;
        EXPECT_EQ(SensorMask(n), masks[n - 1]) << n;
        EXPECT_EQ(SensorReplyByte(n), n <= 4 ? 0 : 1) << n;
    }
    // Numbers outside 1 to 8 map to 0, which stands for no command and no bit.
    for (int n : {0, 9, -1}) {
        EXPECT_EQ(RelayOnCommand(n), 0) << n;
        EXPECT_EQ(RelayOffCommand(n), 0) << n;
        EXPECT_EQ(RelayStateBit(n), 0) << n;
        EXPECT_EQ(SensorMask(n), 0) << n;
    }
}

TEST(CommandReplies, ReadFromReplyBytes)
{
    struct Case {
        ConsoleReply reply;
        std::string sensorsHit; // sensors 1..8 hit, as digits
        std::string relaysOn;   // relays 1..8 on, as digits
        std::uint32_t timestamp;
    };
    // Relays are read from the second byte, the one that also carries sensors 5 to 8, and both
    // readings run on each reply. In the first row 0x81 has bits 0x80 and 0x01: relays 1 and 8,
    // but just sensor 5, since 0x01 is no sensor's mask. The last four bytes are the time, high
    // byte first: 0x000186A0 is 100000.
    const Case cases[] = {
        {{0x55, 0x81, 0x00, 0x01, 0x86, 0xA0}, "5", "18", 100000},   // 'U': relays 1 and 8, 10 s
        {{0xA0, 0x02, 0, 0, 0, 0}, "128", "7", 0},                   // 'Y': sensors 1, 2, 8
        {{0x40, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, "", "", 0xFFFFFFFFu}, // 0x40 is nobody's mask
        {{0x55, 0x55, 0x12, 0x34, 0x56, 0x78}, "", "2468", 0x12345678u},
        {{0xAA, 0xAA, 0x80, 0, 0, 0}, "12345678", "1357", 0x80000000u},
        {{0x7F, 0x7F, 0, 0, 0, 0}, "234678", "2345678", 0}, // 0x7F lacks 0x80
    };
    for (const Case& c : cases) {
        std::string hit, on;
        for (int n = 1; n <= 8; ++n) {
            if (SensorHit(c.reply, n))
                hit += std::to_string(n);
            if (RelayState(c.reply, n))
                on += std::to_string(n);
        }
        EXPECT_EQ(hit, c.sensorsHit) << c.sensorsHit;
        EXPECT_EQ(on, c.relaysOn) << c.relaysOn;
        EXPECT_EQ(ReplyTimestamp(c.reply), c.timestamp);
        EXPECT_FALSE(SensorHit(c.reply, 0));
    }
}

TEST_F(CommandsTest, LaneSensorFollowsTheLanesTable)
{
    const ConsoleReply all = {0xFF, 0xFF, 0, 0, 0, 0};
    // 0x80 in the second byte is sensor 5 alone, so lane 3 sees it only once it is rewired to that
    // sensor.
    const ConsoleReply sensor5 = {0x00, 0x80, 0, 0, 0, 0};
    EXPECT_TRUE(LaneSensorHit(all, 3));
    EXPECT_FALSE(LaneSensorHit(sensor5, 3));
    Config().Store().Write("slots", "sensor_3", "5");
    Config().Store().Write("slots", "sensor_4", "0");
    LoadLanes();
    EXPECT_TRUE(LaneSensorHit(sensor5, 3));
    EXPECT_FALSE(LaneSensorHit(all, 4)) << "a lane without a sensor is never hit";
}

TEST_F(CommandsTest, PingNeedsAnOpenLinkAndTheEcho)
{
    Answer({0x55, 0, 0, 0, 0, 0});
    EXPECT_TRUE(ConsolePing());
    EXPECT_EQ(Text(sent), "U");

    Answer({0x54, 0, 0, 0, 0, 0});
    EXPECT_FALSE(ConsolePing());

    // The reply holds the right echo, so the closed link is the one thing that can make this ping
    // fail.
    Answer({0x55, 0, 0, 0, 0, 0}, /*open=*/false);
    EXPECT_FALSE(ConsolePing());
    EXPECT_TRUE(sent.empty()) << "a closed link is not asked";

    SetConsole(nullptr);
    EXPECT_FALSE(ConsolePing());
    // With no link installed the exchanges still return, with an all-zero reply or a zero byte.
    EXPECT_EQ(ConsoleExchange('T'), ConsoleReply{});
    EXPECT_EQ(ConsoleExchange3('_', 0, 0), 0);
}

TEST_F(CommandsTest, RelayCommandsOfLanes)
{
    Answer({});
    RelayOnLane(3);
    RelayOffLane(3);
    RelayOn(8);
    RelayOff(1);
    EXPECT_EQ(Text(sent), "CLHJ");

    // A lane wired to relay 6, and one without a relay: the latter sends nothing.
    Config().Store().Write("slots", "relay_2", "6");
    Config().Store().Write("slots", "relay_4", "0");
    LoadLanes();
    // A fresh recording: lane 2 now gives 'F' and 'O', the on and off commands of relay 6, while
    // lane 4 and relay 0 add nothing.
    Answer({});
    RelayOnLane(2);
    RelayOnLane(4);
    RelayOffLane(4);
    RelayOffLane(2);
    RelayOn(0);
    EXPECT_EQ(Text(sent), "FO");
}

TEST_F(CommandsTest, SequencesOfTheSessionLoops)
{
    const int lanes[] = {1, 3};
    struct Case {
        // Lambdas without captures convert to this plain pointer and hide the link the operations
        // can also be given.
        void (*send)();
        const char* bytes;
    };
    const Case cases[] = {
        {[] { SendTimedLoopEntry(); }, "XSVVWXb"},
        {[] { SendPracticeLoopEntry(); }, "XSVVWb"},
        {[] { SendSensorsOff(); }, "X"},
        {[] { SendLoopExit(); }, "a"},
    };
    for (const Case& c : cases) {
        Answer({});
        c.send();
        EXPECT_EQ(Text(sent), c.bytes);
    }
    Answer({});
    // Powering sends one 'W' ahead of the relay commands 'A' and 'C'; cutting sends 'J' and 'L'
    // with nothing before them.
    PowerLanes(lanes);
    CutLanes(lanes);
    EXPECT_EQ(Text(sent), "WACJL");
}

// A session loop is handed its link: every operation given one talks to it
// alone, and the process-wide link as one object follows each SetConsole.
TEST_F(CommandsTest, OperationsGoThroughTheLinkTheyAreGiven)
{
    // The two links differ in their second reply byte, 0x07 here and 0x09 in the other, so the
    // button value read below shows which link was asked.
    Answer({0x55, 0x07, 0, 0, 0, 0});
    std::vector<std::uint8_t> own;
    RecordingLink link(&own, {0x55, 0x09, 0, 0, 0, 0});
    const int lanes[] = {2};
    EXPECT_TRUE(ConsolePing(link));
    SendTimedLoopEntry(link);
    SendPracticeLoopEntry(link);
    PowerLanes(lanes, link);
    CutLanes(lanes, link);
    RelayOn(8, link);
    SendSensorsOff(link);
    SendLoopExit(link);
    EXPECT_EQ(ReadTrackButton(link), 0x09);
    StoreTrackButton(0x2A, link);
    // The length 6 is needed because the bytes contain zeros; without it the string would end
    // after 0x5F.
    EXPECT_EQ(Text(own), std::string("UXSVVWXbXSVVWbWBKHXa") + std::string("\x5F\0\0\x60\0\x2A", 6));
    EXPECT_TRUE(sent.empty()) << Text(sent);

    // Taken before the link is replaced and used again afterwards: 'T' must reach the old link and
    // 'Y' the new one.
    ConsoleTransport& process = ProcessConsole();
    SendCommand('T', process);
    std::vector<std::uint8_t> later;
    SetConsole(std::make_unique<RecordingLink>(&later));
    SendCommand('Y', process);
    EXPECT_EQ(Text(sent), "T");
    EXPECT_EQ(Text(later), "Y");
}

TEST_F(CommandsTest, TrackButtonIsAThreeByteCommand)
{
    // The button value is the second reply byte. Storing puts the value in the third command byte,
    // after a zero.
    Answer({0x5F, 0x07, 0, 0, 0, 0});
    EXPECT_EQ(ReadTrackButton(), 0x07);
    StoreTrackButton(0x2A);
    EXPECT_EQ(sent, (std::vector<std::uint8_t>{0x5F, 0, 0, 0x60, 0, 0x2A}));
}

} // namespace
} // namespace quen
