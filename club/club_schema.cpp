#include "club/club_schema.h"

namespace quen::club {
namespace {

// Version 1: the register, the sessions with their results and laps, and the
// records kept as laps are written (driver_id 0: the track's record; lane 0:
// over every lane).
constexpr const char* kVersion1 = R"sql(
CREATE TABLE drivers (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    match_key TEXT NOT NULL UNIQUE,
    first_seen TEXT NOT NULL,
    last_seen TEXT NOT NULL
);
CREATE INDEX drivers_by_last_seen ON drivers(last_seen);
CREATE TABLE sessions (
    id INTEGER PRIMARY KEY,
    mode TEXT NOT NULL CHECK (mode IN ('race', 'qualifying', 'practice')),
    gp_file TEXT NOT NULL DEFAULT '',
    gp_name TEXT NOT NULL DEFAULT '',
    race TEXT NOT NULL DEFAULT '',
    session INTEGER NOT NULL DEFAULT 0,
    started TEXT NOT NULL,
    ended TEXT,
    outcome TEXT NOT NULL DEFAULT 'running',
    duration INTEGER NOT NULL DEFAULT 0,
    lap_log TEXT NOT NULL DEFAULT '',
    lap_log_size INTEGER NOT NULL DEFAULT -1
);
CREATE INDEX sessions_by_lap_log ON sessions(lap_log);
CREATE TABLE results (
    session_id INTEGER NOT NULL REFERENCES sessions(id),
    position INTEGER NOT NULL,
    lane INTEGER NOT NULL,
    driver_id INTEGER REFERENCES drivers(id),
    driver TEXT NOT NULL,
    laps INTEGER NOT NULL,
    best INTEGER NOT NULL,
    mean INTEGER NOT NULL,
    PRIMARY KEY (session_id, position)
);
CREATE INDEX results_by_driver ON results(driver_id);
CREATE TABLE laps (
    session_id INTEGER NOT NULL REFERENCES sessions(id),
    lane INTEGER NOT NULL,
    lap INTEGER NOT NULL,
    driver_id INTEGER REFERENCES drivers(id),
    lap_time INTEGER NOT NULL,
    crossing INTEGER NOT NULL,
    penalty INTEGER NOT NULL,
    recordable INTEGER NOT NULL,
    PRIMARY KEY (session_id, lane, lap)
) WITHOUT ROWID;
CREATE TABLE records (
    driver_id INTEGER NOT NULL,
    lane INTEGER NOT NULL,
    lap_time INTEGER NOT NULL,
    holder_id INTEGER REFERENCES drivers(id),
    holder TEXT NOT NULL,
    set_at TEXT NOT NULL,
    session_id INTEGER NOT NULL REFERENCES sessions(id),
    lap INTEGER NOT NULL,
    PRIMARY KEY (driver_id, lane)
);
)sql";

// Version 2: the seasons, each a name, its scoring and its championships
// (GP file names) in season order.
constexpr const char* kVersion2 = R"sql(
CREATE TABLE seasons (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    points TEXT NOT NULL DEFAULT '25,18,15,12,10,8,6,4,2,1',
    qualifying_bonus INTEGER NOT NULL DEFAULT 0,
    fastest_lap_bonus INTEGER NOT NULL DEFAULT 0,
    results_counted INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE season_gps (
    season_id INTEGER NOT NULL REFERENCES seasons(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    gp_file TEXT NOT NULL,
    PRIMARY KEY (season_id, position)
) WITHOUT ROWID;
)sql";

// Version 3: what the records pages ask for without reading every lap: a
// lane's fastest laps and a driver's laps that may stand as bests.
constexpr const char* kVersion3 = R"sql(
CREATE INDEX laps_by_lane_time ON laps(lane, lap_time) WHERE recordable = 1 AND lap_time > 0;
CREATE INDEX laps_by_driver ON laps(driver_id, session_id, lap) WHERE recordable = 1 AND lap_time > 0;
)sql";

constexpr const char* kMigrations[] = {kVersion1, kVersion2, kVersion3};

} // namespace

std::span<const char* const> SchemaMigrations() { return kMigrations; }

} // namespace quen::club
