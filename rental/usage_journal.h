// The journal of the stints running right now: a lane powered for a warm-up,
// a session, a qualifying run or a practice sale writes its usage record
// only when the stint ends, so a kill, a crash or a power cut during a
// four-hour practice afternoon would lose all of it. The running engine
// keeps "rental.jnl" up to date (every 10 s and at every change); the next
// start-up turns a journal left behind into the records it stands for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quen {

inline constexpr const char* kUsageJournalName = "rental.jnl";

struct RunningStint {
    int lane = 0;
    int kind = 0;              // the usage kind its end writes: 1, 2, or 3..6 for practice
    std::int64_t start = 0;    // console time of its start, in 1/10000 s
    std::int32_t seconds = 0;  // powered so far
    friend bool operator==(const RunningStint&, const RunningStint&) = default;
};

struct UsageJournal {
    std::string date; // the session's short date, as its records would carry it
    std::vector<RunningStint> stints;
};

// Writes the journal whole (temporary file, sync, rename); with no stint the
// journal is removed. False with the reason on a write failure.
bool WriteUsageJournal(const std::filesystem::path& file, const UsageJournal& journal, std::string* error);

// Reads a journal; lines that are not whole stints are skipped. None when
// the file is absent or unreadable.
bool ReadUsageJournal(const std::filesystem::path& file, UsageJournal& journal);

// The records a journal stands for: the seconds of each stint under its
// kind, and for a practice stint the "off" record its end writes too.
struct UsageRecord;
std::vector<UsageRecord> JournalRecords(const UsageJournal& journal);

// Start-up, before the prune: appends the records of a journal left behind
// to the usage file in one synced write, then removes the journal. Returns
// the number of records written; -1 (journal kept) when they could not be.
int RecoverUsageJournal(const std::filesystem::path& journalFile, const std::filesystem::path& usageFile,
                        std::string* error);

} // namespace quen
