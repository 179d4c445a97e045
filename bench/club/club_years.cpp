/*
 * Fills a fresh club.db with generated drivers, sessions, laps, results and records, so that
 * benchmarks can run against a large database. ClubYearsDatabase picks the file and calls
 * MakeClubYears only when no finished one is there. MakeClubYears lets ClubStore create the
 * schema, then loads the rows through its own SQLite connection with prepared inserts. The order
 * counts: drivers first, then each session with its laps and results, and last the records, which
 * are computed from the stored laps.
 */
#include "bench/club/club_years.h"

#include "club/club_store.h"
#include "club/driver_key.h"
#include "foundation/text_codec.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace quen::bench {
namespace {

namespace fs = std::filesystem;

// Windows-1252 like the program's names, some with accents.
const char* const kFirst[] = {"Ana",       "Bruno",    "Carla",   "Diego",    "Elisa", "F\341bio", "Gustavo",
                              "Helena",    "Igor",     "Jo\xE3o", "Karina",   "Luiz",  "Marta",    "Nuno",
                              "Ot\xE1vio", "Paula",    "Rafael",  "S\xF4nia", "Tiago", "Vera",     "Wagner",
                              "Yara",      "Andr\xE9", "Beatriz", "C\xE9sar"};
// A \x escape runs on over hex digits, so \xFA can stand before a j, while before a b the octal
// form is needed, as in F\341bio.
const char* const kLast[] = {"Souza",   "Silva",   "Costa",    "Pereira",  "Lima",    "Ara\xFAjo", "Gomes",
                             "Ribeiro", "Martins", "Carvalho", "Rocha",    "Almeida", "Nunes",     "Mendes",
                             "Barros",  "Freitas", "Cardoso",  "Teixeira", "Moreira", "Ramos"};

std::string Stamp(std::int64_t seconds)
{
    // Days from 2015-01-01 with a 365-day year and 28-day months keep the
    // text sortable and valid enough for pages (no date arithmetic needed).
    const std::int64_t day = seconds / 86400, rest = seconds % 86400;
    // Twelve months of 28 days make a year of 336 days, the same year that span uses in
    // MakeClubYears. Day 30 gives 2015-02-03 and day 336 gives 2016-01-01.
    const int year = 2015 + static_cast<int>(day / 336), month = 1 + static_cast<int>(day % 336 / 28),
              dom = 1 + static_cast<int>(day % 28);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, dom, static_cast<int>(rest / 3600),
                  static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    return text;
}

// Owns the connection. MakeClubYears declares it before its Insert objects, so they are destroyed
// first: sqlite3_close refuses while statements are not finalized.
struct Db {
    sqlite3* db = nullptr;
    ~Db() { sqlite3_close(db); }
    // Takes several statements in one text and stops at the first that fails. The error pointer
    // may be null here, unlike in MakeClubYears.
    bool Exec(const char* sql, std::string* error)
    {
        char* message = nullptr;
        const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK;
        if (!ok && error)
            *error = message ? message : "sqlite";
        sqlite3_free(message);
        return ok;
    }
};

struct Insert {
    sqlite3_stmt* st = nullptr;
    Insert(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Insert() { sqlite3_finalize(st); }
    Insert& Int(int i, std::int64_t v)
    {
        sqlite3_bind_int64(st, i, v);
        return *this;
    }
    Insert& Text(int i, const std::string& v)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text: callers pass temporaries, and a binding
        // stays in the statement after they are gone.
        sqlite3_bind_text(st, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    bool Run()
    {
        const bool ok = sqlite3_step(st) == SQLITE_DONE;
        // A stepped statement must be reset before it takes new bindings. The reset keeps the old
        // values, so a parameter left unbound would repeat the previous row's.
        sqlite3_reset(st);
        return ok;
    }
};

} // namespace

bool MakeClubYears(const fs::path& file, const ClubYears& shape, std::string* error)
{
    std::error_code ec;
    // A write-ahead log left by the old database must not meet the new file under the same name. A
    // file that is not there is no error.
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(fs::path(file.string() + suffix), ec);
    {
        // The inner block ends the store's life before the second connection opens the file.
        club::ClubStore store; // the program's own schema, every migration
        if (store.Open(file, "x").state != club::OpenState::Created) {
            *error = "cannot create " + file.string();
            return false;
        }
    }
    Db db;
    if (sqlite3_open(file.c_str(), &db.db) != SQLITE_OK) {
        *error = "cannot open " + file.string();
        return false;
    }
    // Bulk loading: no journal, the lap indexes made once at the end.
    if (!db.Exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; DROP INDEX laps_by_lane_time;"
                 "DROP INDEX laps_by_driver; BEGIN",
                 error))
        return false;

