#include "rental/usage_prune.h"

#include "foundation/atomic_file.h"
#include "foundation/config_lookups.h"
#include "foundation/event_log.h"
#include "foundation/formats.h"
#include "foundation/startup.h"
#include "foundation/text_codec.h"
#include "foundation/unique_fd.h"
#include "rental/usage_file.h"
#include "rental/usage_spool.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quen {

bool PruneUsageFile(const std::filesystem::path& usageFile, int preserveDays, const CivilDateTime& now,
                    std::string* error)
{
    auto fail = [&](std::string reason) {
        if (error)
            *error = std::move(reason);
        return false;
    };

    UsageFile source;
    std::string reason;
    if (!source.Open(usageFile, &reason))
        return fail(reason);

    std::filesystem::path temp = usageFile.parent_path() / "temp.dat";
    UniqueFd out(OpenFile(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!out.Valid())
        return fail(FileErrorText(temp, "frase_file_cannot_create"));

    // Blocks of whole records both ways: a club's years of records are a few
    // dozen system calls, not two per record. Each kept record is written as
    // it decodes, exactly as a record-by-record copy writes it.
    constexpr std::size_t kBlockRecords = 43690; // just under 1 MiB
    const std::int64_t cutoff = SecondNumber(now) - static_cast<std::int64_t>(preserveDays) * 86400;
    // Records come in runs of one date: its decision is kept for the next record.
    std::string lastDate;
    bool lastKept = false, seen = false;
    std::string in, kept;
    kept.reserve(kBlockRecords * kUsageRecordSize);
    UsageRecord record;
    while (source.ReadBlock(in, kBlockRecords) > 0) {
        kept.clear();
        for (std::size_t at = 0; at < in.size(); at += kUsageRecordSize) {
            record = DecodeUsageRecord(std::string_view(in).substr(at, kUsageRecordSize));
            if (!seen || record.date != lastDate) {
                auto date = ReadShortDate(record.date);
                lastKept = !(date && DayNumber(*date) * 86400 < cutoff);
                lastDate = record.date;
                seen = true;
            }
            if (!lastKept)
                continue;
            kept.resize(kept.size() + kUsageRecordSize);
            EncodeUsageRecordInto(record, kept.data() + kept.size() - kUsageRecordSize);
        }
        if (!WriteAll(out.Get(), kept)) {
            std::string why = FileErrorText(temp, "frase_file_cannot_write");
            out.Reset();
            ::unlink(temp.c_str());
            return fail(why);
        }
    }
    // A read that stopped before the end would drop the unread records.
    if (!source.AtEnd()) {
        std::string why = FileErrorText(usageFile, "frase_file_cannot_be_read_to_end");
        source.Close();
        out.Reset();
        ::unlink(temp.c_str());
        return fail(why);
    }
    source.Close();

    if (::fsync(out.Get()) != 0) {
        std::string why = FileErrorText(temp, "frase_file_cannot_flush");
        out.Reset();
        ::unlink(temp.c_str());
        return fail(why);
    }
    if (!out.Close()) {
        std::string why = FileErrorText(temp, "frase_file_cannot_close");
        ::unlink(temp.c_str());
        return fail(why);
    }
    // The rename replaces rental.dat in one step: there is never a moment
    // without a whole usage file.
    if (::rename(temp.c_str(), usageFile.c_str()) != 0) {
        std::string why = FileErrorText(usageFile, "frase_file_cannot_replace");
        ::unlink(temp.c_str());
        return fail(why);
    }
    SyncFolder(usageFile.parent_path());
    return true;
}

std::optional<int> PreserveDays(std::string_view text)
{
    const std::optional<int> days = ParseInt(text);
    if (!days || *days < 0)
        return std::nullopt;
    return days;
}

bool PruneUsageFile(std::string* error)
{
    std::string setting = GetParameter("usage_preserve_days");
    auto days = PreserveDays(setting);
    if (!days) {
        std::string reason = "usage_preserve_days : not a number of days: " + setting;
        LogEvent(reason);
        if (error)
            *error = reason;
        return false;
    }
    // The open file would keep the replaced one; reopen it on the new file.
    bool wasOpen = Usage().IsOpen();
    Usage().Close();
    std::string reason;
    bool ok = PruneUsageFile(UsageFilePath(), *days, LocalNow(), &reason);
    if (!ok) {
        LogEvent("usage prune : " + reason);
        if (error)
            *error = reason;
    }
    if (wasOpen)
        OpenUsageFile();
    return ok;
}

void PrepareUsageFileAtStartup()
{
    // Stints a kill or a power cut stopped and records a full disk kept:
    // their records first, so the prune sees them as any other record of
    // their day.
    OpenUsageFile();
    const UsageRecovery recovered = ProgramUsageSpool().Recover();
    if (recovered.repeated > 0)
        LogEvent("usage journal : " + std::to_string(recovered.repeated) +
                 " records found already written, not written again");
    if (recovered.written > 0)
        LogEvent("usage journal : " + std::to_string(recovered.written) + " records of an interrupted session written");
    if (recovered.kept > 0) {
        // The journal points at record numbers the prune would change.
        LogEvent("usage journal : " + std::to_string(recovered.kept) +
                 " records kept to be written later, no prune: " + recovered.error);
        return;
    }
    PruneUsageFile();
}

} // namespace quen
