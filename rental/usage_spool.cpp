#include "rental/usage_spool.h"

#include "foundation/startup.h"

#include <algorithm>
#include <optional>

namespace quen {
namespace {

// Takes out of 'records' those a failed write let into the file at 'at'.
void DropLanded(const UsageFile& usage, std::size_t at, std::vector<UsageRecord>& records)
{
    const auto landed = static_cast<std::ptrdiff_t>(RecordsFoundAt(usage, at, records));
    records.erase(records.begin(), records.begin() + landed);
}

} // namespace

std::size_t RecordsFoundAt(const UsageFile& usage, std::size_t at, const std::vector<UsageRecord>& records)
{
    std::size_t n = 0;
    UsageRecord found;
    while (n < records.size() && usage.ReadAt(at + n, found) && found == records[n])
        ++n;
    return n;
}

UsageSpool::UsageSpool(std::filesystem::path journalFile, UsageFile& usage)
    : journalFile_(std::move(journalFile)), usage_(usage)
{}

UsageRecovery UsageSpool::Recover()
{
    UsageJournal journal;
    if (!ReadUsageJournal(journalFile_, journal))
        return {};
    UsageRecovery out;
    std::vector<UsageRecord> records = journal.records;
    if (journal.recordsAt) {
        out.repeated = RecordsFoundAt(usage_, *journal.recordsAt, records);
        records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(out.repeated));
    }
    // The stints ended with the program that ran them.
    for (UsageRecord& r : StintRecords(journal.date, journal.stints))
        records.push_back(std::move(r));
    kept_.insert(kept_.end(), records.begin(), records.end());
    date_ = journal.date;
    stints_.clear();
    const std::size_t due = kept_.size();
    if (!WriteKept(&out.error))
        out.kept = kept_.size();
    out.written = due - kept_.size();
    return out;
}

bool UsageSpool::EndsStint(const UsageRecord& record) const
{
    return std::any_of(stints_.begin(), stints_.end(),
                       [&](const RunningStint& s) { return s.lane == record.lane && s.kind == record.kind; });
}

bool UsageSpool::Append(const UsageRecord& record, std::string* error)
{
    UsageRecord r = record;
    r.date.resize(std::min(r.date.size(), kUsageDateBytes));
    if (EndsStint(r)) {
        std::erase_if(stints_, [&](const RunningStint& s) { return s.lane == r.lane && s.kind == r.kind; });
        kept_.push_back(std::move(r));
        waitingForJournal_ = true;
        return true;
    }
    // Behind records already kept (a practice "off" after its seconds), in order.
    if (waitingForJournal_) {
        kept_.push_back(std::move(r));
        return true;
    }
    if (!kept_.empty()) {
        kept_.push_back(std::move(r));
        return WriteKept(error);
    }
    const std::size_t at = usage_.RecordCount();
    if (usage_.Append(r, error))
        return true;
    std::vector<UsageRecord> refused{std::move(r)};
    DropLanded(usage_, at, refused);
    if (refused.empty())
        return true;
    kept_ = std::move(refused);
    // Kept where the next start-up finds it too, when the disk lets it.
    WriteJournal(nullptr);
    return false;
}

bool UsageSpool::Journal(const std::string& date, const std::vector<RunningStint>& stints, std::string* error)
{
    date_ = date.substr(0, kUsageDateBytes);
    stints_ = stints;
    waitingForJournal_ = false;
    if (!kept_.empty())
        return WriteKept(error);
    return WriteJournal(error);
}

bool UsageSpool::WriteKept(std::string* error)
{
    if (!kept_.empty()) {
        // The journal says where the records go before they go there: a cut
        // after they are in is then known as one, and nothing is repeated.
        if (!WriteJournal(error))
            return false;
        const std::size_t at = usage_.RecordCount();
        if (!usage_.AppendAll(kept_, error)) {
            DropLanded(usage_, at, kept_);
            return false;
        }
        kept_.clear();
    }
    waitingForJournal_ = false;
    // With stints running the journal stays as written (its records are
    // found in rental.dat, not written again) until the next rewrite.
    return !stints_.empty() || WriteJournal(error);
}

bool UsageSpool::WriteJournal(std::string* error)
{
    UsageJournal journal{date_, stints_, kept_, std::nullopt};
    if (!kept_.empty())
        journal.recordsAt = usage_.RecordCount();
    return WriteUsageJournal(journalFile_, journal, error);
}

UsageSpool& ProgramUsageSpool()
{
    static UsageSpool spool(Program().folder / kUsageJournalName, Usage());
    return spool;
}

} // namespace quen
