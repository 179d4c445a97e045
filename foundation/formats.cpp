/*
 * Turns times and numbers into text and back. Times count in units of 1/10000 second, so 10000 is
 * a second and 600000 a minute. The whole-number parsers build on each other, from
 * ParseWholeNumber through the range check to ParseInt, and report bad input as an empty optional;
 * TextToNumber falls back to 1.0 instead, and HexToInt throws. The saturating helpers stop at the
 * 64-bit limits where plain arithmetic would overflow.
 */
#include "foundation/formats.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace quen {

void AppendLastDigits(std::string& out, std::int64_t n, std::size_t width)
{
    char text[32];
    for (std::size_t i = 0; i < width; ++i)
        text[i] = '0';
    // Digits go after width zeros and the last width characters are kept: with width 2, 7 gives
    // 007 and then 07, while 123 gives 00123 and then 23. A 64-bit number needs up to 20
    // characters, so width may be at most 12.
    char* end = std::to_chars(text + width, text + sizeof text, n).ptr;
    out.append(end - width, width);
}

namespace {

void AppendNumber(std::string& out, std::int64_t n)
{
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof text, n).ptr);
}

} // namespace

std::string TwoDigits(std::int64_t n)
{
    std::string text;
    AppendLastDigits(text, n, 2);
    return text;
}

// The time texts are built in place: a session pass formats its clock, and
// a lap its row, without a temporary string for every piece.
std::string FormatLapTime(std::int32_t t)
{
    std::int32_t minutes = t / 600000;
    std::int32_t r = t % 600000;
    std::int32_t seconds = r / 10000;
    std::int32_t f = r % 10000;
    std::string text;
    // Under a minute all four decimals show, above it only the first: 154321 gives 15.4321 and
    // 754321 gives 01:15.4.
    if (minutes <= 0) {
        AppendLastDigits(text, seconds, 2);
        text += '.';
        // Written digit by digit to keep leading zeros: 42 becomes 0042.
        AppendNumber(text, f / 1000);
        AppendNumber(text, (f % 1000) / 100);
        AppendNumber(text, (f % 100) / 10);
        AppendNumber(text, f % 10);
        return text;
    }
    AppendLastDigits(text, minutes, 2);
    text += ':';
    AppendLastDigits(text, seconds, 2);
    text += '.';
    AppendNumber(text, f / 1000);
    return text;
}

std::string FormatClockTime(std::int32_t t)
{
    std::int32_t hours = t / 36000000;
    std::int32_t minutes = (t % 36000000) / 600000;
    std::int32_t r = (t % 36000000) % 600000;
    std::int32_t seconds = r / 10000;
    // Rounds to the nearest second, with an exact half going down. The carry may run right
    // through: 35999999 is 59 minutes 59.9999 seconds and becomes 01:00:00.
    if (r % 10000 > 5000)
        ++seconds;
    if (seconds > 59) {
        seconds = 0;
        ++minutes;
    }
    if (minutes > 59) {
        minutes = 0;
        ++hours;
    }
    std::string text;
    AppendLastDigits(text, hours, 2);
    text += ':';
    AppendLastDigits(text, minutes, 2);
    text += ':';
    AppendLastDigits(text, seconds, 2);
    return text;
}

std::string FormatLastSecond(std::int32_t t)
{
    std::string text = "00:00.";
    // Gives tenths of a second: 7000 becomes 00:00.70. The layout holds for t from 0 to 9999.
    AppendNumber(text, t / 1000);
    text += '0';
    return text;
}

double TextToNumber(std::string_view text)
{
    char separator = '.';
    if (text.find('.') != std::string_view::npos)
        separator = '.';
    // A comma wins over a point, so 12,5 is 12.5, while 1.234,5 has a second kind of separator and
    // gives 1.0.
    if (text.find(',') != std::string_view::npos)
        separator = ',';

    std::size_t begin = 0, end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    std::string number(text.substr(begin, end - begin));
    // from_chars does not accept a leading plus.
    if (!number.empty() && number[0] == '+')
        number.erase(0, 1);
    // Only digits, one sign, the chosen separator and an exponent make a number.
    for (char& c : number) {
        if (c == separator)
            c = '.';
        else if (c == '.' || c == ',')
            return 1.0;
        else if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '+' && c != 'e' && c != 'E')
            return 1.0;
    }
    double value = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole text must be used up: 1,2,3 passes the character check but stops at the second
    // separator, giving 1.0.
    if (number.empty() || ec != std::errc() || ptr != number.data() + number.size())
        return 1.0;
    return value;
}

std::optional<std::int64_t> ParseWholeNumber(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects empty text, trailing characters such as 12x, and values beyond 64 bits.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> ParseWholeNumberIn(std::string_view text, std::int64_t low, std::int64_t high)
{
    const std::optional<std::int64_t> value = ParseWholeNumber(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return value;
}

std::optional<int> ParseInt(std::string_view text)
{
    // The range is checked in 64 bits, so the narrowing below cannot change the value.
    const auto value = ParseWholeNumberIn(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!value)
        return std::nullopt;
    return static_cast<int>(*value);
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    // A sum overflows only when both signs agree, so the sign of b tells which limit was passed.
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return r;
}

std::int64_t SaturatingSub(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    // Subtracting a negative b can only overflow upwards, a positive one only downwards.
    if (__builtin_sub_overflow(a, b, &r))
        return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return r;
}

std::int64_t SaturatingMul(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return r;
}

std::int64_t Clamped(std::int64_t value, std::int64_t low, std::int64_t high)
{
    return value < low ? low : value > high ? high : value;
}

std::int64_t HexToInt(std::string_view text)
{
    std::int64_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            throw ConversionError("Illegal character in hex string");
        // Tested before multiplying, so value never overflows: sixteen digits up to
        // 7FFFFFFFFFFFFFFF pass and 8000000000000000 throws. Empty text skips the loop and gives
        // 0.
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 16)
            throw ConversionError("Hex value too large");
        value = value * 16 + digit;
    }
    return value;
}

} // namespace quen
