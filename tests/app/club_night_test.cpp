// club.db at start-up when the file was damaged: said once, set aside, and a
// new one rebuilt from the lap logs (laps, drivers, the bests the logs
// marked) and from the GP files (the sessions whose logs are gone), with the
// progress told as the files are read.
#include "app/club_night.h"
#include "foundation/config_lookups.h"
#include "results/laps/lap_log.h"
#include "tests/club/club_folder.h"
#include "tests/sessions/session_fakes.h"

#include <gtest/gtest.h>

namespace quen {
namespace {

using club::testing::ClubFolder;
using club::testing::Query;
using club::testing::WriteBytes;

TEST(ClubNight, ADamagedFileIsSetAsideAndRebuiltFromTheLapLogsAndGpFiles)
{
    testing::SessionHarness config; // the language table and the lanes' colour names
    ClubFolder folder;
    WriteBytes(folder.Db(), std::string(8192, 'Z'));
    std::filesystem::create_directories(folder.Path() / "laps");
    const LapLogSession race{"race", "", "", 0};
    std::string log = LapLogHeader();
    log += LapLogLine(race, {1, "ANA", 1, 52000, 152000, false, false});
    log += LapLogLine(race, {1, "ANA", 2, 50000, 202000, false, true});
    log += LapLogLine(race, {1, "ANA", 3, 48000, 250000, true, false}); // a penalty lap never stands
    WriteBytes(folder.Path() / "laps" / "2025-01-18-21-00-00_race.CSV", log);
    WriteBytes(folder.Path() / "GP_20250118200000.INI",
               "[config]\r\nname=Copa\r\ndate=2025-01-18\r\n[race_1_1]\r\nrun=1\r\nslot_2_pilot_name=BIA\r\n"
               "slot_2_laps=30\r\nslot_2_best=49000\r\n");

    std::vector<std::pair<int, int>> told;
    {
        ClubNight night(folder.Path(), [&told](int done, int total) { told.emplace_back(done, total); });
        EXPECT_EQ(night.Notice().rfind(LanguageText("frase_club_damaged"), 0), 0u) << night.Notice();
        ASSERT_NE(night.Writer(), nullptr);
        EXPECT_EQ(night.Book().PersonalBest("Ana", 1), 50000);
        EXPECT_EQ(night.Book().TrackBest(0), 49000); // Bia's from the GP file
        EXPECT_EQ(night.Drivers().Matching(""), (std::vector<std::string>{"ANA", "BIA"}));
    }
    // The lap log's file, then the GP file, each to its end.
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {0, 1}, {1, 1}}));
    EXPECT_EQ(Query(folder.Db(), "SELECT count(*) FROM laps"), "3");
    EXPECT_EQ(Query(folder.Db(), "SELECT group_concat(outcome, ',') FROM sessions"), "recovered,recovered");
    int setAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        setAside += entry.path().filename().string().starts_with("club-damaged-") ? 1 : 0;
    EXPECT_EQ(setAside, 1);
}

} // namespace
} // namespace quen
