/*
 * Runs the season store against a real database file in a temporary folder that is made before
 * each test and removed after it. Set-up has the club store create club.db first, because the
 * season store is expected to report a missing database and not to make one. The helper builds a
 * new store object for each call on the same path, so what a test reads back does not rest on
 * state kept in one object. Failure shows as false, or as 0 from a creation, with the reason in
 * the error text.
 */
#include "seasons/season_store.h"

#include "club/club_store.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quen::seasons {
namespace {

// A club.db as start-up leaves it: made and migrated by the club store.
class SeasonStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the six X's in place, so the pattern has to
        // be a writable string and is copied to folder_ only afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "quen-seasons-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        club::ClubStore club;
        ASSERT_EQ(club.Open(folder_ / "club.db", "x").state, club::OpenState::Created);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::vector<Season> List()
    {
        std::vector<Season> seasons;
        std::string error;
        // An EXPECT, since the ASSERT form returns without a value and would not compile in a
        // function that returns a list.
        EXPECT_TRUE(store_().List(&seasons, &error)) << error;
        return seasons;
    }
    SeasonStore store_() const { return SeasonStore(folder_ / "club.db"); }

    std::filesystem::path folder_;
};

TEST_F(SeasonStoreTest, KeepsSeasonsWithTheirScoringAndGpsInOrder)
{
    std::string error;
    const std::int64_t winter = store_().Create("WINTER 2027", &error);
    const std::int64_t summer = store_().Create("VER\xC3O", &error); // Windows-1252 as typed
    ASSERT_GT(winter, 0) << error;
    ASSERT_GT(summer, winter);
    SeasonRules rules{{10, 6, 4}, 1, 2, 3};
    ASSERT_TRUE(store_().SaveRules(winter, rules, &error)) << error;
    ASSERT_TRUE(store_().SaveGps(winter, {"gp_b.ini", "gp_a.ini", "gp_c.ini"}, &error)) << error;
    // A save replaces the whole list: gp_b.ini is gone and gp_c.ini now stands before gp_a.ini,
    // which is the order read back below.
    ASSERT_TRUE(store_().SaveGps(winter, {"gp_c.ini", "gp_a.ini"}, &error)) << error; // reordered, one removed
    ASSERT_TRUE(store_().Rename(summer, "SUMMER '27; DROP TABLE seasons", &error)) << error;

    const std::vector<Season> seasons = List();
    ASSERT_EQ(seasons.size(), 2u);
    EXPECT_EQ(seasons[0].name, "WINTER 2027");
    EXPECT_EQ(seasons[0].rules, rules);
    EXPECT_EQ(seasons[0].gpFiles, (std::vector<std::string>{"gp_c.ini", "gp_a.ini"}));
    EXPECT_EQ(seasons[1].name, "SUMMER '27; DROP TABLE seasons");
    EXPECT_EQ(seasons[1].rules, SeasonRules{}); // the default table, all results
    EXPECT_TRUE(seasons[1].gpFiles.empty());

    ASSERT_TRUE(store_().Delete(winter, &error)) << error;
    ASSERT_EQ(List().size(), 1u);
    EXPECT_FALSE(store_().SaveGps(winter, {"gp_a.ini"}, &error)); // gone with its GPs
    EXPECT_FALSE(store_().Rename(winter, "X", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(SeasonStoreTest, ADatabaseThatCannotHoldSeasonsIsToldNotMade)
{
    std::string error;
    std::vector<Season> seasons;
    SeasonStore none(folder_ / "other.db");
    EXPECT_FALSE(none.List(&seasons, &error));
    EXPECT_EQ(none.Create("X", &error), 0);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(folder_ / "other.db"));
}

} // namespace
} // namespace quen::seasons
