// A championship's session read into its setup: a GP file's times near 2^63
// end at a limit, and a file that cannot be read is said to the caller, who
// holds no session on it.
#include "gp/gp_session_files.h"

#include "foundation/ini_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace quen::gp {
namespace {

TEST(GpSessionFiles, ATimeBeyondItsRangeStopsAtTheLimit)
{
    IniStore gp;
    gp.Write("config", "time_race_session", "9223372036854775807");
    SessionTime duration = 0;
    ReplaceFromGp(gp, "time_race_session", duration, kTimeUnitsPerSecond);
    EXPECT_EQ(duration, kMostSettingTime);
}

TEST(GpSessionFiles, AFileThatCannotBeReadIsSaidAndLeavesTheSetupAsGiven)
{
    const auto dir = std::filesystem::temp_directory_path() / ("quen_gp_session_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto missing = dir / "GP_GONE.INI";
    const auto hostile = dir / "GP_HOSTILE.INI";
    IniStore gp;
    gp.Write("config", "race_1_session_count", "4294967296");
    ASSERT_TRUE(gp.Save(hostile, nullptr));

    RaceSetup base;
    base.common.owner = "CLUB";
    for (const auto& file : {missing, hostile}) {
        SCOPED_TRACE(file.string());
        const auto race = LoadRaceSession(file, "1", "GP", "RACE 1", base);
        EXPECT_FALSE(race.Ok());
        EXPECT_NE(race.error.find(file.string()), std::string::npos) << race.error;
        EXPECT_TRUE(race.setup.gpFile.empty()); // nothing of the file taken
        EXPECT_EQ(race.setup.common.owner, "CLUB");
        const auto run = LoadQualifyingRun(file, {1, 2, 1}, "GP", {});
        EXPECT_FALSE(run.Ok());
        EXPECT_TRUE(run.setup.gpFile.empty());
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace quen::gp
