#include "results/reports/report_files.h"

#include "foundation/atomic_file.h"
#include "foundation/formats.h"
#include "foundation/startup.h"
#include "foundation/text_codec.h"

namespace quen {
namespace {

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

std::string SessionReportName(const CivilDateTime& now, std::string_view word)
{
    return OneFileName(DashedDate(now.date) + "-" + Padded(now.hour, 2) + "-" + Padded(now.minute, 2) + "-" +
                       Padded(now.second, 2) + "_" + std::string(word) + ".HTM");
}

std::string GpReportName(std::string_view storedDate, std::string_view name)
{
    auto date = ReadShortDate(storedDate);
    std::string dateText = date ? DashedDate(*date) : std::string(storedDate);
    return OneFileName(dateText + " - " + std::string(name) + ".HTM");
}

ReportOutcome WriteReportFile(std::string_view folder, std::string_view name, std::string_view page)
{
    ReportOutcome outcome;
    std::filesystem::path dir = Program().folder / "html" / std::string(folder);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        outcome.error = dir.string() + ": cannot be created: " + ec.message();
        return outcome;
    }
    outcome.file = dir / Cp1252ToUtf8(name);
    outcome.written = WriteFileAtomically(outcome.file, page, &outcome.error);
    return outcome;
}

} // namespace quen
