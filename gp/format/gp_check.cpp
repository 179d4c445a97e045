/*
 * Scans a loaded store for numbers out of bounds and describes the first one it meets. The section
 * name and the key together pick the permitted range, and a pair that fits no rule passes
 * unchecked. InRange judges the value, and Where puts section, key and value in front of the
 * reason. An empty result means that no rule was broken.
 */
#include "gp/format/gp_check.h"

#include "foundation/formats.h"
#include "foundation/message_texts.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_names.h"
#include "gp/format/gp_values.h"

#include <optional>

namespace quen::gp {
namespace {

std::string Where(std::string_view section, std::string_view key, std::string_view value)
{
    return "[" + std::string(section) + "] " + std::string(key) + " = " + std::string(value);
}

// A value must be empty, a text that is no number (it reads as 0), or a
// whole number from low to high.
bool InRange(std::string_view value, std::int64_t low, std::int64_t high)
{
    if (Trim(value).empty())
        return true;
    const std::optional<std::int64_t> n = ParseWholeNumber(value);
    // Parsing fails both for text and for digits too long for 64 bits, and just the second is a
    // problem: "12A" passes, as it reads as 0, while "99999999999999999999" is refused.
    if (!n)
        return !IsWholeNumber(Trim(value)); // beyond 64 bits
    return *n >= low && *n <= high;
}

bool EndsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && EqualsNoCase(text.substr(text.size() - tail.size()), tail);
}

bool StartsWith(std::string_view text, std::string_view head)
{
    return text.size() >= head.size() && EqualsNoCase(text.substr(0, head.size()), head);
}

} // namespace

std::string GpFileProblem(const IniStore& gp)
{
    // Readers take the first section of a name, so that is the one checked.
    for (const std::string& section : gp.Sections()) {
        const bool config = EqualsNoCase(section, kConfig);
        const bool qualifyingSlots = EqualsNoCase(section, kQualifyingSlots);
        // The prefix is 11 characters long, so the rest must be a number: "qualifying_3" is a run,
        // "qualifying_order" is not.
        const bool qualifyingRun = StartsWith(section, "qualifying_") &&
                                   ParseWholeNumber(std::string_view(section).substr(11)).has_value();
        const bool raceSlots = StartsWith(section, "race_") && EndsWith(section, kSlots);
        // This also takes in sections such as "race_2_order"; the slot_..._next key test below
        // narrows it to lane values.
        const bool raceSession = StartsWith(section, "race_") && !raceSlots;
        std::string problem;
        gp.ForEachPair(section, [&](const std::string& key, const std::string& value) {
            // The walk goes on after a hit, so later pairs return at once and the first problem is
            // kept.
            if (!problem.empty())
                return;
            std::string why;
            if (config && (EqualsNoCase(key, kQualifyingCount) ||
                           (StartsWith(key, "race_") && EndsWith(key, "_session_count")))) {
                if (!InRange(value, 0, kMostSessions))
                    why = MessageWith("frase_gp_not_session_count", std::to_string(kMostSessions));
            } else if (config && (EqualsNoCase(key, kQualifyingRun) ||
                                  (StartsWith(key, "race_") && EndsWith(key, "_session_run")))) {
                // The run number may be one above the highest count: 5001 passes here but not as a
                // count.
                if (!InRange(value, 0, kMostSessions + 1))
                    why = MessageWith("frase_gp_not_session_number", std::to_string(kMostSessions + 1));
            } else if ((qualifyingSlots || (qualifyingRun && EqualsNoCase(key, kRunSlot))) ||
                       (raceSession && StartsWith(key, kSlotPrefix) && EndsWith(key, kNext))) {
                // Lanes are 1 to 8; 0 is let through too, which is also what an empty value reads
                // as.
                if (!InRange(value, 0, 8))
                    why = MessageText("frase_gp_not_lane");
            } else if (raceSlots) {
                if (!InRange(value, 0, kMostRaces))
                    why = MessageWith("frase_gp_not_starting_slot", std::to_string(kMostRaces));
            }
            if (!why.empty())
                problem = Where(section, key, value) + ": " + why;
        });
        if (!problem.empty())
            return problem;
    }
    return {};
}

} // namespace quen::gp
