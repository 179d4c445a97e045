// The colour table (nine entries) and the lanes table (lanes 1..8) loaded
// from config.ini, with the lane lookups every screen and engine uses.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quen {

class Configuration;

// Holds the colours and lanes as last loaded. Lanes are numbered from 1 and colours from 0, so
// only lane numbers are shifted by one to reach their array slot.
class LaneTable {
public:
    static constexpr int kLanes = 8;
    static constexpr int kColors = 9;

    void LoadColors(const Configuration& config);
    // Call after LoadColors; a later colour load does not reach lanes already filled.
    void LoadLanes(const Configuration& config);

    // Gives -1 for an index outside the table, the same value that stands for no colour.
    std::int32_t ColorValue(int index) const;
    std::string ColorName(int index) const;
    int ColorIndexOfName(std::string_view name) const;

    bool LaneActive(int lane) const;
    int LaneNext(int lane) const;
    int LaneSensor(int lane) const;
    int LaneRelay(int lane) const;
    std::int32_t LaneColorValue(int lane) const;
    std::string LaneColorName(int lane) const;
    int LaneKey(int lane) const;
    int LaneOfKey(int code) const;
    int FirstActiveLane() const;
    int LaneBeforeFirst() const;
    int ActiveLaneCount() const;

private:
    struct Lane {
        bool active = false;
        // The setting text, lower-cased but not converted, so it may hold something that is no
        // number.
        std::string colorIndex;
        std::int32_t colorValue = -1;
        std::string colorName;
        int next = 0;
        int sensor = 0;
        int relay = 0;
        int key = 0;
    };
    const Lane* At(int lane) const;

    // Each entry is listed because any left out would start at 0 instead of -1; extend the list if
    // kColors grows.
    std::array<std::int32_t, kColors> colorValues_{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<std::string, kColors> colorNames_;
    std::array<Lane, kLanes> lanes_;
    // 0 means "not yet computed", as a no-active-lane result is also 0.
    mutable int firstActive_ = 0;
    // Derived from firstActive_, so the two must be reset together, as LoadLanes does.
    mutable int beforeFirst_ = 0;
    mutable int activeCount_ = 0;
};

LaneTable& Lanes();

void LoadColors();
void LoadLanes();
std::int32_t ColorValue(int index);
std::string ColorName(int index);
int ColorIndexOfName(std::string_view name);
bool LaneActive(int lane);
int LaneNext(int lane);
int LaneSensor(int lane);
int LaneRelay(int lane);
std::int32_t LaneColorValue(int lane);
std::string LaneColorName(int lane);
int LaneKey(int lane);
int LaneOfKey(int code);
int FirstActiveLane();
int LaneBeforeFirst();
int ActiveLaneCount();

} // namespace quen
