// The journal of the stints running right now: a lane powered for a warm-up,
// a session, a qualifying run or a practice sale writes its usage record
// only when the stint ends, so a kill, a crash or a power cut during a
// four-hour practice afternoon would lose all of it. The running engine
// keeps "rental.jnl" up to date (every 10 s and at every change); the next
// start-up turns a journal left behind into the records it stands for.
// It also holds the records on their way to rental.dat (those the disk
// refused, and those written with it), with the record number they are
// written from, so that a cut after they reached rental.dat is not repeated.
#pragma once

#include "rental/usage_file.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quen {

inline constexpr const char* kUsageJournalName = "rental.jnl";

struct RunningStint {
    int lane = 0;
    int kind = 0;             // the usage kind its end writes: 1, 2, or 3..6 for practice
    std::int64_t start = 0;   // console time of its start, in 1/10000 s
    std::int32_t seconds = 0; // powered so far
    friend bool operator==(const RunningStint&, const RunningStint&) = default;
};

struct UsageJournal {
    std::string date = {}; // the session's short date, as its records would carry it
    std::vector<RunningStint> stints = {};
    // Records not yet known to be in rental.dat, in their order, and where
    // they are written from: those found there from that record on are in.
    std::vector<UsageRecord> records = {};
    std::optional<std::size_t> recordsAt = {};
};

// Writes the journal whole (temporary file, sync, rename); with no stint and
// no record the journal is removed. False with the reason on a write failure.
bool WriteUsageJournal(const std::filesystem::path& file, const UsageJournal& journal, std::string* error);

// Reads a journal; lines that are not whole stints or records are skipped. None when
// the file is absent or unreadable.
bool ReadUsageJournal(const std::filesystem::path& file, UsageJournal& journal);

// The records a journal stands for: its records, then the seconds of each
// stint under its kind, and for a practice stint the "off" record its end
// writes too.
std::vector<UsageRecord> JournalRecords(const UsageJournal& journal);
std::vector<UsageRecord> StintRecords(const std::string& date, const std::vector<RunningStint>& stints);

} // namespace quen
