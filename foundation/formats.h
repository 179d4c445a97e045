// Console time counts (1/10000 s) as texts, and the number conversions of
// setting texts.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quen {

inline constexpr std::int32_t kUnitsPerSecond = 10000;

// "ss.dddd" under a minute, "mm:ss.d" from a minute on.
std::string FormatLapTime(std::int32_t t);
// "hh:mm:ss" to the nearest second (an exact half is dropped).
std::string FormatClockTime(std::int32_t t);
// "00:00." + tenths + "0", for the last second of a session.
std::string FormatLastSecond(std::int32_t t);
// The last two digits of n, zero-padded.
std::string TwoDigits(std::int64_t n);
// Appends the last `width` characters (at most 10) of `width` zeros followed
// by the decimal text of n: TwoDigits is width 2.
void AppendLastDigits(std::string& out, std::int64_t n, std::size_t width);

// Decimal with a comma or a point; any text that is no number gives 1.0.
double TextToNumber(std::string_view text);

// A whole decimal number with an optional sign and blanks around it, as typed
// or hand-edited; nothing for any other text ("", "12A", "1.5").
std::optional<std::int64_t> ParseWholeNumber(std::string_view text);
// The same, and nothing for a number outside [low, high].
std::optional<std::int64_t> ParseWholeNumberIn(std::string_view text, std::int64_t low, std::int64_t high);
// A whole number that fits in an int.
std::optional<int> ParseInt(std::string_view text);

// Sums and products of values read from files: a hand-edited number near
// 2^63 ends at the nearest limit instead of wrapping to the other sign.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b);
std::int64_t SaturatingSub(std::int64_t a, std::int64_t b);
std::int64_t SaturatingMul(std::int64_t a, std::int64_t b);
// Clamped into [low, high].
std::int64_t Clamped(std::int64_t value, std::int64_t low, std::int64_t high);

struct ConversionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Hexadecimal digits only; throws ConversionError("Illegal character in hex
// string"), or ConversionError("Hex value too large") beyond 63 bits.
std::int64_t HexToInt(std::string_view text);

} // namespace quen
