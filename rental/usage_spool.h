// The way of every usage record into rental.dat, with the journal beside it.
// A record the disk refuses is kept, here and in the journal, and written
// with the next record, the next journal (a session's next change, its end)
// or at the next start-up. Records that end running stints are written
// together with the journal that no longer lists those stints; before any
// kept record goes into rental.dat the journal says which record number it
// is written from, so that a kill or a power cut at any moment neither loses
// a record nor writes one twice.
#pragma once

#include "rental/usage_file.h"
#include "rental/usage_journal.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace quen {

struct UsageRecovery {
    std::size_t written = 0;  // records of the journal now in rental.dat
    std::size_t repeated = 0; // records already there (a cut after they were written)
    std::size_t kept = 0;     // records that could not be written, kept for later
    std::string error;        // why, when some are kept
};

class UsageSpool {
public:
    UsageSpool(std::filesystem::path journalFile, UsageFile& usage);
    UsageSpool(const UsageSpool&) = delete;
    UsageSpool& operator=(const UsageSpool&) = delete;

    // Start-up, with the usage file open: the records of a journal left
    // behind go into rental.dat, each once.
    UsageRecovery Recover();

    // One record of lane use. It is written at once unless it ends a
    // journaled stint: then it waits for the Journal call that follows (the
    // engine's next, in the same pass). False with the reason when it could
    // not be written; it is then kept.
    bool Append(const UsageRecord& record, std::string* error);

    // The stints running now; none: nothing runs. Kept records are written
    // first. False with the reason when the journal or a kept record could
    // not be written.
    bool Journal(const std::string& date, const std::vector<RunningStint>& stints, std::string* error);

    // Records not yet in rental.dat.
    std::size_t Kept() const { return kept_.size(); }
    // The kept records into rental.dat, once the journal on disk says where
    // they go; the journal is removed when nothing is left in it.
    bool WriteKept(std::string* error);

private:
    bool EndsStint(const UsageRecord& record) const;
    bool WriteJournal(std::string* error);

    std::filesystem::path journalFile_;
    UsageFile& usage_;
    std::string date_;
    std::vector<RunningStint> stints_;
    std::vector<UsageRecord> kept_;
    bool waitingForJournal_ = false;
};

// How many of 'records' are in the usage file from record number 'at' on,
// in their order.
std::size_t RecordsFoundAt(const UsageFile& usage, std::size_t at, const std::vector<UsageRecord>& records);

// The program's spool: rental.jnl of the program folder and the open usage file.
UsageSpool& ProgramUsageSpool();

} // namespace quen
