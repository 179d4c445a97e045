/*
 * Checks the JSON text made from a live snapshot in race, qualifying and practice, and the two
 * decisions on when a changed snapshot goes out: whether only clocks differ, and how long the
 * pacer holds it back. Several tests start from the sample Race(), change a few fields and compare
 * the parsed values. The raw text is examined where its exact form matters, as for the order of
 * fields and the escapes.
 */
#include "live/live_json.h"
#include "live/push_pacer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quen {
namespace {

using nlohmann::json;

// Times are in ten-thousandths of a second, and 0 stands for no lap yet. The color holds red in
// its lowest byte, so 0x0000FF comes out as "#ff0000".
LiveLane Lane(int number, std::int32_t color, std::string driver, int laps, SessionTime last, SessionTime best)
{
    LiveLane lane;
    lane.lane = number;
    lane.color = color;
    lane.driver = std::move(driver);
    lane.laps = laps;
    lane.lastLap = last;
    lane.best = best;
    return lane;
}

// The lanes stand in screen order, not by number: lane 3 leads with 12 laps, lane 1 follows with
// 10. The expected values in several tests rest on these figures, so a change here has to be
// carried into them.
LiveSnapshot Race()
{
    LiveSnapshot s;
    s.mode = SessionMode::Race;
    s.state = SessionState::Running;
    s.title = "RACE - SESSION";
    s.status = "Running";
    s.clock = "00:02:31";
    s.lanes = {Lane(3, 0x0000FF, "RED", 12, 43210, 41000), Lane(1, 0xFF0000, "BLUE", 10, 45000, 0)};
    s.lanes[1].penalties = 2;
    s.lanes[0].marks = live_mark::kTrackRecord | live_mark::kPersonalBest;
    s.subject.club = "CLUB";
    return s;
}

// parse throws on malformed text, so every test that goes through here also checks that the output
// is valid JSON.
json Parsed(const LiveSnapshot& s, std::uint64_t seq = 1) { return json::parse(SnapshotJson(s, seq)); }

TEST(SnapshotJson, RaceLanesInScreenOrderWithTheirGapsPenaltiesAndMarks)
{
    // Compact, the fields in a fixed order.
    EXPECT_TRUE(SnapshotJson(Race(), 7).starts_with(R"({"seq":7,"club":"CLUB","mode":"race","gp":"","race":"",)"))
        << SnapshotJson(Race(), 7);
    const json j = Parsed(Race(), 7);
    // The state is sent as the enumeration's number, so renumbering SessionState would change what
    // readers of the JSON get.
    EXPECT_EQ(j["state"], 13);
    EXPECT_EQ(j["status"], "Running");
    EXPECT_EQ(j["clock"], "00:02:31");
    EXPECT_EQ(j["record"], "");
    ASSERT_EQ(j["lanes"].size(), 2u);
    // The leader has an empty gap, and the time left is null because Race() sets none. The two
    // mark bits become a list of names, the track record first.
    EXPECT_EQ(j["lanes"][0], json::parse(R"({"pos":1,"lane":3,"color":"#ff0000","driver":"RED","laps":12,"gap":"",
        "last":"04.3210","best":"04.1000","penalties":0,"remaining":null,"marks":["track_record","personal_best"]})"));
    EXPECT_EQ(j["lanes"][1]["pos"], 2);
    // The leader's 12 laps less this lane's 10.
    EXPECT_EQ(j["lanes"][1]["gap"], "+2");
    EXPECT_EQ(j["lanes"][1]["penalties"], 2);
    EXPECT_EQ(j["lanes"][1]["marks"], json::array());
    for (const char* panel : {"total", "ranking", "next"})
        EXPECT_EQ(j[panel], json::array()) << panel << ": none in a stand-alone race";

    // The laps are the same as in the race, so the mode alone must make the gap disappear.
    LiveSnapshot q = Race();
    q.mode = SessionMode::Qualifying;
    EXPECT_EQ(Parsed(q)["lanes"][1]["gap"], "") << "gaps are laps behind in a race only";
    EXPECT_TRUE(Parsed({})["lanes"].empty());
}

TEST(SnapshotJson, GpRaceCarriesTheRaceTotalAndTheNextSessionsDrivers)
{
    LiveSnapshot s = Race();
    s.subject = {"CLUB", "SPRING CUP", "HEAT B", 2, 3, {}};
    // The array counts from 0, so this is the color of lane 1; the driver coming up on that lane
    // gets it below as "#0000ff", beside the color name taken from her row.
    s.subject.laneColors[0] = 0xFF0000;
    // The rows hold texts, as a screen panel shows them; place and laps must still come out as
    // JSON numbers, while the gap stays a string.
    s.standings = std::make_shared<const std::vector<StandingPanelRow>>(
        std::vector<StandingPanelRow>{{"1", "ANNA", "31", "+0", false}, {"2", "BRUNO", "29", "+2", false}});
    s.nexts = std::make_shared<const std::vector<NextPanelRow>>(
        std::vector<NextPanelRow>{{"1", "CARLA", "BLUE/3", 1}, {"2", "DIEGO", "RED", 2}});
    // 39500 ten-thousandths are written as "03.9500"; without a record the field is an empty
    // string, as the race test above expects.
    s.trackRecord = 39500;
    const json j = Parsed(s);
    EXPECT_EQ(j["gp"], "SPRING CUP");
    EXPECT_EQ(j["race"], "HEAT B");
    EXPECT_EQ(j["session"], 2);
    EXPECT_EQ(j["sessions"], 3);
    EXPECT_EQ(j["record"], "03.9500");
    EXPECT_EQ(j["total"], json::parse(R"([{"pos":1,"driver":"ANNA","laps":31,"gap":"+0"},
                                           {"pos":2,"driver":"BRUNO","laps":29,"gap":"+2"}])"));
    EXPECT_EQ(j["next"][0], json::parse(R"({"lane":1,"driver":"CARLA","color":"#0000ff","color_name":"BLUE/3"})"));
    EXPECT_EQ(j["ranking"], json::array());
}

TEST(SnapshotJson, GpQualifyingRanksTheRunsSoFarWithTheCarOnTrack)
{
    LiveSnapshot s;
    s.mode = SessionMode::Qualifying;
    // Only the car on track is in the lanes, while the standings cover the runs so far.
    s.lanes = {Lane(4, 0, "CARLA", 5, 42000, 41000)};
    s.standings = std::make_shared<const std::vector<StandingPanelRow>>(std::vector<StandingPanelRow>{
        {"1", "ANNA", "04.0000", "+00.0000", false}, {"2", "CARLA", "04.1000", "+00.1000", true}});
    s.nexts = std::make_shared<const std::vector<NextPanelRow>>(std::vector<NextPanelRow>{{"7", "EVA", "RED", 2}});
    const json j = Parsed(s);
    EXPECT_EQ(j["ranking"][1], json::parse(R"({"pos":2,"driver":"CARLA","best":"04.1000","gap":"+00.1000",
                                               "on_track":true})"));
    EXPECT_EQ(j["ranking"][0]["on_track"], false);
    // She is the only lane, so counting lanes would give 1; the 2 has to come from her row in the
    // standings.
    EXPECT_EQ(j["lanes"][0]["pos"], 2) << "the run's place so far";
    // In qualifying the row's first text, "7", is the run's number; in a race the same panel names
    // a lane.
    EXPECT_EQ(j["next"][0]["run"], 7);
    EXPECT_EQ(j["total"], json::array());
}

TEST(SnapshotJson, PracticeRanksOnlyRentedLanesByBestAndGivesTheirTimeLeft)
{
    LiveSnapshot s;
    s.mode = SessionMode::Practice;
    // GREEN's 46000 beats BLUE's 48000, so they take places 1 and 2. WHITE is ranked but has no
    // best and comes after them as 3, although its 0 is the smallest number. RED is not ranked and
    // gets null.
    s.lanes = {Lane(1, 0, "BLUE", 9, 50000, 48000), Lane(2, 0, "RED", 0, 0, 0), Lane(3, 0, "GREEN", 4, 47000, 46000),
               Lane(4, 0, "WHITE", 0, 0, 0)};
    s.lanes[1].ranked = false; // never rented
    s.lanes[0].remaining = "00:04:10";
    s.lanes[2].remaining = "00:00:05";
    s.lanes[3].remaining = "00:10:00"; // rented, no lap yet
    const json j = Parsed(s);
    // A braced list of plain values makes a JSON array, so the four places can be compared at
    // once, null included.
    const json pos = {j["lanes"][0]["pos"], j["lanes"][1]["pos"], j["lanes"][2]["pos"], j["lanes"][3]["pos"]};
    EXPECT_EQ(pos, json::parse("[2,null,1,3]")) << "lane order kept; places by best lap";
    EXPECT_EQ(j["lanes"][0]["remaining"], "00:04:10");
    EXPECT_TRUE(j["lanes"][1]["remaining"].is_null());
    EXPECT_EQ(j["clock"], "");
}

TEST(JsonString, TextsBecomeSafeUtf8Literals)
{
    const std::pair<std::string, std::string> cases[] = {
        {"JOS\xC9", "\"JOS\xC3\x89\""}, // Windows-1252 in, UTF-8 out
        {"say \"hi\" \\o/", R"("say \"hi\" \\o/")"},
        {"a\tb\r\n\x01", R"("a\tb\r\n\u0001")"},
        {"<script>&", R"("\u003cscript\u003e\u0026")"}, // never markup
        {"\x80", "\"\xE2\x82\xAC\""},                   // the euro sign
    };
    for (const auto& [text, literal] : cases)
        EXPECT_EQ(JsonString(text), literal) << text;
    LiveSnapshot s = Race();
    s.lanes[0].driver = "</script><b>";
    // The whole output is searched, so a raw bracket from any other field would fail as well.
    EXPECT_EQ(SnapshotJson(s, 1).find('<'), std::string::npos);
    EXPECT_EQ(Parsed(s)["lanes"][0]["driver"], "</script><b>") << "and reads back as typed";
}

TEST(OnlyClocksDiffer, TheSessionClockAndTheTimeLeftAloneMayWait)
{
    const LiveSnapshot base = Race();
    struct Case {
        const char* what;
        void (*change)(LiveSnapshot&);
        bool clocksOnly;
    };
    // Each change is made to a fresh copy of the base. Its lanes have no time left, so setting one
    // makes a time appear, which is more than a clock moving on and must not wait.
    const Case cases[] = {
        {"nothing", [](LiveSnapshot&) {}, true},
        {"the session clock", [](LiveSnapshot& s) { s.clock = "00:02:30"; }, true},
        {"a lane's time left", [](LiveSnapshot& s) { s.lanes[0].remaining = "00:01:00"; }, false},
        {"a lap", [](LiveSnapshot& s) { ++s.lanes[1].laps; }, false},
        {"the places", [](LiveSnapshot& s) { std::swap(s.lanes[0], s.lanes[1]); }, false},
        {"the state", [](LiveSnapshot& s) { s.state = SessionState::Paused; }, false},
        {"a best lap", [](LiveSnapshot& s) { s.lanes[1].best = 44000; }, false},
        {"a penalty", [](LiveSnapshot& s) { ++s.lanes[0].penalties; }, false},
        {"a lane less", [](LiveSnapshot& s) { s.lanes.pop_back(); }, false},
        {"the race total",
         [](LiveSnapshot& s) { s.standings = std::make_shared<const std::vector<StandingPanelRow>>(); }, false},
    };
    for (const Case& c : cases) {
        LiveSnapshot changed = base;
        c.change(changed);
        EXPECT_EQ(OnlyClocksDiffer(base, changed), c.clocksOnly) << c.what;
    }
    // A rented lane's time counting down is a clock; its time ending is not.
    LiveSnapshot rented = base, later = base;
    // Here both snapshots have a time on the lane, and only its value moves from 00:01:00 to
    // 00:00:59.
    rented.lanes[0].remaining = "00:01:00";
    later.lanes[0].remaining = "00:00:59";
    EXPECT_TRUE(OnlyClocksDiffer(rented, later));
}

TEST(PushPacer, ChangesGoOutAtOnceAndClocksAloneTenTimesASecond)
{
    PushPacer pacer;
    EXPECT_EQ(pacer.DelayFor(true, 0), 0) << "the first push never waits";
    // The delays below count from this push: a clock alone waits until 1100, so asking at 1001
    // gives 99 and at 1060 gives 40.
    pacer.Pushed(1000);
    struct Case {
        bool clocksOnly;
        std::int64_t at;
        std::int64_t delay;
    };
    // The last case asks for 1099 after 1100 was asked for: asking must not move the reference
    // time, which Pushed sets. A real change gets 0 even 1 ms after the push.
    const Case cases[] = {{false, 1001, 0}, {true, 1001, 99}, {true, 1060, 40}, {true, 1100, 0}, {false, 1099, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(pacer.DelayFor(c.clocksOnly, c.at), c.delay) << c.clocksOnly << " at " << c.at;
}

} // namespace
} // namespace quen