    // The fixed seed gives the same data on every run. Each draw moves the sequence on, so one
    // added or removed changes all that follows.
    std::mt19937_64 random(20250314);
    const std::int64_t span = static_cast<std::int64_t>(shape.years) * 336 * 86400;
    // Each driver drives for a stretch of the years at a pace of his own.
    struct Driver {
        std::string name;
        // Seconds from 2015-01-01, as Stamp takes them.
        std::int64_t from, to;
        int pace;
        // Stamps of the first and last session driven; empty until the driver gets a lane.
        std::string first, last;
    };
    std::vector<Driver> drivers;
    {
        Insert add(db.db,
                   "INSERT INTO drivers (id, name, match_key, first_seen, last_seen) VALUES (?1, ?2, ?3, '', '')");
        const int firsts = static_cast<int>(std::size(kFirst)), lasts = static_cast<int>(std::size(kLast));
        for (int d = 0; d < shape.drivers; ++d) {
            // The 25 first and 20 last names give 500 different pairs. From driver 500 on a number
            // keeps them apart: 500 is "Ana Souza 2".
            std::string name = std::string(kFirst[d % firsts]) + " " + kLast[(d / firsts) % lasts];
            if (d >= firsts * lasts)
                name += " " + std::to_string(d / (firsts * lasts) + 1);
            const std::int64_t from = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(span));
            // At least 30 days and up to a third of the span more: with ten years, just under 1150
            // days. The end is cut at the span.
            const std::int64_t length = 86400 * 30 +
                                        static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(span / 3));
            drivers.push_back(
                {name, from, std::min(span, from + length), 42000 + static_cast<int>(random() % 18000), "", ""});
            // Row ids start at 1, so drivers[d] has id d + 1 wherever a row refers to it. The key
            // is made from the Windows-1252 name and only then converted.
            if (!add.Int(1, d + 1).Text(2, Cp1252ToUtf8(name)).Text(3, Cp1252ToUtf8(club::DriverKey(name))).Run()) {
                *error = sqlite3_errmsg(db.db);
                return false;
            }
        }
    }
    Insert session(db.db, "INSERT INTO sessions (id, mode, started, ended, outcome, duration, lap_log, lap_log_size)"
                          " VALUES (?1, ?2, ?3, ?3, 'ended', ?4, '', 0)");
    Insert result(db.db, "INSERT INTO results (session_id, position, lane, driver_id, driver, laps, best, mean)"
                         " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    Insert lapRow(db.db, "INSERT INTO laps (session_id, lane, lap, driver_id, lap_time, crossing, penalty, recordable)"
                         " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    // The floor of 8 gives each of up to eight lanes at least one lap, without which the mean
    // below would divide by zero. The default shape gives 100.
    const std::int64_t lapsPerSession = std::max<std::int64_t>(8, shape.laps / shape.sessions);
    std::vector<int> lanes;
    for (int s = 1; s <= shape.sessions; ++s) {
        // Sessions are spread evenly and their times never go back as the id grows. In the default
        // shape they lie 5806 s apart: session 1 starts at 19:00:00, session 2 at 20:36:46.
        const std::int64_t at = span * (s - 1) / shape.sessions + 19 * 3600;
        // Ten is tested before five, since its multiples pass both: of ten sessions in a row,
        // eight are races, one is qualifying and one practice.
        const char* mode = s % 10 == 0 ? "practice" : s % 5 == 0 ? "qualifying" : "race";
        // The drivers of that time, on four to eight lanes.
        const int laneCount = 4 + static_cast<int>(random() % 5);
        lanes.clear();
        // The limit of 200 draws ends the search when too few drivers are active at that time, as
        // can happen at both ends of the span.
        for (int tries = 0; static_cast<int>(lanes.size()) < laneCount && tries < 200; ++tries) {
            const int d = static_cast<int>(random() % drivers.size());
            if (drivers[d].from <= at && at <= drivers[d].to && std::find(lanes.begin(), lanes.end(), d) == lanes.end())
                lanes.push_back(d);
        }
        // Lanes still empty take anyone, even a driver outside his stretch or one already on
        // another lane.
        while (static_cast<int>(lanes.size()) < laneCount)
            lanes.push_back(static_cast<int>(random() % drivers.size()));
        // The session's laps shared out, the first lanes one more.
        const std::int64_t perLane = lapsPerSession / laneCount, oneMore = lapsPerSession % laneCount;
        if (!session.Int(1, s).Text(2, mode).Text(3, Stamp(at)).Int(4, perLane * 60000).Run()) {
            *error = sqlite3_errmsg(db.db);
            return false;
        }
        for (int k = 0; k < laneCount; ++k) {
            const int lane = k + 1;
            Driver& d = drivers[static_cast<std::size_t>(lanes[static_cast<std::size_t>(k)])];
            if (d.first.empty())
                d.first = Stamp(at);
            // Sessions come in time order, so the last write is the latest.
            d.last = Stamp(at);
            // Years of practice take up to 8 % off a driver's pace.
            const double progress = static_cast<double>(at - d.from) / static_cast<double>(span);
            // Progress is measured against the whole span, not the driver's own stretch: one year
            // into ten, a pace of 50000 drops to about 49600. The clamp catches drivers taken
            // before their stretch begins.
            const int pace = static_cast<int>(d.pace * (1.0 - 0.08 * std::clamp(progress, 0.0, 1.0)));
            std::int64_t crossing = 0, best = 0;
            // 100 laps on 7 lanes give 14 each and 2 left over, so lanes 1 and 2 drive 15.
            const std::int64_t laps = perLane + (k < oneMore ? 1 : 0);
            for (std::int64_t n = 1; n <= laps; ++n) {
                const std::int64_t time = pace + static_cast<std::int64_t>(random() % 4000);
                const bool penalty = random() % 200 == 0;
                // The first lap and penalty laps never count for a best; with no other lap, best
                // stays 0.
                const bool recordable = n > 1 && !penalty;
                crossing += time;
                if (recordable && (best == 0 || time < best))
                    best = time;
                if (!lapRow.Int(1, s)
                         .Int(2, lane)
                         .Int(3, n)
                         .Int(4, lanes[static_cast<std::size_t>(k)] + 1)
                         .Int(5, time)
                         .Int(6, crossing)
                         .Int(7, penalty)
                         .Int(8, recordable)
                         .Run()) {
                    *error = sqlite3_errmsg(db.db);
                    return false;
                }
            }
            // The position is simply the lane number, and the mean takes in all laps, also those
            // that are not recordable.
            if (!result.Int(1, s)
                     .Int(2, lane)
                     .Int(3, lane)
                     .Int(4, lanes[static_cast<std::size_t>(k)] + 1)
                     .Text(5, Cp1252ToUtf8(d.name))
                     .Int(6, laps)
                     .Int(7, best)
                     .Int(8, crossing / laps)
                     .Run()) {
                *error = sqlite3_errmsg(db.db);
                return false;
            }
        }
        // Ends the transaction every 2000 sessions and opens the next at once, so one is always
        // open for the COMMIT that begins the records script.
        if (s % 2000 == 0 && !db.Exec("COMMIT; BEGIN", error))
            return false;
    }
    {
        Insert seen(db.db, "UPDATE drivers SET first_seen = ?2, last_seen = ?3 WHERE id = ?1");
        for (std::size_t d = 0; d < drivers.size(); ++d)
            if (!drivers[d].first.empty())
                seen.Int(1, static_cast<std::int64_t>(d) + 1).Text(2, drivers[d].first).Text(3, drivers[d].last).Run();
    }
    // The records as the program keeps them: each best with the first lap
    // that set it (SQLite takes the bare columns from the row of the min).
    const char* records = R"sql(
COMMIT;
CREATE INDEX laps_by_lane_time ON laps(lane, lap_time) WHERE recordable = 1 AND lap_time > 0;
CREATE INDEX laps_by_driver ON laps(driver_id, session_id, lap) WHERE recordable = 1 AND lap_time > 0;
BEGIN;
INSERT INTO records SELECT 0, 0, min(l.lap_time), l.driver_id, d.name, s.started, l.session_id, l.lap
    FROM laps l JOIN drivers d ON d.id = l.driver_id JOIN sessions s ON s.id = l.session_id
    WHERE l.recordable = 1 AND l.lap_time > 0;
INSERT INTO records SELECT 0, l.lane, min(l.lap_time), l.driver_id, d.name, s.started, l.session_id, l.lap
    FROM laps l JOIN drivers d ON d.id = l.driver_id JOIN sessions s ON s.id = l.session_id
    WHERE l.recordable = 1 AND l.lap_time > 0 GROUP BY l.lane;
INSERT INTO records SELECT l.driver_id, 0, min(l.lap_time), l.driver_id, d.name, s.started, l.session_id, l.lap
    FROM laps l JOIN drivers d ON d.id = l.driver_id JOIN sessions s ON s.id = l.session_id
    WHERE l.recordable = 1 AND l.lap_time > 0 GROUP BY l.driver_id;
INSERT INTO records SELECT l.driver_id, l.lane, min(l.lap_time), l.driver_id, d.name, s.started, l.session_id, l.lap
    FROM laps l JOIN drivers d ON d.id = l.driver_id JOIN sessions s ON s.id = l.session_id
    WHERE l.recordable = 1 AND l.lap_time > 0 GROUP BY l.driver_id, l.lane;
COMMIT;
ANALYZE;
PRAGMA journal_mode = WAL;
)sql";
    // In the records, 0 stands for all drivers or all lanes: the four inserts give the overall
    // best, then those per lane, per driver, and per driver and lane. WAL is set after the last
    // COMMIT because the journal mode cannot change to it inside a transaction.
    return db.Exec(records, error);
}

