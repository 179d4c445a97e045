// The reports drawn from a session's record: what each one shows, which
// lanes and in which order, and what the report says it is of.
#include "results/reports/session_report_of.h"

#include <gtest/gtest.h>

namespace quen {
namespace {

// Derives the number and colour name from the lane, so Lane(3, ...) has number "3" and "COLOUR 3".
// Lap texts and last laps stay at their defaults; tests that need them set them afterwards.
LaneRecord Lane(int lane, std::string driver, int laps, SessionTime best, SessionTime mean)
{
    LaneRecord record;
    record.lane = lane;
    record.number = std::to_string(lane);
    record.driver = std::move(driver);
    record.laps = laps;
    record.best = best;
    record.mean = mean;
    record.colorName = "COLOUR " + std::to_string(lane);
    return record;
}

// Builds a finished race whose two lists differ on purpose: classification keeps the given order
// and the lanes without a driver, while lanes is sorted by number and leaves those out. A
// classification of lanes 3, 1 thus gives lanes 1, 3, and a report drawn from the wrong list fails
// the test.
SessionRecord Race(LapSession identity, std::string title, std::vector<LaneRecord> classification)
{
    SessionRecord record;
    record.identity = std::move(identity);
    record.completed = true;
    record.duration = 1800000;
    record.title = std::move(title);
    // The lanes with a driver, in lane order: not what the report ranks by.
    for (const LaneRecord& lane : classification)
        if (!lane.driver.empty())
            record.lanes.push_back(lane);
    std::sort(record.lanes.begin(), record.lanes.end(), [](auto& a, auto& b) { return a.lane < b.lane; });
    // Moved only here, because the loop above still reads it.
    record.classification = std::move(classification);
    return record;
}

// Sets neither title nor classification, so a qualifying report has only the lanes and the
// identity to draw from.
SessionRecord QualifyingRun(LapSession identity, SessionTime duration, std::vector<LaneRecord> lanes)
{
    SessionRecord record;
    record.identity = std::move(identity);
    record.completed = true;
    record.duration = duration;
    record.lanes = std::move(lanes);
    return record;
}

// The part of a ranking line the tests compare; the defaulted equality lets whole vectors be
// checked in one EXPECT_EQ, order included.
struct RankedLine {
    int lane;
    std::string driver;
    std::int64_t laps;
    std::int32_t best, mean;
    bool operator==(const RankedLine&) const = default;
};

// Copies the ranking in the report's own order, without sorting, so a wrong order shows up as a
// mismatch.
std::vector<RankedLine> Lines(const RaceReport& report)
{
    std::vector<RankedLine> lines;
    for (const RaceReportLane& l : report.ranking)
        lines.push_back({l.lane, l.driverName, l.laps, l.best, l.mean});
    return lines;
}

TEST(RaceReportOf, RanksTheClassificationAndNamesWhatTheSessionWasPartOf)
{
    const std::filesystem::path gp = "/club/GP_20261220180000.INI";
    struct Case {
        const char* what;
        SessionRecord record;
        ReportSubject subject;
        std::vector<RankedLine> lines;
    };
    // In the GP row the subject takes its race from the record's title, "RACE 2", not from the "2"
    // in the identity, and its GP from the identity's "WINTER CUP", not from the file's name. Lane
    // 4 there has no driver, so it stands in the classification alone and can reach the ranking
    // only from that list.
    const Case cases[] = {
        {"stand-alone: the leader first, whatever his lane; the subject empty",
         Race({SessionMode::Race, {}, "", 0, ""}, "",
              {Lane(3, "ANA", 31, 40100, 41000), Lane(1, "BRUNO", 30, 40500, 42000)}),
         {},
         {{3, "ANA", 31, 40100, 41000}, {1, "BRUNO", 30, 40500, 42000}}},
        {"a GP session: the GP, the race's title and the session; its lane without a driver ranked too",
         Race({SessionMode::Race, gp, "2", 3, "WINTER CUP"}, "RACE 2",
              {Lane(2, "CARLA", 12, 39000, 40000), Lane(4, "", 0, 0, 0)}),
         {"WINTER CUP", "RACE 2", 3},
         {{2, "CARLA", 12, 39000, 40000}, {4, "", 0, 0, 0}}},
        {"a session that counted nothing: no line", Race({SessionMode::Race, {}, "", 0, ""}, "", {}), {}, {}},
    };
    for (const Case& c : cases) {
        const RaceReport report = RaceReportOf(c.record);
        // The duration the Race helper gives each record. Times count ten-thousandths of a second,
        // so 1800000 is three minutes.
        EXPECT_EQ(report.sessionLength, 1800000) << c.what;
        EXPECT_EQ(report.subject.gp, c.subject.gp) << c.what;
        EXPECT_EQ(report.subject.race, c.subject.race) << c.what;
        EXPECT_EQ(report.subject.session, c.subject.session) << c.what;
        EXPECT_EQ(Lines(report), c.lines) << c.what;
        EXPECT_TRUE(report.chartFile.empty()) << c.what << ": the chart is the writer's to link";
    }
}

// The lane's values must arrive unchanged, and an empty list of lanes must still give a report,
// with the run's length but no driver.
TEST(QualifyingReportOf, ShowsTheRunOfItsOneLane)
{
    struct Case {
        const char* what;
        SessionRecord record;
        QualifyingReport expected;
    };
    // Two laps of 4 and 5 seconds: the best is 40000 and the mean (40000 + 50000) / 2 = 45000.
    LaneRecord dora = Lane(4, "DORA", 2, 40000, 45000);
    dora.lapTexts = {"04.0000", "05.0000"};
    LaneRecord none = Lane(4, "EVA", 0, 600000, 0); // a GP run without a lap: its length as its best
    // EVA's best is expected as 600000 although her run lasts 300000: it is taken from the lane's
    // record, not worked out from the run length. Run 5 has no race name, so only the GP and the
    // session number are filled in its subject.
    const Case cases[] = {
        {"stand-alone run",
         QualifyingRun({SessionMode::Qualifying, {}, "", 0, ""}, 600000, {dora}),
         {600000, "DORA", 40000, 2, {"04.0000", "05.0000"}, {}}},
        {"GP run 5: the GP and the run",
         QualifyingRun({SessionMode::Qualifying, "/GP_1.INI", "", 5, "WINTER CUP"}, 300000, {none}),
         {300000, "EVA", 600000, 0, {}, {"WINTER CUP", "", 5}}},
        {"no lane: nobody ran",
         QualifyingRun({SessionMode::Qualifying, {}, "", 0, ""}, 600000, {}),
         {600000, "", 0, 0, {}, {}}},
    };
    // Compared field by field, so a failure shows which field is wrong and in which row.
    for (const Case& c : cases) {
        const QualifyingReport r = QualifyingReportOf(c.record);
        EXPECT_EQ(r.runLength, c.expected.runLength) << c.what;
        EXPECT_EQ(r.driverName, c.expected.driverName) << c.what;
        EXPECT_EQ(r.best, c.expected.best) << c.what;
        EXPECT_EQ(r.laps, c.expected.laps) << c.what;
        EXPECT_EQ(r.lapTexts, c.expected.lapTexts) << c.what;
        EXPECT_EQ(r.subject.gp, c.expected.subject.gp) << c.what;
        EXPECT_EQ(r.subject.race, c.expected.subject.race) << c.what;
        EXPECT_EQ(r.subject.session, c.expected.subject.session) << c.what;
    }
}

// A lane's place is its number less one: lane 2 goes to report[1] and lane 8 to report[7].
TEST(PracticeReportOf, PutsEachLaneInItsPlaceWithItsLastFourLaps)
{
    SessionRecord record;
    record.identity.mode = SessionMode::Practice;
    LaneRecord two = Lane(2, "BLUE", 17, 41000, 43000);
    two.lastFour = {42000, 41000, 44000, 45000};
    LaneRecord eight = Lane(8, "RED", 1, 0, 50000);
    // With a single lap driven, the three unused places hold 0.
    eight.lastFour = {50000, 0, 0, 0};
    // Lane 9 would need index 8, past the eight places checked below; it must be skipped without
    // disturbing the others.
    record.lanes = {two, eight, Lane(9, "OFF THE TRACK", 5, 1, 1)};

    const PracticeReport report = PracticeReportOf(record);
    EXPECT_EQ(report[1].laps, 17);
    EXPECT_EQ(report[1].best, 41000);
    // The last laps keep the record's order; they are not sorted by time.
    EXPECT_EQ(report[1].last, (std::array<std::int32_t, 4>{42000, 41000, 44000, 45000}));
    EXPECT_EQ(report[7].laps, 1);
    EXPECT_EQ(report[7].last, (std::array<std::int32_t, 4>{50000, 0, 0, 0}));
    // The six places left besides 1 and 7: a lane missing from the record must read as zeros, not
    // as leftover values.
    for (std::size_t i : {0u, 2u, 3u, 4u, 5u, 6u}) {
        EXPECT_EQ(report[i].laps, 0) << "lane " << i + 1 << " was not in the record";
        EXPECT_EQ(report[i].best, 0) << "lane " << i + 1;
    }
}

} // namespace
} // namespace quen
