// Dates as the operator sees them: the machine's short date format (field
// order and separator from the locale's LC_TIME) with a four-digit year, and
// the local clock. Usage records, the usage report, report names and listing
// heads all go through here, so a date written is always read back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quen {

struct CivilDate {
    int year = 1970;
    int month = 1;
    int day = 1;
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

struct CivilDateTime {
    CivilDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend bool operator==(const CivilDateTime&, const CivilDateTime&) = default;
};

// Days since 1970-01-01 of the proleptic Gregorian calendar.
std::int64_t DayNumber(const CivilDate& date);
CivilDate DateOfDayNumber(std::int64_t days);
// Seconds since 1970-01-01 00:00 of the same calendar, no time zone involved.
std::int64_t SecondNumber(const CivilDateTime& moment);
bool ValidDate(const CivilDate& date);

struct ShortDateFormat {
    char order[3] = {'d', 'm', 'y'}; // field order: 'd' day, 'm' month, 'y' year
    char separator = '/';
    char timeSeparator = ':';
};

// Reads a strftime date pattern (D_FMT) and time pattern (T_FMT). A pattern
// that is not three numeric fields joined by one single-byte separator gives
// the day/month/year default, so the text always fits the 10 bytes of a record.
ShortDateFormat ShortDateFormatOfPatterns(std::string_view datePattern, std::string_view timePattern);

// The format of a named LC_TIME locale; the C and POSIX locales, and a
// locale that is not installed, give DD/MM/YYYY with ":" between time fields.
ShortDateFormat ShortDateFormatOfLocale(std::string_view name);
// The format of the environment's LC_TIME locale (LC_ALL, LC_TIME, LANG),
// read once.
const ShortDateFormat& SystemShortDateFormat();
// Tests and a changed machine setting replace it.
void SetSystemShortDateFormat(const ShortDateFormat& format);

std::string ShortDateText(const CivilDate& date, const ShortDateFormat& format);
std::string ShortDateText(const CivilDate& date);

// A date in the short format: the three fields in the format's order, day and
// month of one or two digits, a year of four digits (or two, taken as 20yy).
std::optional<CivilDate> ReadShortDate(std::string_view text, const ShortDateFormat& format);
std::optional<CivilDate> ReadShortDate(std::string_view text);
// A date optionally followed by blanks and a time of day "hh:mm" or "hh:mm:ss".
std::optional<CivilDateTime> ReadShortDateTime(std::string_view text, const ShortDateFormat& format);
std::optional<CivilDateTime> ReadShortDateTime(std::string_view text);

// "dd/mm/yyyy hh:mm" with the machine's date and time separators in place
// of "/" and ":" (the fixed order of listing and report heads).
std::string StampText(const CivilDateTime& moment, const ShortDateFormat& format);
std::string StampText(const CivilDateTime& moment);

// The local date and time. Tests fix it with SetLocalClock; an empty
// function restores the real clock.
CivilDateTime LocalNow();
void SetLocalClock(std::function<CivilDateTime()> clock);

// Today in the short format: the date text of usage records.
std::string TodayText();

} // namespace quen
