/*
 * Turns a live snapshot into one line of JSON. SnapshotJson writes the session's fields and lets
 * Lanes, Standings and Nexts build the lists; Dump then serialises the whole and escapes markup
 * characters. Nothing is kept between calls, so the output depends on the arguments alone. A list
 * with nothing to show is an empty array, not null, which lets the page's script loop over it
 * without a test.
 */
#include "live/live_json.h"

#include "foundation/formats.h"
#include "foundation/text_codec.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace quen {
namespace {

using Json = nlohmann::ordered_json;

const char* ModeName(SessionMode mode)
{
    switch (mode) {
    case SessionMode::Qualifying: return "qualifying";
    case SessionMode::Practice: return "practice";
    default: return "race";
    }
}

std::string CssColor(std::int32_t value)
{
    // The lowest byte is red and the third is blue, the reverse of CSS order: 0x0000FF gives
    // "#ff0000". Eight chars hold the "#", six digits and the terminator.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    return text;
}

std::string Lap(SessionTime t) { return FormatLapTime(static_cast<std::int32_t>(t)); }

Json Text(std::string_view cp1252) { return Cp1252ToUtf8(cp1252); }

int Number(const std::string& text)
{
    // Panel cells are texts; one that gives no whole number from 0 to 1,000,000 becomes 0 instead
    // of failing the snapshot.
    const auto n = ParseWholeNumberIn(text, 0, 1'000'000);
    return n ? static_cast<int>(*n) : 0;
}

// Markup characters go out escaped, so that no text can be read as a tag
// where the JSON is put in a page; outside strings JSON has none of them.
std::string WithoutMarkup(const std::string& json)
{
    // Going byte by byte is fine for UTF-8, since the bytes of a multi-byte character are all
    // above 0x7F and cannot equal one of these three.
    std::string out;
    out.reserve(json.size());
    for (char c : json) {
        switch (c) {
        case '<': out += "\\u003c"; break;
        case '>': out += "\\u003e"; break;
        case '&': out += "\\u0026"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Dump(const Json& json)
{
    // Texts are UTF-8 from Windows-1252, so always valid; replace anyway
    // rather than throw.
    return WithoutMarkup(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Places in a practice: the lanes with rented time by their best lap, those
// without a lap yet after them in lane order; the others have none.
std::vector<int> PracticePlaces(const std::vector<LiveLane>& lanes)
{
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < lanes.size(); ++i)
        if (lanes[i].ranked)
            order.push_back(i);
    // A best of 0 means no lap yet and must sort last, not first. With three ranked lanes whose
    // bests are 0, 43000 and 41000 the order becomes 2, 1, 0 and the places 3, 2, 1. The stable
    // sort keeps equal times, and lanes without a lap, in lane order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const SessionTime x = lanes[a].best, y = lanes[b].best;
        return x > 0 && (y == 0 || x < y);
    });
    // 0 stands for no place; Lanes sends it as null.
    std::vector<int> places(lanes.size(), 0);
    for (std::size_t k = 0; k < order.size(); ++k)
        places[order[k]] = static_cast<int>(k + 1);
    return places;
}

Json Marks(std::uint8_t marks)
{
    Json list = Json::array();
    if (marks & live_mark::kTrackRecord)
        list.push_back("track_record");
    if (marks & live_mark::kPersonalBest)
        list.push_back("personal_best");
    return list;
}

Json Lanes(const LiveSnapshot& s)
{
    // Empty outside a practice, so it may be indexed only in that mode.
    const std::vector<int> practice = s.mode == SessionMode::Practice ? PracticePlaces(s.lanes) : std::vector<int>();
    // Stays 0 when no row is marked current, and pos is then null. In a qualifying every lane of
    // the snapshot gets this same place.
    int onTrack = 0; // a qualifying run's place in the ranking so far
    if (s.mode == SessionMode::Qualifying && s.standings)
        for (const StandingPanelRow& row : *s.standings)
            if (row.current)
                onTrack = Number(row.position);
    // The first lane on the screen is taken as the leader. With 12 laps there, a lane with 11 gets
    // "+1" and one with 12 gets "+0"; the leader's own gap stays empty.
    const int leaderLaps = s.lanes.empty() ? 0 : s.lanes.front().laps;
    Json lanes = Json::array();
    for (std::size_t i = 0; i < s.lanes.size(); ++i) {
        const LiveLane& lane = s.lanes[i];
        int place = static_cast<int>(i + 1);
        if (s.mode == SessionMode::Practice)
            place = practice[i];
        else if (s.mode == SessionMode::Qualifying)
            place = onTrack;
        std::string gap;
        if (s.mode == SessionMode::Race && i > 0)
            gap = "+" + std::to_string(leaderLaps - lane.laps);
        Json row;
        row["pos"] = place > 0 ? Json(place) : Json(nullptr);
        row["lane"] = lane.lane;
        row["color"] = CssColor(lane.color);
        row["driver"] = Text(lane.driver);
        row["laps"] = lane.laps;
        row["gap"] = gap;
        row["last"] = Lap(lane.lastLap);
        row["best"] = Lap(lane.best);
        row["penalties"] = lane.penalties;
        // null tells the page that there is no time to show, and it then leaves out the label as
        // well.
        row["remaining"] = lane.remaining.empty() ? Json(nullptr) : Json(lane.remaining);
        row["marks"] = Marks(lane.marks);
        lanes.push_back(std::move(row));
    }
    return lanes;
}

std::int32_t ColorOfLane(const LiveSubject& subject, int lane)
{
    // Lanes count from 1 and the array from 0. A number outside 1 to 8 gets 0, which CssColor
    // turns into black, rather than a read past the array.
    return lane >= 1 && lane <= 8 ? subject.laneColors[lane - 1] : 0;
}

Json Standings(const LiveSnapshot& s, SessionMode mode)
{
    Json rows = Json::array();
    // SnapshotJson asks for both modes with the same table, so at most one of total and ranking
    // has rows, and in a practice neither has.
    if (s.mode != mode || !s.standings)
        return rows;
    for (const StandingPanelRow& r : *s.standings) {
        Json row;
        row["pos"] = Number(r.position);
        row["driver"] = Text(r.driver);
        // The value column changes its meaning with the mode: a lap count in a race, sent as a
        // number, and the best lap otherwise, sent as the text it already is.
        if (mode == SessionMode::Race) {
            row["laps"] = Number(r.value);
            row["gap"] = Text(r.gap);
        } else {
            row["best"] = Text(r.value);
            row["gap"] = Text(r.gap);
            row["on_track"] = r.current;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

Json Nexts(const LiveSnapshot& s)
{
    Json rows = Json::array();
    if (!s.nexts)
        return rows;
    for (const NextPanelRow& r : *s.nexts) {
        Json row;
        // Left out in other modes; the page tests for run and shows a lane badge in its place when
        // it is absent.
        if (s.mode == SessionMode::Qualifying)
            row["run"] = Number(r.number);
        row["lane"] = r.lane;
        row["driver"] = Text(r.driver);
        row["color"] = CssColor(ColorOfLane(s.subject, r.lane));
        row["color_name"] = Text(r.colorName);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

// Goes through Dump as well, so the literal can stand inside a script element: a "</script>" in
// the text cannot close it.
std::string JsonString(std::string_view cp1252) { return Dump(Text(cp1252)); }

std::string SnapshotJson(const LiveSnapshot& s, std::uint64_t seq)
{
    // The ordered JSON type keeps the fields in the order they are assigned here.
    Json json;
    json["seq"] = seq;
    json["club"] = Text(s.subject.club);
    json["mode"] = ModeName(s.mode);
    json["gp"] = Text(s.subject.gp);
    json["race"] = Text(s.subject.race);
    json["session"] = s.subject.session;
    json["sessions"] = s.subject.sessions;
    json["state"] = StateNumber(s.state);
    json["title"] = Text(s.title);
    json["status"] = Text(s.status);
    json["clock"] = Text(s.clock);
    // Without a record the field is an empty string, which hides the record line on the page;
    // formatting 0 would show a time.
    json["record"] = s.trackRecord > 0 ? Lap(s.trackRecord) : std::string();
    json["lanes"] = Lanes(s);
    json["total"] = Standings(s, SessionMode::Race);
    json["ranking"] = Standings(s, SessionMode::Qualifying);
    json["next"] = Nexts(s);
    return Dump(json);
}

} // namespace quen
