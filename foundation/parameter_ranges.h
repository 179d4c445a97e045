// What each numeric parameter can hold: times in their unit, counts and
// switches. The parameters page refuses a value outside its range instead of
// storing something a session would misread (a minimal lap of 15 ms, a
// switch of "yes"). Text parameters have no range and are stored as typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quen {

struct ParameterRange {
    enum class Kind {
        Whole,    // a whole number from low to high
        Fraction, // a decimal with a comma or a point, from low to high
        Switch,   // exactly 0 or 1
        Hex,      // one to four hexadecimal digits, from low to high
    };
    std::string_view key; // a parameter, or a family of them ending in '*'
    Kind kind = Kind::Whole;
    double low = 0, high = 0;
    std::string_view unitWord; // language key of the unit, empty for none
};

// The range of a parameter: its own row, else its family's; nothing for a
// parameter with no range.
std::optional<ParameterRange> RangeOfParameter(std::string_view key);

// The text to store for a typed value that fits the range ("+25 " is stored
// "25", as the sessions read it); nothing when it does not fit.
std::optional<std::string> AcceptedValue(const ParameterRange& range, std::string_view typed);

// The range in the current language, as the refusal shows it:
// "500 ~ 60000 Milliseconds", "0 / 1", "0000 ~ FFFF".
std::string RangeText(const ParameterRange& range);

} // namespace quen