fs::path ClubYearsDatabase(const ClubYears& shape)
{
    // A named file is returned as it is: the shape is ignored and nothing is generated.
    if (const char* named = std::getenv("QUEN_CLUB_YEARS"))
        return named;
    // The shape is part of the folder name, so another shape gets its own database. A change to
    // the generator does not: remove the folder to have it made again.
    const fs::path folder = fs::temp_directory_path() /
                            ("quen-club-years-" + std::to_string(shape.years) + "-" + std::to_string(shape.drivers) +
                             "-" + std::to_string(shape.sessions) + "-" + std::to_string(shape.laps));
    const fs::path file = folder / "club.db";
    const fs::path done = folder / "made";
    std::error_code ec;
    if (fs::exists(done, ec))
        return file;
    fs::create_directories(folder, ec);
    std::string error;
    std::fprintf(stderr, "making %s (once)...\n", file.c_str());
    if (!MakeClubYears(file, shape, &error)) {
        std::fprintf(stderr, "club years not made: %s\n", error.c_str());
        std::exit(1);
    }
    // The mark is written only after success, so a database cut off halfway is made anew on the
    // next run.
    std::FILE* mark = std::fopen(done.c_str(), "w");
    if (mark)
        std::fclose(mark);
    return file;
}

} // namespace quen::bench
