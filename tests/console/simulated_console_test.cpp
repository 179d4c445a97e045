/*
 * Checks the simulated console by direct calls, with no line or thread in between. Time is a
 * manual clock with 10 units to the millisecond, so it passes only when moved. A test sets up
 * sensors, cars or faults, sends commands and compares the replies, which when whole are six bytes
 * ending in a four-byte timestamp, high byte first. The last test puts a console behind the
 * program's own link and runs the command functions, whose exchanges then move the clock.
 */
#include "console/sim/simulated_console.h"

#include "console/commands.h"
#include "foundation/configuration.h"
#include "foundation/lanes.h"

#include <gtest/gtest.h>

namespace quen::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

class SimulatedConsoleTest : public ::testing::Test {
protected:
    SimulatedConsoleTest() : console(clock, SimOptions{1000, 7}) {}
    // Copies the reply into six zeroed bytes, so a cut or missing one reads as zeros; tests that
    // care about the length call Command directly.
    ConsoleReply Send(std::uint8_t command)
    {
        ConsoleReply reply{};
        Bytes bytes = console.Command(command);
        std::copy(bytes.begin(), bytes.end(), reply.begin());
        return reply;
    }
    // Counts replies, not passes: two passes inside one poll give a single hit, so pollMs has to
    // stay shorter than a lap.
    int Laps(int sensor, int seconds, int pollMs = 100)
    {
        // Polls 'Y' as a session loop would and counts the replies with the bit set.
        int hits = 0;
        for (int t = 0; t < seconds * 1000; t += pollMs) {
            clock.AdvanceMs(static_cast<std::uint64_t>(pollMs));
            hits += SensorHit(Send('Y'), sensor);
        }
        return hits;
    }
    // Must stay declared before the console, whose constructor takes it.
    ManualClock clock;
    SimulatedConsole console;
};

