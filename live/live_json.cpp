#include "live/live_json.h"

#include "foundation/configuration.h"
#include "foundation/formats.h"
#include "foundation/text_codec.h"
#include "results/reports/html_page.h"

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
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    return text;
}

std::string Lap(SessionTime t) { return FormatLapTime(static_cast<std::int32_t>(t)); }

std::string Html(const std::string& cp1252) { return Cp1252ToUtf8(EscapeHtml(cp1252)); }

Json Text(std::string_view cp1252) { return Cp1252ToUtf8(cp1252); }

int Number(const std::string& text)
{
    const auto n = ParseWholeNumberIn(text, 0, 1'000'000);
    return n ? static_cast<int>(*n) : 0;
}

// Markup characters go out escaped, so that no text can be read as a tag
// where the JSON is put in a page; outside strings JSON has none of them.
std::string WithoutMarkup(const std::string& json)
{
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
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const SessionTime x = lanes[a].best, y = lanes[b].best;
        return x > 0 && (y == 0 || x < y);
    });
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
    const std::vector<int> practice = s.mode == SessionMode::Practice ? PracticePlaces(s.lanes) : std::vector<int>();
    int onTrack = 0; // a qualifying run's place in the ranking so far
    if (s.mode == SessionMode::Qualifying && s.standings)
        for (const StandingPanelRow& row : *s.standings)
            if (row.current)
                onTrack = Number(row.position);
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
        row["remaining"] = lane.remaining.empty() ? Json(nullptr) : Json(lane.remaining);
        row["marks"] = Marks(lane.marks);
        lanes.push_back(std::move(row));
    }
    return lanes;
}

std::int32_t ColorOfLane(const LiveSubject& subject, int lane)
{
    return lane >= 1 && lane <= 8 ? subject.laneColors[lane - 1] : 0;
}

Json Standings(const LiveSnapshot& s, SessionMode mode)
{
    Json rows = Json::array();
    if (s.mode != mode || !s.standings)
        return rows;
    for (const StandingPanelRow& r : *s.standings) {
        Json row;
        row["pos"] = Number(r.position);
        row["driver"] = Text(r.driver);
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

std::string JsonString(std::string_view cp1252) { return Dump(Text(cp1252)); }

std::string SnapshotJson(const LiveSnapshot& s, std::uint64_t seq)
{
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
    json["record"] = s.trackRecord > 0 ? Lap(s.trackRecord) : std::string();
    json["lanes"] = Lanes(s);
    json["total"] = Standings(s, SessionMode::Race);
    json["ranking"] = Standings(s, SessionMode::Qualifying);
    json["next"] = Nexts(s);
    return Dump(json);
}

LivePageTexts LivePageTextsFromLanguage()
{
    auto w = [](const char* key) { return UpperCase(LanguageText(key)); };
    return {GetParameter("text_owner"), w("word_position"), w("word_pilot"), w("word_laps"),
            w("word_gap"),              w("word_last"),     w("word_best")};
}

std::string LivePage(const LivePageTexts& t)
{
    // Rows are made with textContent only: a driver's name is never markup.
    return R"(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<link rel="icon" href="data:,">
<title>)" + Html(t.owner) + R"(</title>
<style>
body{margin:0;background:#101010;color:#f0f0f0;font-family:sans-serif}
header{display:flex;flex-wrap:wrap;justify-content:space-between;align-items:center;padding:.4em .6em;background:#202840}
#title{font-size:1.6em;font-weight:bold}
#status{font-size:1.4em;color:#ffd700}
#clock{font-size:2.6em;font-weight:bold;font-variant-numeric:tabular-nums}
#offline{display:none;background:#a00000;color:#fff;padding:.3em .6em;font-size:1.2em}
table{width:100%;border-collapse:collapse;font-size:2em;font-variant-numeric:tabular-nums}
th{font-size:.6em;text-align:left;color:#b0b0b0;padding:.2em .4em}
td{padding:.15em .4em;border-bottom:1px solid #333}
td.pos{width:2.5em;text-align:center;font-weight:bold}
td.laps,td.gap{text-align:right}
@media (max-width:600px){table{font-size:1.3em}#clock{font-size:1.8em}}
</style></head>
<body>
<header><span id="title"></span><span id="status"></span><span id="clock"></span></header>
<div id="offline">&#x26A0;</div>
<table><thead><tr><th>)" + Html(t.position) + "</th><th>" + Html(t.driver) + "</th><th>" + Html(t.laps) +
           "</th><th>" + Html(t.gap) + "</th><th>" + Html(t.last) + "</th><th>" + Html(t.best) +
           R"(</th></tr></thead>
<tbody id="rows"></tbody></table>
<script>
"use strict";
// When each lane's lap count last changed here, for measuring the delay.
window.lapSeen = {};
function readable(color) {
  const v = parseInt(color.slice(1), 16);
  const light = 0.299 * (v >> 16) + 0.587 * ((v >> 8) & 255) + 0.114 * (v & 255);
  return light > 140 ? "#000000" : "#ffffff";
}
function cell(row, cls, text) {
  const td = document.createElement("td");
  td.className = cls;
  td.textContent = text;
  row.appendChild(td);
  return td;
}
function show(s) {
  document.getElementById("title").textContent = s.title;
  document.getElementById("status").textContent = s.status;
  document.getElementById("clock").textContent = s.clock;
  const body = document.createElement("tbody");
  body.id = "rows";
  for (const lane of s.lanes) {
    const row = document.createElement("tr");
    row.dataset.lane = lane.lane;
    cell(row, "pos", lane.pos);
    const driver = cell(row, "driver", lane.driver);
    driver.style.background = lane.color;
    driver.style.color = readable(lane.color);
    cell(row, "laps", lane.laps);
    cell(row, "gap", lane.gap);
    cell(row, "last", lane.last);
    cell(row, "best", lane.best);
    body.appendChild(row);
    const seen = window.lapSeen[lane.lane];
    if (!seen || seen.laps !== lane.laps)
      window.lapSeen[lane.lane] = {laps: lane.laps, at: Date.now()};
  }
  document.getElementById("rows").replaceWith(body);
  window.lastSeq = s.seq;
}
function connect() {
  const ws = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/live");
  ws.onopen = () => { document.getElementById("offline").style.display = "none"; };
  ws.onmessage = (e) => show(JSON.parse(e.data));
  ws.onclose = () => {
    document.getElementById("offline").style.display = "block";
    setTimeout(connect, 1000);
  };
}
connect();
</script>
</body></html>
)";
}

} // namespace quen
