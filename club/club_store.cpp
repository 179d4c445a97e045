/*
 * Keeps the club's drivers, sessions, results, laps and records in one SQLite file, through
 * statements prepared once for each opening. Open judges an existing file before writing to it,
 * sets a damaged one aside, runs the missing migrations and prepares the statements, so the
 * writing methods need an Open that succeeded. Names become row ids in DriverId, and lap times
 * reach the records through UpdateRecord, which lets a faster time replace a slower one. Begin,
 * Commit and Rollback leave the span of a transaction to the caller, while ImportLapLogs runs one
 * of its own for each log. Close stamps the file so that the next Open can skip reading every
 * page.
 */
#include "club/club_store.h"

#include "club/club_schema.h"
#include "club/driver_key.h"
#include "foundation/atomic_file.h"
#include "foundation/text_codec.h"
#include "foundation/unique_fd.h"
#include "results/laps/lap_log.h"

#include <sqlite3.h>

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace quen::club {

namespace fs = std::filesystem;

// The statements belong to the connection they were prepared on, so this object has to go before
// that connection closes; Close keeps that order.
struct ClubStore::Statements {
    // Several rules live in the SQL itself. last_seen moves forward only, so importing an old log
    // leaves a later date alone. A lap already held is ignored and a result at the same position
    // is replaced. A record gives way only to a strictly faster time: against a record of 5000, a
    // lap of 5000 changes nothing and the first holder stays, while 4990 takes its place.
    explicit Statements(Connection& db)
        : findDriver(db, "SELECT id FROM drivers WHERE match_key = ?1"),
          addDriver(db, "INSERT INTO drivers (name, match_key, first_seen, last_seen) VALUES (?1, ?2, ?3, ?3)"),
          seeDriver(db, "UPDATE drivers SET last_seen = ?2 WHERE id = ?1 AND last_seen < ?2"),
          addSession(db, "INSERT INTO sessions (mode, gp_file, gp_name, race, session, started, lap_log, outcome)"
                         " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
          endSession(db, "UPDATE sessions SET ended = ?2, outcome = ?3, duration = ?4 WHERE id = ?1"),
          addResult(db,
                    "INSERT OR REPLACE INTO results (session_id, position, lane, driver_id, driver, laps, best, mean)"
                    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
          addLap(db, "INSERT OR IGNORE INTO laps (session_id, lane, lap, driver_id, lap_time, crossing, penalty,"
                     " recordable) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
          record(db, "INSERT INTO records (driver_id, lane, lap_time, holder_id, holder, set_at, session_id, lap)"
                     " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"
                     " ON CONFLICT (driver_id, lane) DO UPDATE SET lap_time = excluded.lap_time,"
                     " holder_id = excluded.holder_id, holder = excluded.holder, set_at = excluded.set_at,"
                     " session_id = excluded.session_id, lap = excluded.lap"
                     " WHERE excluded.lap_time < records.lap_time"),
          sessionOfLog(db, "SELECT id, lap_log_size FROM sessions WHERE lap_log = ?1 ORDER BY id LIMIT 1"),
          setLogSize(db, "UPDATE sessions SET lap_log_size = ?2 WHERE id = ?1")
    {}
    bool Ok() const
    {
        // A statement added to the struct belongs in this list too, or its failed preparation
        // would go unnoticed until it is first run.
        for (const Statement* s : {&findDriver, &addDriver, &seeDriver, &addSession, &endSession, &addResult, &addLap,
                                   &record, &sessionOfLog, &setLogSize})
            if (!s->Ok())
                return false;
        return true;
    }
    Statement findDriver, addDriver, seeDriver, addSession, endSession, addResult, addLap, record, sessionOfLog,
        setLogSize;
};

namespace {

// These two codes speak of the file's content. Any other failure, such as a lock or a missing
// permission, says nothing against the data, and the file must then stay where it is.
bool IsDamage(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

// Damaged is the one verdict that lets Open move the file away and start a new one; Newer and
// Unusable make Open give up with the file in place.
enum class FileCheck { Good, Newer, Damaged, Unusable };

// The stamp beside club.db of the file as the program closed it (its size
// and time of change): a file that still matches it was left whole, and
// needs no reading of every page at start.
fs::path CleanStampOf(const fs::path& file) { return fs::path(file.string() + "-clean"); }

// A file of 40960 bytes whose time counts 123 gives "40960 123" and a line end. Empty when the
// size or the time cannot be read, which matches no stamp.
std::string FileStamp(const fs::path& file)
{
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec)
        return "";
    const auto changed = fs::last_write_time(file, ec);
    if (ec)
        return "";
    return std::to_string(size) + " " + std::to_string(changed.time_since_epoch().count()) + "\n";
}

bool ClosedCleanly(const fs::path& file)
{
    std::string stamp;
    std::ifstream in(CleanStampOf(file), std::ios::binary);
    std::getline(in, stamp);
    std::error_code ec;
    const fs::path wal = fs::path(file.string() + "-wal");
    // A journal with content holds changes the main file lacks, so the main file's size and time
    // alone would not describe the database.
    const bool walEmpty = !fs::exists(wal, ec) || fs::file_size(wal, ec) == 0;
    // getline dropped the line end, so it is put back before comparing. A missing or empty stamp
    // file leaves the text empty and counts as not closed cleanly.
    return !stamp.empty() && walEmpty && stamp + "\n" == FileStamp(file);
}

// The header's own account of the file: the magic text, and as many pages as
// the header counts (when its count is valid).
bool HeaderAgrees(const fs::path& file, std::string* error)
{
    unsigned char header[100] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // The header's numbers are stored with the high byte first: the bytes 0x10 0x00 read as 4096.
    auto number = [&](int at, int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = v << 8 | header[at + i];
        return v;
    };
    // A file shorter than the 100 header bytes fails the read and is refused here too. The length
    // of 16 takes in the zero byte that ends the magic text.
    if (!in ||
        std::string_view(reinterpret_cast<const char*>(header), 16) != std::string_view("SQLite format 3\0", 16)) {
        *error = "not a database header";
        return false;
    }
    // Two bytes cannot hold 65536, so the format writes that page size as 1.
    const std::uint64_t pageSize = number(16, 2) == 1 ? 65536 : number(16, 2);
    // The page count at 28 is to be believed only when the change counter at 24 equals the counter
    // at 92 noted when the count was written; otherwise the size is not compared.
    const bool countValid = number(24, 4) == number(92, 4) && number(28, 4) != 0;
    std::error_code ec;
    // With 4096-byte pages and a count of 10 the file must be exactly 40960 bytes; a truncated
    // copy shows here without its pages being read.
    if (countValid && number(28, 4) * pageSize != fs::file_size(file, ec)) {
        *error = "the file's size is not the header's page count";
        return false;
    }
    return true;
}

// Read only, so that a file refused is left exactly as it was. A file the
// program closed cleanly and nobody changed since is checked by its header;
// any other (a kill, a crash, a copy put back) has every page read.
FileCheck CheckFile(const fs::path& file, bool closedCleanly, int* version, std::string* error)
{
    if (closedCleanly && !HeaderAgrees(file, error))
        return FileCheck::Damaged;
    Connection db;
    if (!db.Open(file, true, error))
        return FileCheck::Unusable;
    std::int64_t v = 0;
    // SQLite puts off reading a file until it is first needed, so content that is no database can
    // come to light at this query, not at the opening.
    if (!db.QueryNumber("PRAGMA user_version", &v, error))
        return IsDamage(db.ErrorCode()) ? FileCheck::Damaged : FileCheck::Unusable;
    *version = static_cast<int>(v);
    // Judged before the page check: a file from a newer schema is refused as it stands and does
    // not risk being set aside.
    if (v > KnownSchemaVersion())
        return FileCheck::Newer;
    if (closedCleanly)
        return FileCheck::Good;
    Statement check(db, "PRAGMA quick_check");
    if (!check.Ok())
        return IsDamage(db.ErrorCode()) ? FileCheck::Damaged : FileCheck::Unusable;
    // The check yields at least one row when it can run. No row means damage, unless the step
    // failed for a reason outside the file's content.
    if (!check.Step())
        return check.Failed() && !IsDamage(db.ErrorCode()) ? FileCheck::Unusable : FileCheck::Damaged;
    // A sound file gives the single row "ok"; otherwise the first row, describing the first
    // problem, becomes the error.
    if (check.Text(0) != "ok") {
        *error = check.Text(0);
        return FileCheck::Damaged;
    }
    return FileCheck::Good;
}

// The damaged file and its journal go beside it under a name of their own;
// nothing is deleted.
bool MoveAside(const fs::path& file, const std::string& stamp, fs::path* movedTo, std::string* error)
{
    const fs::path folder = file.parent_path();
    fs::path target;
    // Tries names until one is free: club.db with the stamp S becomes club-damaged-S.db, then
    // club-damaged-S_2.db, so an earlier damaged file is not overwritten.
    for (int n = 1;; ++n) {
        std::string name = file.stem().string() + "-damaged-" + stamp + (n > 1 ? "_" + std::to_string(n) : "") + ".db";
        target = folder / name;
        std::error_code ec;
        if (!fs::exists(target, ec))
            break;
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        *error = file.filename().string() + ": cannot be set aside: " + ec.message();
        return false;
    }
    // SQLite finds a journal by its database's name. The companions therefore take the new name
    // with their suffix, and an old journal does not stay beside the new club.db to be taken for
    // its own.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = file;
        companion += suffix;
        fs::path companionTarget = target;
        companionTarget += suffix;
        if (fs::exists(companion, ec))
            fs::rename(companion, companionTarget, ec);
    }
    SyncFolder(folder);
    *movedTo = target;
    return true;
}

// SQLite makes a new file with the umask in force, which another thread may
// have narrowed for a moment: the file is made first with its own mode.
bool CreateEmpty(const fs::path& file, std::string* error)
{
    // Without O_TRUNC an existing file would keep its content. SQLite accepts a file of no bytes
    // as an empty database with version 0.
    if (!UniqueFd(OpenFile(file, O_WRONLY | O_CREAT, 0644)).Valid()) {
        *error = FileErrorText(file, "cannot be created");
        return false;
    }
    return true;
}

// The program's text is Windows-1252 and the database's is UTF-8; the reading methods turn names
// back with Utf8ToCp1252.
std::string Utf8(const std::string& text) { return Cp1252ToUtf8(text); }

// An empty file succeeds with empty text; false means that it could not be opened.
bool ReadWhole(const fs::path& file, std::string* text)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    *text = bytes.str();
    return true;
}

// "YYYY-MM-DD hh:mm:ss" from a lap log's name "YYYY-MM-DD-hh-mm-ss_...".
std::string StartOfLogName(const std::string& name)
{
    // Empty when the name is too short or a dash is missing. Import then stores that empty text as
    // the session's start.
    if (name.size() < 19)
        return "";
    std::string t = name.substr(0, 19);
    for (std::size_t i : {4u, 7u, 10u, 13u, 16u})
        if (t[i] != '-')
            return "";
    // The dashes at 4 and 7 stay as the date's own; the one at 10 parts date from time, and those
    // at 13 and 16 become colons.
    t[10] = ' ';
    t[13] = t[16] = ':';
    return t;
}

} // namespace

ClubStore::ClubStore() = default;
ClubStore::~ClubStore() { Close(); }

void ClubStore::Close()
{
    // Asked before closing, so that closing a store that is not open writes no stamp. The
    // statements then go before their connection, and the cached ids go because they mean nothing
    // in another file.
    const bool wasOpen = db_.IsOpen();
    statements_.reset();
    driverIds_.clear();
    db_.Close();
    // The last connection gone, SQLite has moved the journal into the file
    // and removed it; with any left (another connection still open) the next
    // start reads every page.
    std::error_code ec;
    const fs::path wal = fs::path(file_.string() + "-wal");
    if (wasOpen && !fs::exists(wal, ec)) {
        // Taken after the connection has closed, since moving the journal into the file changes
        // its size and time.
        const std::string stamp = FileStamp(file_);
        if (!stamp.empty())
            WriteFileAtomically(CleanStampOf(file_), stamp, nullptr);
    }
}

// Closes whatever was open, then opens or creates the file. The stamp given here names a damaged
// file that is set aside and is unrelated to the clean stamp. When the state is NewerSchema or
// Failed, the store is left closed.
OpenOutcome ClubStore::Open(const fs::path& file, const std::string& stamp)
{
    Close();
    OpenOutcome outcome;
    outcome.state = OpenState::Opened;
    std::error_code ec;
    bool fresh = !fs::exists(file, ec);
    // From here the file may change: a stamp left would vouch for it wrongly.
    const bool closedCleanly = !fresh && ClosedCleanly(file);
    fs::remove(CleanStampOf(file), ec);
    // Set only after the Close above, which still needed the previous path to stamp the previous
    // file.
    file_ = file;
    if (!fresh) {
        std::string why;
        switch (CheckFile(file, closedCleanly, &outcome.fileVersion, &why)) {
        case FileCheck::Good: break;
        case FileCheck::Newer: outcome.state = OpenState::NewerSchema; return outcome;
        case FileCheck::Unusable:
            outcome.state = OpenState::Failed;
            outcome.error = file.filename().string() + ": " + why;
            return outcome;
        case FileCheck::Damaged:
            if (!MoveAside(file, stamp, &outcome.movedTo, &outcome.error)) {
                outcome.state = OpenState::Failed;
                return outcome;
            }
            outcome.state = OpenState::Replaced;
            outcome.error = why;
            // From here the path is treated as a new file, while the state stays Replaced so that
            // the caller learns of the loss.
            fresh = true;
            break;
        }
    }
    if (fresh && outcome.state == OpenState::Opened)
        outcome.state = OpenState::Created;
    std::string error;
    std::int64_t version = 0;
    bool ok = (!fresh || CreateEmpty(file, &error)) && db_.Open(file, false, &error) &&
              db_.Execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON", &error) &&
              db_.QueryNumber("PRAGMA user_version", &version, &error);
    // Each missing version in a transaction of its own, with its number.
    const auto migrations = SchemaMigrations();
    // A file at version 1 with three migrations runs those at index 1 and 2 and ends at version 3;
    // a new file starts at index 0.
    for (auto v = version; ok && v < static_cast<std::int64_t>(migrations.size()); ++v) {
        const std::string setVersion = "PRAGMA user_version = " + std::to_string(v + 1);
        ok = db_.Execute("BEGIN IMMEDIATE", &error);
        // The version number is part of the transaction, so a failed migration leaves both the old
        // tables and the old number, and the next start tries the same step again.
        if (ok && !(db_.Execute(migrations[v], &error) && db_.Execute(setVersion.c_str(), &error) &&
                    db_.Execute("COMMIT", &error))) {
            // No error text is asked for, so the message of the statement that failed is kept.
            db_.Execute("ROLLBACK", nullptr);
            ok = false;
        }
    }
    ok = ok && Prepare(&error) && CloseUnfinishedSessions(&error);
    if (!ok) {
        Close();
        outcome.state = OpenState::Failed;
        outcome.error = file.filename().string() + ": " + error;
    }
    return outcome;
}

bool ClubStore::Prepare(std::string* error)
{
    // Runs after the migrations, because SQLite can prepare a statement only when the tables it
    // names exist.
    statements_ = std::make_unique<Statements>(db_);
    if (statements_->Ok())
        return true;
    *error = db_.ErrorText();
    statements_.reset();
    return false;
}

// Holds for this connection only and is not kept in the file. Writes that need more pages than
// this fail as if the disk were full; SQLite does not go below the file's present size.
bool ClubStore::LimitPages(std::int64_t pages)
{
    const std::string pragma = "PRAGMA max_page_count = " + std::to_string(pages);
    return db_.Execute(pragma.c_str(), nullptr);
}

// IMMEDIATE takes the write lock at once, so a competing writer is met here and not halfway
// through. Transactions do not nest: ImportLapLogs must not be called between Begin and Commit.
bool ClubStore::Begin(std::string* error) { return db_.Execute("BEGIN IMMEDIATE", error); }

bool ClubStore::Commit(std::string* error) { return db_.Execute("COMMIT", error); }

// The cache does not tell which ids are from this transaction, so all are dropped and looked up
// again when needed.
void ClubStore::Rollback()
{
    db_.Execute("ROLLBACK", nullptr);
    // Ids of drivers added inside the transaction went with it.
    driverIds_.clear();
}

// Finds a driver by key in the cache, then in the table, and adds the driver when neither knows
// it. Spellings that share a key share a row, which keeps the name it was first given. Returns 0
// both for a name without a key and for a failure, so callers must tell the two apart.
std::int64_t ClubStore::DriverId(const std::string& name, const std::string& when, std::string* error)
{
    const std::string key = Utf8(DriverKey(name));
    if (key.empty())
        return 0;
    Statements& s = *statements_;
    auto known = driverIds_.find(key);
    std::int64_t id = 0;
    if (known != driverIds_.end()) {
        id = known->second;
    } else {
        s.findDriver.Bind(1, key);
        if (s.findDriver.Step())
            id = s.findDriver.Number(0);
        // The outcome is read before Reset, and Reset comes before any return, so that the search
        // is not left half stepped and holding a read open.
        const bool failed = s.findDriver.Failed();
        s.findDriver.Reset();
        if (failed) {
            *error = db_.ErrorText();
            return 0;
        }
        // Ids that SQLite assigns here start at 1, which leaves 0 free to mean not found.
        if (id == 0) {
            s.addDriver.Bind(1, Utf8(Trim(name))).Bind(2, key).Bind(3, when);
            if (!s.addDriver.Run(error))
                return 0;
            id = db_.LastInsertId();
        }
        driverIds_.emplace(key, id);
    }
    // Runs for cached drivers too: the cache saves the search, not the update of last_seen.
    s.seeDriver.Bind(1, id).Bind(2, when);
    return s.seeDriver.Run(error) ? id : 0;
}

// Returns the new session's id, or 0 on failure. The outcome stays 'running' until EndSession; if
// that is never reached, the next Open marks the session interrupted.
std::int64_t ClubStore::BeginSession(const SessionStart& start, std::string* error)
{
    Statement& add = statements_->addSession;
    add.Bind(1, start.mode).Bind(2, Utf8(start.gpFile)).Bind(3, Utf8(start.gpName)).Bind(4, start.race);
    add.Bind(5, start.session).Bind(6, start.started).Bind(7, start.lapLog).Bind(8, "running");
    return add.Run(error) ? db_.LastInsertId() : 0;
}

// Offers one lap to one place in the records, given by driver and lane. True means that the
// statement ran, not that the record fell.
bool ClubStore::UpdateRecord(std::int64_t driverId, int lane, std::int64_t holderId, const Lap& lap,
                             std::int64_t session, const std::string& holder, const std::string& when,
                             std::string* error)
{
    Statement& r = statements_->record;
    r.Bind(1, driverId).Bind(2, lane).Bind(3, lap.lapTime);
    // holder_id refers to drivers, and foreign keys are enforced, so a lap without a driver needs
    // NULL; 0 would be rejected. driver_id has no such reference and may be 0.
    if (holderId)
        r.Bind(4, holderId);
    else
        r.BindNull(4);
    r.Bind(5, holder).Bind(6, when).Bind(7, session).Bind(8, lap.lap);
    return r.Run(error);
}

// Stores a lap and offers it to the records. These are several statements, so a caller who needs
// all or nothing must wrap the call in a transaction, as ImportLapLogs does.
bool ClubStore::AddLap(std::int64_t session, const Lap& lap, const std::string& when, std::string* error,
                       bool* inserted)
{
    const std::int64_t driver = lap.driver.empty() ? 0 : DriverId(lap.driver, when, error);
    if (!lap.driver.empty() && driver == 0)
        return false;
    Statement& add = statements_->addLap;
    add.Bind(1, session).Bind(2, lap.lane).Bind(3, lap.lap);
    if (driver)
        add.Bind(4, driver);
    else
        add.BindNull(4);
    add.Bind(5, lap.lapTime).Bind(6, lap.crossing).Bind(7, lap.penalty ? 1 : 0).Bind(8, lap.recordable ? 1 : 0);
    if (!add.Run(error))
        return false;
    // A lap already held (the same session, lane and number) is not a new one.
    const bool isNew = sqlite3_changes(db_.Handle()) > 0;
    if (inserted)
        *inserted = isNew;
    // A repeated lap has already been weighed. One that is not recordable or has no time is kept
    // as a lap but touches no record.
    if (!isNew || !lap.recordable || lap.lapTime <= 0)
        return true;
    const std::string holder = Utf8(Trim(lap.driver));
    // A lap by driver 7 on lane 3 is offered to four places: (0, 0), (0, 3), (7, 0) and (7, 3).
    // Without a driver only the first two apply.
    return UpdateRecord(0, 0, driver, lap, session, holder, when, error) &&
           UpdateRecord(0, lap.lane, driver, lap, session, holder, when, error) &&
           (driver == 0 || (UpdateRecord(driver, 0, driver, lap, session, holder, when, error) &&
                            UpdateRecord(driver, lap.lane, driver, lap, session, holder, when, error)));
}

bool ClubStore::EndSession(std::int64_t session, const SessionEnd& end, const DriverFilter& isDriver,
                           std::string* error)
{
    Statement& e = statements_->endSession;
    e.Bind(1, session).Bind(2, end.ended).Bind(3, end.outcome).Bind(4, end.duration);
    if (!e.Run(error))
        return false;
    int position = 0;
    for (const ResultRow& row : end.rows) {
        std::int64_t driver = 0;
        // A row the filter turns down keeps its name as text but gets no driver id, so it does not
        // enter the register.
        if (!isDriver || isDriver(row.lane, row.driver)) {
            driver = DriverId(row.driver, end.ended, error);
            // An id of 0 is a failure only if the name has a key; a nameless row is stored with
            // NULL.
            if (driver == 0 && !DriverKey(row.driver).empty())
                return false;
        }
        Statement& add = statements_->addResult;
        // The order of the rows is the finishing order: positions count from 1.
        add.Bind(1, session).Bind(2, ++position).Bind(3, row.lane);
        if (driver)
            add.Bind(4, driver);
        else
            add.BindNull(4);
        add.Bind(5, Utf8(row.driver)).Bind(6, row.laps).Bind(7, row.best).Bind(8, row.mean);
        if (!add.Run(error))
            return false;
    }
    return true;
}

bool ClubStore::CloseUnfinishedSessions(std::string* error)
{
    // Called from Open before any new session can begin, so whatever still says 'running' was left
    // by an earlier opening. Its end time stays unset.
    return db_.Execute("UPDATE sessions SET outcome = 'interrupted' WHERE outcome = 'running'", error);
}

std::vector<RegisteredDriver> ClubStore::Register()
{
    std::vector<RegisteredDriver> drivers;
    if (!IsOpen())
        return drivers;
    // Drivers last seen at the same moment come with the latest added first.
    Statement q(db_, "SELECT name, last_seen FROM drivers ORDER BY last_seen DESC, id DESC");
    while (q.Step())
        drivers.push_back({Utf8ToCp1252(q.Text(0)), q.Text(1)});
    return drivers;
}

std::vector<Record> ClubStore::Records()
{
    std::vector<Record> records;
    if (!IsOpen())
        return records;
    // Driver 0 has no row in drivers, so the left join keeps the track's records with a NULL name.
    // They sort first, and lane 0 leads each driver's group.
    Statement q(db_, "SELECT d.name, r.lane, r.lap_time, r.holder, r.set_at, r.session_id, r.lap"
                     " FROM records r LEFT JOIN drivers d ON d.id = r.driver_id AND r.driver_id <> 0"
                     " ORDER BY r.driver_id, r.lane");
    while (q.Step())
        records.push_back({Utf8ToCp1252(q.Text(0)), static_cast<int>(q.Number(1)), q.Number(2), Utf8ToCp1252(q.Text(3)),
                           q.Text(4), q.Number(5), static_cast<int>(q.Number(6))});
    return records;
}

// Session 0 asks for the laps of all sessions together.
std::int64_t ClubStore::LapCount(std::int64_t session)
{
    if (!IsOpen())
        return 0;
    Statement q(db_, session ? "SELECT count(*) FROM laps WHERE session_id = ?1" : "SELECT count(*) FROM laps");
    if (session)
        q.Bind(1, session);
    return q.Step() ? q.Number(0) : 0;
}

bool ClubStore::HasGpSession(const std::string& gpFile, const std::string& mode, const std::string& race, int session)
{
    Statement q(db_, "SELECT 1 FROM sessions WHERE gp_file = ?1 AND mode = ?2 AND race = ?3 AND session = ?4 LIMIT 1");
    // The file name is converted as in BeginSession, or names with accents would not match.
    q.Bind(1, Utf8(gpFile)).Bind(2, mode).Bind(3, race).Bind(4, session);
    return q.Step();
}

// Offers a best time that has no lap row of its own: only the records change, and lap number 0
// marks it. The session must exist, since records refer to it. A time of zero or less is nothing
// to keep and counts as success.
bool ClubStore::KeepBest(std::int64_t session, int lane, const std::string& driver, std::int64_t lapTime,
                         const std::string& when, std::string* error)
{
    if (lapTime <= 0)
        return true;
    const std::int64_t id = driver.empty() ? 0 : DriverId(driver, when, error);
    if (!driver.empty() && id == 0)
        return false;
    const Lap lap{lane, driver, 0, lapTime, 0, false, true};
    const std::string holder = Utf8(Trim(driver));
    return UpdateRecord(0, 0, id, lap, session, holder, when, error) &&
           UpdateRecord(0, lane, id, lap, session, holder, when, error) &&
           (id == 0 || (UpdateRecord(id, 0, id, lap, session, holder, when, error) &&
                        UpdateRecord(id, lane, id, lap, session, holder, when, error)));
}

// Returns the number of laps that were new. A failure ends the import, but logs already committed
// stay and are counted.
int ClubStore::ImportLapLogs(const fs::path& lapsFolder, const DriverFilter& isDriver, std::string* error,
                             const Progress& progress)
{
    std::error_code ec;
    std::vector<fs::path> logs;
    for (fs::directory_iterator it(lapsFolder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".CSV" && it->is_regular_file(ec))
            logs.push_back(it->path());
    // Names begin with the date and time, so sorting reads the oldest first; of two equal times,
    // the earlier one then holds the record.
    std::sort(logs.begin(), logs.end());
    int added = 0;
    Statements& s = *statements_;
    // The logs to read first, so that the progress has its total.
    struct ToRead {
        fs::path log;
        std::int64_t session, size;
    };
    std::vector<ToRead> toRead;
    for (const fs::path& log : logs) {
        const auto size = static_cast<std::int64_t>(fs::file_size(log, ec));
        if (ec)
            continue;
        std::int64_t session = 0, knownSize = -1;
        s.sessionOfLog.Bind(1, log.filename().string());
        if (s.sessionOfLog.Step()) {
            session = s.sessionOfLog.Number(0);
            knownSize = s.sessionOfLog.Number(1);
        }
        s.sessionOfLog.Reset();
        // A log is read when it has no session or its size differs from the one noted, which is -1
        // until an import has finished it. If 40 of its 45 laps are already held, reading it adds
        // 5.
        if (!session || knownSize != size)
            toRead.push_back({log, session, size});
    }
    int done = 0;
    for (const ToRead& next : toRead) {
        // Reported before each log: three logs give 0, 1 and 2 of 3, and the call after the loop
        // gives 3 of 3.
        if (progress)
            progress(done++, static_cast<int>(toRead.size()));
        const fs::path& log = next.log;
        const std::string name = log.filename().string();
        const std::int64_t size = next.size;
        std::int64_t session = next.session;
        std::string text;
        // A log that cannot be opened is passed over with no size noted, so the next import tries
        // it again.
        if (!ReadWhole(log, &text))
            continue;
        const LapLogContents contents = ReadLapLog(text);
        if (!Begin(error))
            return added;
        int fileAdded = 0;
        bool ok = true;
        if (!session) {
            const LapLogSession& from = contents.session;
            const std::string mode = from.kind.empty() ? "race" : from.kind;
            SessionStart start{mode, from.gpFile, "", from.race, from.session, StartOfLogName(name), name};
            session = BeginSession(start, error);
            // Ended at once as 'recovered', or the next Open would take it for an interrupted
            // session.
            ok = session != 0 && s.endSession.Bind(1, session).Bind(2, "").Bind(3, "recovered").Bind(4, 0).Run(error);
        }
        const std::string when = StartOfLogName(name);
        for (const LapLogLap& l : contents.laps) {
            if (!ok)
                break;
            // A lap known only from its log stands as a best where the log
            // says it became the lane's best (the session's own rule, a
            // continue and the minimal lap weighed); no other does.
            Lap lap{l.lane,
                    isDriver && !isDriver(l.lane, l.driver) ? std::string() : l.driver,
                    l.lap,
                    l.lapTime,
                    l.crossing,
                    l.penalty,
                    l.best && !l.penalty};
            bool inserted = false;
            ok = AddLap(session, lap, when, error, &inserted);
            fileAdded += inserted ? 1 : 0;
        }
        // Noted in the same transaction as the laps, so a log counts as read only when all its
        // laps are in. The size was taken before reading, so a log that grew meanwhile is read
        // again.
        ok = ok && s.setLogSize.Bind(1, session).Bind(2, size).Run(error);
        if (!ok || !Commit(error)) {
            Rollback();
            return added;
        }
        added += fileAdded;
    }
    if (progress && !toRead.empty())
        progress(done, done);
    return added;
}

// Copies the open database under a temporary name and renames it when complete, so a failed
// attempt leaves an earlier copy of the same date untouched.
bool ClubStore::Backup(const fs::path& backupFolder, const std::string& date, std::string* error)
{
    std::error_code ec;
    if (!CreateFolders(backupFolder, ec)) {
        *error = backupFolder.filename().string() + ": " + ec.message();
        return false;
    }
    const fs::path target = backupFolder / ("club-" + date + ".db");
    const fs::path temporary = backupFolder / (std::string(kTemporaryPrefix) + "club-" + date + ".db");
    fs::remove(temporary, ec);
    bool ok = CreateEmpty(temporary, error);
    if (ok) {
        // The inner scope closes the copy before its file is synced and renamed.
        Connection copy;
        ok = copy.Open(temporary, false, error);
        if (ok) {
            sqlite3_backup* backup = sqlite3_backup_init(copy.Handle(), "main", db_.Handle(), "main");
            // -1 copies all pages in a single step, so no write can come between two parts of the
            // copy.
            ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            sqlite3_backup_finish(backup);
            // The copy stands alone: one file, no journal beside it.
            ok = ok && copy.Execute("PRAGMA journal_mode = DELETE", error);
            if (!ok && error->empty())
                *error = copy.ErrorText();
        }
    }
    if (ok) {
        // The content must reach the disk before the new name does, or a power cut could leave the
        // final name on an incomplete file.
        const UniqueFd copied(::open(temporary.c_str(), O_RDONLY));
        if (copied.Valid())
            ::fsync(copied.Get());
        fs::rename(temporary, target, ec);
        if (ec) {
            *error = target.filename().string() + ": " + ec.message();
            ok = false;
        }
    }
    if (!ok) {
        fs::remove(temporary, ec);
        return false;
    }
    SyncFolder(backupFolder);
    std::vector<fs::path> copies;
    for (fs::directory_iterator it(backupFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("club-") && name.ends_with(".db"))
            copies.push_back(it->path());
    }
    std::sort(copies.begin(), copies.end());
    // Removes the first names in sorted order, which are the oldest if the dates sort as text.
    // With ten copies and seven to keep, k takes 0, 1 and 2.
    for (std::size_t k = 0; k + kBackupsKept < copies.size(); ++k)
        fs::remove(copies[k], ec);
    return true;
}

// Gives -1 when the file cannot be opened or read, which stays distinct from 0, the version of a
// database without any migration.
int FileSchemaVersion(const fs::path& file)
{
    Connection db;
    std::int64_t v = -1;
    if (!db.Open(file, true, nullptr) || !db.QueryNumber("PRAGMA user_version", &v, nullptr))
        return -1;
    return static_cast<int>(v);
}

bool IntegrityOk(const fs::path& file, std::string* report)
{
    Connection db;
    if (!db.Open(file, true, report))
        return false;
    // Unlike the quick check at start, this also compares each index with its table, which takes
    // longer.
    Statement check(db, "PRAGMA integrity_check");
    std::string all;
    while (check.Step())
        all += check.Text(0) + "\n";
    // No rows at all means that the check itself could not run, so the connection's error is
    // reported instead.
    if (report)
        *report = all.empty() ? db.ErrorText() : all;
    return all == "ok\n";
}

} // namespace quen::club
