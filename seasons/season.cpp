/*
 * Turns a season's settings into text and back, refusing a whole text when any part of it is bad.
 */
#include "seasons/season.h"

#include "foundation/formats.h"

namespace quen::seasons {

// An empty table gives an empty text, which ParsePointsTable refuses.
std::string PointsTableText(const std::vector<std::int64_t>& points)
{
    std::string text;
    for (std::int64_t p : points) {
        if (!text.empty())
            text += ',';
        text += std::to_string(p);
    }
    return text;
}

// Blanks separate numbers as well as commas do: "25, 18 15" gives 25, 18, 15. In "5,,4" the first
// comma clears separatorOwed and the second is refused; "25," ends with it cleared and is refused
// too.
std::optional<std::vector<std::int64_t>> ParsePointsTable(std::string_view text)
{
    std::vector<std::int64_t> points;
    std::size_t i = 0;
    bool separatorOwed = false; // a comma may stand between two numbers only
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (c == ',' || c == ';') {
            if (!separatorOwed)
                return std::nullopt; // ",5" or "5,,4": a place without points
            separatorOwed = false;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] != ',' && text[end] != ';' && text[end] != ' ' && text[end] != '\t')
            ++end;
        const std::string_view word = text.substr(i, end - i);
        // Digits only: "+5" and "-5" are no points a place can give.
        for (char d : word)
            if (d < '0' || d > '9')
                return std::nullopt;
        const auto value = ParseWholeNumberIn(word, 0, kMostPoints);
        // The size is tested before adding, so the 200th number is accepted and the 201st refuses
        // the text.
        if (!value || points.size() == kMostPlaces)
            return std::nullopt;
        points.push_back(*value);
        separatorOwed = true;
        i = end;
    }
    if (points.empty() || !separatorOwed)
        return std::nullopt; // nothing, or a trailing comma
    return points;
}

std::optional<std::int64_t> ParseSeasonNumber(std::string_view text)
{
    const auto value = ParseWholeNumberIn(text, 0, kMostPoints);
    // The signs need their own test because "+5" and "-0" have values within the range.
    if (!value || text.find_first_of("+-") != std::string_view::npos)
        return std::nullopt;
    return value;
}

} // namespace quen::seasons
