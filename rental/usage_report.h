// The lane usage report: totals of the usage records per lane and kind over a
// date range, kept in rental.ini and printed as a listing.
#pragma once

#include "foundation/short_date.h"
#include "rental/usage_file.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quen {

// Section names of rental.ini, kind 1 first.
extern const std::array<const char*, 14> kUsageKindNames;

// The field the operator has to correct.
enum class UsageDateField { kNone, kStart, kEnd };

struct UsageRange {
    CivilDateTime start; // may carry a time of day
    CivilDate end;
};

struct UsageDateCheck {
    UsageDateField fieldToFix = UsageDateField::kNone;
    UsageRange range;
};

// What the date fields hold when the program starts: yesterday and today.
struct UsageDateTexts {
    std::string start;
    std::string end;
};
UsageDateTexts InitialUsageDateTexts();

// The start is read as a date with an optional time of day, the end as a
// date; an unreadable start, an unreadable end, or an end before the start
// names the field to fix.
UsageDateCheck CheckUsageDates(std::string_view startText, std::string_view endText);

class UsageTotals {
public:
    // Amount summed for kind 1..14 and lane 1..8; 0 outside.
    std::int64_t At(std::int32_t kind, std::int32_t lane) const;
    std::int64_t Sum(std::int32_t kind) const;
    // Adds the record when its kind and lane are in range.
    void Add(const UsageRecord& record);

private:
    std::array<std::array<std::int64_t, 8>, 14> amounts_{};
};

// Totals of the records dated from the start (records are at midnight) to
// the end, both included; reads the file from its first record.
UsageTotals TotalUsage(UsageFile& file, const UsageRange& range);

// Writes rental.ini: [date] start and end, then the fourteen kind sections
// with lanes "1".."8".
bool SaveUsageTotals(const std::filesystem::path& file, const UsageTotals& totals, const UsageRange& range,
                     std::string* error);

// Lengths in seconds of one practice sale of [+], [A], [B], [C].
struct PracticeSaleLengths {
    std::array<std::int64_t, 4> seconds{1800, 300, 600, 900};
};
PracticeSaleLengths ReadPracticeSaleLengths();

// Whole sales the used time amounts to; 0 when the sale length is not positive.
std::int64_t Coins(std::int64_t seconds, std::int64_t saleLength);

// "hh:mm:ss"; hours keep every digit past 99.
std::string UsageTimeText(std::int64_t seconds);

// Writes the report listing into printer.txt.
bool WriteUsageListing(const UsageTotals& totals, const UsageRange& range, const PracticeSaleLengths& lengths,
                       std::string* error);

struct UsageReportResult {
    UsageDateField fieldToFix = UsageDateField::kNone; // kNone: the dates were good
    bool listed = false;                               // printer.txt holds the report
    std::string problems;                              // files not read or written, in plain words; empty when none
};

// ENTER in the end field: checks the dates; when they are good, totals the
// program's usage file, replaces rental.ini in the program folder and writes
// the listing. A usage file that is not open still lists (zeros) but says so.
UsageReportResult MakeUsageReport(std::string_view startText, std::string_view endText,
                                  const PracticeSaleLengths& lengths);

} // namespace quen
