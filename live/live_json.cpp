/*
 * Builds the live-timing output as plain strings: a JSON snapshot of a session, and the HTML page
 * whose script displays such snapshots. Text goes through JsonString for the snapshot or Html for
 * the page, and both escape it and turn it into UTF-8. The keys that SnapshotJson writes are the
 * ones show() in the page's script reads, so renaming one means changing both places. No state is
 * kept between calls.
 */
#include "live/live_json.h"

#include "foundation/configuration.h"
#include "foundation/formats.h"
#include "foundation/text_codec.h"
#include "results/reports/html_page.h"

#include <cstdio>

namespace quen {
namespace {

const char* ModeName(SessionMode mode)
{
    // Modes without a case of their own are reported as "race".
    switch (mode) {
    case SessionMode::Qualifying: return "qualifying";
    case SessionMode::Practice: return "practice";
    default: return "race";
    }
}

// The lowest byte of the value is red and the third is blue, the reverse of CSS order, so 0x0000FF
// gives "#ff0000". The top byte is ignored.
std::string CssColor(std::int32_t value)
{
    // Holds '#', six digits and the terminating zero; the masks below keep each part to two
    // digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    return text;
}

std::string Lap(SessionTime t) { return FormatLapTime(static_cast<std::int32_t>(t)); }

std::string Html(const std::string& cp1252) { return Cp1252ToUtf8(EscapeHtml(cp1252)); }

} // namespace

std::string JsonString(std::string_view cp1252)
{
    std::string out = "\"";
    // Converted before escaping, so the loop sees UTF-8 bytes. Those of a multi-byte character are
    // all 0x80 or above, match no escape case and are copied unchanged.
    for (char c : Cp1252ToUtf8(cp1252)) {
        // Where char is signed, such a byte would be negative and pass the test for control
        // characters below; the cast prevents that.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || c == '<' || c == '>' || c == '&') {
            // Control characters must be escaped; markup characters are, so
            // that the text can never be read as a tag.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Only the title, status, clock and driver go through JsonString. The other values are numbers or
// short texts made here, which are put between quotes as they are.
std::string SnapshotJson(const LiveSnapshot& s, std::uint64_t seq)
{
    std::string out = "{\"seq\":" + std::to_string(seq) + ",\"mode\":\"" + ModeName(s.mode) +
                      "\",\"state\":" + std::to_string(StateNumber(s.state)) + ",\"title\":" + JsonString(s.title) +
                      ",\"status\":" + JsonString(s.status) + ",\"clock\":" + JsonString(s.clock) + ",\"lanes\":[";
    // The first lane is taken as the leader, so the gaps rely on the order in which the caller
    // supplies the lanes. The test keeps front() from being called on an empty list, which then
    // gives "lanes":[].
    const int leaderLaps = s.lanes.empty() ? 0 : s.lanes.front().laps;
    int position = 0;
    for (const LiveLane& lane : s.lanes) {
        std::string gap;
        // position still counts the lanes already written, so 0 means the leader, whose gap stays
        // empty. With a leader on 12 laps, a lane on 10 gets "+2".
        if (s.mode == SessionMode::Race && position > 0)
            gap = "+" + std::to_string(leaderLaps - lane.laps);
        if (position > 0)
            out += ",";
        // The increment must come after the gap and comma tests above, which need the old value;
        // the first lane is thus written as position 1.
        out += "{\"pos\":" + std::to_string(++position) +
               ",\"lane\":" + std::to_string(lane.lane) + ",\"color\":\"" + CssColor(lane.color) +
               "\",\"driver\":" + JsonString(lane.driver) + ",\"laps\":" + std::to_string(lane.laps) +
               ",\"gap\":\"" + gap + "\",\"last\":\"" + Lap(lane.lastLap) + "\",\"best\":\"" + Lap(lane.best) + "\"}";
    }
    return out + "]}";
}

LivePageTexts LivePageTextsFromLanguage()
{
    auto w = [](const char* key) { return UpperCase(LanguageText(key)); };
    // The values are matched to the fields of LivePageTexts by order alone, so a field added or
    // moved there must be added or moved here too. The owner's text is not put in upper case.
    return {GetParameter("text_owner"), w("word_position"), w("word_pilot"), w("word_laps"),
            w("word_gap"),              w("word_last"),     w("word_best")};
}

// The page is a raw string, broken only where an escaped text is inserted. Its script opens a
// WebSocket on /live, and show() builds a new table body for each message and swaps it in whole.
// When the socket closes, the warning bar appears and connect() runs again after one second.
// readable() picks black or white text by the brightness of the lane colour: yellow gives about
// 226, above 140, so black; pure blue gives about 29, so white. lapSeen gets a new time only when
// a lane's lap count differs from the one last seen.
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
