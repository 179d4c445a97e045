/*
 * Keeps the seasons and their GP lists in an SQLite database, turning Windows-1252 names into
 * UTF-8 on the way in and back on the way out. OpenDatabase opens a connection for one operation
 * and refuses a file whose schema version it cannot work with. The changing methods hand their
 * statements to InTransaction as a function that returns false to undo everything. List opens the
 * database itself, reads the seasons first and then the GP files of each one.
 */
#include "seasons/season_store.h"

#include "club/club_schema.h"
#include "club/sqlite_connection.h"
#include "foundation/message_texts.h"
#include "foundation/text_codec.h"

#include <sqlite3.h>

#include <functional>

namespace quen::seasons {

namespace {

// The schema version that brought the seasons.
constexpr std::int64_t kSeasonsVersion = 2;

// Opens club.db as start-up left it: a file that is missing, older than the
// seasons or newer than this program is not touched.
bool OpenDatabase(const std::filesystem::path& file, club::Connection& db, std::string* error)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        *error = file.filename().string() + ": " + MessageText("frase_club_unusable");
        return false;
    }
    std::int64_t version = 0;
    if (!db.Open(file, false, error) || !db.QueryNumber("PRAGMA user_version", &version, error))
        return false;
    if (version > club::KnownSchemaVersion()) {
        *error = MessageText("frase_club_newer");
        return false;
    }
    if (version < kSeasonsVersion) {
        *error = file.filename().string() + ": " + MessageText("frase_club_unusable");
        return false;
    }
    return db.Execute("PRAGMA foreign_keys = ON", error);
}

// Runs work in one transaction; nothing of it stays when it fails.
bool InTransaction(const std::filesystem::path& file, std::string* error,
                   const std::function<bool(club::Connection&)>& work)
{
    club::Connection db;
    if (!OpenDatabase(file, db, error) || !db.Execute("BEGIN IMMEDIATE", error))
        return false;
    // COMMIT is part of the condition: when it fails, the change is rolled back and reported like
    // a failure of work itself.
    if (work(db) && db.Execute("COMMIT", error))
        return true;
    // A message that work has set is kept. The connection's own text is fetched before ROLLBACK
    // runs as a further statement on it.
    if (error && error->empty())
        *error = db.ErrorText();
    db.Execute("ROLLBACK", nullptr);
    return false;
}

// A change of one season that must find it.
bool ChangedOne(club::Connection& db, std::string* error)
{
    // The count belongs to the INSERT, UPDATE or DELETE that finished last, so this must directly
    // follow the statement on the seasons table. SQLite counts rows matched, so saving unchanged
    // values still counts as found.
    if (sqlite3_changes(db.Handle()) > 0)
        return true;
    *error = MessageText("frase_season_not_found");
    return false;
}

} // namespace

bool SeasonStore::List(std::vector<Season>* seasons, std::string* error) const
{
    seasons->clear();
    club::Connection db;
    if (!OpenDatabase(database_, db, error))
        return false;
    club::Statement all(db, "SELECT id, name, points, qualifying_bonus, fastest_lap_bonus, results_counted"
                            " FROM seasons ORDER BY id");
    while (all.Step()) {
        Season& s = seasons->emplace_back();
        s.id = all.Number(0);
        s.name = Utf8ToCp1252(all.Text(1));
        s.rules.points = ParsePointsTable(all.Text(2)).value_or(std::vector<std::int64_t>{});
        s.rules.qualifyingBonus = all.Number(3);
        s.rules.fastestLapBonus = all.Number(4);
        s.rules.resultsCounted = all.Number(5);
    }
    club::Statement gps(db, "SELECT gp_file FROM season_gps WHERE season_id = ?1 ORDER BY position");
    // Step ends its loop both at the last row and on an error; Failed tells the two apart.
    bool failed = !all.Ok() || all.Failed() || !gps.Ok();
    for (Season& s : *seasons) {
        if (failed)
            break;
        gps.Bind(1, s.id);
        while (gps.Step())
            s.gpFiles.push_back(Utf8ToCp1252(gps.Text(0)));
        failed = gps.Failed();
        // SQLite takes no new binding on a statement that has been stepped and not reset, so this
        // must come before the next season's Bind.
        gps.Reset();
    }
    if (failed) {
        *error = db.ErrorText();
        // The caller gets the whole list or none of it.
        seasons->clear();
    }
    return !failed;
}

