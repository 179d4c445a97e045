/*
 * Computes qualifying, race and championship standings from session sections in an IniStore, and
 * checks both the tables in memory and the result sections saved back. Small builders write
 * sessions the way the compute functions read them, so each test needs only its drivers, laps and
 * times. The first tests pass their own store and tables; those on ResultFiles go through a file
 * and the shared Results(), where each save must follow its own compute. Live updates change a
 * table already computed and must keep the same ranking rules.
 */
#include "results/computation/results.h"

#include "foundation/atomic_file.h"
#include "results/computation/result_formats.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quen::results {
namespace {

// The values are texts, as the store holds them, so that a test can also give ones that are no
// numbers.
struct LaneRun {
    int lane;
    std::string pilot;
    std::string laps;
    std::string best = "0";
    std::string penalties = "0";
};

// One session of a race as the race engine leaves it.
void AddSession(IniStore& gp, const std::string& race, int s, const std::string& run, const std::vector<LaneRun>& lanes)
{
    gp.Write("races", race, "RACE " + race);
    // The count is overwritten with s, so sessions are added in rising order from 1; adding a
    // lower number last would hide the later ones.
    gp.Write("config", "race_" + race + "_session_count", std::to_string(s));
    const std::string section = "race_" + race + "_" + std::to_string(s);
    // Only a session with run "1" counts as held; "0" and an empty text leave it out.
    gp.Write(section, "run", run);
    for (const auto& l : lanes) {
        const std::string slot = "slot_" + std::to_string(l.lane);
        gp.Write(section, slot + "_pilot_number", l.pilot);
        gp.Write(section, slot + "_pilot_name", "DRIVER " + l.pilot);
        gp.Write(section, slot + "_laps", l.laps);
        gp.Write(section, slot + "_best", l.best);
        gp.Write(section, slot + "_penaltys", l.penalties);
    }
}

void AddQualifyingRun(IniStore& gp, int n, const std::string& pilot, const std::string& best,
                      const std::string& laps = "10")
{
    // As with races, the run added last sets the count, so runs are added in rising order.
    gp.Write("config", "qualifying_session_count", std::to_string(n));
    const std::string section = "qualifying_" + std::to_string(n);
    gp.Write(section, "pilot_number", pilot);
    gp.Write(section, "pilot_name", "DRIVER " + pilot);
    gp.Write(section, "best", best);
    gp.Write(section, "laps", laps);
    gp.Write(section, "zone", "0");
    gp.Write(section, "penaltys", "1");
}

std::vector<std::string> Pilots(const std::vector<StandingRow>& rows)
{
    std::vector<std::string> pilots;
    for (const auto& r : rows)
        pilots.push_back(r.pilot);
    return pilots;
}

using Strings = std::vector<std::string>;

// Race 1: drivers 3, 9, 10 end on 85 laps; 3 reached zone 5; 7 has 80.
IniStore RaceFixture()
{
    IniStore gp;
    // With the next session the laps come to 9: 40 + 45, 10: 45 + 40 and 3: 80 + 5, all 85, so
    // that only zone and driver text can separate these three.
    AddSession(gp, "1", 1, "1",
               {{1, "9", "40", "0"}, {2, "10", "45", "51234", "2"}, {3, "3", "80", "50000"}, {4, "7", "80", "52000"}});
    AddSession(gp, "1", 2, "1", {{2, "9", "45", "51234", "1"}, {5, "10", "40", "51234"}, {3, "3", "5", "49000"}});
    // Not held: if it were counted, its 100 laps and its time of 10000 would put driver 9 first.
    AddSession(gp, "1", 3, "0", {{1, "9", "100", "10000"}});
    gp.Write("race_1_zones", "3", "5");
    return gp;
}

TEST(QualifyingResults, FastestFirstTiesByDriverTextAndUnheldRunsLeftOut)
{
    IniStore gp;
    // Drivers 9 and 10 tie on time, and "10" comes before "9" as text. Driver 4 has a best of 0,
    // which means no timed lap and so no row.
    AddQualifyingRun(gp, 1, "9", "50000");
    AddQualifyingRun(gp, 2, "10", "50000");
    AddQualifyingRun(gp, 3, "3", "48000", "12");
    AddQualifyingRun(gp, 4, "4", "0");
    ResultTables t;
    ComputeQualifyingFrom(gp, t);
    ASSERT_EQ(t.qualifying.size(), 3u);
    EXPECT_EQ(t.qualifying[0].pilot, "3");
    EXPECT_EQ(t.qualifying[1].pilot, "10");
    EXPECT_EQ(t.qualifying[2].pilot, "9");
    EXPECT_EQ(t.qualifying[0].gap, 0);
    EXPECT_EQ(t.qualifying[2].gap, 2000);
    EXPECT_EQ(t.qualifying[0].laps, 12);
    EXPECT_EQ(t.qualifying[0].penalties, 1);

    // Live: a new best moves the driver up and every gap follows the new leader.
    UpdateQualifyingBest(t, "9", "IGNORED", 47000);
    UpdateQualifyingBest(t, "4", "DRIVER 4", 49000);
    ASSERT_EQ(t.qualifying.size(), 4u);
    EXPECT_EQ(t.qualifying[0].pilot, "9");
    EXPECT_EQ(t.qualifying[0].name, "DRIVER 9");
    EXPECT_EQ(t.qualifying[0].laps, 10);
    // Driver 3 led with 48000 and is now 48000 - 47000 = 1000 behind.
    EXPECT_EQ(t.qualifying[1].gap, 1000);
    EXPECT_EQ(t.qualifying[2].pilot, "4");
    // Driver 4 had no row until this update, which brings a time but no laps.
    EXPECT_EQ(t.qualifying[2].laps, 0);

    SaveQualifyingInto(t, gp);
    // The store keeps keys in the order they are written, so the key order is the ranking.
    EXPECT_EQ(gp.Keys("qualifying_result_time"), (Strings{"9", "3", "4", "10"}));
    EXPECT_EQ(gp.Read("qualifying_result_gap", "10"), "3000");
    EXPECT_EQ(gp.Read("qualifying_result_pilots", "4"), "DRIVER 4");
}

TEST(QualifyingResults, ADriverEnteredTwiceKeepsOneRowWithHisBetterRun)
{
    IniStore gp;
    // The laps must come from the same run as the better time: 50000 goes with 11 laps, not with
    // the 8 of the slower run.
    AddQualifyingRun(gp, 1, "7", "52000", "8");
    AddQualifyingRun(gp, 2, "8", "51000");
    AddQualifyingRun(gp, 3, "7", "50000", "11");
    ResultTables t;
    ComputeQualifyingFrom(gp, t);
    ASSERT_EQ(t.qualifying.size(), 2u);
    EXPECT_EQ(t.qualifying[0].pilot, "7");
    EXPECT_EQ(t.qualifying[0].laps, 11);
    SaveQualifyingInto(t, gp);
    // Both sections must hold the same drivers in the same order, since rows are matched by driver
    // key.
    EXPECT_EQ(gp.Keys("qualifying_result_pilots"), gp.Keys("qualifying_result_time"));
}

TEST(RaceResults, SumsHeldSessionsOrdersByLapsThenZoneThenGreaterDriverText)
{
    ResultTables t;
    ComputeRaceFrom(RaceFixture(), "1", t);
    // Driver 3 leads on zone. Between 9 and 10, equal in laps and zone, the greater text goes
    // first, the reverse of the qualifying tie.
    EXPECT_EQ(Pilots(t.race), (Strings{"3", "9", "10", "7"}));

    const StandingRow& nine = t.race[1];
    EXPECT_EQ(nine.laps, 85);
    EXPECT_EQ(nine.sessions, 2);
    EXPECT_EQ(nine.mean, "42.5");
    EXPECT_EQ(nine.best, 51234); // first session had no timed lap
    // The lane belongs to the best lap: he drove lane 1 in the first session, without a time, and
    // set 51234 on lane 2 in the second.
    EXPECT_EQ(nine.bestLane, 2);
    EXPECT_EQ(nine.penalties, 1);
    EXPECT_EQ(nine.zone, "000");

    const StandingRow& ten = t.race[2];
    EXPECT_EQ(ten.best, 51234);
    EXPECT_EQ(ten.bestLane, 2); // equal best later on lane 5: the earlier stays

    EXPECT_EQ(t.race[0].zone, "005");
    EXPECT_EQ(t.race[0].best, 49000);
    EXPECT_EQ(t.race[0].bestLane, 3);
    // In a race the gap counts laps behind the leader, 85 - 80.
    EXPECT_EQ(t.race[3].gap, 5);
    EXPECT_EQ(t.race[3].mean, "80.0");
    // The stored sessions hold no crossing times, so a computed row starts without an arrival.
    EXPECT_EQ(t.race[3].arrival, kNoArrival);

    // Saved into a fresh copy of the fixture, so that the result sections can only come from the
    // table.
    IniStore gp = RaceFixture();
    SaveRaceInto(t, "1", gp);
    EXPECT_EQ(gp.Keys("race_1_result_laps"), (Strings{"3", "9", "10", "7"}));
    EXPECT_EQ(gp.Read("race_1_result_zone", "3"), "005");
    EXPECT_EQ(gp.Read("race_1_result_means", "9"), "42.5");
    EXPECT_EQ(gp.Read("race_1_result_best_slots", "10"), "2");
    EXPECT_EQ(gp.Read("race_1_result_gap", "7"), "5");
    EXPECT_EQ(gp.Read("race_1_result_sessions", "7"), "1");
}

TEST(RaceResults, NoHeldSessionGivesAnEmptyTableAndNoResultLines)
{
    IniStore gp;
    // The two forms of a session not held: "0" and an empty text.
    AddSession(gp, "2", 1, "0", {{1, "1", "30"}});
    AddSession(gp, "2", 2, "", {{1, "1", "30"}});
    gp.Write("race_2_result_laps", "1", "99"); // from an earlier save
    ResultTables t;
    ComputeRaceFrom(gp, "2", t);
    EXPECT_TRUE(t.race.empty());
    // Saving an empty table still has to clear the old section, or driver 1 would keep his 99
    // laps.
    SaveRaceInto(t, "2", gp);
    EXPECT_TRUE(gp.Keys("race_2_result_laps").empty());
}

TEST(RaceResults, NegativeZonesKeepTheirValueAndRankBelowZero)
{
    IniStore gp;
    // Equal laps leave the order to the zones: 0 for driver 3, who has no entry, then -3, then -5.
    AddSession(gp, "1", 1, "1", {{1, "1", "20"}, {2, "2", "20"}, {3, "3", "20"}});
    gp.Write("race_1_zones", "1", "-5");
    gp.Write("race_1_zones", "2", "-3");
    ResultTables t;
    ComputeRaceFrom(gp, "1", t);
    EXPECT_EQ(Pilots(t.race), (Strings{"3", "2", "1"}));
    SaveRaceInto(t, "1", gp);
    EXPECT_EQ(gp.Read("race_1_result_zone", "1"), "-05");
    EXPECT_EQ(gp.Read("race_1_result_zone", "2"), "-03");
}

TEST(RaceResults, TextsThatAreNoWholeNumberCountAsZero)
{
    IniStore gp;
    // A text counts only if the whole of it is a number: "4x" is not 4 and "12.5" is not 12.
    AddSession(gp, "1", 1, "1", {{1, "1", "4x", "12.5"}, {2, "2", "", "0", "abc"}});
    ResultTables t;
    ComputeRaceFrom(gp, "1", t);
    ASSERT_EQ(t.race.size(), 2u);
    // With both drivers at 0 laps the greater text leads, so this row is driver 2 and his empty
    // laps text.
    EXPECT_EQ(t.race[0].laps, 0);
    EXPECT_EQ(t.race[0].best, 0);
    EXPECT_EQ(t.race[0].bestLane, 0);
    // An unreadable count means no sessions, and computing again replaces the rows of the previous
    // call.
    gp.Write("config", "race_1_session_count", "many");
    ComputeRaceFrom(gp, "1", t);
    EXPECT_TRUE(t.race.empty());
}

TEST(LiveRace, ArrivalOrdersEqualLapsAndNewDriversJoinByLaps)
{
    ResultTables t;
    for (const char* pilot : {"1", "2"}) {
        StandingRow row;
        row.pilot = pilot;
        row.name = std::string("DRIVER ") + pilot;
        row.laps = 19;
        row.sessions = 1;
        t.race.push_back(row);
    }
    // The laps given are added: both go from 19 to 20, driver 1 at 600000 and driver 2 at 610000,
    // so the earlier arrival stays ahead.
    UpdateRaceLaps(t, "1", "A", 1, 600000);
    UpdateRaceLaps(t, "2", "B", 1, 610000);
    EXPECT_EQ(Pilots(t.race), (Strings{"1", "2"}));
    EXPECT_EQ(t.race[1].gap, 0);

    // 21 laps against 20: more laps outrank the earlier arrival.
    UpdateRaceLaps(t, "2", "B", 1, 640000);
    EXPECT_EQ(Pilots(t.race), (Strings{"2", "1"}));
    EXPECT_EQ(t.race[1].gap, 1);
    EXPECT_EQ(t.race[1].name, "DRIVER 1");

    // Joins with 20 laps like driver 1 but arrived later, 650000 against 600000, and so stands
    // behind him.
    UpdateRaceLaps(t, "5", "NEW", 20, 650000);
    EXPECT_EQ(Pilots(t.race), (Strings{"2", "1", "5"}));
    EXPECT_EQ(t.race[2].zone, "000");
    EXPECT_EQ(t.race[2].sessions, 0);
    EXPECT_EQ(t.race[2].gap, 1);
}

// Races 1 and 2 with zones, corrections and an equal mean.
IniStore GpFixture()
{
    IniStore gp;
    // Both races together give 9: 40 + 45 = 85, 10: 40 + 41 - 3 = 78, 3: 40 + 20 = 60 and 12: 30
    // from one race.
    AddSession(gp, "1", 1, "1", {{1, "9", "40"}, {2, "10", "40"}, {3, "12", "30"}, {4, "3", "40"}});
    AddSession(gp, "2", 1, "1", {{1, "9", "45"}, {2, "10", "41"}, {3, "3", "20"}});
    gp.Write("race_1_zones", "9", "5");
    gp.Write("race_2_zones", "9", "7");
    gp.Write("pilots_corrections", "10", "-3");
    // Neither an empty correction nor "abc" is a number, so both change nothing.
    gp.Write("pilots_corrections", "12", "");
    gp.Write("pilots_corrections", "3", "abc");
    return gp;
}

TEST(GpResults, AllRacesWithCorrectionsLastZoneLapsOrderAndMeanOrder)
{
    ResultTables t;
    ComputeGpFrom(GpFixture(), t);
    EXPECT_EQ(Pilots(t.gp), (Strings{"9", "10", "3", "12"}));
    // The zone of the last race replaces the earlier 5; zones are not added up.
    EXPECT_EQ(t.gp[0].zone, "007");
    EXPECT_EQ(t.gp[1].laps, 78);
    EXPECT_EQ(t.gp[1].sessions, 2);
    // The correction is taken off before the mean: 78 / 2, not 81 / 2.
    EXPECT_EQ(t.gp[1].mean, "39.0");
    EXPECT_EQ(t.gp[1].gap, 7);
    EXPECT_EQ(t.gp[2].laps, 60);

    ASSERT_EQ(t.gpLapsOrder.size(), 4u);
    EXPECT_EQ(t.gpLapsOrder[1].pilot, "10");
    EXPECT_EQ(t.gpLapsOrder[1].value, "78");

    // 3 and 12 both average 30.0: the greater driver text first.
    ASSERT_EQ(t.gpMeanOrder.size(), 4u);
    // The mean counts only the sessions a driver took part in, so 12 has 30 / 1 and equals 3 with
    // 60 / 2.
    EXPECT_EQ(t.gpMeanOrder[0].value, "42.5");
    EXPECT_EQ(t.gpMeanOrder[2].pilot, "3");
    EXPECT_EQ(t.gpMeanOrder[3].pilot, "12");
    EXPECT_EQ(t.gpMeanOrder[3].value, "30.0");

    IniStore gp = GpFixture();
    SaveGpInto(t, gp);
    EXPECT_EQ(gp.Keys("gp_result_pilots"), (Strings{"9", "10", "3", "12"}));
    EXPECT_EQ(gp.Read("gp_result_zone", "9"), "007");
    EXPECT_EQ(gp.Read("gp_result_laps", "10"), "78");
}

class ResultFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number keeps test programs running at the same time out of each other's
        // folder.
        dir_ = std::filesystem::temp_directory_path() / ("quen_results_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // Only the path is set here; a test that needs the file saves it itself.
        file_ = dir_ / "GP_20240315183005.INI";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_, file_;
};

TEST_F(ResultFiles, ComputedTwiceGivesIdenticalTablesAndBytes)
{
    IniStore gp = GpFixture();
    AddQualifyingRun(gp, 1, "9", "50000");
    AddQualifyingRun(gp, 2, "10", "50000");
    ASSERT_TRUE(gp.Save(file_, nullptr));

    // The second pass reads a file that already holds results. Equal bytes show that saved results
    // are not taken as input and that saving replaces sections instead of adding to them. Each
    // race is saved right after it is computed, because the next one overwrites the shared race
    // table.
    auto computeAll = [&] {
        ComputeQualifyingResults(file_);
        EXPECT_TRUE(SaveQualifyingResults(file_));
        for (const char* race : {"1", "2"}) {
            ComputeRaceResults(file_, race);
            EXPECT_TRUE(SaveRaceResults(file_, race));
        }
        ComputeGpResults(file_);
        EXPECT_TRUE(SaveGpResults(file_));
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(file_, bytes));
        return bytes;
    };
    const std::string first = computeAll();
    // A copy, since the second pass rewrites the shared table.
    const std::vector<StandingRow> gpRows = Results().gp;
    const std::string second = computeAll();
    EXPECT_EQ(first, second);
    EXPECT_EQ(Pilots(Results().gp), Pilots(gpRows));
    EXPECT_NE(first.find("[gp_result_means]\r\n9=42.5\r\n"), std::string::npos);
    EXPECT_NE(first.find("[race_2_result_pilots]"), std::string::npos);
    EXPECT_EQ(Results().race.size(), 3u); // race 2 was the last computed
}

