// Texts into the records pages (UTF-8) and the CSV exports (Windows-1252):
// a name is shown as it was given, whatever it holds.
#pragma once

#include <string>
#include <string_view>

namespace quen::club {

// Markup characters and both quotes as entities; control characters as
// their visible pictures (U+2400 on), so nothing a name holds acts on the page.
std::string HtmlText(std::string_view utf8);

// A CSV field: quoted when it holds a comma, a quote or a line break (quotes
// doubled); a field a spreadsheet would read as a formula (=, +, -, @ first)
// gets a leading apostrophe.
std::string CsvField(std::string_view text);

} // namespace quen::club
