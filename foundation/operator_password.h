// The operator password kept as `password` of section misc in config.ini.
#pragma once

#include <string>
#include <string_view>

namespace quen {

class Configuration;

// True when the typed text is the password. A right password still stored in
// an older form is stored anew in the current one (a failed write keeps the
// old form, which goes on verifying).
bool CheckOperatorPassword(Configuration& config, std::string_view typed);

// Stores a new password and writes config.ini. False with the reason when it
// could not be stored: memory then keeps the old one too, so the password
// that works is the one on disk.
bool ChangeOperatorPassword(Configuration& config, std::string_view text, std::string* error);

} // namespace quen
