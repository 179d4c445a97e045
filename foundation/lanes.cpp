/*
 * Reads the colour table and the lane table from the settings and answers questions about them.
 * LoadColors has to run before LoadLanes, because each lane copies its colour's value and name
 * while loading. Lanes count from 1 outside and from 0 in the array. The first active lane, the
 * lane before it and the active count are worked out on first request and kept, with 0 meaning
 * "not known yet", until LoadLanes clears them. The free functions at the end pass everything to
 * one shared table.
 */
#include "foundation/lanes.h"

#include "foundation/configuration.h"
#include "foundation/formats.h"
#include "foundation/text_codec.h"

namespace quen {
namespace {

// Decimal text as an integer; a hand-edited value that is no number gives the fallback.
int DecimalOr(std::string_view text, int fallback) { return ParseInt(text).value_or(fallback); }

std::string RemoveAll(std::string text, std::string_view what)
{
    // Searches from the start after each cut, so a match formed by the cut goes too:
    // "%la%lang%ng%" ends up empty. The text to remove must not be empty, or the loop would never
    // end.
    for (std::size_t at; (at = text.find(what)) != std::string::npos;)
        text.erase(at, what.size());
    return text;
}

} // namespace

void LaneTable::LoadColors(const Configuration& config)
{
    const IniStore& store = config.Store();
    for (int i = 0; i < kColors; ++i)
        colorValues_[i] = DecimalOr(store.Read("colors_values", std::to_string(i), "-1"), -1);
    for (int i = 0; i < kColors; ++i) {
        // Lower-cased before the cut so that "%LANG%Red" matches as well; "red" is then what
        // LanguageText is asked for.
        std::string name = RemoveAll(LowerCase(store.Read("colors_names", std::to_string(i))), "%lang%");
        colorNames_[i] = config.LanguageText(name);
    }
}

void LaneTable::LoadLanes(const Configuration& config)
{
    // The kept answers belong to the old lanes; left in place, they would outlive a reload.
    firstActive_ = beforeFirst_ = activeCount_ = 0;
    const IniStore& store = config.Store();
    for (int n = 1; n <= kLanes; ++n)
        lanes_[n - 1].key = '0' + n;
    for (int n = 1; n <= kLanes; ++n)
        lanes_[n - 1].active = store.Read("slots", "active_" + std::to_string(n), "1") == "1";
    for (int n = 1; n <= kLanes; ++n) {
        Lane& lane = lanes_[n - 1];
        lane.colorIndex = LowerCase(store.Read("slots", "color_" + std::to_string(n)));
        // A missing or unreadable index becomes 0, the first colour, while a number outside the
        // table gives -1 and an empty name. Both are copies: colours loaded later reach the lanes
        // only through another LoadLanes.
        int index = DecimalOr(lane.colorIndex, 0);
        lane.colorValue = ColorValue(index);
        lane.colorName = ColorName(index);
    }
    for (int n = 1; n <= kLanes; ++n)
        lanes_[n - 1].next = DecimalOr(store.Read("slots", "next_" + std::to_string(n), "0"), 0);
    for (int n = 1; n <= kLanes; ++n)
        lanes_[n - 1].sensor = DecimalOr(store.Read("slots", "sensor_" + std::to_string(n), "0"), 0);
    for (int n = 1; n <= kLanes; ++n)
        lanes_[n - 1].relay = DecimalOr(store.Read("slots", "relay_" + std::to_string(n), "0"), 0);
}

// An index outside the table (only a hand-edited file holds one) reads as "no colour".
std::int32_t LaneTable::ColorValue(int index) const { return index >= 0 && index < kColors ? colorValues_[index] : -1; }

std::string LaneTable::ColorName(int index) const
{
    return index >= 0 && index < kColors ? colorNames_[index] : std::string();
}

int LaneTable::ColorIndexOfName(std::string_view name) const
{
    std::string wanted = LowerCase(name);
    for (int i = 0; i < kColors; ++i)
        if (colorNames_[i] == wanted)
            return i;
    // No match also gives 0, so the caller cannot tell it from the first colour.
    return 0;
}

const LaneTable::Lane* LaneTable::At(int lane) const
{
    // The one place that checks a lane number and shifts it to the array. For a number outside 1
    // to kLanes the getters below answer inactive, 0, -1 or an empty text instead of reading past
    // the table.
    return lane >= 1 && lane <= kLanes ? &lanes_[lane - 1] : nullptr;
}

bool LaneTable::LaneActive(int lane) const { return At(lane) && At(lane)->active; }
int LaneTable::LaneNext(int lane) const { return At(lane) ? At(lane)->next : 0; }
int LaneTable::LaneSensor(int lane) const { return At(lane) ? At(lane)->sensor : 0; }
int LaneTable::LaneRelay(int lane) const { return At(lane) ? At(lane)->relay : 0; }
std::int32_t LaneTable::LaneColorValue(int lane) const { return At(lane) ? At(lane)->colorValue : -1; }
std::string LaneTable::LaneColorName(int lane) const { return At(lane) ? At(lane)->colorName : std::string(); }
int LaneTable::LaneKey(int lane) const { return At(lane) ? At(lane)->key : 0; }

int LaneTable::LaneOfKey(int code) const
{
    for (int n = 1; n <= kLanes; ++n)
        if (lanes_[n - 1].key == code)
            return n;
    // 0 is no lane number, so it tells the caller that the key belongs to none.
    return 0;
}

int LaneTable::FirstActiveLane() const
{
    // With no active lane the answer stays 0, and each call searches again.
    if (firstActive_ == 0)
        for (int n = 1; n <= kLanes; ++n)
            if (lanes_[n - 1].active) {
                firstActive_ = n;
                break;
            }
    return firstActive_;
}

int LaneTable::LaneBeforeFirst() const
{
    if (beforeFirst_ == 0) {
        int first = FirstActiveLane();
        // With lanes 1, 2 and 3 active and leading to 2, 3 and 1, the first is 1 and the answer is
        // 3. If several lead to the first, the lowest number wins. Without any active lane first
        // is 0, and the active test keeps lanes whose next is 0 from matching.
        for (int n = 1; n <= kLanes; ++n)
            if (lanes_[n - 1].active && lanes_[n - 1].next == first) {
                beforeFirst_ = n;
                break;
            }
    }
    return beforeFirst_;
}

int LaneTable::ActiveLaneCount() const
{
    // Counts straight into the member, which is right only because it starts from 0 here.
    if (activeCount_ == 0)
        for (int n = 1; n <= kLanes; ++n)
            if (lanes_[n - 1].active)
                ++activeCount_;
    return activeCount_;
}

LaneTable& Lanes()
{
    // Made on the first call, so other static objects may use it whatever the order they are built
    // in.
    static LaneTable instance;
    return instance;
}

void LoadColors() { Lanes().LoadColors(Config()); }
void LoadLanes() { Lanes().LoadLanes(Config()); }
std::int32_t ColorValue(int index) { return Lanes().ColorValue(index); }
std::string ColorName(int index) { return Lanes().ColorName(index); }
int ColorIndexOfName(std::string_view name) { return Lanes().ColorIndexOfName(name); }
bool LaneActive(int lane) { return Lanes().LaneActive(lane); }
int LaneNext(int lane) { return Lanes().LaneNext(lane); }
int LaneSensor(int lane) { return Lanes().LaneSensor(lane); }
int LaneRelay(int lane) { return Lanes().LaneRelay(lane); }
std::int32_t LaneColorValue(int lane) { return Lanes().LaneColorValue(lane); }
std::string LaneColorName(int lane) { return Lanes().LaneColorName(lane); }
int LaneKey(int lane) { return Lanes().LaneKey(lane); }
int LaneOfKey(int code) { return Lanes().LaneOfKey(code); }
int FirstActiveLane() { return Lanes().FirstActiveLane(); }
int LaneBeforeFirst() { return Lanes().LaneBeforeFirst(); }
int ActiveLaneCount() { return Lanes().ActiveLaneCount(); }

} // namespace quen
