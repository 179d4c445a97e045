// What the print spooler's module (quen_cups.so) gives: the spooler client
// library's own functions, so that it (and what it pulls in: TLS, service
// discovery) is mapped only once something is printed.
#pragma once

#include <cstddef>
#include <cups/cups.h>

namespace quen {

struct CupsFunctions {
    std::size_t size; // sizeof(CupsFunctions) as the module was built
    decltype(&cupsGetNamedDest) getNamedDest;
    decltype(&cupsFreeDests) freeDests;
    decltype(&cupsGetOption) getOption;
    decltype(&cupsAddOption) addOption;
    decltype(&cupsFreeOptions) freeOptions;
    decltype(&cupsPrintFile) printFile;
    decltype(&cupsLastError) lastError;
    decltype(&cupsLastErrorString) lastErrorString;
};

inline constexpr const char* kCupsModule = "quen_cups";
inline constexpr const char* kCupsFactory = "quen_cups_functions";

} // namespace quen
