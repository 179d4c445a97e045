/*
 * Builds the texts handed to the voice: TimeToSpeech takes a lap time apart by character position,
 * SpeechMarkup wraps a text in volume and rate tags.
 */
#include "announce/time_to_speech.h"

#include "foundation/config_lookups.h"

namespace quen {

std::string TimeToSpeech(std::string_view t, bool full)
{
    auto at = [&](std::size_t i) { return i < t.size() ? std::string(1, t[i]) : std::string(); };
    std::string point = LanguageText("word_point");
    // A leading zero is dropped: with full set, "05.123" gives "5, ", the point word and ", 1 2 3
    // ".
    std::string whole = (at(0) == "0" ? "" : at(0)) + at(1);
    std::string result = whole + ", " + point + ", " + at(3) + " " + at(4);
    if (at(2) == "." && full)
        result += " " + at(5) + " " + at(6);
    return result;
}

std::string SpeechMarkup(std::string_view text, std::string_view volume, std::string_view rate)
{
    std::string out = "< VOLUME LEVEL = \"";
    out += volume;
    out += "\" >  < RATE SPEED = \"";
    out += rate;
    out += "\" > ";
    out += text;
    out += " </RATE></VOLUME>";
    return out;
}

} // namespace quen
