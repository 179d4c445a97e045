// The track records and personal bests in memory, so that each counted lap is
// checked where it is counted without asking the database. Loaded from the
// database at start-up, then kept by the session loop's thread alone.
#pragma once

#include "club/club_types.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace quen::club {

// What one lap beat. A best where there was none yet is kept but is no news:
// the first lap of a new driver or on an empty database beats nobody.
struct RecordNews {
    bool trackRecord = false;  // over every lane
    bool laneRecord = false;   // on its lane
    bool personalBest = false; // the driver's over every lane
    bool personalLaneBest = false;
    bool Any() const { return trackRecord || laneRecord || personalBest || personalLaneBest; }
    friend bool operator==(const RecordNews&, const RecordNews&) = default;
};

class RecordBook {
public:
    void Load(const std::vector<Record>& records);
    // A lap that may stand as a best (Lap::recordable); driver empty: a
    // lane's colour name, which holds no personal best.
    RecordNews Count(int lane, const std::string& driver, std::int64_t lapTime);

    // 0: none. lane 0: over every lane.
    std::int64_t TrackBest(int lane) const;
    std::int64_t PersonalBest(const std::string& driver, int lane) const;

private:
    using Bests = std::array<std::int64_t, 9>; // [0] over every lane, [1..8] per lane
    static bool Improve(std::int64_t& best, std::int64_t lap, bool* news);

    Bests track_{};
    std::unordered_map<std::string, Bests> personal_; // by DriverKey
};

} // namespace quen::club
