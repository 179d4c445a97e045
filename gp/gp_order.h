// The qualifying order and the race orders: position -> driver and
// position -> lane (or starting slot), kept in two sections rewritten together.
// Every change is refused once that qualifying or race has started.
#pragma once

#include "foundation/ini_store.h"
#include "gp/gp_clock.h"
#include "gp/gp_outcome.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quen::gp {

struct OrderRow {
    std::string position;
    std::string pilot;
    std::string name; // from [pilots], empty if he is not there
    std::string slot; // the value stored under the same position
};

// Which order: the qualifying order (race empty) or the order of race r.
struct OrderId {
    std::string race; // empty = qualifying
    static OrderId Qualifying() { return {}; }
    static OrderId Race(std::string_view r) { return {std::string(r)}; }
};

std::vector<OrderRow> ReadOrder(const IniStore& gp, const OrderId& order);
bool OrderStarted(const IniStore& gp, const OrderId& order);

// Appends position last + 1 with the given driver and lane.
Outcome InsertOrderEntry(const std::filesystem::path& file, const OrderId& order, std::string_view pilot,
                         std::string_view slot);
// Removes the row (0-based, in file order) and numbers the rest 1, 2, 3 ...
Outcome DeleteOrderEntry(const std::filesystem::path& file, const OrderId& order, int row);
// Sets the lane of the row (0-based; position row + 1).
Outcome SetOrderSlot(const std::filesystem::path& file, const OrderId& order, int row, std::string_view slot);

// Qualifying order tools: every driver of [pilots], in file order or drawn,
// each on the lane of the parameter slot_qualifying.
Outcome SequenceQualifyingOrder(const std::filesystem::path& file);
Outcome DrawQualifyingOrder(const std::filesystem::path& file, RandomSource& random = Draws());

// Race order slot tools over the m keys of [race_{r}_slots]: a drawn
// arrangement of 1..m, all empty, or 1..m in order.
Outcome DrawRaceSlots(const std::filesystem::path& file, std::string_view race, RandomSource& random = Draws());
Outcome ClearRaceSlots(const std::filesystem::path& file, std::string_view race);
Outcome SetRaceSlotsInOrder(const std::filesystem::path& file, std::string_view race);

} // namespace quen::gp
