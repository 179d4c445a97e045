/*
 * Owns an SQLite handle and the statements prepared on it, and turns failures into the program's
 * own reason texts. A Statement prepares in its constructor, is bound, then stepped to read rows
 * or Run when no rows are wanted. Step returns false both at the end and on an error, so failed_
 * tells the two apart. The Statement holds a reference to its Connection and fetches error texts
 * through it, so the Connection must outlive it.
 */
#include "club/sqlite_connection.h"

#include "foundation/message_texts.h"

#include <sqlite3.h>

namespace quen::club {

namespace {

// SQLite's failures that the program says in its own words; the others in
// SQLite's.
SystemReason ReasonOfSqlite(int code, int systemErrno)
{
    // The low byte is the primary result code, so an extended code falls into its family: 0x30A
    // gives 0x0A, which is SQLITE_IOERR.
    switch (code & 0xFF) {
    case SQLITE_FULL: return SystemReason::kNoSpace;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return SystemReason::kPermissionDenied;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return SystemReason::kInUse;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN: return ReasonOfErrno(systemErrno);
    default: return SystemReason::kOther;
    }
}

std::string TextOf(sqlite3* db)
{
    return ReasonText(ReasonOfSqlite(sqlite3_errcode(db), sqlite3_system_errno(db)), sqlite3_errmsg(db));
}

} // namespace

bool Connection::Open(const std::filesystem::path& file, bool readOnly, std::string* error)
{
    Close();
    const int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = db ? TextOf(db) : sqlite3_errstr(rc);
        // A failed open can still hand back a handle, which has to be closed. The error text is
        // read from it first; closing null does nothing.
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    // A write that meets another connection's lock waits a moment, not forever.
    sqlite3_busy_timeout(db_, 2000);
    sqlite3_extended_result_codes(db_, 0);
    return true;
}

void Connection::Close()
{
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool Connection::Execute(const char* sql, std::string* error)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK && error)
        *error = TextOf(db_);
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

bool Connection::QueryNumber(const char* sql, std::int64_t* value, std::string* error)
{
    Statement query(*this, sql);
    if (query.Ok() && query.Step()) {
        *value = query.Number(0);
        return true;
    }
    // An empty result is also reported as a failure, but as "no row", since SQLite has no error to
    // tell then.
    if (error)
        *error = query.Failed() || !query.Ok() ? ErrorText() : "no row";
    return false;
}

std::int64_t Connection::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
int Connection::ErrorCode() const { return db_ ? sqlite3_errcode(db_) : SQLITE_CANTOPEN; }

std::string Connection::ErrorText() const { return db_ ? TextOf(db_) : "database not open"; }

Statement::Statement(Connection& db, const char* sql) : db_(db)
{
    if (sqlite3_prepare_v2(db.Handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        failed_ = true;
    }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::Bind(int index, std::int64_t value)
{
    if (stmt_)
        sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may be gone before the
    // statement runs.
    if (stmt_)
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::BindNull(int index)
{
    if (stmt_)
        sqlite3_bind_null(stmt_, index);
    return *this;
}

bool Statement::Step()
{
    if (!stmt_)
        return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        failed_ = true;
    return false;
}

bool Statement::Run(std::string* error)
{
    if (stmt_) {
        while (Step()) {
        }
    }
    // Taken before Reset, which clears failed_; the error text is fetched before it too.
    const bool ok = stmt_ && !failed_;
    if (!ok && error)
        *error = db_.ErrorText();
    Reset();
    return ok;
}

void Statement::Reset()
{
    if (!stmt_)
        return;
    // Resetting alone would keep the old bindings. Clearing them turns every parameter to NULL, so
    // a statement used again must bind all its values anew.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    failed_ = false;
}

std::int64_t Statement::Number(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::Text(int column) const
{
    // The text is fetched before its byte count, so that the count is that of the UTF-8 form. A
    // NULL column gives an empty string; IsNull tells it from a stored empty one.
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

} // namespace quen::club
