/*
 * Edits the starting order of a qualifying or of one race, held as two sections with the same
 * position keys: one gives the driver, the other the lane or slot. Every edit passes through
 * ChangeOrder, which refuses once that qualifying or race has started and otherwise hands the
 * store and the section names to a callback. The callbacks either rebuild both sections or touch
 * the slot values alone. ReadOrder joins the two sections with the driver names and also feeds the
 * insert and delete edits.
 */
#include "gp/gp_order.h"

#include "foundation/config_lookups.h"
#include "gp/format/gp_names.h"
#include "gp/format/gp_values.h"
#include "gp/gp_change.h"

#include <algorithm>

namespace quen::gp {
namespace {

// The two section names and the language key of the refusal reason, chosen together so that the
// edits need no case split of their own between qualifying and race.
struct Sections {
    std::string order;
    std::string slots;
    std::string startedReason;
};

Sections SectionsOf(const OrderId& id)
{
    if (id.race.empty())
        return {std::string(kQualifyingOrder), std::string(kQualifyingSlots), "frase_qualifying_started"};
    return {RaceSection(id.race, kOrder), RaceSection(id.race, kSlots), "frase_race_started"};
}

struct Entry {
    std::string pilot;
    std::string slot;
};

// Erases both sections and writes the entries as positions 1, 2, 3 ...
void WriteEntries(IniStore& gp, const Sections& s, const std::vector<Entry>& entries)
{
    // Without the erase, a shorter order would leave the tail of the old one behind: three entries
    // written over five would keep positions 4 and 5.
    gp.EraseSection(s.order);
    gp.EraseSection(s.slots);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string position = std::to_string(i + 1);
        gp.Write(s.order, position, entries[i].pilot);
        gp.Write(s.slots, position, entries[i].slot);
    }
}

// The started check runs inside the ChangeGp callback, so it judges the same store that the change
// then edits. The change itself returns nothing: once past the check the outcome is Ok.
template<typename Change>
Outcome ChangeOrder(const std::filesystem::path& file, const OrderId& id, std::string refusal, Change change)
{
    return ChangeGp(file, [&](IniStore& gp) {
        const Sections s = SectionsOf(id);
        if (OrderStarted(gp, id))
            return Outcome::Refuse(refusal, s.startedReason);
        change(gp, s);
        return Outcome::Ok();
    });
}

std::vector<std::string> DriverNumbers(const IniStore& gp) { return gp.Keys(kPilots); }

// The m slot keys of a race rewritten as 1..m by the given rule.
template<typename SlotOf>
Outcome RewriteRaceSlots(const std::filesystem::path& file, std::string_view race, SlotOf slotOf)
{
    // The rule must return at least m texts, since they are indexed without a check. With no slot
    // keys m is 0 and nothing is written.
    return ChangeOrder(file, OrderId::Race(race), "frase_modify_deny", [&](IniStore& gp, const Sections& s) {
        const int m = static_cast<int>(gp.Keys(s.slots).size());
        std::vector<std::string> slots = slotOf(m);
        for (int i = 1; i <= m; ++i)
            gp.Write(s.slots, std::to_string(i), slots[i - 1]);
    });
}

std::vector<std::string> OneToM(int m)
{
    std::vector<std::string> numbers;
    for (int i = 1; i <= m; ++i)
        numbers.push_back(std::to_string(i));
    return numbers;
}

} // namespace

bool OrderStarted(const IniStore& gp, const OrderId& order)
{
    return order.race.empty() ? QualifyingStarted(gp) : RaceStarted(gp, order.race);
}

std::vector<OrderRow> ReadOrder(const IniStore& gp, const OrderId& order)
{
    const Sections s = SectionsOf(order);
    std::vector<OrderRow> rows;
    // The slot is looked up by the position key and not by its place in the section, so the two
    // sections may list their keys in different orders.
    for (auto& [position, pilot] : gp.SectionPairs(s.order))
        rows.push_back({position, pilot, gp.Read(kPilots, pilot), gp.Read(s.slots, position)});
    return rows;
}

