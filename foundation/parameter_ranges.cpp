/*
 * Holds the limits of the numeric parameters and judges typed values against them. A caller gets a
 * row from RangeOfParameter, then hands it to AcceptedValue for the text to store, or to RangeText
 * for the words of a refusal. The row's Kind decides how a text is parsed, normalised and shown.
 * The table is constant, so the functions share no changing state.
 */
#include "foundation/parameter_ranges.h"

#include "foundation/config_lookups.h"
#include "foundation/formats.h"
#include "foundation/text_codec.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace quen {
namespace {

using Kind = ParameterRange::Kind;

// A day, the longest session or pause anyone sets; a minute, the longest lap
// or sensor delay. The console clock would hold 59 hours.
constexpr double kDay = 86400;
// Counted in milliseconds, while kDay counts seconds: a limit is in the unit of its row's
// parameter, and nothing converts between the two.
constexpr double kMinute = 60000;
// Passes closer than half a second are contact bounce and never count, so a
// shorter minimal lap would never penalise anything.
constexpr double kShortestMinimalLap = 500;

constexpr const char* kSeconds = "word_seconds";
constexpr const char* kMilliseconds = "word_miliseconds";

// Keys must be written in lower case, because RangeOfParameter lower-cases the name it is asked
// for before comparing. The texts are string literals, so a row that is copied out stays valid.
constexpr std::array kRanges = {
    ParameterRange{"comm_baudrate", Kind::Whole, 300, 1000000, ""},
    ParameterRange{"usb_vid", Kind::Hex, 0, 0xFFFF, ""},
    ParameterRange{"usb_pid", Kind::Hex, 0, 0xFFFF, ""},
    ParameterRange{"printer_graphic", Kind::Switch, 0, 1, ""},
    ParameterRange{"slot_qualifying", Kind::Whole, 1, 8, ""},
    ParameterRange{"time_session_warmup", Kind::Whole, 1, kDay, kSeconds},
    ParameterRange{"time_session_qualifying", Kind::Whole, 1, kDay, kSeconds},
    ParameterRange{"time_session_race", Kind::Whole, 1, kDay, kSeconds},
    ParameterRange{"time_session_practice", Kind::Whole, 1, kDay, kSeconds},
    ParameterRange{"time_session_practice_a", Kind::Whole, 1, kDay, kSeconds},
    ParameterRange{"time_session_practice_b", Kind::Whole, 1, kDay, kSeconds},
    ParameterRange{"time_session_practice_c", Kind::Whole, 1, kDay, kSeconds},
    ParameterRange{"time_session_interval", Kind::Whole, 0, kDay, kSeconds},
    ParameterRange{"time_lap_minimal", Kind::Whole, kShortestMinimalLap, kMinute, kMilliseconds},
    ParameterRange{"time_sensor_delay", Kind::Whole, 0, kMinute, kMilliseconds},
    ParameterRange{"time_pause_track", Kind::Whole, 0, 3600, kSeconds},
    ParameterRange{"time_qualifying_by", Kind::Whole, 0, kDay, kSeconds},
    ParameterRange{"time_alert_*", Kind::Whole, 0, kDay, kSeconds},
    ParameterRange{"time_fraction_*", Kind::Fraction, 0, 1, ""},
    ParameterRange{"laps_alert_*", Kind::Whole, 0, 99999, "word_laps"},
    ParameterRange{"enable_*", Kind::Switch, 0, 1, ""},
    ParameterRange{"voice_normal_rate", Kind::Whole, -10, 10, ""},
    ParameterRange{"voice_fast_rate", Kind::Whole, -10, 10, ""},
    ParameterRange{"voice_normal_volume", Kind::Whole, 0, 100, ""},
    ParameterRange{"voice_fast_volume", Kind::Whole, 0, 100, ""},
    ParameterRange{"ftp_port", Kind::Whole, 1, 65535, ""},
    ParameterRange{"ftp_publish_after_session", Kind::Switch, 0, 1, ""},
    ParameterRange{"usage_preserve_days", Kind::Whole, 0, 3650, ""},
    ParameterRange{"save_data_*", Kind::Switch, 0, 1, ""},
    ParameterRange{"number_zones", Kind::Whole, 1, 999, ""},
};

bool InFamily(std::string_view family, std::string_view key)
{
    // Drops the '*' and compares the rest: "time_alert_*" takes in "time_alert_1" but not
    // "time_pause_track".
    return family.ends_with('*') && key.starts_with(family.substr(0, family.size() - 1));
}

// Digits with at most one comma or point between or around them.
std::optional<double> Decimal(std::string_view text)
{
    std::string number;
    bool digits = false, separator = false;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
            number += c;
        } else if ((c == ',' || c == '.') && !separator) {
            // A comma becomes the point that from_chars expects, so "0,75" is read as 0.75 and
            // ",5" as 0.5. A second separator, as in "1.000,5", is refused below, and so is a
            // sign.
            separator = true;
            number += '.';
        } else {
            return std::nullopt;
        }
    }
    // An empty text or a lone comma gets this far without holding a number.
    if (!digits)
        return std::nullopt;
    double value = 0; // from_chars, unlike stod, ignores the locale's separator
    std::from_chars(number.data(), number.data() + number.size(), value);
    return value;
}

