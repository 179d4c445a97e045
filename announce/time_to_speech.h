#pragma once

#include <string>
#include <string_view>

namespace quen {

// A lap time text of FormatLapTime as the voice should read it: the whole
// seconds (or minutes), the word for point, then single digits.
std::string TimeToSpeech(std::string_view lapText, bool full);

// The markup around a spoken text: volume and rate as stored in the settings.
std::string SpeechMarkup(std::string_view text, std::string_view volume, std::string_view rate);

} // namespace quen
