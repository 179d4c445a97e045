/*
 * Turns a report's date and title into a file name and saves the page under it. The name functions
 * join the parts and replace path separators; WriteReportFile then makes the folder, asks its file
 * system how long a name may be and has FittingFileName convert and shorten the name before
 * writing. A folder that cannot be made ends this early, with an error text in the outcome.
 */
#include "results/reports/report_files.h"

#include "foundation/atomic_file.h"
#include "foundation/formats.h"
#include "foundation/message_texts.h"
#include "foundation/startup.h"
#include "foundation/text_codec.h"

#include <cstdint>
#include <cstdio>
#include <unistd.h>

namespace quen {
namespace {

// Adds zeros on the left and cuts nothing: 7 at width 2 gives "07". The sizes are compared first
// because their difference is unsigned and would wrap.
std::string Padded(int n, std::size_t width)
{
    std::string text = std::to_string(n);
    return text.size() < width ? std::string(width - text.size(), '0') + text : text;
}

std::string DashedDate(const CivilDate& d)
{
    return Padded(d.year, 4) + "-" + Padded(d.month, 2) + "-" + Padded(d.day, 2);
}

// A name must stay one file inside its folder.
std::string OneFileName(std::string name)
{
    for (char& c : name)
        if (c == '/' || c == '\\' || c == '\0')
            c = '-';
    return name;
}

} // namespace

std::string FittingFileName(std::string_view name, std::size_t maxBytes)
{
    std::string whole = Cp1252ToUtf8(name);
    if (whole.size() <= maxBytes)
        return whole;
    // An extension counts only up to 8 bytes with its dot: ".HTM" has 4 and is kept, while a dot
    // further from the end belongs to the stem and may be cut off with it.
    const std::size_t dot = name.rfind('.');
    const std::string_view extension = dot != std::string_view::npos && name.size() - dot <= 8 ? name.substr(dot)
                                                                                               : std::string_view();
    const std::string_view stem = name.substr(0, name.size() - extension.size());
    // FNV-1a of the whole name: two long names that share their start stay
    // two files.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    char tag[16];
    std::snprintf(tag, sizeof tag, "~%08x", static_cast<unsigned>(hash));
    // The tag has 9 characters, so with ".HTM" the tail takes 13 bytes and a limit of 255 leaves
    // 242 for the start of the name.
    const std::string tail = tag + Cp1252ToUtf8(extension);
    const std::size_t budget = maxBytes > tail.size() ? maxBytes - tail.size() : 0;
    std::string cut;
    // Characters are converted one at a time and the first that does not fit ends the loop, so the
    // cut cannot fall inside a UTF-8 sequence.
    for (char c : stem) {
        const std::string one = Cp1252ToUtf8(std::string_view(&c, 1));
        if (cut.size() + one.size() > budget)
            break;
        cut += one;
    }
    return cut + tail;
}

std::string SessionDateTimeText(const CivilDateTime& now)
{
    return DashedDate(now.date) + "-" + Padded(now.hour, 2) + "-" + Padded(now.minute, 2) + "-" + Padded(now.second, 2);
}

std::string SessionReportName(const CivilDateTime& now, std::string_view word)
{
    return OneFileName(SessionDateTimeText(now) + "_" + std::string(word) + ".HTM");
}

std::string GpReportName(std::string_view storedDate, std::string_view name)
{
    auto date = ReadShortDate(storedDate);
    std::string dateText = date ? DashedDate(*date) : std::string(storedDate);
    // Cleaned after joining, since a stored date that could not be read may hold slashes itself.
    return OneFileName(dateText + " - " + std::string(name) + ".HTM");
}

ReportOutcome WriteReportFile(std::string_view folder, std::string_view name, std::string_view page)
{
    ReportOutcome outcome;
    std::filesystem::path dir = Program().folder / "html" / std::string(folder);
    std::error_code ec;
    if (!CreateFolders(dir, ec)) {
        outcome.error = dir.string() + ": " + MessageText("frase_file_cannot_be_created") + ": " +
                        ErrnoText(ec.value());
        return outcome;
    }
    // The longest name the folder's file system takes (255 bytes on most).
    const long nameMax = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 when it fails or knows no limit, and 255 is used then. It needs an
    // existing path, so the folder is made first.
    outcome.file = dir / FittingFileName(name, nameMax > 0 ? static_cast<std::size_t>(nameMax) : 255);
    // The path is already set here even if the write fails; callers go by written.
    outcome.written = WriteFileAtomically(outcome.file, page, &outcome.error);
    return outcome;
}

} // namespace quen
