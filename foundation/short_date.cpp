/*
 * Turns calendar dates and times into text and back, using a field order and separators taken from
 * the environment's time locale, and converts dates to day numbers. A locale's date and time
 * patterns are expanded, parsed into a ShortDateFormat and kept in one process-wide holder, which
 * the overloads without a format argument use. The readers pass one cursor, pos, through the
 * number and date steps and return nullopt at the first thing that does not fit. The holder and
 * the clock override can both be replaced at run time, which changes what those overloads and
 * LocalNow give from then on.
 */
#include "foundation/short_date.h"

#include "foundation/formats.h"

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <langinfo.h>
#include <locale.h>
#include <mutex>

namespace quen {
namespace {

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Needs m in 1..12, since it indexes the table with m - 1; ValidDate tests the month before it
// calls this.
int DaysInMonth(int y, int m)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

std::string FourDigits(int n)
{
    // Pads first and then keeps the last four characters: 987 becomes "0000987" and then "0987". A
    // number above 9999 would lose its leading digits, which the year limit in ValidDate rules out
    // for dates that passed it.
    std::string text = "0000" + std::to_string(n);
    return text.substr(text.size() - 4);
}

// Expands the composite conversions a date pattern may use.
std::string ExpandPattern(std::string_view pattern)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A '%' that ends the pattern has no letter after it and is copied as it stands;
        // Conversion then returns '\0' for it.
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            char c = pattern[i + 1];
            if (c == 'D') {
                out += "%m/%d/%y";
                ++i;
                continue;
            }
            if (c == 'F') {
                out += "%Y-%m-%d";
                ++i;
                continue;
            }
            if (c == 'T' || c == 'R') {
                out += c == 'T' ? "%H:%M:%S" : "%H:%M";
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

// One conversion at pattern[i] == '%': skips flags and E/O modifiers and
// returns the conversion letter, leaving i on it.
char Conversion(std::string_view pattern, std::size_t& i)
{
    ++i;
    // The skipped characters change padding, case or digits but not which field is meant, so "%-d"
    // and "%Od" both give 'd'.
    while (i < pattern.size() && std::string_view("-_0^#EO").find(pattern[i]) != std::string_view::npos)
        ++i;
    return i < pattern.size() ? pattern[i] : '\0';
}

// Collects literal text in `between` and checks it whenever a conversion arrives. "%d.%m.%Y" gives
// the order d, m, y and the separator '.', while "%d %b %Y" is refused at %b because a month name
// is not numeric.
std::optional<ShortDateFormat> ParseDatePattern(std::string_view raw)
{
    std::string pattern = ExpandPattern(raw);
    ShortDateFormat format;
    int fields = 0;
    std::string between;
    std::string separator;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            between += pattern[i];
            continue;
        }
        char c = Conversion(pattern, i);
        // Both year forms count as the same field, because the text is written with four year
        // digits whichever one the locale uses.
        char field = c == 'd' || c == 'e' ? 'd' : c == 'm' ? 'm' : c == 'y' || c == 'Y' ? 'y' : '\0';
        // The count check also keeps the write to order[fields] below inside its three elements.
        if (field == '\0' || fields == 3)
            return std::nullopt;
        // With repeats refused, three accepted fields are sure to be one day, one month and one
        // year.
        for (int k = 0; k < fields; ++k)
            if (format.order[k] == field)
                return std::nullopt;
        if (fields == 0) {
            if (!between.empty())
                return std::nullopt;
        } else {
            // A digit as separator would run into the numbers around it when the date is read
            // back. The size test refuses both adjoining fields and separators such as ", ".
            if (between.size() != 1 || std::isdigit(static_cast<unsigned char>(between[0])))
                return std::nullopt;
            if (fields == 1)
                separator = between;
            else if (between != separator)
                return std::nullopt;
        }
        format.order[fields++] = field;
        between.clear();
    }
    // The order of the tests matters: separator[0] is a real separator only once three fields have
    // been accepted. Text left in `between` is a tail after the last field, as in "%Y-%m-%d.", and
    // is refused.
    if (fields != 3 || !between.empty() || static_cast<unsigned char>(separator[0]) >= 0x80)
        return std::nullopt;
    format.separator = separator[0];
    return format;
}

// Takes the byte between the first suitable hour conversion and the conversion right after it, so
// "%H.%M.%S" gives '.'. An hour followed by several bytes, a digit or a non-ASCII byte does not
// count, and ':' is the result when nothing qualifies.
char TimeSeparatorOfPattern(std::string_view raw)
{
    std::string pattern = ExpandPattern(raw);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%')
            continue;
        char c = Conversion(pattern, i);
        if ((c == 'H' || c == 'I' || c == 'k' || c == 'l') && i + 2 < pattern.size() && pattern[i + 2] == '%' &&
            !std::isdigit(static_cast<unsigned char>(pattern[i + 1])) &&
            static_cast<unsigned char>(pattern[i + 1]) < 0x80)
            return pattern[i + 1];
    }
    return ':';
}

