// A thin owner of one SQLite connection and its prepared statements. Every
// value reaches SQL through a bound parameter; statement texts are constants.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace quen::club {

class Statement;

class Connection {
public:
    Connection() = default;
    ~Connection() { Close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : db_(other.db_) { other.db_ = nullptr; }

    // readOnly: the file is never written, not even its journal.
    bool Open(const std::filesystem::path& file, bool readOnly, std::string* error);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    // Runs statements without parameters (schema, pragmas, transactions).
    bool Execute(const char* sql, std::string* error);
    // The first column of the first row of a parameterless query as a number.
    bool QueryNumber(const char* sql, std::int64_t* value, std::string* error);
    std::int64_t LastInsertId() const;

    // The last failure's result code (SQLITE_FULL for a full disk).
    int ErrorCode() const;
    std::string ErrorText() const;
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// One prepared statement; Bind* take 1-based parameter indexes. Step returns
// true while there is a row; Run steps to the end and reports failure.
class Statement {
public:
    Statement(Connection& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return stmt_ != nullptr; }
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view text);
    Statement& BindNull(int index);
    bool Step();
    bool Run(std::string* error);
    void Reset();
    bool Failed() const { return failed_; }

    std::int64_t Number(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    Connection& db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
};

} // namespace quen::club
