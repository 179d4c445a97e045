// club.db on a real file: a session with its laps and result, the register,
// the records, the schema's version, damaged files set aside, laps only the
// lap log held, and the copies made at exit.
#include "club/club_schema.h"
#include "club/club_store.h"
#include "results/laps/lap_log.h"
#include "tests/club/club_folder.h"

#include <gtest/gtest.h>

namespace quen::club {
namespace {

using testing::ClubFolder;
using testing::Query;
using testing::ReadBytes;
using testing::WriteBytes;

const char* const kWhen = "2025-03-14 21:05:00";

Lap MakeLap(int lane, const std::string& driver, int n, std::int64_t time, bool recordable = true)
{
    return {lane, driver, n, time, 100000 + n * time, false, recordable};
}

// One stand-alone race of two lanes: three laps each, lap 1 never a best.
std::int64_t RecordRace(ClubStore& store, const std::string& a, const std::string& b)
{
    std::string error;
    EXPECT_TRUE(store.Begin(&error)) << error;
    const std::int64_t id = store.BeginSession({"race", "", "", "", 0, kWhen, "2025-03-14-21-05-00_race.CSV"}, &error);
    EXPECT_NE(id, 0) << error;
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(store.AddLap(id, MakeLap(1, a, n, 60000 - n * 1000, n > 1), kWhen, &error)) << error;
        EXPECT_TRUE(store.AddLap(id, MakeLap(2, b, n, 62000 - n * 1000, n > 1), kWhen, &error)) << error;
    }
    SessionEnd end{"2025-03-14 21:10:00", "ended", 3000000, {{1, a, 3, 57000, 58000}, {2, b, 3, 59000, 60000}}};
    EXPECT_TRUE(store.EndSession(id, end, {}, &error)) << error;
    EXPECT_TRUE(store.Commit(&error)) << error;
    return id;
}

TEST(ClubStore, RecordsASessionWithEveryLapItsResultAndRecords)
{
    ClubFolder folder;
    {
        ClubStore store;
        ASSERT_EQ(store.Open(folder.Db(), "x").state, OpenState::Created);
        // Markup, quotes and SQL in a name are a name like any other.
        RecordRace(store,
                   "F\xE1"
                   "bio",
                   "Rob'); DROP TABLE laps;--<b>");
    }
    EXPECT_EQ(Query(folder.Db(), "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(Query(folder.Db(), "SELECT count(*) FROM laps"), "6");
    EXPECT_EQ(Query(folder.Db(), "SELECT outcome || ' ' || mode || ' ' || started FROM sessions"),
              "ended race 2025-03-14 21:05:00");
    EXPECT_EQ(
        Query(folder.Db(), "SELECT group_concat(driver, '|') FROM (SELECT driver FROM results ORDER BY position)"),
        "F\xC3\xA1"
        "bio|Rob'); DROP TABLE laps;--<b>"); // UTF-8 in the file
    // The track's record over every lane is lane 1's lap 3; lap 1 never counted.
    EXPECT_EQ(Query(folder.Db(), "SELECT lap_time || ' ' || lap || ' ' || holder FROM records WHERE driver_id = 0 AND "
                                 "lane = 0"),
              "57000 3 F\xC3\xA1"
              "bio");

    ClubStore again;
    ASSERT_EQ(again.Open(folder.Db(), "x").state, OpenState::Opened);
    // The same driver spelled otherwise: one row, the first spelling kept.
    RecordRace(again, "FABIO ", "rob'); drop table laps;--<B>");
    const std::vector<RegisteredDriver> drivers = again.Register();
    ASSERT_EQ(drivers.size(), 2u);
    EXPECT_EQ(drivers[0].name, "Rob'); DROP TABLE laps;--<b>");
    EXPECT_EQ(drivers[1].name, "F\xE1"
                               "bio");
    const std::vector<Record> records = again.Records();
    // Track overall and lanes 1, 2; each driver overall and on the lane.
    EXPECT_EQ(records.size(), 7u);
    EXPECT_EQ(again.LapCount(), 12);
}

TEST(ClubStore, ANewerSchemaIsRefusedAndTheFileLeftUntouched)
{
    ClubFolder folder;
    {
        ClubStore store;
        ASSERT_EQ(store.Open(folder.Db(), "x").state, OpenState::Created);
        RecordRace(store, "Ana", "Rui");
    }
    Query(folder.Db(), "PRAGMA user_version = " + std::to_string(KnownSchemaVersion() + 1));
    const std::string before = ReadBytes(folder.Db());
    ClubStore store;
    const OpenOutcome outcome = store.Open(folder.Db(), "x");
    EXPECT_EQ(outcome.state, OpenState::NewerSchema);
    EXPECT_EQ(outcome.fileVersion, KnownSchemaVersion() + 1);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(ReadBytes(folder.Db()), before);
    std::error_code ec;
    EXPECT_EQ(std::filesystem::file_size(folder.Path() / "club.db-wal", ec), 0u) << "nothing to carry over";
}

TEST(ClubStore, AnEmptyFileIsMigratedToTheKnownVersion)
{
    ClubFolder folder;
    WriteBytes(folder.Db(), "");
    ClubStore store;
    EXPECT_EQ(store.Open(folder.Db(), "x").state, OpenState::Opened);
    store.Close();
    EXPECT_EQ(FileSchemaVersion(folder.Db()), KnownSchemaVersion());
}

// Damage of three kinds: each file set aside whole, a new one started.
TEST(ClubStore, ADamagedFileIsSetAsideAndANewOneStarted)
{
    struct Damage {
        const char* what;
        std::string (*make)(const std::string& good);
    };
    const Damage damages[] = {
        {"truncated", [](const std::string& good) { return good.substr(0, good.size() / 3); }},
        {"garbage", [](const std::string& good) { return std::string(good.size(), '\x5A'); }},
        {"bad page",
         [](const std::string& good) {
             // The header stays valid; a b-tree page in the middle turns to noise.
             std::string bad = good;
             for (std::size_t i = 4096 * 2; i < 4096 * 2 + 600 && i < bad.size(); ++i)
                 bad[i] = static_cast<char>(i * 7);
             return bad;
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        ClubFolder folder;
        {
            ClubStore store;
            ASSERT_EQ(store.Open(folder.Db(), "x").state, OpenState::Created);
            for (int k = 0; k < 20; ++k)
                RecordRace(store, "Ana " + std::to_string(k), "Rui " + std::to_string(k));
        }
        const std::string damaged = damage.make(ReadBytes(folder.Db()));
        WriteBytes(folder.Db(), damaged);
        ClubStore store;
        const OpenOutcome outcome = store.Open(folder.Db(), "20250314-210500");
        ASSERT_EQ(outcome.state, OpenState::Replaced) << outcome.error;
        EXPECT_EQ(outcome.movedTo.filename(), "club-damaged-20250314-210500.db");
        EXPECT_EQ(ReadBytes(outcome.movedTo), damaged);
        EXPECT_TRUE(store.IsOpen());
        RecordRace(store, "Ana", "Rui");
        EXPECT_EQ(store.LapCount(), 6);
    }
}

// A clean close leaves a stamp of the file that spares the next start the
// reading of every page; it goes as soon as the file is opened, so a kill
// leaves none, and the header still has to agree with the file's size.
TEST(ClubStore, OnlyAFileClosedCleanlyIsSparedTheFullCheck)
{
    ClubFolder folder;
    const auto stamp = folder.Path() / "club.db-clean";
    {
        ClubStore store;
        ASSERT_EQ(store.Open(folder.Db(), "x").state, OpenState::Created);
        RecordRace(store, "Ana", "Rui");
        EXPECT_FALSE(std::filesystem::exists(stamp));
    }
    ASSERT_TRUE(std::filesystem::exists(stamp));
    {
        ClubStore store;
        ASSERT_EQ(store.Open(folder.Db(), "x").state, OpenState::Opened);
        EXPECT_FALSE(std::filesystem::exists(stamp)); // a kill from here leaves no stamp
        EXPECT_EQ(store.LapCount(), 6);
    }
    // Cut short, with a stamp that vouches for the cut file: the header's page
    // count gives it away.
    const std::string whole = ReadBytes(folder.Db());
    WriteBytes(folder.Db(), whole.substr(0, whole.size() - 4096));
    const auto size = std::filesystem::file_size(folder.Db());
    const auto changed = std::filesystem::last_write_time(folder.Db()).time_since_epoch().count();
    WriteBytes(stamp, std::to_string(size) + " " + std::to_string(changed) + "\n");
    ClubStore store;
    EXPECT_EQ(store.Open(folder.Db(), "20250314-210500").state, OpenState::Replaced);
}

std::string LapLogText(const LapLogSession& session, const std::vector<LapLogLap>& laps)
{
    std::string text = LapLogHeader();
    for (const LapLogLap& lap : laps)
        text += LapLogLine(session, lap);
    return text;
}

TEST(ClubStore, LapsOnlyTheLapLogHeldAreAddedAtStart)
{
    ClubFolder folder;
    std::filesystem::create_directories(folder.Path() / "laps");
    const LapLogSession race{"race", "", "", 0};
    std::vector<LapLogLap> laps;
    for (int n = 1; n <= 5; ++n)
        laps.push_back({1, "Ana", n, 55000 + n, 1000 * n, n == 4});
    // A session whose first three laps reached the database before a kill.
    WriteBytes(folder.Path() / "laps" / "2025-03-14-21-05-00_race.CSV", LapLogText(race, laps));
    // And one killed before its first batch, with a cut last line.
    WriteBytes(folder.Path() / "laps" / "2025-03-14-22-00-00_practice.CSV",
               LapLogText({"practice", "", "", 0}, {{3, "AZUL", 1, 70000, 5, false}, {3, "AZUL", 2, 69000, 6, false}}) +
                   "practice,,,0,3,AZUL,3,6");
    ClubStore store;
    ASSERT_EQ(store.Open(folder.Db(), "x").state, OpenState::Created);
    std::string error;
    ASSERT_TRUE(store.Begin(&error));
    const std::int64_t id = store.BeginSession({"race", "", "", "", 0, kWhen, "2025-03-14-21-05-00_race.CSV"}, &error);
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(store.AddLap(id, MakeLap(1, "Ana", n, 55000 + n), kWhen, &error));
    ASSERT_TRUE(store.Commit(&error));

    const DriverFilter notColours = [](int, const std::string& name) { return name != "AZUL"; };
    EXPECT_EQ(store.ImportLapLogs(folder.Path() / "laps", notColours, &error), 4) << error;
    EXPECT_EQ(store.LapCount(id), 5);
    EXPECT_EQ(store.LapCount(), 7);
    EXPECT_EQ(Query(folder.Db(), "SELECT outcome || ' ' || started FROM sessions WHERE mode = 'practice'"),
              "recovered 2025-03-14 22:00:00");
    EXPECT_EQ(Query(folder.Db(), "SELECT count(*) FROM drivers"), "1");
    EXPECT_EQ(Query(folder.Db(), "SELECT penalty FROM laps WHERE session_id = 1 AND lap = 4"), "1");
    // Nothing new the next time; the files are not read again.
    EXPECT_EQ(store.ImportLapLogs(folder.Path() / "laps", notColours, &error), 0);
}

TEST(ClubStore, TheCopiesAtExitAreWholeAndTheLastTenKept)
{
    ClubFolder folder;
    ClubStore store;
    ASSERT_EQ(store.Open(folder.Db(), "x").state, OpenState::Created);
    RecordRace(store, "Ana", "Rui");
    const auto backups = folder.Path() / "backup";
    std::string error;
    for (int day = 1; day <= 12; ++day) {
        const std::string date = "2025-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
        ASSERT_TRUE(store.Backup(backups, date, &error)) << error;
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(backups))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), "club-2025-03-03.db");
    EXPECT_EQ(names.back(), "club-2025-03-12.db");
    std::string report;
    EXPECT_TRUE(IntegrityOk(backups / names.back(), &report)) << report;
    EXPECT_EQ(Query(backups / names.back(), "SELECT count(*) FROM laps"), "6");
    EXPECT_EQ(Query(backups / names.back(), "PRAGMA journal_mode"), "delete");
}

} // namespace
} // namespace quen::club
