// Text forms of the classifications: the ordering keys (compared as text)
// and the mean and zone texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quen::results {

// The decimal text of n prefixed with zeros and cut to its rightmost width
// characters ("000042" for 42 in 6). A negative number keeps its order below
// every non-negative one: "-" then (10^(width-1) - 1 - |n|) in width - 1 digits.
std::string FixedField(std::int64_t n, int width);

// Text order of keys: character by character, letters without regard to case,
// a prefix first.
bool KeyLess(std::string_view a, std::string_view b);

// The decimal separator of the environment's LC_NUMERIC locale ("." in the C
// locale, and when that locale is not installed).
char SystemDecimalSeparator();

// numerator / denominator with the given decimals, rounded half away from zero,
// at least one integer digit: 85 / 2 with 1 decimal gives "42.5". A zero
// denominator gives 0.
std::string FormatRatio(std::int64_t numerator, std::int64_t denominator, int decimals, char separator);
// Laps per session, "##0.0".
std::string FormatMean(std::int64_t laps, std::int64_t sessions, char separator);

// A zone as three digits: "5" -> "005"; longer texts keep their last three.
// A negative zone is "-" and two digits: -5 -> "-05".
std::string ZoneText(std::int64_t zone);
// The zone field of an ordering key, from a zone text: the three digits of a
// zone of 0 or more; a negative zone below every other, in its own order.
std::string ZoneField(std::string_view zoneText);

} // namespace quen::results
