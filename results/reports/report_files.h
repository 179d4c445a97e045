// Where reports go: html/qualifying, html/race, html/practice and html/gp of
// the program folder, made when missing; names from the local time or the
// championship, with "/" and "\" turned into "-" so a name stays one file.
#pragma once

#include "foundation/short_date.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace quen {

struct ReportOutcome {
    bool written = false;       // false when switched off, nothing to report, or failed
    std::filesystem::path file; // the file written
    std::string error;          // why a report that was due could not be written
};

// "YYYY-MM-DD-HH-MM-SS", the moment every session file name begins with.
std::string SessionDateTimeText(const CivilDateTime& now);
// "YYYY-MM-DD-HH-MM-SS" + "_" + word + ".HTM".
std::string SessionReportName(const CivilDateTime& now, std::string_view word);
// GP date as "YYYY-MM-DD" (the stored text when it is no short date) + " - "
// + name + ".HTM".
std::string GpReportName(std::string_view storedDate, std::string_view name);

// The name in the file system's UTF-8, cut to at most maxBytes: a longer
// name keeps its start and its extension, with "~" and eight hex digits of
// the whole name's hash between them so that cut names stay apart.
std::string FittingFileName(std::string_view cp1252Name, std::size_t maxBytes);

// Writes the page (Windows-1252 bytes) under html/<folder>/ of the program
// folder; the name is turned into the file system's UTF-8.
ReportOutcome WriteReportFile(std::string_view folder, std::string_view name, std::string_view page);

} // namespace quen
