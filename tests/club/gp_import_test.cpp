// A database started anew learns the championship sessions from the GP
// files: each qualifying run and race session held, with its rows and best
// laps, once, and none a lap log already gave.
#include "club/gp_import.h"
#include "tests/club/club_folder.h"

#include <gtest/gtest.h>

namespace quen::club {
namespace {

using testing::ClubFolder;
using testing::Query;
using testing::WriteBytes;

// Of the four session sections only two should be imported: qualifying_2 has run=0, and race_1_2
// is put in the database beforehand by the test. The order section holds no session, and slot 3
// has an empty name.
const char* const kGp =
    "[config]\r\nname=Copa <Ver\xE3o>\r\ndate=2025-01-18\r\n"
    "[pilots]\r\n1=ANA\r\n2=BIA\r\n"
    "[qualifying_1]\r\nrun=1\r\nslot_number=3\r\npilot_number=1\r\npilot_name=ANA\r\nlaps=10\r\nbest=45000\r\n"
    "[qualifying_2]\r\nrun=0\r\nslot_number=3\r\npilot_name=BIA\r\n"
    "[race_1_1]\r\nrun=1\r\nslot_1_pilot_name=ANA\r\nslot_1_laps=20\r\nslot_1_best=44000\r\n"
    "slot_1_mean=46000\r\nslot_2_pilot_name=BIA\r\nslot_2_laps=21\r\nslot_2_best=45500\r\n"
    "slot_2_mean=45900\r\nslot_3_pilot_name=\r\n"
    "[race_1_2]\r\nrun=1\r\nslot_1_pilot_name=BIA\r\nslot_1_laps=3\r\nslot_1_best=-5\r\n"
    "[race_1_order]\r\n1=1\r\n";

TEST(GpImport, HeldSessionsWithTheirRowsAndBestsOnce)
{
    ClubFolder folder;
    WriteBytes(folder.Path() / "GP_20250118200000.INI", kGp);
    ClubStore store;
    ASSERT_EQ(store.Open(folder.Db(), "x").state, OpenState::Created);
    std::string error;
    // Race 1 session 2 came back from its lap log already.
    ASSERT_TRUE(store.Begin(&error));
    // This row starts at 21:00:00 while imported sessions start at midnight, so the importer has
    // to recognise it by something other than its start time. It also takes session id 1, which
    // leaves 2 for the qualifying run and 3 for race 1.1.
    ASSERT_NE(
        store.BeginSession({"race", "GP_20250118200000.INI", "Copa", "1", 2, "2025-01-18 21:00:00", "x.CSV"}, &error),
        0);
    ASSERT_TRUE(store.Commit(&error));

    std::vector<std::pair<int, int>> told;
    const auto progress = [&told](int done, int total) { told.emplace_back(done, total); };
    EXPECT_EQ(ImportGpFiles(store, folder.Path(), {}, &error, progress), 2) << error;
    // Progress counts files, not sessions: one call before the single file and one after it.
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}));
    // The start is the date from the config section at midnight; the 20:00:00 in the file name is
    // not used.
    EXPECT_EQ(Query(folder.Db(),
                    "SELECT group_concat(mode || ' ' || race || '.' || session || ' ' || outcome || ' ' || "
                    "started, '|') FROM (SELECT * FROM sessions WHERE outcome = 'recovered' ORDER BY id)"),
              "qualifying .1 recovered 2025-01-18 00:00:00|race 1.1 recovered 2025-01-18 00:00:00");
    // The file's single byte E3 is stored as the UTF-8 pair C3 A3.
    EXPECT_EQ(Query(folder.Db(), "SELECT gp_name FROM sessions WHERE outcome = 'recovered' LIMIT 1"),
              "Copa <Ver\xC3\xA3o>");
    // More laps first.
    EXPECT_EQ(Query(folder.Db(), "SELECT group_concat(driver || ':' || laps || ':' || best, '|') FROM (SELECT * FROM "
                                 "results WHERE session_id = 3 ORDER BY position)"),
              "BIA:21:45500|ANA:20:44000");
    // Driver 0 with lane 0 is the track record over all lanes: 44000 from the race beats 45000
    // from qualifying and BIA's 45500.
    EXPECT_EQ(Query(folder.Db(), "SELECT lap_time || ' ' || holder FROM records WHERE driver_id = 0 AND lane = 0"),
              "44000 ANA");
    // Lane 3 comes from the qualifying slot_number. The faster 44000 of the race doesn't replace
    // this best, as race rows name no lane.
    EXPECT_EQ(Query(folder.Db(), "SELECT lap_time FROM records r JOIN drivers d ON d.id = r.driver_id "
                                 "WHERE d.name = 'ANA' AND r.lane = 3"),
              "45000");
    // The empty name in slot 3 registers no driver.
    EXPECT_EQ(Query(folder.Db(), "SELECT count(*) FROM drivers"), "2");
    EXPECT_EQ(ImportGpFiles(store, folder.Path(), {}, &error), 0); // nothing twice
}

} // namespace
} // namespace quen::club