// A locale compiled into the test folder, so that a comma separator can be
// seen without installing system locales.
bool MakeCommaLocale(const std::filesystem::path& folder)
{
    const std::string command = "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() +
                                "' >/dev/null 2>&1";
    // localedef may return an error status for mere warnings and still write the locale, so an
    // existing result counts as well.
    return std::system(command.c_str()) == 0 || std::filesystem::exists(folder / "de_DE.UTF-8");
}

TEST_F(ResultFiles, MeansUseTheLocaleDecimalSeparatorAndStillRankByValue)
{
    if (!MakeCommaLocale(dir_))
        GTEST_SKIP() << "localedef cannot build de_DE here";
    ::setenv("LOCPATH", dir_.c_str(), 1);
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    IniStore gp;
    // The means are 42,5 for driver 1, 19 / 2 = 9,5 for driver 2 and 10,0 for driver 3. Sorted as
    // texts, 9,5 would come first.
    AddSession(gp, "1", 1, "1", {{1, "1", "40"}, {2, "2", "9"}, {3, "3", "10"}});
    AddSession(gp, "1", 2, "1", {{1, "1", "45"}, {2, "2", "10"}});
    ASSERT_TRUE(gp.Save(file_, nullptr));
    ComputeGpResults(file_);
    ASSERT_TRUE(SaveGpResults(file_));
    ::setenv("LC_ALL", "C", 1);

    IniStore saved;
    ASSERT_TRUE(saved.Load(file_, nullptr));
    EXPECT_EQ(saved.Read("gp_result_means", "1"), "42,5");
    EXPECT_EQ(saved.Read("gp_result_means", "2"), "9,5");
    ASSERT_EQ(Results().gpMeanOrder.size(), 3u);
    EXPECT_EQ(Results().gpMeanOrder[1].pilot, "3"); // 10,0 ahead of 9,5
    EXPECT_EQ(Results().gpMeanOrder[1].value, "10,0");
    // LC_ALL is back to C: the separator follows the environment at each call and is not kept from
    // the first one.
    EXPECT_EQ(SystemDecimalSeparator(), '.');
}

TEST_F(ResultFiles, AbsentFileLeavesTablesAndCreatesNothing)
{
    // The shared table may hold rows of an earlier test in the same process.
    Results().race.clear();
    UpdateRaceLaps("4", "KEPT", 3, 1000);
    ComputeRaceResults(file_, "1");
    ComputeGpResults(file_);
    // A missing file is no failure: the save reports success and leaves the disk alone.
    EXPECT_TRUE(SaveRaceResults(file_, "1"));
    ASSERT_EQ(Results().race.size(), 1u);
    EXPECT_EQ(Results().race[0].name, "KEPT");
    EXPECT_FALSE(std::filesystem::exists(file_));
}

} // namespace
} // namespace quen::results