// The prefix test covers names such as "C.UTF-8"; an empty name means the environment selected
// nothing.
bool IsCLocaleName(std::string_view name)
{
    return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

// The LC_TIME locale name the environment selects, as setlocale would.
std::string EnvironmentTimeLocale()
{
    // The order is the precedence: LC_ALL overrides LC_TIME, which overrides LANG. A variable set
    // to empty text counts as unset.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return {};
}

// `once` guards the single load from the locale, and `replaced` tells that load to leave a format
// set by hand alone.
struct SystemFormatHolder {
    std::once_flag once;
    ShortDateFormat format;
    bool replaced = false;
};

SystemFormatHolder& Holder()
{
    static SystemFormatHolder holder;
    return holder;
}

std::function<CivilDateTime()>& ClockOverride()
{
    static std::function<CivilDateTime()> clock;
    return clock;
}

// Reads 1..maxDigits decimal digits at text[pos].
bool ReadNumber(std::string_view text, std::size_t& pos, int maxDigits, int& value, int& digits)
{
    value = 0;
    digits = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) && digits < maxDigits) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    // A run of digits longer than maxDigits fails instead of being split: "123" with a limit of 2
    // reads 12, then sees the 3. pos has moved even on failure, so callers give up rather than
    // retry from it.
    return digits > 0 && !(pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])));
}

// Parses the date at the start of text; pos ends after it.
std::optional<CivilDate> ReadDatePart(std::string_view text, std::size_t& pos, const ShortDateFormat& format)
{
    // With the order d, m, y and '/', "5/3/24" gives 5 March 2024. The separator must follow each
    // of the first two fields directly, with no blanks around it.
    CivilDate date;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (pos >= text.size() || text[pos] != format.separator)
                return std::nullopt;
            ++pos;
        }
        int value = 0, digits = 0;
        bool year = format.order[k] == 'y';
        if (!ReadNumber(text, pos, year ? 4 : 2, value, digits))
            return std::nullopt;
        // Four digits are taken literally, so "0024" is the year 24, while one or two digits count
        // from 2000. Three digits fit neither reading and are refused.
        if (year) {
            if (digits == 4)
                date.year = value;
            else if (digits <= 2)
                date.year = 2000 + value;
            else
                return std::nullopt;
        } else if (format.order[k] == 'd') {
            date.day = value;
        } else {
            date.month = value;
        }
    }
    // The fields were only read as numbers so far; this is where 31/02 or month 13 is turned away.
    if (!ValidDate(date))
        return std::nullopt;
    return date;
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    return pos;
}

} // namespace

