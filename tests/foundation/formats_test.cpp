/*
 * Pins down the conversions between numbers and text, the arithmetic that stops at its limits, and
 * the password digests and records. Most tests run a table of inputs through one function and
 * print the failing input. The tables sit on the edges: rounding points, the limits of integer
 * types and text that is only partly a number. The functions differ in how they report bad input:
 * a fallback of 1, an empty optional or an exception.
 */
#include "foundation/formats.h"
#include "foundation/password_digest.h"

#include <gtest/gtest.h>
#include <limits>

namespace quen {
namespace {

// One row names the function to call, so three formats share a table and a loop.
struct TimeCase {
    std::string (*format)(std::int32_t);
    std::int32_t t;
    const char* text;
};

// Times count ten-thousandths of a second. A lap of 123456 is 12.3456 s; from 600000 on, minutes
// appear and only tenths are kept, cut and not rounded. 61234567 is 102 min 3.4567 s and gives
// "02:03.4", so whole hours are dropped.
TEST(Formats, TimeTexts)
{
    // Clock times round to the nearest second, with 5000 still going down: 5995001 is 599.5001 s
    // and becomes ten minutes. The last-second format writes the whole thousands followed by a 0:
    // 4321 gives 4 and "40", and 10000 gives 10 and so the three digits "100".
    const TimeCase cases[] = {
        {FormatLapTime, 0, "00.0000"},           {FormatLapTime, 9999, "00.9999"},
        {FormatLapTime, 123456, "12.3456"},      {FormatLapTime, 599999, "59.9999"},
        {FormatLapTime, 600000, "01:00.0"},      {FormatLapTime, 754321, "01:15.4"},
        {FormatLapTime, 61234567, "02:03.4"},    {FormatClockTime, 5000, "00:00:00"},
        {FormatClockTime, 5001, "00:00:01"},     {FormatClockTime, 19999, "00:00:02"},
        {FormatClockTime, 1800000, "00:03:00"},  {FormatClockTime, 5995001, "00:10:00"},
        {FormatClockTime, 35995001, "01:00:00"}, {FormatLastSecond, 0, "00:00.00"},
        {FormatLastSecond, 999, "00:00.00"},     {FormatLastSecond, 4321, "00:00.40"},
        {FormatLastSecond, 9999, "00:00.90"},    {FormatLastSecond, 10000, "00:00.100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.format(c.t), c.text) << "t = " << c.t;
}

TEST(Formats, TextToNumberTakesCommaOrPointAndFallsBackToOne)
{
    // The whole text must be one plain number. Two separators, as in "1.234,5", give the fallback,
    // and so does "inf", which strtod would accept. A caller cannot tell a typed 1 from a failure.
    const std::pair<const char*, double> cases[] = {
        {"0,75", 0.75}, {"0.75", 0.75}, {"1,5", 1.5},     {"-2", -2.0},   {" 3 ", 3.0},
        {"abc", 1.0},   {"", 1.0},      {"1.234,5", 1.0}, {"1,2,3", 1.0}, {"inf", 1.0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(TextToNumber(text), value) << '"' << text << '"';
}

TEST(Formats, WholeNumbersAsTypedOrHandEdited)
{
    // Blanks around the number and one sign are accepted. A valid start is not enough, so "12A"
    // gives nothing instead of 12, and "0" is a value, distinct from no value.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"12", 12},
        {" +7\t", 7},
        {"-3", -3},
        {"0", 0},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"12A", std::nullopt},
        {"1.5", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ParseWholeNumber(text), value) << '"' << text << '"';
}

TEST(Formats, WholeNumbersInARange)
{
    struct Case {
        const char* text;
        std::int64_t low, high;
        std::optional<std::int64_t> value;
    };
    // Both limits belong to the range. The last row does not fit 64 bits and must give no value,
    // not the nearest limit.
    const Case cases[] = {
        {"1", 1, 65535, 1},
        {"65535", 1, 65535, 65535},
        {"0", 1, 65535, std::nullopt},
        {"65536", 1, 65535, std::nullopt},
        {" -4 ", -10, 0, -4},
        {"x", 0, 9, std::nullopt},
        {"99999999999999999999", 0, std::numeric_limits<std::int64_t>::max(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseWholeNumberIn(c.text, c.low, c.high), c.value) << '"' << c.text << '"';

    // The lowest int is written as a subtraction because 2147483648 on its own does not fit an
    // int.
    const std::pair<const char*, std::optional<int>> ints[] = {
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"+12", 12},
    };
    for (const auto& [text, value] : ints)
        EXPECT_EQ(ParseInt(text), value) << '"' << text << '"';
}

TEST(Formats, HexToInt)
{
    EXPECT_EQ(HexToInt("1234"), 4660);
    EXPECT_EQ(HexToInt("1020"), 4128);
    EXPECT_EQ(HexToInt("ff"), 255);
    EXPECT_EQ(HexToInt("FF"), 255);
    EXPECT_EQ(HexToInt(""), 0);
    // Caught by hand, not with EXPECT_THROW, because the message text is checked too.
    try {
        HexToInt("12G4");
        FAIL() << "no error for a non-hex character";
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "Illegal character in hex string");
    }
    // The largest value that fits. One more, 8000000000000000, must throw and not wrap to a
    // negative number.
    EXPECT_EQ(HexToInt("7FFFFFFFFFFFFFFF"), std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(HexToInt("8000000000000000"), ConversionError);
    EXPECT_THROW(HexToInt("FFFFFFFFFFFFFFFFFFFF"), ConversionError);
}

TEST(Formats, SaturatingArithmeticStopsAtTheLimits)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(SaturatingAdd(kMax, 1), kMax);
    EXPECT_EQ(SaturatingAdd(kMin, -1), kMin);
    EXPECT_EQ(SaturatingAdd(kMax, kMin), -1);
    EXPECT_EQ(SaturatingSub(kMin, 1), kMin);
    // The true result is 2^63, one above the maximum, so it stops there. The same holds for kMin
    // times -1 below.
    EXPECT_EQ(SaturatingSub(0, kMin), kMax);
    EXPECT_EQ(SaturatingMul(kMax / 2, 3), kMax);
    EXPECT_EQ(SaturatingMul(kMin, -1), kMax);
    EXPECT_EQ(SaturatingMul(kMax, -2), kMin);
    EXPECT_EQ(SaturatingMul(-7, 6), -42);
}

TEST(Formats, PasswordDigestIsLowercaseMd5)
{
    EXPECT_EQ(PasswordDigest(""), "d47674ac2c7e54972b55dccb0338e717");
    EXPECT_EQ(PasswordDigest("1234"), "81aaec388138a8a2b5d0e79943c660c6");
    // Single-byte text is hashed as its bytes.
    EXPECT_EQ(PasswordDigest("\xC7"), PasswordDigest(std::string(1, '\xC7')));
    EXPECT_NE(PasswordDigest("ABC"), PasswordDigest("abc"));
}

TEST(Formats, PasswordRecordsAreSaltedAndOnlyWholeRecordsMatch)
{
    const std::string a = PasswordRecord("1234"), b = PasswordRecord("1234");
    // rfind with position 0 looks only at the start, so this tests that the record begins with the
    // prefix.
    EXPECT_EQ(a.rfind(kPasswordRecordPrefix, 0), 0u) << a;
    EXPECT_NE(a, b) << "a fresh salt per record";
    EXPECT_TRUE(IsCurrentPasswordRecord(a));
    EXPECT_TRUE(PasswordRecordMatches(a, "1234"));
    EXPECT_TRUE(PasswordRecordMatches(b, "1234"));
    EXPECT_FALSE(PasswordRecordMatches(a, "1235"));
    EXPECT_FALSE(PasswordRecordMatches(a, ""));
    // The older MD5 digest still verifies, and is not current.
    EXPECT_TRUE(PasswordRecordMatches("81aaec388138a8a2b5d0e79943c660c6", "1234"));
    EXPECT_FALSE(IsCurrentPasswordRecord("81aaec388138a8a2b5d0e79943c660c6"));

    // The last field of a real record, so the damaged ones below carry a key of the right form.
    const std::string key = a.substr(a.rfind('$') + 1);
    const std::string salt = "00112233445566778899aabbccddeeff";
    // Breaks one part at a time: no fields, a count that is zero, negative or too large, a salt
    // that is empty or not hex, a key that is short or absent, and a real record without its last
    // character. Each must give a plain false.
    for (const std::string& damaged :
         {std::string(), std::string("pbkdf2_sha256$"), "pbkdf2_sha256$0$" + salt + "$" + key,
          "pbkdf2_sha256$-5$" + salt + "$" + key, "pbkdf2_sha256$99999999999$" + salt + "$" + key,
          "pbkdf2_sha256$1000$$" + key, "pbkdf2_sha256$1000$zz$" + key,
          "pbkdf2_sha256$1000$" + salt + "$" + key.substr(2), "pbkdf2_sha256$1000$" + salt, a.substr(0, a.size() - 1)})
        EXPECT_FALSE(PasswordRecordMatches(damaged, "1234")) << damaged;
}

} // namespace
} // namespace quen