std::int64_t SeasonStore::Create(const std::string& name, std::string* error) const
{
    std::int64_t id = 0;
    const SeasonRules defaults;
    const bool made = InTransaction(database_, error, [&](club::Connection& db) {
        club::Statement add(db, "INSERT INTO seasons (name, points) VALUES (?1, ?2)");
        add.Bind(1, Cp1252ToUtf8(name)).Bind(2, PointsTableText(defaults.points));
        if (!add.Run(error))
            return false;
        // Set before the COMMIT, so the id is passed on only when InTransaction reports success.
        id = db.LastInsertId();
        return true;
    });
    return made ? id : 0;
}

bool SeasonStore::Rename(std::int64_t id, const std::string& name, std::string* error) const
{
    return InTransaction(database_, error, [&](club::Connection& db) {
        club::Statement rename(db, "UPDATE seasons SET name = ?2 WHERE id = ?1");
        return rename.Bind(1, id).Bind(2, Cp1252ToUtf8(name)).Run(error) && ChangedOne(db, error);
    });
}

bool SeasonStore::Delete(std::int64_t id, std::string* error) const
{
    return InTransaction(database_, error, [&](club::Connection& db) {
        // The GP list goes first, so none of its rows refers to a season already deleted.
        // ChangedOne then counts the season's own row, and a season without GPs is still found.
        club::Statement gps(db, "DELETE FROM season_gps WHERE season_id = ?1");
        club::Statement season(db, "DELETE FROM seasons WHERE id = ?1");
        return gps.Bind(1, id).Run(error) && season.Bind(1, id).Run(error) && ChangedOne(db, error);
    });
}

bool SeasonStore::SaveRules(std::int64_t id, const SeasonRules& rules, std::string* error) const
{
    return InTransaction(database_, error, [&](club::Connection& db) {
        club::Statement save(db, "UPDATE seasons SET points = ?2, qualifying_bonus = ?3, fastest_lap_bonus = ?4,"
                                 " results_counted = ?5 WHERE id = ?1");
        save.Bind(1, id).Bind(2, PointsTableText(rules.points)).Bind(3, rules.qualifyingBonus);
        save.Bind(4, rules.fastestLapBonus).Bind(5, rules.resultsCounted);
        return save.Run(error) && ChangedOne(db, error);
    });
}

bool SeasonStore::SaveGps(std::int64_t id, const std::vector<std::string>& files, std::string* error) const
{
    return InTransaction(database_, error, [&](club::Connection& db) {
        club::Statement known(db, "SELECT 1 FROM seasons WHERE id = ?1");
        known.Bind(1, id);
        // An empty list of files would insert nothing to count, so the season is looked up instead
        // of using ChangedOne.
        if (!known.Step()) {
            *error = known.Failed() ? db.ErrorText() : MessageText("frase_season_not_found");
            return false;
        }
        club::Statement clear(db, "DELETE FROM season_gps WHERE season_id = ?1");
        if (!clear.Bind(1, id).Run(error))
            return false;
        club::Statement add(db, "INSERT INTO season_gps (season_id, position, gp_file) VALUES (?1, ?2, ?3)");
        // Positions start at 1 and follow the order of files: three files get 1, 2 and 3, the
        // order List reads them back in.
        std::int64_t position = 0;
        for (const std::string& file : files)
            if (!add.Bind(1, id).Bind(2, ++position).Bind(3, Cp1252ToUtf8(file)).Run(error))
                return false;
        return true;
    });
}

} // namespace quen::seasons
