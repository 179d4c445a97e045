// The timetable of a race: the drivers rotate through the active lanes so
// that each drives every lane once; the order's starting slots say where each
// begins (an active lane) or that he waits and joins at the first lane.
#pragma once

#include "foundation/lanes.h"

#include <array>
#include <string>
#include <vector>

namespace quen::gp {

// The lane values the timetable needs.
struct TrackLanes {
    std::array<bool, 9> active{}; // index = lane 1..8
    std::array<int, 9> next{};
    int first = 0; // lowest active lane
    int last = 0;  // the active lane leading back to first, 0 if none
    int count = 0;

    bool Active(int lane) const { return lane >= 1 && lane <= 8 && active[lane]; }
    int Next(int lane) const { return lane >= 1 && lane <= 8 ? next[lane] : 0; }

    static TrackLanes From(const LaneTable& table);
    // Active lanes in rotation order, the last leading back to the first of the list.
    static TrackLanes Ring(const std::vector<int>& rotation);
};

struct TimetableDriver {
    std::string pilot;
    std::string name;
    int slot = 0; // starting slot, 0 = none
};

struct LaneRecord {
    int lane = 0;
    std::string pilot; // empty = free
    std::string name;
    int next = 0; // his lane in the following session, 0 = none
};
using TimetableSession = std::vector<LaneRecord>; // one per active lane, ascending

// max(drivers, active lanes) sessions, filled by the three passes, then the next lanes.
std::vector<TimetableSession> BuildTimetable(const std::vector<TimetableDriver>& drivers, const TrackLanes& lanes);

} // namespace quen::gp
