// The writer thread on a real file: laps handed over from the loop's side are
// committed in batches with their session; a full disk keeps them in memory
// and says so once, and they are written when there is room again.
#include "club/club_writer.h"
#include "foundation/message_texts.h"
#include "tests/club/club_folder.h"

#include <gtest/gtest.h>

#include <thread>

namespace quen::club {
namespace {

using testing::ClubFolder;
using testing::Query;

std::string Now() { return "2025-03-14 21:05:00"; }

void RunSession(ClubWriter& writer, int laps, const std::string& driver = "Ana")
{
    writer.SessionStarted({"race", "GP_20250314210000.INI", "Copa", "2", 1, Now(), "log.CSV"});
    for (int n = 1; n <= laps; ++n)
        writer.LapCounted({1 + n % 4, driver, n, 50000 + n, n * 50000, false, n > 1});
    writer.SessionEnded({Now(), "ended", 60000, {{1, driver, laps, 50002, 51000}}});
}

TEST(ClubWriter, LapsAndResultsAreCommittedWithTheirSession)
{
    ClubFolder folder;
    ClubStore store;
    ASSERT_EQ(store.Open(folder.Db(), "x").state, OpenState::Created);
    {
        // A queue smaller than the session: the loop's side keeps the rest.
        ClubWriter writer(store, {}, Now, 16);
        RunSession(writer, 300);
        writer.Sync();
        EXPECT_EQ(writer.LapsWritten(), 300);
        RunSession(writer, 5, "Rui");
    }
    EXPECT_EQ(Query(folder.Db(), "SELECT count(*) FROM laps"), "305");
    EXPECT_EQ(Query(folder.Db(), "SELECT count(*) FROM sessions WHERE outcome = 'ended' AND gp_name = 'Copa'"), "2");
    EXPECT_EQ(Query(folder.Db(), "SELECT count(*) FROM results"), "2");
    EXPECT_EQ(Query(folder.Db(), "SELECT max(lap) FROM laps WHERE session_id = 1"), "300");
}

TEST(ClubWriter, AFullDiskKeepsTheLapsUntilThereIsRoom)
{
    ClubFolder folder;
    ClubStore store;
    ASSERT_EQ(store.Open(folder.Db(), "x").state, OpenState::Created);
    ClubWriter writer(store, {}, Now);
    RunSession(writer, 10);
    writer.Sync();
    const std::string pages = Query(folder.Db(), "PRAGMA page_count");
    ASSERT_TRUE(store.LimitPages(std::stoll(pages)));

    RunSession(writer, 2000);
    writer.Sync();
    std::string problem;
    ASSERT_TRUE(writer.TakeProblem(&problem));
    EXPECT_EQ(problem, MessageText("frase_reason_no_space")); // in the program's words
    EXPECT_FALSE(writer.TakeProblem(&problem));               // told once
    EXPECT_EQ(writer.LapsWritten(), 10);

    ASSERT_TRUE(store.LimitPages(1 << 30));
    for (int wait = 0; wait < 100 && writer.LapsWritten() < 2010; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(writer.LapsWritten(), 2010);
    ASSERT_TRUE(writer.TakeProblem(&problem));
    EXPECT_EQ(problem, ""); // writing works again
    writer.Stop();
    EXPECT_EQ(Query(folder.Db(), "SELECT count(*) FROM laps"), "2010");
}

} // namespace
} // namespace quen::club
