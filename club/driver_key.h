// The register's matching of driver names: one driver whatever the case,
// the accents and the blanks around and between the words, so "Fábio",
// "FABIO " and "fabio" meet under one key. Names are Windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace quen::club {

// Lower-case letters without accents (ligatures spelled out), words joined
// by one space, no blanks around; empty for a name of blanks only.
std::string DriverKey(std::string_view name);

} // namespace quen::club
