/*
 * Follows qualifying through a GP file: the check of the order, the preparation of one section per
 * run, the passes over the runs, and the cancelling. The tests play the part of the engine:
 * RunQualifyingPasses calls them back for a run, HoldRun writes what a finished run leaves, and
 * the return value says whether to go on. Progress is kept in the file, in the counters under
 * config and the marks in the run sections, so a later call can take up where an earlier one
 * stopped.
 */
#include "gp/gp_qualifying.h"

#include "gp/format/gp_names.h"
#include "gp_test_folder.h"

namespace quen::gp::test {
namespace {

class GpQualifying : public GpFolder {
protected:
    // Writes on top of what the file already holds. The lists may differ in length; a position
    // missing from the lanes gets no key at all, which is not the same as an empty lane.
    void SetOrder(const Strings& pilots, const Strings& lanes)
    {
        IniStore gp = Open();
        for (std::size_t i = 0; i < pilots.size(); ++i)
            gp.Write("qualifying_order", std::to_string(i + 1), pilots[i]);
        for (std::size_t i = 0; i < lanes.size(); ++i)
            gp.Write("qualifying_slots", std::to_string(i + 1), lanes[i]);
        Store(gp);
    }

    // What the qualifying engine leaves after a run ended normally.
    void HoldRun(const QualifyingRun& run, bool askBye)
    {
        IniStore gp = Open();
        const std::string section = QualifyingSection(run.run);
        gp.Write(section, "run", "1");
        gp.Write(section, "best", std::to_string(50000 + run.run));
        // A bye only records that it was driven. The wish for one is noted in the first pass, and
        // it is what makes ByesOwed list the run.
        if (run.bye)
            gp.Write(section, "run_by", "1");
        else if (askBye)
            gp.Write(section, "ask_by", "1");
        // Moving the counter on marks the run as over; a callback that returns false without
        // coming here leaves it on the same run.
        gp.Write("config", "qualifying_session_run", std::to_string(run.run + 1));
        Store(gp);
    }
};

TEST_F(GpQualifying, OrderCheckWantsDriversAndActiveLanes)
{
    // Lanes 3, 6, 7 and 8 are inactive. In the table below, 4294967297 is 2^32 + 1 and -4294967295
    // is 1 - 2^32, so both would turn into lane 1 if cut to 32 bits.
    SetLanes({1, 2, 4, 5});
    struct Case {
        int pilots;
        Strings lanes;
        bool valid;
    } cases[] = {
        {2, {"4", "1"}, true},
        {2, {"4", ""}, false},
        {2, {"0", "1"}, false},
        {2, {"3", "1"}, false} /* lane 3 inactive */,
        {2, {"4", "x"}, false},
        {2, {}, false},
        {0, {"4"}, false},
        // Only wrapped to int would these be active lanes.
        {2, {"4294967297", "1"}, false},
        {2, {"4", "-4294967295"}, false},
        {2, {"9", "1"}, false},
    };
    for (const auto& c : cases) {
        // SetOrder and AddPilots only add or overwrite keys. Without a new file, the case with no
        // lanes would find those of the case before it, and the case with no drivers would still
        // have two.
        std::filesystem::remove(file_);
        AddPilots(c.pilots);
        SetOrder({"1", "2"}, c.lanes);
        EXPECT_EQ(QualifyingOrderValid(Open()), c.valid) << ::testing::PrintToString(c.lanes) << c.pilots;
    }
}

TEST_F(GpQualifying, PrepareMakesOneRunPerPositionOnce)
{
    AddPilots(2);
    // Driver 9 is not registered. The run is prepared all the same, only its name stays empty.
    SetOrder({"2", "9"}, {"4", "3"});
    ASSERT_TRUE(PrepareQualifying(file_));
    IniStore gp = Open();
    EXPECT_EQ(gp.Read("config", "qualifying_session_count"), "2");
    EXPECT_EQ(gp.Read("config", "qualifying_session_run"), "1");
    EXPECT_EQ(gp.Keys("qualifying_1"), (Strings{"run", "slot_number", "pilot_number", "pilot_name", "laps", "penaltys",
                                                "best", "zone", "ask_by", "time_by", "run_by"}));
    EXPECT_EQ(gp.Read("qualifying_1", "pilot_name"), "DRIVER 2");
    EXPECT_EQ(gp.Read("qualifying_2", "slot_number"), "3");
    EXPECT_EQ(gp.Read("qualifying_2", "pilot_name"), ""); // not in [pilots]

    // A mark that a second preparation would wipe out if it built the sections again.
    gp.Write("qualifying_1", "run", "1");
    Store(gp);
    ASSERT_TRUE(PrepareQualifying(file_));
    EXPECT_EQ(Open().Read("qualifying_1", "run"), "1");
}

TEST_F(GpQualifying, FirstPassThenTheByesOwedWithTheirIndexes)
{
    AddPilots(4);
    SetOrder({"1", "2", "3", "4"}, {"4", "4", "4", "4"});
    ASSERT_TRUE(PrepareQualifying(file_));
    std::vector<std::tuple<int, int, int, bool>> held;
    bool completed = RunQualifyingPasses(file_, [&](const QualifyingRun& run) {
        held.emplace_back(run.run, run.nextIndex, run.byeIndex, run.bye);
        // Seen from inside the last run of the first pass, before HoldRun: run 4 is still to be
        // held, and run 2 has asked for its bye. With 3 as the second argument, run 2 is no longer
        // listed.
        if (run.run == 4 && !run.bye) {
            EXPECT_EQ(RunsToHold(Open()), std::vector<int>{4});
            EXPECT_EQ(ByesOwed(Open()), std::vector<int>{2});
            EXPECT_TRUE(ByesOwed(Open(), 3).empty());
        }
        HoldRun(run, run.run == 2);
        return true;
    });
    EXPECT_TRUE(completed);
    using H = std::tuple<int, int, int, bool>;
    // In the first pass nextIndex is the run plus one while byeIndex stays 1. For the bye of run 2
    // it is the other way round: nextIndex is 1 and byeIndex is 3.
    EXPECT_EQ(held, (std::vector<H>{H{1, 2, 1, false}, H{2, 3, 1, false}, H{3, 4, 1, false}, H{4, 5, 1, false},
                                    H{2, 1, 3, true}}));
    EXPECT_EQ(Open().Keys("qualifying_result_time"), (Strings{"1", "2", "3", "4"}));
    EXPECT_TRUE(RunsToHold(Open()).empty());
    EXPECT_TRUE(ByesOwed(Open()).empty());

    // With nothing left to hold, the call reports completion without calling back.
    held.clear();
    EXPECT_TRUE(RunQualifyingPasses(file_, [&](const QualifyingRun& run) {
        held.emplace_back(run.run, run.nextIndex, run.byeIndex, run.bye);
        return true;
    }));
    EXPECT_TRUE(held.empty());
}

TEST_F(GpQualifying, LeavingARunStopsAndTheNextCallResumesThere)
{
    AddPilots(3);
    SetOrder({"1", "2", "3"}, {"4", "4", "4"});
    ASSERT_TRUE(PrepareQualifying(file_));
    Strings held;
    auto leaveAt2 = [&](const QualifyingRun& run) {
        held.push_back(std::to_string(run.run));
        // Returns before HoldRun, so run 2 gets no mark and the counter still points to it. That
        // is why the next call starts with 2.
        if (run.run == 2)
            return false;
        HoldRun(run, false);
        return true;
    };
    EXPECT_FALSE(RunQualifyingPasses(file_, leaveAt2));
    EXPECT_EQ(held, (Strings{"1", "2"}));
    EXPECT_EQ(Open().Keys("qualifying_result_pilots"), Strings{"1"}); // recomputed after the run left too
    held.clear();
    EXPECT_TRUE(RunQualifyingPasses(file_, [&](const QualifyingRun& run) {
        held.push_back(std::to_string(run.run));
        HoldRun(run, false);
        return true;
    }));
    EXPECT_EQ(held, (Strings{"2", "3"}));
}

TEST_F(GpQualifying, CancelRemovesCountersOrderRunsAndResults)
{
    AddPilots(2);
    SetOrder({"1", "2"}, {"4", "4"});
    ASSERT_TRUE(PrepareQualifying(file_));
    RunQualifyingPasses(file_, [&](const QualifyingRun& run) {
        HoldRun(run, false);
        return true;
    });
    ASSERT_TRUE(CancelQualifying(file_));
    IniStore gp = Open();
    // The config section itself stays; only the two counters are taken out of it.
    EXPECT_EQ(gp.Sections(), (Strings{"pilots", "config"}));
    EXPECT_FALSE(gp.HasKey("config", "qualifying_session_count"));
    EXPECT_FALSE(gp.HasKey("config", "qualifying_session_run"));

    SetOrder({"1"}, {"4"}); // not started: cancelling still clears the order
    ASSERT_TRUE(CancelQualifying(file_));
    EXPECT_FALSE(Open().HasSection("qualifying_order"));
}

} // namespace
} // namespace quen::gp::test
