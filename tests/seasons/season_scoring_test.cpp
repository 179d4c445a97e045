/*
 * Checks how a season's standings are computed from its GPs, and how typed points and numbers are
 * parsed. Short plans of drivers, laps and qualifiers are turned by MakeGp into the same INI keys
 * the scoring reads; ScoreSeason turns those stores into rows, and Lines flattens the rows to text
 * that can be compared in order. Most scoring cases stay in memory, while the folder fixture saves
 * real files to cover GPs that are gone or refused. The points in the expected lines follow from
 * the rules given with each case, so a change of rule shows up as a changed line.
 */
#include "seasons/season_scoring.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace quen::seasons {
namespace {

struct Driver {
    // The constructor lets a plan say {"ANA", 30} and leave the lap time at 0 where it plays no
    // part.
    Driver(std::string n, int l, int b = 0) : name(std::move(n)), laps(l), best(b) {}
    std::string name;
    int laps;
    int best; // time units; 0 = no timed lap
};

struct Qualifier {
    std::string name;
    int best = 0;
};

// One championship as the engines leave it: one race of one session with a
// driver per lane, numbered in that GP's own order, and its qualifying.
struct GpPlan {
    // The defaults give the commonest plan: no qualifying and the single session already run.
    GpPlan(std::vector<Driver> d, std::vector<Qualifier> q = {}, bool r = false)
        : drivers(std::move(d)), qualifying(std::move(q)), running(r)
    {}
    std::vector<Driver> drivers;
    std::vector<Qualifier> qualifying;
    bool running; // a second session of the race still to run
};

// The index starts at 1 and feeds the file name, the GP name and the pilot numbers, so GPs of one
// season must be given different ones. Places come from the laps written here, not from a stored
// result.
SeasonGp MakeGp(const GpPlan& plan, int index)
{
    SeasonGp gp;
    gp.file = "gp_" + std::to_string(index) + ".ini";
    IniStore& s = gp.store;
    s.Write("config", "name", "GP " + std::to_string(index));
    s.Write("races", "1", "RACE A");
    s.Write("config", "race_1_session_count", plan.running ? "2" : "1");
    // session_run is the next session to run, so a race is over when it exceeds the count: 2
    // against a count of 1 is finished, 2 against a count of 2 still has one to go.
    s.Write("config", "race_1_session_run", "2");
    s.Write("race_1_1", "run", "1");
    for (std::size_t i = 0; i < plan.drivers.size(); ++i) {
        // Slots count from 1, so the first driver of GP 2 is slot_1 with number 21, and the first
        // of GP 1 has number 11.
        const std::string slot = "slot_" + std::to_string(i + 1);
        // Numbers differ from GP to GP: only the names join a driver's results.
        s.Write("race_1_1", slot + "_pilot_number", std::to_string(10 * index + static_cast<int>(i) + 1));
        s.Write("race_1_1", slot + "_pilot_name", plan.drivers[i].name);
        s.Write("race_1_1", slot + "_laps", std::to_string(plan.drivers[i].laps));
        s.Write("race_1_1", slot + "_best", std::to_string(plan.drivers[i].best));
    }
    if (plan.running)
        s.Write("race_1_2", "run", "0");
    // One qualifying session per qualifier, each holding that driver's best. The run counter is
    // set one past the count, so qualifying is always over in these plans. The numbers from 101 up
    // match no race number, which leaves the name to join the two.
    if (!plan.qualifying.empty()) {
        const int runs = static_cast<int>(plan.qualifying.size());
        s.Write("config", "qualifying_session_count", std::to_string(runs));
        s.Write("config", "qualifying_session_run", std::to_string(runs + 1));
        for (int n = 1; n <= runs; ++n) {
            const std::string section = "qualifying_" + std::to_string(n);
            s.Write(section, "pilot_number", std::to_string(100 + n));
            s.Write(section, "pilot_name", plan.qualifying[static_cast<std::size_t>(n - 1)].name);
            s.Write(section, "best", std::to_string(plan.qualifying[static_cast<std::size_t>(n - 1)].best));
        }
    }
    // The state is worked out from the store just written, by the same function tested further
    // down, so a plan cannot claim a state its keys do not support.
    gp.state = GpFinished(s) ? GpState::Finished : GpState::Provisional;
    return gp;
}

// "NAME points(-dropped) wins", leader first.
std::vector<std::string> Lines(const SeasonStandings& standings)
{
    // The dropped points appear only when a result was dropped: 10, 6 and 3 with two counted gives
    // "ANA 16(-3) 1". Rows keep the order of the standings, so comparing the lines also checks
    // every tie-break.
    std::vector<std::string> lines;
    for (const SeasonRow& r : standings.rows) {
        std::ostringstream line;
        line << r.name << " " << r.points;
        if (r.resultsDropped > 0)
            line << "(-" << r.droppedPoints << ")";
        line << " " << r.wins;
        lines.push_back(line.str());
    }
    return lines;
}

// A count of 0 means that all results count, so a case that says nothing about dropping gets none.
SeasonRules Rules(std::vector<std::int64_t> points, std::int64_t qualifying = 0, std::int64_t fastest = 0,
                  std::int64_t counted = 0)
{
    return {std::move(points), qualifying, fastest, counted};
}

// The text in what is printed when a case fails, as the cases share one check.
struct ScoringCase {
    const char* what;
    SeasonRules rules;
    std::vector<GpPlan> gps;
    std::vector<std::string> expected;
};

TEST(SeasonScoring, EveryRuleOfTheTable)
{
    const SeasonRules standard;
    // In the bonus case BIA's 8 is 5 for second place, 1 for qualifying and 2 for the fastest lap.
    // Where ANA and BIA both stand at 25 with two wins, they also share one second and two thirds
    // each, so the name decides. The accented name is split after \xE1 because a hex escape would
    // otherwise take the following b as another digit; the row keeps the spelling of the first GP.
    const std::vector<ScoringCase> cases = {
        {"places earn the default table; past its end nothing",
         standard,
         {{{{"ANA", 30}, {"BIA", 20}, {"CAIO", 10}}}},
         {"ANA 25 1", "BIA 18 0", "CAIO 15 0"}},
        {"a short table gives the last places nothing",
         Rules({3, 1}),
         {{{{"ANA", 30}, {"BIA", 20}, {"CAIO", 10}}}},
         {"ANA 3 1", "BIA 1 0", "CAIO 0 0"}},
        {"one driver whatever the case, accents and blanks of his name",
         Rules({10, 5}),
         {{{{"F\xE1"
             "bio",
             30},
            {"BIA", 20}}},
          {{{"bia", 30}, {" FABIO ", 20}}}},
         // Equal on points and places: the name decides, so the order is fixed.
         {"BIA 15 1", "F\xE1"
                      "bio 15 1"}},
        {"bonuses: the best qualifier and the fastest lap of each GP",
         Rules({10, 5}, 1, 2),
         {{{{"ANA", 30, 60000}, {"BIA", 20, 55000}}, {{"BIA", 51000}, {"ANA", 52000}}}},
         {"ANA 10 1", "BIA 8 0"}},
        {"a bonus holder not classified in the GP still scores it",
         Rules({10, 5}, 3),
         {{{{"ANA", 30}, {"BIA", 20}}, {{"DAVI", 50000}, {"ANA", 52000}}}},
         {"ANA 10 1", "BIA 5 0", "DAVI 3 0"}},
        {"best two results count, the worst is dropped",
         Rules({10, 6, 3}, 0, 0, 2),
         {{{{"ANA", 30}, {"BIA", 20}, {"CAIO", 10}}},
          {{{"BIA", 30}, {"CAIO", 20}, {"ANA", 10}}},
          {{{"CAIO", 30}, {"ANA", 20}, {"BIA", 10}}}},
         {"ANA 16(-3) 1", "BIA 16(-3) 1", "CAIO 16(-3) 1"}},
        {"equal points: more wins first",
         Rules({10, 5, 0}),
         {{{{"BIA", 30}, {"CAIO", 20}, {"ANA", 10}}},
          {{{"CAIO", 30}, {"ANA", 20}, {"BIA", 10}}},
          {{{"ANA", 30}, {"CAIO", 20}, {"BIA", 10}}},
          {{{"ANA", 30}, {"BIA", 20}, {"CAIO", 10}}},
          {{{"BIA", 30}, {"CAIO", 20}, {"ANA", 10}}}},
         // BIA 10+0+0+5+10 = 25 with 2 wins; ANA 0+5+10+10+0 = 25 with 2 wins; CAIO 5+10+5+0+5 = 25 with 1.
         {"ANA 25 2", "BIA 25 2", "CAIO 25 1"}},
        {"equal points and wins: more second places first",
         Rules({4, 2, 2}),
         {{{{"ANA", 30}, {"BIA", 20}, {"CAIO", 10}}},
          {{{"CAIO", 30}, {"ANA", 20}, {"BIA", 10}}},
          {{{"BIA", 30}, {"CAIO", 20}, {"ANA", 10}}},
          {{{"DAVI", 30}, {"BIA", 20}, {"ANA", 10}}}},
         // ANA 4+2+2+2, BIA 2+2+4+2: ten each, one win each; BIA has two seconds, ANA one.
         {"BIA 10 1", "ANA 10 1", "CAIO 8 1", "DAVI 4 1"}},
        {"equal points, wins and seconds: more third places first",
         Rules({5, 3, 1, 1}),
         {{{{"ANA", 30}, {"BIA", 20}, {"CAIO", 10}, {"DAVI", 5}}},
          {{{"BIA", 30}, {"ANA", 20}, {"DAVI", 10}, {"CAIO", 5}}},
          {{{"EVA", 30}, {"FABI", 20}, {"BIA", 10}, {"ANA", 5}}}},
         // ANA and BIA 5+3+1 = 9 with a win and a second each; BIA was third once, ANA fourth.
         {"BIA 9 1", "ANA 9 1", "EVA 5 1", "FABI 3 0", "CAIO 2 0", "DAVI 2 0"}},
        {"equal on every place: the better best lap, then one without a lap behind",
         Rules({5, 5, 5}),
         {{{{"ANA", 30, 70000}, {"BIA", 20, 65000}, {"ABEL", 10, 0}}},
          {{{"BIA", 30}, {"ABEL", 20}, {"ANA", 10}}},
          {{{"ABEL", 30}, {"ANA", 20}, {"BIA", 10}}}},
         {"BIA 15 1", "ANA 15 1", "ABEL 15 1"}},
        {"a driver missing from some GPs has only the results he raced",
         standard,
         {{{{"ANA", 30}, {"BIA", 20}}}, {{{"ANA", 30}, {"CAIO", 20}}}, {{{"BIA", 30}, {"ANA", 20}}}},
         {"ANA 68 2", "BIA 43 1", "CAIO 18 0"}},
        {"a GP still running counts with what it has",
         standard,
         {{{{"ANA", 30}, {"BIA", 20}}}, {{{"BIA", 30}, {"ANA", 20}}, {}, true}},
         {"ANA 43 1", "BIA 43 1"}},
    };
    for (const ScoringCase& c : cases) {
        std::vector<SeasonGp> gps;
        // The position in the plan plus one becomes the GP's index, so the first plan is gp_1.ini.
        for (std::size_t i = 0; i < c.gps.size(); ++i)
            gps.push_back(MakeGp(c.gps[i], static_cast<int>(i + 1)));
        EXPECT_EQ(Lines(ScoreSeason(c.rules, gps)), c.expected) << c.what;
    }
}

TEST(SeasonScoring, MarksEachResultWithItsGpAndWhatItEarned)
{
    std::vector<SeasonGp> gps;
    // With 1 for qualifying and 2 for the fastest lap, ANA earns 10 + 1 = 11 here and BIA 5 + 2 =
    // 7.
    gps.push_back(MakeGp({{{"ANA", 30, 60000}, {"BIA", 20, 50000}}, {{"ANA", 49000}}}, 1));
    gps.push_back(MakeGp({{{"BIA", 30}, {"ANA", 20}}, {}, true}, 2));
    // No lap time is given here or in the second GP, so neither hands out the fastest lap bonus:
    // ANA's win is worth 10, not 12.
    gps.push_back(MakeGp({{{"ANA", 30}}}, 3));
    const SeasonStandings s = ScoreSeason(Rules({10, 5}, 1, 2, 2), gps);
    // Must stop the test if it fails, since the rows are indexed right after.
    ASSERT_EQ(s.rows.size(), 2u);
    const SeasonRow& ana = s.rows[0];
    EXPECT_EQ(ana.name, "ANA");
    // ScoreIn takes the GP's position in the season, from 0, and returns null when the driver has
    // no result there; hence the check before the pointer is used.
    ASSERT_NE(ana.ScoreIn(0), nullptr);
    EXPECT_TRUE(ana.ScoreIn(0)->bestQualifying);
    EXPECT_FALSE(ana.ScoreIn(0)->fastestLap);
    EXPECT_EQ(ana.ScoreIn(0)->points, 11);
    EXPECT_EQ(ana.ScoreIn(1)->place, 2);
    EXPECT_FALSE(ana.ScoreIn(1)->counted); // 5, the worst of 11, 5, 10
    // 11 + 10, the two best of three.
    EXPECT_EQ(ana.points, 21);
    EXPECT_EQ(ana.resultsCounted, 2);
    EXPECT_EQ(ana.resultsDropped, 1);
    // The untimed GPs hold 0, which must not be taken for a faster lap than 60000.
    EXPECT_EQ(ana.best, 60000);
    const SeasonRow& bia = s.rows[1];
    EXPECT_TRUE(bia.ScoreIn(0)->fastestLap);
    EXPECT_EQ(bia.ScoreIn(2), nullptr); // not in the third GP
    // 7 + 10. With two results and two counted, nothing of BIA's is dropped.
    EXPECT_EQ(bia.points, 17);
    // One provisional GP out of three is enough to make the whole season provisional.
    EXPECT_TRUE(s.Provisional());
    EXPECT_EQ(s.gps[1].state, GpState::Provisional);
    EXPECT_EQ(s.gps[0].name, "GP 1");
}

TEST(SeasonScoring, AGpNotFinishedIsProvisional)
{
    IniStore gp = MakeGp({{{"ANA", 30}}}, 1).store;
    EXPECT_TRUE(GpFinished(gp));
    // Listed under [races] but without session counts: the race is known and not yet run, so the
    // GP is open again.
    gp.Write("races", "2", "RACE B"); // a race not prepared yet
    EXPECT_FALSE(GpFinished(gp));
    gp.Write("config", "race_2_session_count", "3");
    // 4 is past the count of 3, so the second race is over as well.
    gp.Write("config", "race_2_session_run", "4");
    EXPECT_TRUE(GpFinished(gp));
    gp.Write("config", "qualifying_session_count", "4");
    // 3 is not past the count of 4. Unfinished qualifying keeps the GP open even though both races
    // are over.
    gp.Write("config", "qualifying_session_run", "3"); // qualifying halfway
    EXPECT_FALSE(GpFinished(gp));
    EXPECT_FALSE(GpFinished(IniStore{})); // nothing raced
}

// Gives a test its own temporary folder, for the overload of ScoreSeason that reads GP files from
// disk.
class SeasonFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quen-season-XXXXXX").string();
        // mkdtemp replaces the six X in the buffer itself, so the string has to be writable and
        // holds the real path only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(SeasonFolder, AGpGoneOrRefusedIsNamedAndLeftOut)
{
    ASSERT_TRUE(MakeGp({{{"ANA", 30}, {"BIA", 20}}}, 1).store.Save(folder_ / "gp_1.ini", nullptr));
    IniStore hostile = MakeGp({{{"BIA", 30}}}, 3).store;
    // The file is well formed and can be saved; it is the value, far beyond a 32-bit integer, that
    // makes the reader turn it down.
    hostile.Write("config", "race_1_session_count", "99999999999"); // beyond what a reader takes
    ASSERT_TRUE(hostile.Save(folder_ / "gp_3.ini", nullptr));

    Season season;
    // One GP for each outcome: readable, never written, bad value, and a name that leads out of
    // the folder. The states below come back in this same order, so a GP that is left out still
    // keeps its place.
    season.gpFiles = {"gp_1.ini", "gp_2.ini", "gp_3.ini", "../gp_1.ini"};
    const SeasonStandings s = ScoreSeason(season, folder_);
    ASSERT_EQ(s.gps.size(), 4u);
    EXPECT_EQ(s.gps[0].state, GpState::Finished);
    EXPECT_EQ(s.gps[1].state, GpState::Missing);
    EXPECT_EQ(s.gps[2].state, GpState::Refused);
    // The problem text names the offending key, which tells the user where in the file to look.
    EXPECT_NE(s.gps[2].problem.find("race_1_session_count"), std::string::npos) << s.gps[2].problem;
    EXPECT_EQ(s.gps[3].state, GpState::Refused); // no path out of the folder is opened
    const std::vector<std::string> leftOut = s.LeftOut();
    ASSERT_EQ(leftOut.size(), 3u);
    // rfind from position 0 can match only at the start, so this asks whether the text begins with
    // the file name.
    EXPECT_EQ(leftOut[0].rfind("gp_2.ini: ", 0), 0u);
    // Only the GP read counts; BIA's win of the refused file is nowhere.
    EXPECT_EQ(Lines(s), (std::vector<std::string>{"ANA 25 1", "BIA 18 0"}));
    // One score per driver: a GP left out adds no empty or zero result to a row.
    for (const SeasonRow& row : s.rows)
        EXPECT_EQ(row.scores.size(), 1u);
}

TEST(PointsTable, WholeNumbersSeparatedByCommasOnly)
{
    struct Case {
        const char* text;
        std::vector<std::int64_t> points; // empty: refused
    };
    // Blanks and semicolons separate as well as commas, but an empty place between, before or
    // after separators refuses the whole table. So does a sign, a decimal point or a letter.
    // 999999 is the largest value taken; 1000000 and numbers too long for 64 bits are refused
    // alike.
    const Case cases[] = {
        {"25,18,15,12,10,8,6,4,2,1", {25, 18, 15, 12, 10, 8, 6, 4, 2, 1}},
        {" 10 , 6 ; 3 ", {10, 6, 3}},
        {"9 6 4", {9, 6, 4}},
        {"0", {0}},
        {"999999", {999999}},
        {"", {}},
        {"   ", {}},
        {"10,,6", {}},
        {",10", {}},
        {"10,", {}},
        {"10,6.5", {}},
        {"10,-6", {}},
        {"+10", {}},
        {"10,A", {}},
        {"1000000", {}},
        {"99999999999999999999999", {}},
    };
    for (const Case& c : cases) {
        const auto parsed = ParsePointsTable(c.text);
        if (c.points.empty())
            EXPECT_FALSE(parsed.has_value()) << c.text;
        else
            EXPECT_EQ(parsed.value_or(std::vector<std::int64_t>{}), c.points) << c.text;
    }
    std::string tooMany;
    // The <= makes one place more than the limit: with a limit of 3 it would build "1,1,1,1,".
    for (std::size_t i = 0; i <= kMostPlaces; ++i)
        tooMany += "1,";
    // The trailing comma has to go, as it would be refused by itself and hide whether the number
    // of places was the reason.
    tooMany.pop_back();
    EXPECT_FALSE(ParsePointsTable(tooMany));
    // Cutting two characters removes one ",1", which brings the table exactly to the limit.
    tooMany.resize(tooMany.size() - 2); // kMostPlaces places
    EXPECT_TRUE(ParsePointsTable(tooMany));
    // The way back from numbers to text, with plain commas and the zero kept.
    EXPECT_EQ(PointsTableText({25, 18, 0}), "25,18,0");
    EXPECT_EQ(ParseSeasonNumber("3"), 3);
    EXPECT_FALSE(ParseSeasonNumber("-1"));
    EXPECT_FALSE(ParseSeasonNumber("2A"));
}

} // namespace
} // namespace quen::seasons
