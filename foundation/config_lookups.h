// The lookups of config.ini's parameters and language texts, as screens,
// engines, reports and publishers read them. Only the lookups: code that
// opens, loads, edits or saves the whole store includes configuration.h.
#pragma once

#include <string>
#include <string_view>

namespace quen {

// A parameter's value; empty when the parameter is absent.
std::string GetParameter(std::string_view key);
// A text of the current language; empty when the key is absent.
std::string LanguageText(std::string_view key);
// LanguageText in capitals, as titles, captions and column heads show it.
std::string UpperText(std::string_view key);

// The club's web address for reports and printouts: the text of word_url,
// or empty while it is still the placeholder a fresh installation has.
std::string ClubWebAddress();

// A flag that switches a feature on: exactly "1".
bool FlagOn(std::string_view key);
// A password prompt flag: skipped only when exactly "0".
bool PasswordAsked(std::string_view key);

} // namespace quen