std::string Number(double value)
{
    char text[32];
    // Ten significant digits keep 1000000 written out; a plain %g would show it as 1e+06.
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string FourHexDigits(double value)
{
    char text[8];
    // Pads with zeros, so 0 gives "0000" and 65535 gives "FFFF".
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value));
    return text;
}

} // namespace

std::optional<ParameterRange> RangeOfParameter(std::string_view key)
{
    const std::string wanted = LowerCase(key);
    // Exact names get a full pass before the families, so a parameter's own row wins wherever it
    // stands in the table.
    for (const ParameterRange& range : kRanges)
        if (range.key == wanted)
            return range;
    for (const ParameterRange& range : kRanges)
        if (InFamily(range.key, wanted))
            return range;
    return std::nullopt;
}

std::optional<std::string> AcceptedValue(const ParameterRange& range, std::string_view typed)
{
    const std::string_view text = TrimView(typed);
    switch (range.kind) {
    case Kind::Switch:
        // Compared as text, not as a number: "01" and "+1" are refused although both would read as
        // 1.
        if (text == "0" || text == "1")
            return std::string(text);
        return std::nullopt;
    case Kind::Whole: {
        const auto value = ParseWholeNumberIn(text, static_cast<std::int64_t>(range.low),
                                              static_cast<std::int64_t>(range.high));
        if (!value)
            return std::nullopt;
        // Written back from the number rather than from the typed text, so the stored form has no
        // plus sign and no leading zeros.
        return std::to_string(*value);
    }
    case Kind::Fraction: {
        const auto value = Decimal(text);
        if (!value || *value < range.low || *value > range.high)
            return std::nullopt;
        return std::string(text); // the club's own separator, which the sessions read either way
    }
    case Kind::Hex: {
        // Four digits reach 0xFFFF at most, so the length check also bounds the conversion below.
        // "04d8" passes and is stored as "04D8" with its zero, while "0x4D8" is already too long.
        if (text.empty() || text.size() > 4)
            return std::nullopt;
        for (char c : text)
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return std::nullopt;
        const double value = static_cast<double>(HexToInt(text));
        if (value < range.low || value > range.high)
            return std::nullopt;
        return UpperCase(text);
    }
    }
    return std::nullopt;
}

std::string RangeText(const ParameterRange& range)
{
    std::string text;
    switch (range.kind) {
    // Returns at once, since a switch has two permitted values rather than a span, and no unit to
    // add.
    case Kind::Switch: return Number(range.low) + " / " + Number(range.high);
    case Kind::Hex: text = FourHexDigits(range.low) + " ~ " + FourHexDigits(range.high); break;
    case Kind::Whole:
    case Kind::Fraction: text = Number(range.low) + " ~ " + Number(range.high); break;
    }
    if (!range.unitWord.empty())
        text += " " + LanguageText(range.unitWord);
    return text;
}

} // namespace quen
