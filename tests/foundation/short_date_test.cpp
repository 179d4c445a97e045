/*
 * Checks how short dates are written and read in the machine's format, and the day arithmetic
 * behind them. A ShortDateFormat holds the order of day, month and year with the separators, and
 * comes from locale patterns or a locale's name. The writing and reading functions take it as an
 * argument, while TodayText uses the format and clock set for the process. Dates and moments are
 * compared through DayNumber and SecondNumber, which count from 1 January 1970.
 */
#include "foundation/short_date.h"

#include <gtest/gtest.h>

namespace quen {
namespace {

// The order needs at least three letters, as three are read without looking at the length. The
// time separator keeps its default.
ShortDateFormat Format(const char* order, char separator)
{
    ShortDateFormat f;
    for (int i = 0; i < 3; ++i)
        f.order[i] = order[i];
    f.separator = separator;
    return f;
}

// Joins the order and the separator into one text such as "dmy/", so that a single comparison
// covers both.
std::string OrderOf(const ShortDateFormat& f) { return {f.order[0], f.order[1], f.order[2], f.separator}; }

TEST(ShortDate, FormatFromLocalePatterns)
{
    // %F is short for %Y-%m-%d and %D for %m/%d/%y, so they give "ymd-" and "mdy/". Marks between
    // the percent sign and the letter, as in %-m or %OH, do not change the field. A time pattern
    // without a separator of its own, like %r or an empty one, gives a colon.
    struct Case {
        const char* date;
        const char* time;
        const char* expected; // order then separator
        char timeSeparator;
    } cases[] = {
        {"%d/%m/%Y", "%H:%M:%S", "dmy/", ':'},
        {"%d.%m.%Y", "%H.%M.%S", "dmy.", '.'},
        {"%m/%d/%y", "%r", "mdy/", ':'}, // two-digit year patterns still write four digits
        {"%Y-%m-%d", "%T", "ymd-", ':'},
        {"%F", "%k:%M", "ymd-", ':'},
        {"%D", "", "mdy/", ':'},
        {"%e/%-m/%Y", "%OH:%M", "dmy/", ':'},
        // Not three fields with one separator: the day/month/year default.
        {"%Y. %m. %d.", "%H:%M", "dmy/", ':'},
        {"%A %d %B %Y", "%H:%M", "dmy/", ':'},
        {"%d/%m-%Y", "%H:%M", "dmy/", ':'},
        {"%d/%d/%Y", "%H:%M", "dmy/", ':'},
        {"", "", "dmy/", ':'},
    };
    for (const Case& c : cases) {
        ShortDateFormat f = ShortDateFormatOfPatterns(c.date, c.time);
        EXPECT_EQ(OrderOf(f), c.expected) << c.date;
        EXPECT_EQ(f.timeSeparator, c.timeSeparator) << c.time;
    }
}

TEST(ShortDate, CLocaleAndUnknownLocalesGiveDayMonthYear)
{
    // These names must all end in the default, among them an empty name and one that no machine is
    // expected to have.
    for (const char* name : {"C", "POSIX", "C.UTF-8", "", "xx_NOWHERE.UTF-8"}) {
        ShortDateFormat f = ShortDateFormatOfLocale(name);
        EXPECT_EQ(OrderOf(f), "dmy/") << name;
        EXPECT_EQ(f.timeSeparator, ':') << name;
    }
    EXPECT_EQ(ShortDateText({2010, 3, 15}, ShortDateFormatOfLocale("C")), "15/03/2010");
}

TEST(ShortDate, WrittenTextReadsBack)
{
    // The dates include a leap day and the last and first days of a year, where a mistake in the
    // order or the month length would show.
    const CivilDate dates[] = {{2010, 3, 15}, {2024, 2, 29}, {1999, 12, 31}, {2026, 1, 1}};
    const ShortDateFormat formats[] = {Format("dmy", '/'), Format("mdy", '/'), Format("ymd", '-'), Format("dmy", '.')};
    for (const auto& f : formats) {
        for (const auto& d : dates) {
            std::string text = ShortDateText(d, f);
            // Two digits each for day and month, four for the year and two separators make 10
            // characters, whatever the order.
            EXPECT_EQ(text.size(), 10u) << text;
            EXPECT_EQ(ReadShortDate(text, f), d) << text;
            // A date without a time is read as midnight, so its second number is the day number
            // times the 86400 seconds of a day.
            auto moment = ReadShortDateTime(text, f);
            ASSERT_TRUE(moment) << text;
            EXPECT_EQ(moment->date, d);
            EXPECT_EQ(SecondNumber(*moment), DayNumber(d) * 86400);
        }
    }
    EXPECT_EQ(ShortDateText({2010, 3, 15}, Format("mdy", '/')), "03/15/2010");
    EXPECT_EQ(ShortDateText({2010, 3, 15}, Format("ymd", '-')), "2010-03-15");
}

TEST(ShortDate, ReadingTypedTexts)
{
    ShortDateFormat f = Format("dmy", '/');
    EXPECT_EQ(ReadShortDate("5/3/2010", f), (CivilDate{2010, 3, 5}));
    // Outer spaces are ignored and a year of two digits is completed, here 10 to 2010.
    EXPECT_EQ(ReadShortDate(" 15/03/10 ", f), (CivilDate{2010, 3, 15}));
    // The refused texts include days that do not exist, such as 29 February 2023, a wrong
    // separator, and anything left over after the date. A time is left over too, since
    // ReadShortDate takes dates only.
    for (const char* bad : {"", "15/03", "15-03-2010", "31/02/2010", "29/02/2023", "15/13/2010", "00/01/2010",
                            "15/03/2010 12:00", "15/03/20100", "abc", "15/03/2010x"})
        EXPECT_FALSE(ReadShortDate(bad, f)) << bad;

    auto moment = ReadShortDateTime("14/03/2010 12:00", f);
    ASSERT_TRUE(moment);
    EXPECT_EQ(moment->hour, 12);
    EXPECT_EQ(moment->minute, 0);
    // More than one space may stand before the time, and the hour may have one digit. The minute
    // may not: "12:0" is refused below.
    moment = ReadShortDateTime("14/03/2010  7:05:09", f);
    ASSERT_TRUE(moment);
    // Taking off the day's own seconds leaves the time of day: 25200 + 300 + 9 = 25509.
    EXPECT_EQ(SecondNumber(*moment) - DayNumber({2010, 3, 14}) * 86400, 7 * 3600 + 5 * 60 + 9);
    for (const char* bad :
         {"14/03/201012:00", "14/03/2010 24:00", "14/03/2010 12:60", "14/03/2010 12", "14/03/2010 12:0"})
        EXPECT_FALSE(ReadShortDateTime(bad, f)) << bad;
}

TEST(ShortDate, DayNumbersAcrossMonthsAndLeapYears)
{
    EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
    EXPECT_EQ(DayNumber({2010, 3, 1}) - DayNumber({2010, 2, 28}), 1);
    // From 28 February to 1 March is two days in a leap year and one otherwise. 2000 is a leap
    // year because 400 divides it, while 1900 is not, as a century year that 400 does not divide.
    EXPECT_EQ(DayNumber({2024, 3, 1}) - DayNumber({2024, 2, 28}), 2);
    EXPECT_EQ(DayNumber({2000, 3, 1}) - DayNumber({2000, 2, 28}), 2);
    EXPECT_EQ(DayNumber({1900, 3, 1}) - DayNumber({1900, 2, 28}), 1);
    // The way there and back must also hold before 1970, hence the negative number. 14683 is 15
    // March 2010.
    for (std::int64_t d : {-1000, 0, 14683, 20000, 40000})
        EXPECT_EQ(DayNumber(DateOfDayNumber(d)), d);
}

TEST(ShortDate, StampUsesTheMachineSeparators)
{
    // The seconds are cut off, not rounded: 9:07:59 is stamped 09:07.
    CivilDateTime moment{{2010, 3, 5}, 9, 7, 59};
    EXPECT_EQ(StampText(moment, Format("dmy", '/')), "05/03/2010 09:07");
    ShortDateFormat dotted = Format("ymd", '.');
    dotted.timeSeparator = '.';
    // The field order of the stamp is fixed; only the separators follow the machine.
    EXPECT_EQ(StampText(moment, dotted), "05.03.2010 09.07");
}

TEST(ShortDate, FixedClock)
{
    // TodayText takes its date from this clock, so the result does not depend on the day the test
    // runs.
    SetLocalClock([] { return CivilDateTime{{2010, 3, 15}, 10, 0, 0}; });
    SetSystemShortDateFormat(Format("dmy", '/'));
    EXPECT_EQ(TodayText(), "15/03/2010");
    // An empty function brings back the machine's own clock, which is then expected to show a year
    // other than the fixed one.
    SetLocalClock({});
    EXPECT_NE(LocalNow().date.year, 2010);
}

} // namespace
} // namespace quen
