// What the printer page shows of a listing: the text without its printer
// control codes, split into the lines that are printed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quen {

// Removes every ESC "F", then every ESC "E", then every FF, then every ESC "@".
std::string RemoveListingCodes(std::string_view listing);

// The shown text of a listing file; none when the file does not exist, so
// the page keeps what it showed before.
std::optional<std::string> LoadListingText(const std::filesystem::path& file);

// The lines of a shown text (CR LF or LF line ends; a final line end does
// not start another line).
std::vector<std::string> ListingLines(std::string_view text);

} // namespace quen
