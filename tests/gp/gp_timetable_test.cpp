/*
 * Covers the race timetable, first as a plain calculation and then as it is stored and driven.
 * BuildTimetable takes drivers with their starting slots and the ring of lanes, and returns
 * sessions in which the drivers move along the ring, with a pause when there are more drivers than
 * lanes. The RaceRun tests put an order into a GP file, let PrepareRace write the timetable there,
 * and let RunRaceSessions call back for a session at a time while HoldSession stands in for the
 * race engine.
 */
#include "gp/gp_race_run.h"
#include "gp/gp_timetable.h"

#include "gp_test_folder.h"

#include <map>
#include <set>

namespace quen::gp::test {
namespace {

// The position in the list gives the driver number, the value the starting slot: {2, 7} makes
// driver 1 start on lane 2 and driver 2 on lane 7. Slots that are not lanes in use are waiting
// places.
std::vector<TimetableDriver> Drivers(const std::vector<int>& slots)
{
    std::vector<TimetableDriver> drivers;
    for (std::size_t i = 0; i < slots.size(); ++i)
        drivers.push_back({std::to_string(i + 1), "D" + std::to_string(i + 1), slots[i]});
    return drivers;
}

// Each session as "driver(next)" per lane, "-" for a free lane.
Strings Rows(const std::vector<TimetableSession>& sessions)
{
    Strings rows;
    for (const auto& session : sessions) {
        std::string row;
        for (const auto& r : session)
            row += (row.empty() ? "" : " ") + (r.pilot.empty() ? "-" : r.pilot + "(" + std::to_string(r.next) + ")");
        rows.push_back(row);
    }
    return rows;
}

// Every driver drives every active lane exactly once.
void ExpectEachLaneOnce(const std::vector<TimetableSession>& sessions, std::size_t drivers, std::size_t lanes)
{
    // A multiset keeps repeats. A driver sent twice to lane 1 and never to lane 2 would still have
    // four entries, but only three different ones.
    std::map<std::string, std::multiset<int>> driven;
    for (const auto& session : sessions)
        for (const auto& r : session)
            if (!r.pilot.empty())
                driven[r.pilot].insert(r.lane);
    // Catches a driver who never appears, whom the loop below could not miss.
    EXPECT_EQ(driven.size(), drivers);
    for (const auto& [pilot, driverLanes] : driven) {
        EXPECT_EQ(driverLanes.size(), lanes) << "driver " << pilot;
        EXPECT_EQ(std::set<int>(driverLanes.begin(), driverLanes.end()).size(), lanes) << "driver " << pilot;
    }
}

TEST(Timetable, SixDriversOnFourLanesWithTwoWaiting)
{
    // Drivers 5 and 6 wait at first. Whoever leaves lane 4 gets a next of 0 and joins the end of
    // the queue: driver 4 goes off after session 1, sits out while 5 and 6 come in, and returns on
    // lane 1 in session 4. In the last session nobody has a next lane.
    auto sessions = BuildTimetable(Drivers({1, 2, 3, 4, 5, 6}), TrackLanes::Ring({1, 2, 3, 4}));
    EXPECT_EQ(Rows(sessions), (Strings{
                                  "1(2) 2(3) 3(4) 4(0)",
                                  "5(2) 1(3) 2(4) 3(0)",
                                  "6(2) 5(3) 1(4) 2(0)",
                                  "4(2) 6(3) 5(4) 1(0)",
                                  "3(2) 4(3) 6(4) 5(0)",
                                  "2(0) 3(0) 4(0) 6(0)",
                              }));
}

TEST(Timetable, FourAndThreeDrivers)
{
    const TrackLanes lanes = TrackLanes::Ring({1, 2, 3, 4});
    // Nobody waits here, so lane 4 leads straight back to lane 1 and the next is 1 instead of 0.
    EXPECT_EQ(Rows(BuildTimetable(Drivers({1, 2, 3, 4}), lanes)), (Strings{
                                                                      "1(2) 2(3) 3(4) 4(1)",
                                                                      "4(2) 1(3) 2(4) 3(1)",
                                                                      "3(2) 4(3) 1(4) 2(1)",
                                                                      "2(0) 3(0) 4(0) 1(0)",
                                                                  }));
    // The free lane moves round like a fourth driver: lane 4, then 1, 2 and 3.
    EXPECT_EQ(Rows(BuildTimetable(Drivers({1, 2, 3}), lanes)), (Strings{
                                                                   "1(2) 2(3) 3(4) -",
                                                                   "- 1(3) 2(4) 3(1)",
                                                                   "3(2) - 1(4) 2(1)",
                                                                   "2(0) 3(0) - 1(0)",
                                                               }));
}

TEST(Timetable, SessionCountIsTheLargerOfDriversAndLanes)
{
    const TrackLanes lanes = TrackLanes::Ring({1, 2, 3, 4});
    auto eight = BuildTimetable(Drivers({1, 2, 3, 4, 5, 6, 7, 8}), lanes);
    // Eight drivers on four lanes make 32 drives, four to a session, hence eight sessions.
    EXPECT_EQ(eight.size(), 8u);
    ExpectEachLaneOnce(eight, 8, 4);
    auto two = BuildTimetable(Drivers({1, 2}), lanes);
    // Two drivers need only eight drives, but each can be on just one lane at a time, so four
    // lanes take four sessions.
    EXPECT_EQ(two.size(), 4u);
    ExpectEachLaneOnce(two, 2, 4);
}

TEST(Timetable, InactiveLanesHaveNoRecordsAndTheRotationIsFollowed)
{
    // Lanes 2, 5 and 7 in use, driven 2 -> 7 -> 5 -> 2: the last lane is 5.
    const TrackLanes lanes = TrackLanes::Ring({2, 7, 5});
    EXPECT_EQ(lanes.first, 2);
    EXPECT_EQ(lanes.last, 5);
    auto sessions = BuildTimetable(Drivers({2, 7, 5, 4}), lanes);
    ASSERT_EQ(sessions.size(), 4u);
    for (const auto& session : sessions) {
        ASSERT_EQ(session.size(), 3u);
        // The records are sorted by lane number, not by the rotation, which runs 2, 7, 5.
        EXPECT_EQ(session[0].lane, 2);
        EXPECT_EQ(session[1].lane, 5);
        EXPECT_EQ(session[2].lane, 7);
    }
    // Driver 2 on lane 7 goes on to 5. Driver 3 on lane 5, the last of the ring, gets 0 because
    // driver 4 is waiting to come in.
    EXPECT_EQ(Rows(sessions)[0], "1(7) 3(0) 2(5)");
    ExpectEachLaneOnce(sessions, 4, 3);
}

TEST(Timetable, NoLaneLeadingBackToTheFirstEndsWalksAtTheRotationsEnd)
{
    TrackLanes lanes = TrackLanes::Ring({1, 2, 3, 4});
    // Breaks the ring by hand: lane 4 now points to a lane without a place in the rotation, and no
    // lane counts as the last. Nobody returns to lane 1, so the drivers run out at lane 4 one
    // after another and the lanes behind them stay empty. The number of sessions is still four.
    lanes.next[4] = 5; // lane 5 is not in use
    lanes.last = 0;
    EXPECT_EQ(Rows(BuildTimetable(Drivers({1, 2, 3, 4}), lanes)), (Strings{
                                                                      "1(2) 2(3) 3(4) 4(0)",
                                                                      "- 1(3) 2(4) 3(0)",
                                                                      "- - 1(4) 2(0)",
                                                                      "- - - 1(0)",
                                                                  }));
}

class RaceRun : public GpFolder {
protected:
    // Enters the drivers 1, 2, 3 and so on in that order, so only the slots vary. The drivers
    // themselves must be added separately with AddPilots.
    void SetOrder(const std::string& race, const Strings& slots)
    {
        IniStore gp = Open();
        for (std::size_t i = 0; i < slots.size(); ++i) {
            gp.Write("race_" + race + "_order", std::to_string(i + 1), std::to_string(i + 1));
            gp.Write("race_" + race + "_slots", std::to_string(i + 1), slots[i]);
        }
        gp.Write("races", race, "RACE " + race);
        Store(gp);
    }
    // What the race engine leaves after a session ended normally.
    void HoldSession(const std::string& race)
    {
        IniStore gp = Open();
        // Needs a prepared race, because the counter read here is turned into a number further
        // down.
        const std::string run = gp.Read("config", "race_" + race + "_session_run");
        const std::string section = "race_" + race + "_" + run;
        gp.Write(section, "run", "1");
        // Gives ten laps to the lanes that have a driver and none to the free ones. It looks at
        // lanes 1 to 4 only, so tests that use it run on those.
        for (int lane = 1; lane <= 4; ++lane)
            if (!gp.Read(section, "slot_" + std::to_string(lane) + "_pilot_number").empty())
                gp.Write(section, "slot_" + std::to_string(lane) + "_laps", "10");
        gp.Write("config", "race_" + race + "_session_run", std::to_string(std::stoi(run) + 1));
        Store(gp);
    }
};

TEST_F(RaceRun, OrderCheckAcceptsActiveLanesAndWaitingPlaces)
{
    SetLanes({1, 2, 3, 4});
    AddPilots(5);
    struct Case {
        Strings slots;
        bool valid;
    } cases[] = {
        {{"1", "2", "3", "4", "5"}, true},
        {{"1", "2", "3", "4", "6"}, false},
        {{"1", "2", "3", "4", ""}, false},
        {{"1", "2", "0", "4", "5"}, false},
        {{"1", "2", "3", "4", "5x"}, false},
        // Slots that are no lane and no waiting place, though not the text "0".
        {{"1", "2", "3", "4", "00"}, false},
        {{"1", "2", "3", "4", "-2"}, false},
    };
    for (const auto& c : cases) {
        // Each case has five slots and so overwrites those of the one before. With four lanes and
        // five drivers, slot 5 is the one waiting place and 6 is already too far.
        SetOrder("1", c.slots);
        EXPECT_EQ(RaceOrderValid(Open(), "1", TrackLanes::From(Lanes())), c.valid) << ::testing::PrintToString(c.slots);
    }
    IniStore gp = Open();
    gp.EraseSection("pilots");
    EXPECT_FALSE(RaceOrderValid(gp, "1", TrackLanes::From(Lanes())));
}

TEST_F(RaceRun, PrepareWritesEveryActiveLaneOfEverySessionOnce)
{
    SetLanes({1, 2, 3, 4, 6});
    AddPilots(3);
    SetOrder("2", {"1", "2", "3"});
    ASSERT_TRUE(PrepareRace(file_, "2", TrackLanes::From(Lanes())));
    IniStore gp = Open();
    // Three drivers on five lanes: the lanes are more, so they set the number of sessions.
    EXPECT_EQ(gp.Read("config", "race_2_session_count"), "5");
    EXPECT_EQ(gp.Read("config", "race_2_session_run"), "1");
    Strings keys = gp.Keys("race_2_1");
    // One key for the session and eight for each of the five active lanes, 41 in all.
    EXPECT_EQ(keys.size(), 1u + 5 * 8);
    EXPECT_EQ(keys[0], "run");
    EXPECT_EQ(keys[1], "slot_1_pilot_number");
    EXPECT_EQ(keys.back(), "slot_6_next");
    EXPECT_EQ(gp.Read("race_2_1", "slot_2_pilot_name"), "DRIVER 2");
    EXPECT_TRUE(gp.HasKey("race_2_1", "slot_4_pilot_number"));
    // The default tells an empty value from a missing key. Lane 4 is active but free in this
    // session, so its keys are there without a driver; inactive lane 5 has none.
    EXPECT_EQ(gp.Read("race_2_1", "slot_4_pilot_number", "absent"), "");
    EXPECT_FALSE(gp.HasKey("race_2_1", "slot_5_pilot_number"));

    // A started race keeps its timetable.
    gp.Write("race_2_1", "slot_1_laps", "33");
    Store(gp);
    ASSERT_TRUE(PrepareRace(file_, "2", TrackLanes::From(Lanes())));
    EXPECT_EQ(Open().Read("race_2_1", "slot_1_laps"), "33");
}

TEST_F(RaceRun, LeftRaceContinuesWithTheUnfinishedSessionAndThenIsFinished)
{
    SetLanes({1, 2, 3, 4});
    AddPilots(6);
    SetOrder("1", {"1", "2", "3", "4", "5", "6"});
    ASSERT_TRUE(PrepareRace(file_, "1", TrackLanes::From(Lanes())));
    Strings held;
    auto hold = [&](bool leaveAt3) {
        // leaveAt3 is copied because the inner function outlives the call that made it; held
        // belongs to the test and can be shared by reference.
        return [&, leaveAt3] {
            held.push_back(Open().Read("config", "race_1_session_run"));
            if (leaveAt3 && held.back() == "3")
                return false;
            HoldSession("1");
            return true;
        };
    };
    EXPECT_EQ(RunRaceSessions(file_, "1", hold(true)), RaceRunResult::Left);
    EXPECT_EQ(held, (Strings{"1", "2", "3"}));
    // Two finished sessions of ten laps. After the whole race it is 40, as driver 1 drives each of
    // the four lanes once.
    EXPECT_EQ(Open().Read("race_1_result_laps", "1"), "20");
    held.clear();
    EXPECT_EQ(RunRaceSessions(file_, "1", hold(false)), RaceRunResult::Completed);
    EXPECT_EQ(held, (Strings{"3", "4", "5", "6"}));
    EXPECT_EQ(Open().Read("race_1_result_laps", "1"), "40");
    EXPECT_EQ(RunRaceSessions(file_, "1", hold(false)), RaceRunResult::AlreadyFinished);
}

TEST_F(RaceRun, CancelRemovesTheRaceAndTheStandings)
{
    SetLanes({1, 2, 3, 4});
    AddPilots(4);
    SetOrder("1", {"1", "2", "3", "4"});
    SetOrder("2", {"1", "2", "3", "4"});
    ASSERT_TRUE(PrepareRace(file_, "1", TrackLanes::From(Lanes())));
    IniStore gp = Open();
    // Results of the race, of another race and of the whole championship, to see how far the
    // cancelling reaches.
    for (const char* section : {"race_1_zones", "race_1_times", "race_1_pass", "race_1_result_laps", "race_2_zones",
                                "gp_result_laps", "gp_result_means"})
        gp.Write(section, "1", "5");
    Store(gp);

    ASSERT_TRUE(CancelRace(file_, "1"));
    gp = Open();
    for (const std::string& section : gp.Sections())
        EXPECT_EQ(section.rfind("race_1_", 0), std::string::npos) << section;
    EXPECT_FALSE(gp.HasSection("gp_result_laps"));
    EXPECT_FALSE(gp.HasKey("config", "race_1_session_count"));
    EXPECT_FALSE(gp.HasKey("races", "1"));
    EXPECT_TRUE(gp.HasSection("race_2_order"));

    // A race whose timetable was never built goes the same way.
    ASSERT_TRUE(CancelRace(file_, "2"));
    gp = Open();
    EXPECT_FALSE(gp.HasSection("race_2_order"));
    EXPECT_FALSE(gp.HasSection("race_2_zones"));
    EXPECT_EQ(gp.Keys("races").size(), 0u);
}

} // namespace
} // namespace quen::gp::test
