// Text inside the program is held as Windows-1252 bytes in std::string, the
// encoding of every file it writes. These helpers convert at the edges
// (screens, keyboard, voice, file names) and do the locale-style casing.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quen {

std::string Cp1252ToUtf8(std::string_view text);
// Characters with no Windows-1252 form become '?'.
std::string Utf8ToCp1252(std::string_view text);

// Lower and upper case over the whole Windows-1252 repertoire ("Ç" <-> "ç").
std::string LowerCase(std::string_view text);
std::string UpperCase(std::string_view text);
namespace detail {
extern const std::array<unsigned char, 256> kLowerTable;
}
// Inline through a table: name lookups hash and compare every byte with it.
inline char LowerChar(char c) { return static_cast<char>(detail::kLowerTable[static_cast<unsigned char>(c)]); }
char UpperChar(char c);

bool EqualsNoCase(std::string_view a, std::string_view b);
std::string Trim(std::string_view text);
std::string_view TrimView(std::string_view text); // the same, without a copy

// Bytes as one path segment of a URL: every byte but the unreserved ones
// (letters, digits, "-._~") is escaped, so a "/" or ";" in a name stays in it.
std::string PercentEncode(std::string_view bytes);

} // namespace quen
