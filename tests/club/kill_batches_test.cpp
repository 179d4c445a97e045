// The program killed while its writer commits batches, again and again: the
// file is whole every time, and once the next start has added what only the
// lap log held, no lap the lap log counted is missing.
#include "club/club_store.h"
#include "club/club_writer.h"
#include "results/laps/lap_log.h"
#include "tests/club/club_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quen::club {
namespace {

using testing::ClubFolder;
using testing::ReadBytes;

constexpr int kKills = 200;

// What the program does from its start: the database opened (the lap logs
// added), then sessions of laps, each to the lap log first and then to the
// writer, as the session loop feeds them. Never returns.
[[noreturn]] void RaceNight(const std::filesystem::path& folder, int night)
{
    ClubStore store;
    if (store.Open(folder / kDatabaseName, "kill").state == OpenState::Failed)
        ::_exit(3);
    std::string error;
    store.ImportLapLogs(folder / "laps", {}, &error);
    // Batches every 2 ms, so that most kills fall in or between them.
    ClubWriter writer(
        store, {}, [] { return std::string("2025-03-14 21:05:00"); }, 4096, std::chrono::milliseconds(2));
    for (int session = 0;; ++session) {
        LapLogFile log;
        const std::string stem = "night" + std::to_string(night) + "-" + std::to_string(session);
        if (!log.Create(folder / "laps", stem, &error))
            ::_exit(4);
        const LapLogSession kind{"race", "", "", 0};
        writer.SessionStarted({"race", "", "", "", 0, "2025-03-14 21:05:00", log.Path().filename().string()});
        for (int lap = 1; lap <= 40; ++lap)
            for (int lane = 1; lane <= 4; ++lane) {
                const Lap l{lane, "Driver " + std::to_string(lane), lap, 50000 + lap, lap * 50000, false, lap > 1};
                log.Append(LapLogLine(kind, {lane, l.driver, lap, l.lapTime, l.crossing, false}), &error);
                writer.LapCounted(l);
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        writer.SessionEnded({"2025-03-14 21:10:00", "ended", 0, {}});
    }
}

std::int64_t LapsInLapLogs(const std::filesystem::path& folder)
{
    std::int64_t laps = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "laps"))
        laps += static_cast<std::int64_t>(ReadLapLog(ReadBytes(entry.path())).laps.size());
    return laps;
}

TEST(ClubKill, KilledDuringBatchesTheFileStaysWholeAndNoLapIsLost)
{
    ClubFolder folder;
    std::mt19937 random(27);
    std::uniform_int_distribution<int> after(5, 60); // ms into the night
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            RaceNight(folder.Path(), kill);
        std::this_thread::sleep_for(std::chrono::milliseconds(after(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the night ended by itself: " << status;
        std::string report;
        ASSERT_TRUE(IntegrityOk(folder.Db(), &report)) << "kill " << kill << ": " << report;
    }
    // The next start: every lap of the lap logs is in the database.
    ClubStore store;
    ASSERT_EQ(store.Open(folder.Db(), "x").state, OpenState::Opened);
    std::string error;
    store.ImportLapLogs(folder.Path() / "laps", {}, &error);
    EXPECT_EQ(error, "");
    const std::int64_t logged = LapsInLapLogs(folder.Path());
    EXPECT_GT(logged, kKills);
    EXPECT_EQ(store.LapCount(), logged);
}

} // namespace
} // namespace quen::club