TEST_F(SimulatedConsoleTest, RepliesOfEachCommand)
{
    clock.Set(0x00018600); // + start 1000 = 0x000189E8
    struct Case {
        std::uint8_t command;
        Bytes reply;
    };
    // The cases share one console and run in order, so relay bits carry over: 'C' sets 0x20, 'H'
    // adds 0x01 to make 0x21, and 'L' takes relay 3 off again and leaves 0x01.
    const Case cases[] = {
        {'U', {0x55, 0x00, 0x00, 0x01, 0x89, 0xE8}},
        {'C', {'C', 0x20, 0x00, 0x01, 0x89, 0xE8}},
        {'H', {'H', 0x21, 0x00, 0x01, 0x89, 0xE8}},
        {'U', {0x55, 0x21, 0x00, 0x01, 0x89, 0xE8}},
        {'L', {'L', 0x01, 0x00, 0x01, 0x89, 0xE8}},
        {'T', {0x00, 0x00, 0x00, 0x01, 0x89, 0xE8}},
        {'W', {'W', 0x01, 0x00, 0x01, 0x89, 0xE8}},
        {'V', {'V', 0x00, 0x00, 0x01, 0x89, 0xE8}},
        {'I', {}}, // no relay command: ignored
        {0x00, {}},
        {'u', {}},
        {'R', {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(console.Command(c.command), c.reply) << c.command;
    EXPECT_EQ(console.TakeCommandLog(), (Bytes{'U', 'C', 'H', 'U', 'L', 'T', 'W', 'V'}));
}

TEST_F(SimulatedConsoleTest, PassesLatchWhileArmedAndAreReadOnce)
{
    console.PassSensor(1);
    EXPECT_EQ(Send('Y')[0], 0) << "disarmed: nothing latched";

    Send('W');
    console.PassSensor(1);
    console.PassSensor(2);
    console.PassSensor(8);
    clock.AdvanceMs(500);
    ConsoleReply first = Send('Y');
    // Sensor 1 is 0x80 and sensor 2 is 0x20 of byte 0, together 0xA0; sensor 8 is 0x02 of byte 1.
    // The half second before the read costs nothing, since latched passes wait for 'Y'.
    EXPECT_EQ(first[0], 0xA0);
    EXPECT_EQ(first[1], 0x02);
    EXPECT_EQ(Send('Y')[0], 0) << "read once";
    EXPECT_EQ(Send('Y')[1], 0);

    console.PassSensor(5);
    Send('S');
    EXPECT_EQ(Send('Y')[1], 0) << "'S' forgets latched passes";
    console.PassSensor(5);
    Send('X');
    EXPECT_EQ(Send('Y')[1], 0) << "'X' forgets them and disarms";
    console.PassSensor(5);
    EXPECT_EQ(Send('Y')[1], 0);
    EXPECT_FALSE(console.Armed());
}

// The journal a test counts a session's crossings from: one armed stretch
// per arming, the passes it latched inside it, nothing while disarmed.
TEST_F(SimulatedConsoleTest, SensorJournalHoldsEachArmedStretchWithItsPasses)
{
    // This stretch comes before the journal is switched on; ending it with 'X' also lets the
    // journal start on a disarmed console.
    Send('W');
    console.PassSensor(1);
    Send('X');
    EXPECT_TRUE(console.TakeSensorJournal().empty()) << "kept only once switched on";

    console.KeepSensorJournal(true);
    clock.Set(100);
    console.PassSensor(2); // disarmed: not latched, not journaled
    Send('W');
    clock.Set(250);
    console.PassSensor(3);
    Send('W'); // already armed: no second arming
    clock.Set(400);
    Send('X');
    Send('a'); // already disarmed
    Send('W');
    clock.Set(500);
    Send('a'); // the session end disarms too
    using K = SensorEvent::Kind;
    struct Expected {
        K kind;
        int sensor;
        std::uint32_t timestamp; // start timestamp 1000 + clock units
    };
    // 'X' and the 'W' after it both fall at clock 400, so 1400 appears twice. The pass at sensor
    // 2, the second 'W' and the first 'a' change nothing and leave no event.
    const Expected expected[] = {
        {K::Armed, 0, 1100}, {K::Pass, 3, 1250}, {K::Disarmed, 0, 1400}, {K::Armed, 0, 1400}, {K::Disarmed, 0, 1500}};
    const std::vector<SensorEvent> journal = console.TakeSensorJournal();
    ASSERT_EQ(journal.size(), std::size(expected));
    for (std::size_t i = 0; i < journal.size(); ++i) {
        EXPECT_EQ(journal[i].kind, expected[i].kind) << i;
        EXPECT_EQ(journal[i].sensor, expected[i].sensor) << i;
        EXPECT_EQ(journal[i].timestamp, expected[i].timestamp) << i;
    }
    EXPECT_TRUE(console.TakeSensorJournal().empty()) << "taken once";
}

TEST_F(SimulatedConsoleTest, TShowsAPassOnlyBriefly)
{
    console.PassSensor(3);
    EXPECT_EQ(Send('T')[0], 0x08);
    clock.AdvanceMs(25);
    EXPECT_EQ(Send('T')[0], 0x00);
}

TEST_F(SimulatedConsoleTest, SessionEndCutsRelaysAndDisarms)
{
    for (std::uint8_t c : {'W', 'A', 'B', 'b', 'a'})
        Send(c);
    EXPECT_EQ(console.RelayBits(), 0);
    EXPECT_FALSE(console.Armed());
    EXPECT_EQ(console.SessionsBegun(), 1);
}

TEST_F(SimulatedConsoleTest, TrackButtonArrivesInPiecesOnTheLine)
{
    // 0x60 takes two arguments, so nothing is answered until the third byte. That byte arrives
    // together with a 'U', and the two six-byte replies come back joined, the second starting at
    // index 6.
    EXPECT_TRUE(console.Receive(Bytes{0x60}).empty());
    EXPECT_TRUE(console.Receive(Bytes{0x00}).empty());
    Bytes stored = console.Receive(Bytes{0x09, 'U'});
    ASSERT_EQ(stored.size(), 12u) << "store reply, then the ping reply";
    EXPECT_EQ(stored[0], 0x60);
    EXPECT_EQ(stored[1], 0x09);
    EXPECT_EQ(stored[6], 0x55);
    EXPECT_EQ(console.TrackButton(), 0x09);
    Bytes read = console.Receive(Bytes{'_', 0, 0});
    ASSERT_EQ(read.size(), 6u);
    EXPECT_EQ(read[1], 0x09);

    // A half command is dropped when the line hangs up.
    console.Receive(Bytes{0x60, 0x00});
    console.ResetLine();
    EXPECT_EQ(console.Receive(Bytes{'U'}).size(), 6u);
}

TEST_F(SimulatedConsoleTest, TimestampWrapsAt32Bits)
{
    // 0xFFFFFFF0 plus 0x20 runs past 32 bits and leaves 0x10.
    SimulatedConsole late(clock, SimOptions{0xFFFFFFF0u, 1});
    clock.Set(0x20);
    EXPECT_EQ(late.Timestamp(), 0x10u);
    Bytes reply = late.Command('T');
    EXPECT_EQ(reply, (Bytes{0, 0, 0, 0, 0, 0x10}));
}

TEST_F(SimulatedConsoleTest, FaultsSilenceAndCutReplies)
{
    // 30000 units are the 3000 ms advanced below; commands sent meanwhile get no reply and switch
    // nothing.
    console.SilenceFor(30000);
    EXPECT_TRUE(console.Command('U').empty());
    EXPECT_TRUE(console.Command('A').empty());
    EXPECT_FALSE(console.RelayIsOn(1)) << "a silent console does nothing";
    clock.AdvanceMs(3000);
    EXPECT_EQ(console.Command('U').size(), 6u);

    console.CutReplies(4, 2);
    EXPECT_EQ(console.Command('U').size(), 4u);
    EXPECT_EQ(console.Command('T').size(), 4u);
    EXPECT_EQ(console.Command('T').size(), 6u);
}

TEST_F(SimulatedConsoleTest, CarLapsOnlyWhileItsRelayIsOn)
{
    console.AddCar(SimCar{2, 6, 20000, 0, 0.0, 0.0}); // relay 2, sensor 6, 2 s laps
    Send('W');
    EXPECT_EQ(Laps(6, 10), 0) << "unpowered";
    Send('B');
    // A lap every 2 s gives 5 in 10 s. The stretch with relay 2 off adds none, so PassCount ends
    // at 5 + 2 = 7.
    EXPECT_EQ(Laps(6, 10), 5);
    Send('K');
    EXPECT_EQ(Laps(6, 10), 0);
    Send('B');
    EXPECT_EQ(Laps(6, 4), 2);
    EXPECT_EQ(console.PassCount(6), 7);
}

TEST_F(SimulatedConsoleTest, SpreadBouncesAndShortLapsAreRepeatableBySeed)
{
    SimCar car{1, 1, 30000, 5000, 0.3, 0.1};
    // Each run has its own clock and console, so only the seed can make two runs differ. The times
    // kept are those of the 10 ms poll, hence multiples of 100 units.
    auto run = [&](std::uint64_t seed) {
        ManualClock c;
        SimulatedConsole s(c, SimOptions{0, seed});
        s.AddCar(car);
        s.Command('W');
        s.Command('A');
        std::vector<std::uint64_t> passes;
        for (int ms = 0; ms < 300000; ms += 10) {
            c.AdvanceMs(10);
            auto r = s.Command('Y');
            if (r[0] & 0x80)
                passes.push_back(c.NowUnits());
        }
        return passes;
    };
    auto a = run(42);
    EXPECT_EQ(a, run(42));
    EXPECT_NE(a, run(43));
    int bounces = 0, shortLaps = 0, laps = 0;
    // Sorts the gaps by length: under 3000 units (0.3 s) is a bounce, under 20000 (2 s) a short
    // lap, the rest full laps. With 3 s laps and a spread of 0.5 s, no gap may pass 35000.
    for (std::size_t i = 1; i < a.size(); ++i) {
        std::uint64_t gap = a[i] - a[i - 1];
        if (gap < 3000)
            ++bounces;
        else if (gap < 20000)
            ++shortLaps;
        else
            ++laps;
        EXPECT_LE(gap, 35000u + 10) << i;
    }
    EXPECT_GT(bounces, 0);
    EXPECT_GT(shortLaps, 0);
    EXPECT_GT(laps, bounces);
}

TEST(SimulatedConsoleLink, RunsTheCommandSetInVirtualTime)
{
    Config().OpenInMemory();
    Config().WriteAllDefaults();
    Config().LoadParameters();
    LoadLanes();
    ManualClock clock;
    SimulatedConsole console(clock, SimOptions{});
    console.AddCar(SimCar{3, 3, 40000, 0, 0.0, 0.0});
    SetConsole(std::make_unique<SimulatedConsoleLink>(console, &clock, 10)); // 1 ms per exchange

    EXPECT_TRUE(ConsolePing());
    SendTimedLoopEntry();
    const int lanes[] = {3};
    PowerLanes(lanes);
    EXPECT_TRUE(RelayState(ConsoleExchange('U'), 3));
    int laps = 0;
    std::uint32_t last = 0;
    // Each exchange moves the clock by 10 units, which is what ends this loop and makes each stamp
    // later than the last. Laps of 40000 units end at 4, 8 and 12 s, so 3 fit in before 130000.
    while (ReplyTimestamp(ConsoleExchange('T')) < 130000) {
        ConsoleReply reply = ReadSensorPasses();
        laps += LaneSensorHit(reply, 3);
        EXPECT_GT(ReplyTimestamp(reply), last);
        last = ReplyTimestamp(reply);
    }
    EXPECT_EQ(laps, 3);
    StoreTrackButton(5);
    EXPECT_EQ(ReadTrackButton(), 5);
    console.CutReplies(1);
    EXPECT_EQ(ReadTrackButton(), 0) << "the value byte did not come";
    // The link works on the local console and clock, so it has to go before they do.
    SetConsole(nullptr);
}

} // namespace
} // namespace quen::sim
