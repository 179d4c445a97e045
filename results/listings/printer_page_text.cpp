/*
 * Turns the bytes of a listing file into lines for display. Loading reads the whole file and cuts
 * out the control codes; splitting the result at its line ends is a separate call.
 */
#include "results/listings/printer_page_text.h"

#include "foundation/atomic_file.h"

namespace quen {
namespace {

// Works in one pass, so a code formed only by joining the text around a removed one stays. code
// must not be empty, or the search would never move on.
void RemoveAll(std::string& text, std::string_view code)
{
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(code); at != std::string::npos; at = text.find(code, from)) {
        out.append(text, from, at - from);
        from = at + code.size();
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
}

} // namespace

std::string RemoveListingCodes(std::string_view listing)
{
    std::string text(listing);
    RemoveAll(text, "\x1b"
                    "F");
    RemoveAll(text, "\x1b"
                    "E");
    RemoveAll(text, "\f");
    RemoveAll(text, "\x1b@");
    return text;
}

std::optional<std::string> LoadListingText(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    std::string bytes;
    if (!ReadWholeFile(file, bytes))
        return std::nullopt;
    return RemoveListingCodes(bytes);
}

std::vector<std::string> ListingLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(from));
            break;
        }
        // For "ab\r\n" end is 3 and stop is 2. The end > from test keeps an empty line from
        // looking at the byte before it.
        std::size_t stop = end > from && text[end - 1] == '\r' ? end - 1 : end;
        lines.emplace_back(text.substr(from, stop - from));
        from = end + 1;
    }
    return lines;
}

} // namespace quen
