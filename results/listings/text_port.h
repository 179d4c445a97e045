// Printing a listing as raw text to a text printer: the port or device named
// by printer_port, written as bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quen {

// "LPTn" is /dev/lp(n-1); a name beginning with "/" stands as it is; any
// other name is looked up under /dev/.
std::filesystem::path TextPortPath(std::string_view portName);

// ESC "@", then every line with CR LF and a FF after every 60th line, then a
// final FF. A device that is missing or cannot be opened is an error (and no
// file is made in its place); only a path outside /dev/ may be created. A bare
// name must stay under /dev/; a plain file written to holds this print only.
bool PrintToTextPort(const std::vector<std::string>& lines, std::string_view portName, std::string* error);

// The same to the port of the printer_port setting.
bool PrintToConfiguredTextPort(const std::vector<std::string>& lines, std::string* error);

} // namespace quen
