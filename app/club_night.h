// club.db for one run of the program: opened at start-up (checked, migrated,
// a damaged file set aside, the laps only the lap logs hold added), the
// records read into memory, the writer thread started; at exit the writer
// finishes and a consistent copy goes to backup/.
#pragma once

#include "club/club_store.h"
#include "club/club_writer.h"
#include "club/driver_index.h"
#include "club/pages/page_worker.h"
#include "club/record_book.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace quen {

class ClubNight {
public:
    // progress: told while sessions are read back from the lap logs and, for
    // a new database, from the GP files (a damaged one set aside).
    explicit ClubNight(const std::filesystem::path& folder, const club::Progress& progress = {});
    ~ClubNight() { Close(); }
    ClubNight(const ClubNight&) = delete;
    ClubNight& operator=(const ClubNight&) = delete;

    // Null when there is no database tonight (a newer file, one that cannot
    // be made): the records in memory still start from nothing.
    club::ClubWriter* Writer() { return writer_.get(); }
    club::RecordBook& Book() { return book_; }
    club::ClubStore& Store() { return store_; }
    // The register in memory for type-ahead, kept up to date by the writer.
    const club::DriverIndex& Drivers() const { return drivers_; }
    // html/records/records.HTM, kept up to date by the page worker.
    std::filesystem::path RecordsPage() const;
    // Why the last page could not be written; empty when it was.
    std::string PageProblem() const;
    // What the operator is told once at start-up (language table); empty: nothing.
    const std::string& Notice() const { return notice_; }

    // Idempotent: the writer's last batch, then the copy of the day.
    void Close();

private:
    std::filesystem::path folder_;
    club::ClubStore store_;
    club::RecordBook book_;
    club::DriverIndex drivers_;
    std::unique_ptr<club::ClubWriter> writer_;
    std::unique_ptr<club::PageWorker> pages_;
    mutable std::mutex problemMutex_;
    std::string pageProblem_; // under problemMutex_
    std::string notice_;
    bool closed_ = false;
};

} // namespace quen
