// club.db in the program folder: the driver register, every session with its
// result and laps, and the records. Opened at start-up (checked, migrated, a
// damaged file set aside), written by one thread at a time, copied whole at
// exit with SQLite's backup so the copy is consistent.
#pragma once

#include "club/club_types.h"
#include "club/sqlite_connection.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace quen::club {

inline constexpr const char* kDatabaseName = "club.db";
inline constexpr const char* kBackupFolder = "backup";
inline constexpr int kBackupsKept = 10;

enum class OpenState {
    Opened,      // an existing file, migrated when older
    Created,     // a new file
    NewerSchema, // written by a newer program: left untouched, not opened
    Replaced,    // damaged: moved aside, a new file started
    Failed,      // cannot be opened or made (error says why)
};

struct OpenOutcome {
    OpenState state = OpenState::Failed;
    int fileVersion = 0;           // NewerSchema: the file's version
    std::filesystem::path movedTo; // Replaced: where the damaged file went
    std::string error;
};

// Whether a lap log's lane and name are a register driver (not the lane's
// colour name standing in for one).
using DriverFilter = std::function<bool(int lane, const std::string& name)>;
// How far a long piece of work at start has gone: done of total files.
using Progress = std::function<void(int done, int total)>;

class ClubStore {
public:
    ClubStore();
    ~ClubStore();
    ClubStore(const ClubStore&) = delete;
    ClubStore& operator=(const ClubStore&) = delete;

    // stamp names a damaged file set aside ("YYYYMMDD-hhmmss").
    OpenOutcome Open(const std::filesystem::path& file, const std::string& stamp);
    void Close();
    bool IsOpen() const { return db_.IsOpen(); }

    // A bound on the file's size in pages: a full disk on demand (tests).
    bool LimitPages(std::int64_t pages);

    bool Begin(std::string* error);
    bool Commit(std::string* error);
    void Rollback();

    // The register's id of name, added (first spelling) when new; 0 for an
    // empty name. last_seen moves to when.
    std::int64_t DriverId(const std::string& name, const std::string& when, std::string* error);
    // 0 on failure.
    std::int64_t BeginSession(const SessionStart& start, std::string* error);
    // A lap already held is left as it is (*inserted false).
    bool AddLap(std::int64_t session, const Lap& lap, const std::string& when, std::string* error,
                bool* inserted = nullptr);
    bool EndSession(std::int64_t session, const SessionEnd& end, const DriverFilter& isDriver, std::string* error);
    // Sessions a kill or crash left running are marked interrupted.
    bool CloseUnfinishedSessions(std::string* error);

    // Most recent drivers first.
    std::vector<RegisteredDriver> Register();
    std::vector<Record> Records();
    std::int64_t LapCount(std::int64_t session = 0);

    // Every lap of laps/*.CSV the database lacks (a kill between a lap and
    // its batch), added in one transaction per file; returns the laps added.
    // progress is told for each file read (a known log of the same size is not).
    int ImportLapLogs(const std::filesystem::path& lapsFolder, const DriverFilter& isDriver, std::string* error,
                      const Progress& progress = {});

    // Whether a GP session is held (its GP file's name, mode, race, session).
    bool HasGpSession(const std::string& gpFile, const std::string& mode, const std::string& race, int session);
    // A best lap known without its lap (a GP file's result): the records it
    // beats take it, lap number 0.
    bool KeepBest(std::int64_t session, int lane, const std::string& driver, std::int64_t lapTime,
                  const std::string& when, std::string* error);

    // A consistent copy as backup/club-<date>.db (date "YYYY-MM-DD"), the
    // last kBackupsKept copies kept.
    bool Backup(const std::filesystem::path& backupFolder, const std::string& date, std::string* error);

private:
    struct Statements;
    bool Prepare(std::string* error);
    bool UpdateRecord(std::int64_t driverId, int lane, std::int64_t holderId, const Lap& lap, std::int64_t session,
                      const std::string& holder, const std::string& when, std::string* error);

    std::filesystem::path file_;
    Connection db_;
    std::unique_ptr<Statements> statements_;
    std::unordered_map<std::string, std::int64_t> driverIds_; // by match key
};

// Opens, checks and migrates without keeping the file (tests, tools).
int FileSchemaVersion(const std::filesystem::path& file);
bool IntegrityOk(const std::filesystem::path& file, std::string* report);

} // namespace quen::club