// Counts 400-year eras of 146097 days, then the days within the era. For 1970-01-01 the shifted
// year is 1969, so era is 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 gives 0.
std::int64_t DayNumber(const CivilDate& date)
{
    // Days from civil, shifted so the year starts in March.
    std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    // Integer division truncates toward zero, so negative years are moved down first: -1 gives era
    // -1 and yoe 399, keeping yoe in 0..399.
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    // March becomes 0 and February 11, which puts a leap day at the very end of the shifted year,
    // where it moves no other month.
    std::int64_t mp = (date.month + 9) % 12;
    // Months from March on repeat a 153-day pattern every five months; for April, mp is 1 and (153
    // + 2) / 5 gives the 31 days of March before it.
    std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DayNumber, through the same March-based years and eras; both must keep the same
// 719468 offset.
CivilDate DateOfDayNumber(std::int64_t days)
{
    days += 719468;
    std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    std::int64_t doe = days - era * 146097;
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096 - 100 + 4
    // - 1 is 145999, which gives year 399 and not 400.
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    CivilDate date;
    date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp 0..9 is March to December, and 10 and 11 are January and February, which belong to the
    // next calendar year; the year line below therefore needs the month set first.
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.year = static_cast<int>(yoe + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

std::int64_t SecondNumber(const CivilDateTime& moment)
{
    return DayNumber(moment.date) * 86400 + moment.hour * 3600 + moment.minute * 60 + moment.second;
}

bool ValidDate(const CivilDate& date)
{
    return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= DaysInMonth(date.year, date.month);
}

ShortDateFormat ShortDateFormatOfPatterns(std::string_view datePattern, std::string_view timePattern)
{
    ShortDateFormat format = ParseDatePattern(datePattern).value_or(ShortDateFormat{});
    format.timeSeparator = TimeSeparatorOfPattern(timePattern);
    return format;
}

ShortDateFormat ShortDateFormatOfLocale(std::string_view name)
{
    ShortDateFormat fallback;
    if (IsCLocaleName(name))
        return fallback;
    // A separate locale object is used so the process's own locale stays untouched.
    locale_t locale = ::newlocale(LC_TIME_MASK, std::string(name).c_str(), static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return fallback;
    // The pattern strings belong to the locale object, so they must be parsed before it is freed;
    // the result keeps only single characters.
    ShortDateFormat format = ShortDateFormatOfPatterns(::nl_langinfo_l(D_FMT, locale), ::nl_langinfo_l(T_FMT, locale));
    ::freelocale(locale);
    return format;
}

const ShortDateFormat& SystemShortDateFormat()
{
    SystemFormatHolder& holder = Holder();
    // Concurrent first callers wait here until one of them has loaded the format.
    std::call_once(holder.once, [&] {
        if (!holder.replaced)
            holder.format = ShortDateFormatOfLocale(EnvironmentTimeLocale());
    });
    return holder.format;
}

void SetSystemShortDateFormat(const ShortDateFormat& format)
{
    SystemFormatHolder& holder = Holder();
    holder.replaced = true;
    // Spends the once flag, so that a later first call of SystemShortDateFormat cannot load the
    // locale over the format given here. If the flag is already spent this does nothing and the
    // assignment below simply replaces the value.
    std::call_once(holder.once, [] {});
    holder.format = format;
}

std::string ShortDateText(const CivilDate& date, const ShortDateFormat& format)
{
    std::string text;
    for (int k = 0; k < 3; ++k) {
        if (k > 0)
            text += format.separator;
        char field = format.order[k];
        text += field == 'y' ? FourDigits(date.year) : TwoDigits(field == 'd' ? date.day : date.month);
    }
    return text;
}

std::string ShortDateText(const CivilDate& date) { return ShortDateText(date, SystemShortDateFormat()); }

std::optional<CivilDate> ReadShortDate(std::string_view text, const ShortDateFormat& format)
{
    std::size_t pos = SkipBlanks(text, 0);
    auto date = ReadDatePart(text, pos, format);
    // Blanks may surround the date, but other text after it makes the whole reading fail.
    if (!date || SkipBlanks(text, pos) != text.size())
        return std::nullopt;
    return date;
}

std::optional<CivilDate> ReadShortDate(std::string_view text) { return ReadShortDate(text, SystemShortDateFormat()); }

std::optional<CivilDateTime> ReadShortDateTime(std::string_view text, const ShortDateFormat& format)
{
    std::size_t pos = SkipBlanks(text, 0);
    auto date = ReadDatePart(text, pos, format);
    if (!date)
        return std::nullopt;
    CivilDateTime moment;
    moment.date = *date;
    std::size_t next = SkipBlanks(text, pos);
    // A date alone is accepted and means midnight, the default time of CivilDateTime.
    if (next == text.size())
        return moment;
    // Something follows the date without a blank between them, as in "05/03/2024x".
    if (next == pos)
        return std::nullopt;
    pos = next;
    int digits = 0;
    if (!ReadNumber(text, pos, 2, moment.hour, digits))
        return std::nullopt;
    if (pos >= text.size() || text[pos] != format.timeSeparator)
        return std::nullopt;
    ++pos;
    // The hour may have one digit but minutes and seconds need two: "9:05" is read, "9:5" is not.
    if (!ReadNumber(text, pos, 2, moment.minute, digits) || digits != 2)
        return std::nullopt;
    if (pos < text.size() && text[pos] == format.timeSeparator) {
        ++pos;
        if (!ReadNumber(text, pos, 2, moment.second, digits) || digits != 2)
            return std::nullopt;
    }
    if (SkipBlanks(text, pos) != text.size() || moment.hour > 23 || moment.minute > 59 || moment.second > 59)
        return std::nullopt;
    return moment;
}

std::optional<CivilDateTime> ReadShortDateTime(std::string_view text)
{
    return ReadShortDateTime(text, SystemShortDateFormat());
}

std::string StampText(const CivilDateTime& moment, const ShortDateFormat& format)
{
    // Day, month, year whatever format.order says; only the separators come from the format.
    return TwoDigits(moment.date.day) + format.separator + TwoDigits(moment.date.month) + format.separator +
           FourDigits(moment.date.year) + " " + TwoDigits(moment.hour) + format.timeSeparator +
           TwoDigits(moment.minute);
}

std::string StampText(const CivilDateTime& moment) { return StampText(moment, SystemShortDateFormat()); }

CivilDateTime LocalNow()
{
    if (ClockOverride())
        return ClockOverride()();
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::localtime_r(&now, &parts);
    CivilDateTime moment;
    // tm_year counts from 1900 and tm_mon from 0.
    moment.date = {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
    moment.hour = parts.tm_hour;
    moment.minute = parts.tm_min;
    moment.second = parts.tm_sec;
    return moment;
}

void SetLocalClock(std::function<CivilDateTime()> clock) { ClockOverride() = std::move(clock); }

std::string TodayText() { return ShortDateText(LocalNow().date); }

} // namespace quen
