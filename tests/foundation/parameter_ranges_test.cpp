/*
 * Checks the ranges that guard typed parameter values: that each built-in parameter described as a
 * number, time or switch has one, that AcceptedValue turns typed text into the form to be stored
 * or refuses it, and that RangeText shows the limits with a translated unit. RangeOfParameter
 * gives the range for a key, or nothing for a text parameter, and the other two functions work on
 * that range. The language has to be loaded before the texts are asked for.
 */
#include "foundation/parameter_ranges.h"

#include "foundation/builtin_tables.h"
#include "foundation/configuration.h"

#include <gtest/gtest.h>

namespace quen {
namespace {

// Replaces the process-wide configuration, so each call starts from the defaults in the given
// language and nothing from an earlier test remains.
void UseLanguage(const std::string& section)
{
    Config().OpenInMemory("[parameters]\nlanguage=" + section + "\n");
    Config().WriteAllDefaults();
    Config().LoadParameters();
}

// Every parameter whose description names a number, a time or a switch has a
// range its own default fits; the text ones have none.
TEST(ParameterRanges, EveryNumericBuiltinHasARangeItsDefaultFits)
{
    UseLanguage("language_us");
    int numeric = 0;
    // The kind of each parameter is judged by the end of its English description, apart from the
    // range itself. A new parameter is covered as soon as its description follows the same
    // wording.
    for (const ParameterDefault& p : BuiltinParameters()) {
        const std::string& d = p.english;
        const auto range = RangeOfParameter(p.key);
        const bool switchLike = d.ends_with("(1/0)");
        // The ending without an opening bracket takes in both "(seconds)" and the longer unit
        // checked further down.
        const bool timeLike = d.ends_with("seconds)") || d.ends_with("(fraction)");
        const bool countLike = d.ends_with("(number)") || d.find("(-10 ~ +10)") != std::string::npos ||
                               d.find("(0 ~ 100)") != std::string::npos || p.key.starts_with("usb_");
        // For a text parameter the lack of a range is the right answer, and there is nothing more
        // to check.
        if (!switchLike && !timeLike && !countLike) {
            EXPECT_FALSE(range) << p.key << " is text and has a range";
            continue;
        }
        ++numeric;
        ASSERT_TRUE(range) << p.key << " has no range";
        // AcceptedValue returns the text to store, so equality asks for two things: the default
        // lies within the limits, and it is already written in its stored form.
        EXPECT_EQ(AcceptedValue(*range, p.value), p.value) << p.key << " refuses its own default";
        if (switchLike) {
            EXPECT_EQ(range->kind, ParameterRange::Kind::Switch) << p.key;
        }
        // The opening bracket keeps the smaller unit out here, and the "i" before "seconds)" in
        // the next test keeps plain seconds out there, so at most one of the two applies.
        if (d.ends_with("(seconds)")) {
            EXPECT_EQ(range->unitWord, "word_seconds") << p.key;
        }
        if (d.ends_with("iseconds)")) {
            EXPECT_EQ(range->unitWord, "word_miliseconds") << p.key;
        }
    }
    EXPECT_GE(numeric, 100); // the descriptions were read, not skipped
}

TEST(ParameterRanges, TypedValuesAreStoredAsTheSessionsReadThemOrRefused)
{
    struct Case {
        const char* key;
        const char* typed;
        const char* stored; // nullptr: refused
    };
    // Outer spaces and a leading plus are dropped (" +1500 " becomes "1500") and hexadecimal
    // digits are raised ("04d8" becomes "04D8"), but a fraction keeps the comma or point it was
    // typed with. Limits are tested on both sides: 499 and 60001 are refused, 500 passes.
    // 9223372036854775808 is one more than a signed 64-bit number can hold and must be refused,
    // not wrapped. The upper-case key shows that keys are found without regard to case.
    const Case cases[] = {
        {"time_lap_minimal", "15", nullptr}, // under the contact bounce: it would never penalise
        {"time_lap_minimal", "499", nullptr},
        {"time_lap_minimal", "500", "500"},
        {"time_lap_minimal", " +1500 ", "1500"},
        {"time_lap_minimal", "60001", nullptr},
        {"time_lap_minimal", "1.5", nullptr},
        {"time_lap_minimal", "", nullptr},
        {"time_session_race", "0", nullptr},
        {"time_session_race", "86400", "86400"},
        {"time_session_race", "9223372036854775808", nullptr},
        {"time_session_interval", "0", "0"},
        {"time_alert_start_race_2", "-1", nullptr},
        {"TIME_SENSOR_DELAY", "0", "0"},
        {"slot_qualifying", "8", "8"},
        {"slot_qualifying", "4294967297", nullptr}, // would wrap to lane 1
        {"slot_qualifying", "9", nullptr},
        {"enable_sound_common", " 1", "1"}, // only an exact "1" switches on
        {"enable_sound_common", "yes", nullptr},
        {"enable_ask_password_race", "2", nullptr},
        {"save_data_race", "0", "0"},
        {"printer_graphic", "01", nullptr},
        {"time_fraction_1_session_interval", "0,75", "0,75"},
        {"time_fraction_2_session_interval", " .25 ", ".25"},
        {"time_fraction_2_session_interval", "1", "1"},
        {"time_fraction_2_session_interval", "1,01", nullptr},
        {"time_fraction_2_session_interval", "0,7,5", nullptr},
        {"time_fraction_2_session_interval", "-0,5", nullptr},
        {"time_fraction_2_session_interval", ",", nullptr},
        {"voice_normal_rate", "-10", "-10"},
        {"voice_fast_rate", "11", nullptr},
        {"voice_fast_volume", "100", "100"},
        {"ftp_port", "0", nullptr},
        {"ftp_port", "65535", "65535"},
        {"usb_vid", "04d8", "04D8"},
        {"usb_pid", "10200", nullptr},
        {"usb_pid", "x1", nullptr},
        {"usb_pid", "", nullptr},
        {"comm_baudrate", "115200", "115200"},
        {"laps_alert_stop_race", "100000", nullptr},
        {"usage_preserve_days", "-1", nullptr},
        {"number_zones", "0", nullptr},
    };
    for (const Case& c : cases) {
        const auto range = RangeOfParameter(c.key);
        // The range is dereferenced next, so a key without one has to end the test here.
        ASSERT_TRUE(range) << c.key;
        const auto stored = AcceptedValue(*range, c.typed);
        // An accepted value is compared as text, because the stored spelling matters and not only
        // the number.
        if (c.stored)
            EXPECT_EQ(stored, std::string(c.stored)) << c.key << " '" << c.typed << "'";
        else
            EXPECT_FALSE(stored) << c.key << " '" << c.typed << "' stored as '" << stored.value_or("") << "'";
    }
    for (const char* text : {"text_owner", "ftp_host", "comm_port", "comm_type", "voice_selected", "language"})
        EXPECT_FALSE(RangeOfParameter(text)) << text;
}

TEST(ParameterRanges, TheRangeIsShownInTheLanguageWithItsUnit)
{
    struct Case {
        const char* language;
        const char* key;
        const char* shown;
    };
    // A unit follows the limits only where the parameter has one. A switch shows its two values,
    // and the hexadecimal range shows its limits with four digits.
    const Case cases[] = {
        {"language_us", "time_lap_minimal", "500 ~ 60000 Milliseconds"},
        {"language_pt", "time_lap_minimal", "500 ~ 60000 Milisegundos"},
        {"language_us", "time_session_race", "1 ~ 86400 Seconds"},
        {"language_pt", "laps_alert_stop_race", "0 ~ 99999 Voltas"},
        {"language_us", "enable_voice_common", "0 / 1"},
        {"language_us", "time_fraction_1_session_interval", "0 ~ 1"},
        {"language_us", "voice_normal_rate", "-10 ~ 10"},
        {"language_us", "comm_baudrate", "300 ~ 1000000"},
        {"language_us", "usb_vid", "0000 ~ FFFF"},
    };
    for (const Case& c : cases) {
        // The unit is worded in the loaded language, so the language is set for each row before
        // the range is shown.
        UseLanguage(c.language);
        EXPECT_EQ(RangeText(*RangeOfParameter(c.key)), c.shown) << c.key;
    }
}

} // namespace
} // namespace quen