Outcome InsertOrderEntry(const std::filesystem::path& file, const OrderId& order, std::string_view pilot,
                         std::string_view slot)
{
    return ChangeOrder(file, order, "frase_insert_deny", [&](IniStore& gp, const Sections& s) {
        // Positions sorted as six-digit texts, as the screen lists them.
        std::vector<std::pair<std::string, Entry>> keyed;
        // Leading zeros make the text comparison agree with the number order: "000002" sorts
        // before "000010", while "10" would sort before "2".
        auto padded = [](std::int64_t n) {
            std::string digits = std::to_string(n);
            return digits.size() >= 6 ? digits : std::string(6 - digits.size(), '0') + digits;
        };
        // Rows without a position are not carried over, and as both sections are erased below they
        // disappear from the file.
        for (auto& row : ReadOrder(gp, order))
            if (!row.position.empty())
                keyed.push_back({padded(WholeNumber(row.position)), {row.pilot, row.slot}});
        keyed.push_back({padded(NextListNumber(gp, s.order)), {std::string(pilot), std::string(slot)}});
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        gp.EraseSection(s.order);
        gp.EraseSection(s.slots);
        for (auto& [position, entry] : keyed) {
            // Turns the padded text back into a plain key, "000010" into "10". Gaps stay as they
            // are, unlike in DeleteOrderEntry, which numbers the rest anew.
            const std::string key = std::to_string(WholeNumber(position));
            gp.Write(s.order, key, entry.pilot);
            gp.Write(s.slots, key, entry.slot);
        }
    });
}

Outcome DeleteOrderEntry(const std::filesystem::path& file, const OrderId& order, int row)
{
    return ChangeOrder(file, order, "frase_delete_deny", [&](IniStore& gp, const Sections& s) {
        std::vector<Entry> entries;
        auto rows = ReadOrder(gp, order);
        // Deleting row 1 of A, B, C leaves A at 1 and C at 2. A row outside the list matches
        // nothing, so no entry is lost.
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            if (i != row)
                entries.push_back({rows[i].pilot, rows[i].slot});
        WriteEntries(gp, s, entries);
    });
}

Outcome SetOrderSlot(const std::filesystem::path& file, const OrderId& order, int row, std::string_view slot)
{
    // Relies on positions that run 1, 2, 3 without gaps, as WriteEntries leaves them.
    return ChangeOrder(file, order, "frase_edit_deny",
                       [&](IniStore& gp, const Sections& s) { gp.Write(s.slots, std::to_string(row + 1), slot); });
}

Outcome SequenceQualifyingOrder(const std::filesystem::path& file)
{
    return ChangeOrder(file, OrderId::Qualifying(), "frase_modify_deny", [&](IniStore& gp, const Sections& s) {
        std::vector<Entry> entries;
        const std::string lane = GetParameter("slot_qualifying");
        // The whole previous order is replaced, including lanes that were set by hand.
        for (auto& pilot : DriverNumbers(gp))
            entries.push_back({pilot, lane});
        WriteEntries(gp, s, entries);
    });
}

Outcome DrawQualifyingOrder(const std::filesystem::path& file, RandomSource& random)
{
    return ChangeOrder(file, OrderId::Qualifying(), "frase_modify_deny", [&](IniStore& gp, const Sections& s) {
        std::vector<Entry> entries;
        const std::string lane = GetParameter("slot_qualifying");
        for (auto& pilot : DrawOrder(DriverNumbers(gp), random))
            entries.push_back({pilot, lane});
        WriteEntries(gp, s, entries);
    });
}

Outcome DrawRaceSlots(const std::filesystem::path& file, std::string_view race, RandomSource& random)
{
    return RewriteRaceSlots(file, race, [&](int m) { return DrawOrder(OneToM(m), random); });
}

Outcome ClearRaceSlots(const std::filesystem::path& file, std::string_view race)
{
    // Writes empty texts instead of erasing the keys, because a later draw counts these keys to
    // learn m.
    return RewriteRaceSlots(file, race, [](int m) { return std::vector<std::string>(m); });
}

Outcome SetRaceSlotsInOrder(const std::filesystem::path& file, std::string_view race)
{
    return RewriteRaceSlots(file, race, OneToM);
}

} // namespace quen::gp
