#include "rental/usage_journal.h"

#include "foundation/atomic_file.h"
#include "foundation/formats.h"
#include "foundation/text_codec.h"
#include "rental/usage_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace quen {
namespace {

// One stint a line: "stint=lane,kind,start,seconds"; the date on its own line.
// A record on its way: "record=kind,amount,lane,date" (the date last, as it
// may hold any character), after "records_at=" and the number of the record
// of rental.dat they are written from.
constexpr std::string_view kDateKey = "date=";
constexpr std::string_view kStintKey = "stint=";
constexpr std::string_view kRecordKey = "record=";
constexpr std::string_view kRecordsAtKey = "records_at=";

// Fields one to three end at a comma; the fourth takes all the remaining text, further commas
// included.
std::optional<RunningStint> ParseStint(std::string_view text)
{
    std::int64_t fields[4];
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = i < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos)
            return std::nullopt;
        const auto n = ParseWholeNumber(text.substr(0, comma));
        if (!n)
            return std::nullopt;
        fields[i] = *n;
        text.remove_prefix(i < 3 ? comma + 1 : comma);
    }
    // The limits are tested on the 64-bit values, so the casts below cannot cut a number. The
    // start time stays 64 bits wide and is taken unchecked.
    const bool kindOk = fields[1] == usage::kQualifying || fields[1] == usage::kRace ||
                        usage::IsPracticeSeconds(fields[1]);
    if (fields[0] < 1 || fields[0] > 8 || !kindOk || fields[3] < 0 || fields[3] > INT32_MAX)
        return std::nullopt;
    return RunningStint{static_cast<int>(fields[0]), static_cast<int>(fields[1]), fields[2],
                        static_cast<std::int32_t>(fields[3])};
}

std::optional<UsageRecord> ParseRecord(std::string_view text)
{
    std::int64_t fields[3];
    for (auto& field : fields) {
        const std::size_t comma = text.find(',');
        if (comma == std::string_view::npos)
            return std::nullopt;
        const auto n = ParseWholeNumber(text.substr(0, comma));
        if (!n)
            return std::nullopt;
        field = *n;
        text.remove_prefix(comma + 1);
    }
    if (fields[0] < 1 || fields[0] > 14 || fields[1] < 0 || fields[1] > INT32_MAX || fields[2] < 1 || fields[2] > 8 ||
        text.size() > kUsageDateBytes)
        return std::nullopt;
    return UsageRecord{std::string(text), static_cast<std::int32_t>(fields[0]), static_cast<std::int32_t>(fields[1]),
                       static_cast<std::int32_t>(fields[2])};
}

} // namespace

bool WriteUsageJournal(const std::filesystem::path& file, const UsageJournal& journal, std::string* error)
{
    if (journal.stints.empty() && journal.records.empty()) {
        if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
            if (error)
                *error = FileErrorText(file, "frase_file_cannot_remove");
            return false;
        }
        SyncFolder(file.parent_path());
        return true;
    }
    std::string text = std::string(kDateKey) + journal.date.substr(0, kUsageDateBytes) + "\r\n";
    if (!journal.records.empty() && journal.recordsAt)
        text += std::string(kRecordsAtKey) + std::to_string(*journal.recordsAt) + "\r\n";
    for (const UsageRecord& r : journal.records)
        text += std::string(kRecordKey) + std::to_string(r.kind) + "," + std::to_string(r.amount) + "," +
                std::to_string(r.lane) + "," + r.date.substr(0, kUsageDateBytes) + "\r\n";
    for (const RunningStint& s : journal.stints)
        text += std::string(kStintKey) + std::to_string(s.lane) + "," + std::to_string(s.kind) + "," +
                std::to_string(s.start) + "," + std::to_string(s.seconds) + "\r\n";
    return WriteFileAtomically(file, text, error);
}

bool ReadUsageJournal(const std::filesystem::path& file, UsageJournal& journal)
{
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return false;
    std::string bytes;
    if (!ReadWholeFile(file, bytes))
        return false;
    journal = {};
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string::npos)
            end = bytes.size();
        std::string_view line = std::string_view(bytes).substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = TrimView(line);
        if (line.starts_with(kDateKey)) {
            journal.date = std::string(line.substr(kDateKey.size(), kUsageDateBytes));
        } else if (line.starts_with(kStintKey)) {
            if (auto stint = ParseStint(line.substr(kStintKey.size())))
                journal.stints.push_back(*stint);
        } else if (line.starts_with(kRecordKey)) {
            if (auto record = ParseRecord(line.substr(kRecordKey.size())))
                journal.records.push_back(*record);
        } else if (line.starts_with(kRecordsAtKey)) {
            if (auto at = ParseWholeNumber(line.substr(kRecordsAtKey.size())); at && *at >= 0)
                journal.recordsAt = static_cast<std::size_t>(*at);
        }
    }
    return true;
}

std::vector<UsageRecord> StintRecords(const std::string& date, const std::vector<RunningStint>& stints)
{
    std::vector<UsageRecord> records;
    for (const RunningStint& s : stints) {
        records.push_back({date, s.kind, s.seconds, s.lane});
        if (usage::IsPracticeSeconds(s.kind))
            records.push_back({date, usage::PracticeOff(s.kind), 1, s.lane});
    }
    return records;
}

std::vector<UsageRecord> JournalRecords(const UsageJournal& journal)
{
    std::vector<UsageRecord> records = journal.records;
    for (UsageRecord& r : StintRecords(journal.date, journal.stints))
        records.push_back(std::move(r));
    return records;
}

} // namespace quen
