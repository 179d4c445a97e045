/*
 * Totals lane-use records over a date range and puts the result out twice, as an ini file of plain
 * amounts and as a printed listing. MakeUsageReport drives it: the two date texts become a
 * UsageRange, the usage file is walked into a UsageTotals, and both writers read that same object.
 * Unusable dates end the run before a file is touched, while a failed write is noted and the next
 * step still runs. Kinds and lanes count from 1 for callers and are shifted to 0-based indexes
 * where the arrays are used.
 */
#include "rental/usage_report.h"

#include "foundation/config_lookups.h"
#include "foundation/formats.h"
#include "foundation/ini_store.h"
#include "foundation/lanes.h"
#include "foundation/message_texts.h"
#include "foundation/startup.h"
#include "foundation/text_codec.h"
#include "results/listings/listing_writer.h"

namespace quen {

// Indexed by kind - 1. Seconds, "on" and "off" amounts each list plus, A, B, C in the same order;
// PutPracticeBlock relies on that order when it adds one index to three base kinds.
const std::array<const char*, 14> kUsageKindNames = {"qualifying", "race",  "practice +", "practice A", "practice B",
                                                     "practice C", "on +",  "on A",       "on B",       "on C",
                                                     "off +",      "off A", "off B",      "off C"};

namespace {

// Guards the table index: At and Add subtract 1 from both values without a further check, so a
// stray kind or lane from the file must be stopped here.
bool InRange(std::int32_t kind, std::int32_t lane)
{
    return kind >= usage::kFirstKind && kind <= usage::kLastKind && lane >= 1 && lane <= 8;
}

std::string RangeText(const UsageRange& range)
{
    // A time of day in the start is not shown: a range from 14:00 prints like one from midnight.
    return ShortDateText(range.start.date) + " ~ " + ShortDateText(range.end);
}

// One lane block: a heading line, the eight lanes, the sums.
void PutTimeBlock(const UsageTotals& totals, std::string_view heading, std::int32_t kind)
{
    ListingPut(1, UpperCase("[ " + std::string(heading) + " ]"));
    ListingNewLine();
    ListingNewLine();
    for (int lane = 1; lane <= 8; ++lane) {
        ListingPut(5, LaneColorName(lane));
        ListingPut(20, "=");
        ListingPut(22, UsageTimeText(totals.At(kind, lane)));
        ListingNewLine();
    }
    ListingNewLine();
    ListingPut(22, UsageTimeText(totals.Sum(kind)));
    ListingNewLine();
    ListingNewLine();
}

// index runs from 0 to 3 for plus, A, B, C and picks the mark, the time kind and the two switching
// kinds together.
void PutPracticeBlock(const UsageTotals& totals, int index, std::int64_t saleLength)
{
    static constexpr const char* kMarks[] = {" ] [+]", " ] [A]", " ] [B]", " ] [C]"};
    std::int32_t seconds = usage::kPracticePlus + index;
    std::int32_t on = usage::kOnPlus + index;
    std::int32_t off = usage::kOffPlus + index;

    ListingPut(1, UpperCase("[ " + LanguageText("word_practice") + kMarks[index]));
    ListingPut(22, UpperCase("[ " + LanguageText("word_time") + " ]"));
    ListingPut(32, UpperCase("[ " + LanguageText("word_coin") + " ]"));
    ListingPut(42, UpperCase("[ " + LanguageText("word_on") + " ]"));
    ListingPut(52, UpperCase("[ " + LanguageText("word_off") + " ]"));
    ListingNewLine();
    ListingNewLine();
    // Adds up whole coins per lane instead of dividing the summed time. Two lanes of 1000 s at a
    // sale length of 1800 give 0 + 0 = 0, although 2000 s together would give 1.
    std::int64_t coinSum = 0;
    for (int lane = 1; lane <= 8; ++lane) {
        std::int64_t coins = Coins(totals.At(seconds, lane), saleLength);
        coinSum += coins;
        ListingPut(5, LaneColorName(lane));
        ListingPut(20, "=");
        ListingPut(22, UsageTimeText(totals.At(seconds, lane)));
        ListingPut(32, std::to_string(coins));
        ListingPut(42, std::to_string(totals.At(on, lane)));
        ListingPut(52, std::to_string(totals.At(off, lane)));
        ListingNewLine();
    }
    ListingNewLine();
    ListingPut(22, UsageTimeText(totals.Sum(seconds)));
    ListingPut(32, std::to_string(coinSum));
    ListingPut(42, std::to_string(totals.Sum(on)));
    ListingPut(52, std::to_string(totals.Sum(off)));
    ListingNewLine();
    ListingNewLine();
}

} // namespace

UsageDateTexts InitialUsageDateTexts()
{
    CivilDate today = LocalNow().date;
    // Stepping back by day number gives the right yesterday across month and year ends as well.
    return {ShortDateText(DateOfDayNumber(DayNumber(today) - 1)), ShortDateText(today)};
}

UsageDateCheck CheckUsageDates(std::string_view startText, std::string_view endText)
{
    // The start is tested before the end, so when both are unreadable the start is reported first.
    // The range stays at its defaults on either early return.
    UsageDateCheck check;
    auto start = ReadShortDateTime(startText);
    if (!start) {
        check.fieldToFix = UsageDateField::kStart;
        return check;
    }
    auto end = ReadShortDate(endText);
    if (!end) {
        check.fieldToFix = UsageDateField::kEnd;
        return check;
    }
    check.range = {*start, *end};
    // The end counts as midnight of its day. A start of 14:00 on the end date is therefore later
    // than the end and refused, while the same date without a time passes.
    if (SecondNumber({*end, 0, 0, 0}) < SecondNumber(*start))
        check.fieldToFix = UsageDateField::kStart;
    return check;
}

std::int64_t UsageTotals::At(std::int32_t kind, std::int32_t lane) const
{
    return InRange(kind, lane) ? amounts_[kind - 1][lane - 1] : 0;
}

std::int64_t UsageTotals::Sum(std::int32_t kind) const
{
    std::int64_t sum = 0;
    for (int lane = 1; lane <= 8; ++lane)
        sum += At(kind, lane);
    return sum;
}

void UsageTotals::Add(const UsageRecord& record)
{
    if (InRange(record.kind, record.lane))
        amounts_[record.kind - 1][record.lane - 1] += record.amount;
}

UsageTotals TotalUsage(UsageFile& file, const UsageRange& range)
{
    UsageTotals totals;
    std::int64_t from = SecondNumber(range.start);
    std::int64_t to = DayNumber(range.end);
    // The usage file is shared and keeps a read position, so the count must begin by setting it
    // back.
    file.Rewind();
    UsageRecord record;
    while (file.Read(record)) {
        // A record whose date cannot be read belongs to no range.
        auto date = ReadShortDate(record.date);
        if (!date)
            continue;
        std::int64_t day = DayNumber(*date);
        // A record stands at midnight of its date, so a start of 14:00 leaves out its own day and
        // counts from the next one. The end is compared by day, which keeps the end date in.
        if (day * 86400 >= from && day <= to)
            totals.Add(record);
    }
    return totals;
}

bool SaveUsageTotals(const std::filesystem::path& file, const UsageTotals& totals, const UsageRange& range,
                     std::string* error)
{
    // The store starts empty, so nothing of an earlier rental.ini is carried over. Zero amounts
    // are written too, giving a full set of lanes in each section.
    IniStore store;
    store.Write("date", "start", ShortDateText(range.start.date));
    store.Write("date", "end", ShortDateText(range.end));
    for (std::int32_t kind = usage::kFirstKind; kind <= usage::kLastKind; ++kind)
        for (int lane = 1; lane <= 8; ++lane)
            store.Write(kUsageKindNames[kind - 1], std::to_string(lane), std::to_string(totals.At(kind, lane)));
    return store.Save(file, error);
}

PracticeSaleLengths ReadPracticeSaleLengths()
{
    // Same order as the marks and practice kinds of PutPracticeBlock, which gets its length by
    // this index.
    static constexpr const char* kKeys[] = {"time_session_practice", "time_session_practice_a",
                                            "time_session_practice_b", "time_session_practice_c"};
    PracticeSaleLengths lengths;
    // Text that is no whole number gives 0, not the default length of the struct; Coins then shows
    // 0 for that practice.
    for (int i = 0; i < 4; ++i)
        lengths.seconds[i] = ParseWholeNumber(GetParameter(kKeys[i])).value_or(0);
    return lengths;
}

// Rounds down: 3599 s at 1800 s a sale is 1. The test also keeps a zero length out of the
// division.
std::int64_t Coins(std::int64_t seconds, std::int64_t saleLength) { return saleLength > 0 ? seconds / saleLength : 0; }

std::string UsageTimeText(std::int64_t seconds)
{
    // 3725 s gives 1 hour, 62 % 60 = 2 minutes and 5 seconds, "01:02:05"; 360000 s gives
    // "100:00:00".
    std::int64_t hours = seconds / 3600;
    std::string hourText = std::to_string(hours);
    if (hourText.size() < 2)
        hourText.insert(0, 2 - hourText.size(), '0');
    return hourText + ":" + TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
}

bool WriteUsageListing(const UsageTotals& totals, const UsageRange& range, const PracticeSaleLengths& lengths,
                       std::string* error)
{
    if (!ListingOpen(error))
        return false;
    ListingHead(LanguageText("word_usage") + " " + LanguageText("word_slots") + " ( " + RangeText(range) + " )");
    ListingPut(1, std::string(80, '-'));
    ListingNewLine();
    ListingNewLine();
    PutTimeBlock(totals, LanguageText("word_qualifying"), usage::kQualifying);
    PutTimeBlock(totals, LanguageText("word_race"), usage::kRace);
    for (int i = 0; i < 4; ++i)
        PutPracticeBlock(totals, i, lengths.seconds[i]);
    // Asked once after the last line and before closing, so one test covers the whole listing, and
    // the listing is closed on failure too.
    bool ok = !Listing().WriteFailed();
    ListingClose();
    if (!ok && error)
        *error = ListingFilePath().string() + ": " + MessageText("frase_file_cannot_write");
    return ok;
}

UsageReportResult MakeUsageReport(std::string_view startText, std::string_view endText,
                                  const PracticeSaleLengths& lengths)
{
    UsageReportResult result;
    UsageDateCheck check = CheckUsageDates(startText, endText);
    result.fieldToFix = check.fieldToFix;
    if (check.fieldToFix != UsageDateField::kNone)
        return result;
    auto problem = [&](const std::string& text) { result.problems += (result.problems.empty() ? "" : "; ") + text; };
    // A usage file that could not be opened gives zeros that are no totals.
    if (!Usage().IsOpen())
        problem(UsageFilePath().string() + ": not open, no usage record was counted");
    UsageTotals totals = TotalUsage(Usage(), check.range);
    std::string error;
    if (!SaveUsageTotals(Program().folder / "rental.ini", totals, check.range, &error))
        problem(error);
    // Runs even when rental.ini could not be saved, so listed speaks for the listing alone while
    // problems may name both files.
    result.listed = WriteUsageListing(totals, check.range, lengths, &error);
    if (!result.listed)
        problem(error);
    return result;
}

} // namespace quen
