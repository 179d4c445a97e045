/*
 * Builds the live-timing page as a single string with its styles, words and script inline.
 * LivePageTextsFromLanguage collects the words; LivePage puts some into the markup and hands them
 * to the script as the constant T. The page holds no session data: its script opens a WebSocket to
 * /live and redraws from each snapshot that arrives. Element ids, the names in T and the field
 * names of SnapshotJson are therefore shared between C++ strings and script text, where the
 * compiler cannot check them, so a rename has to be made on both sides.
 */
#include "live/live_page.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "live/live_json.h"
#include "results/reports/html_page.h"

namespace quen {
namespace {

// Escaping comes first, on the Windows-1252 text, and the result is converted afterwards.
std::string Html(const std::string& cp1252) { return Cp1252ToUtf8(EscapeHtml(cp1252)); }

// The texts as one script object; JsonString leaves no markup character in it.
std::string TextsObject(const LivePageTexts& t)
{
    // The names are written into the script unquoted, so they must be valid JavaScript
    // identifiers, and they must match what kScript reads from T. A missing one would show up as
    // "undefined" on the page or stop the script where a method is called on it. The table holds
    // pointers into t and copies no text.
    const std::pair<const char*, const std::string*> texts[] = {
        {"position", &t.position},
        {"driver", &t.driver},
        {"laps", &t.laps},
        {"gap", &t.gap},
        {"last", &t.last},
        {"best", &t.best},
        {"lane", &t.lane},
        {"penalty", &t.penalty},
        {"timeLeft", &t.timeLeft},
        {"raceTotal", &t.raceTotal},
        {"nexts", &t.nexts},
        {"classification", &t.classification},
        {"onTrack", &t.onTrack},
        {"trackRecord", &t.trackRecord},
        {"personalBest", &t.personalBest},
        {"record", &t.record},
        {"reconnecting", &t.reconnecting},
        {"chart", &t.chart},
    };
    // The size test tells the first entry from the rest: while only "{" is there no comma is
    // added. The result looks like {position:"POS",driver:"DRIVER"}.
    std::string object = "{";
    for (const auto& [name, text] : texts)
        object += std::string(object.size() > 1 ? "," : "") + name + ":" + JsonString(*text);
    return object + "}";
}

// Both pages: the header, the lanes and the panels beside them.
const char* const kStyle = R"(
*{box-sizing:border-box}
html{color-scheme:dark}
body{margin:0;background:#101010;color:#f0f0f0;font-family:sans-serif;overflow-wrap:anywhere}
header{padding:.35em .6em;background:#202840}
#club{font-size:.9em;color:#b0c4de}
#event{font-size:1.35em;font-weight:bold}
#subtitle{font-size:1.05em;text-transform:uppercase}
#bar{display:flex;flex-wrap:wrap;justify-content:space-between;align-items:baseline;column-gap:.6em}
#status{font-size:1.25em;color:#ffd700}
#clock{font-size:2.4em;font-weight:bold;font-variant-numeric:tabular-nums}
#record{font-size:.95em;color:#ffd700}
#offline{display:none;background:#a00000;color:#fff;padding:.3em .6em;font-size:1.1em}
body.offline #offline{display:block}
.row{display:grid;grid-template-columns:2.1em 2.3em minmax(0,1fr) auto;
 grid-template-areas:"pos lane name laps" "pos times times times";column-gap:.45em;row-gap:.1em;
 padding:.3em .5em;border-bottom:1px solid #333;align-items:center}
.pos{grid-area:pos;font-size:1.8em;font-weight:bold;text-align:center}
.lane{grid-area:lane;font-size:1.4em;font-weight:bold;text-align:center;border-radius:.2em;padding:.1em 0;
 border:1px solid #606060}
.name{grid-area:name;font-size:1.3em;font-weight:bold;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
.laps{grid-area:laps;font-size:2.1em;font-weight:bold;text-align:right;font-variant-numeric:tabular-nums}
.times{grid-area:times;display:flex;flex-wrap:wrap;column-gap:.7em;font-size:1.05em;font-variant-numeric:tabular-nums}
.times small{color:#a0a0a0;margin-right:.2em;font-size:.7em}
.mark{color:#ffd700}
.penalty{color:#ff6060}
.unranked{opacity:.55}
section{padding:.3em .5em}
h2{font-size:1em;margin:.4em 0 .2em;color:#b0c4de;text-transform:uppercase}
.line{display:grid;grid-template-columns:2em minmax(0,1fr) auto auto;column-gap:.6em;padding:.15em 0;
 border-bottom:1px solid #2a2a2a;font-size:1.1em;font-variant-numeric:tabular-nums}
.line span:nth-child(2){white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
.line.current{background:#000;color:#ffd700}
.badge{text-align:center;font-weight:bold;border-radius:.2em;border:1px solid #606060}
footer{padding:.6em}
footer a{color:#87cefa}
)";

// The scoreboard: sizes in screen heights, so that eight lanes and the
// panels fill a TV without a scroll bar and read from across the room.
const char* const kBoardStyle = R"(
body.board{font-size:2.3vh;overflow-wrap:normal}
.board header{display:grid;grid-template-columns:minmax(0,1fr) auto;align-items:center;padding:.8vh 1.5vw}
.board #event{font-size:4.6vh}
.board #club,.board #subtitle{font-size:3vh}
.board #bar{display:block;text-align:right}
.board #status{font-size:3.6vh;display:block}
.board #clock{font-size:9vh;line-height:1}
.board #record{font-size:3vh}
.board main{display:grid;grid-template-columns:minmax(0,1fr);column-gap:1.2vw;padding:0 1vw}
.board main:has(#panels>section:not([hidden])){grid-template-columns:minmax(0,1fr) 27vw}
.board .row,.board .heading{grid-template-columns:8vh 8vh minmax(0,1fr) 11vh 22vh 22vh 12vh 6vh;
 grid-template-areas:none;height:9.6vh;padding:0 .6vw;column-gap:1vw}
.board .heading{display:grid;height:4.5vh;align-items:end;font-size:2.4vh;color:#b0c4de;text-transform:uppercase}
.board .row>*{grid-area:auto}
.board .pos,.board .lane,.board .laps{font-size:6vh}
.board .name{font-size:5vh}
.board .times{display:contents}
.board .times>span{font-size:4.6vh}
.board .times small{display:none}
.board .times span{white-space:nowrap}
.board h2{font-size:2.6vh;margin:1vh 0 .4vh}
.board .line{font-size:3vh;padding:.3vh 0}
.board footer{display:none}
)";

// Each message goes from connect to show, which fills a new, detached rows element and swaps it in
// at once, so no half-built table appears. panel empties its section and hides it when there are
// no rows. A closed socket sets the offline class and tries again after a second; the class goes
// only when a snapshot arrives, not when the socket opens. readable picks black or white text by
// brightness: "#ff0000" gives about 76, below 140, so white, while "#ffff00" gives about 226, so
// black. T must be defined before this text runs.
const char* const kScript = R"(
"use strict";
// When each lane's lap count last changed here, for measuring the delay.
window.lapSeen = {};
function readable(color) {
  const v = parseInt(color.slice(1), 16);
  const light = 0.299 * (v >> 16) + 0.587 * ((v >> 8) & 255) + 0.114 * (v & 255);
  return light > 140 ? "#000000" : "#ffffff";
}
function el(tag, cls, text) {
  const e = document.createElement(tag);
  if (cls) e.className = cls;
  if (text !== undefined && text !== null) e.textContent = text;
  return e;
}
function labelled(label, value, cls) {
  const span = el("span", cls);
  span.appendChild(el("small", "", label));
  span.appendChild(document.createTextNode(value));
  return span;
}
function laneBadge(lane, color, cls) {
  const badge = el("span", cls, lane);
  badge.style.background = color;
  badge.style.color = readable(color);
  return badge;
}
function laneRow(s, lane) {
  const row = el("div", "row" + (lane.pos === null ? " unranked" : ""));
  row.dataset.lane = lane.lane;
  row.appendChild(el("span", "pos", lane.pos === null ? "" : lane.pos));
  row.appendChild(laneBadge(lane.lane, lane.color, "lane"));
  const name = el("span", "name", lane.driver);
  name.title = lane.driver;
  row.appendChild(name);
  row.appendChild(el("span", "laps", lane.laps));
  const times = el("span", "times");
  times.appendChild(labelled(T.last, lane.last, "last"));
  times.appendChild(labelled(T.best, lane.best, "best"));
  if (s.mode === "practice")
    times.appendChild(lane.remaining === null ? el("span", "remaining") : labelled(T.timeLeft, lane.remaining, "remaining"));
  else
    times.appendChild(lane.gap ? labelled(T.gap, lane.gap, "gap") : el("span", "gap"));
  const marks = el("span", "marks");
  if (lane.penalties > 0)
    marks.appendChild(el("span", "penalty", T.penalty.charAt(0) + lane.penalties)).title = T.penalty;
  if (lane.marks.includes("track_record"))
    marks.appendChild(el("span", "mark", "\u2605")).title = T.trackRecord;
  if (lane.marks.includes("personal_best"))
    marks.appendChild(el("span", "mark", "\u2606")).title = T.personalBest;
  times.appendChild(marks);
  row.appendChild(times);
  return row;
}
function panel(id, title, rows, cells, current) {
  const section = document.getElementById(id);
  section.replaceChildren();
  section.hidden = rows.length === 0;
  if (!rows.length) return;
  section.appendChild(el("h2", "", title));
  for (const r of rows) {
    const line = el("div", "line" + (current && current(r) ? " current" : ""));
    if (current && current(r)) line.title = T.onTrack;
    for (const c of cells(r)) line.appendChild(c);
    section.appendChild(line);
  }
}
function show(s) {
  document.getElementById("club").textContent = s.gp ? s.club : "";
  document.getElementById("event").textContent = s.gp || s.club;
  document.getElementById("subtitle").textContent = s.title;
  document.getElementById("status").textContent = s.status;
  document.getElementById("clock").textContent = s.clock;
  document.getElementById("record").textContent = s.record ? "\u2605 " + T.record + " " + s.record : "";
  const rows = el("div");
  rows.id = "rows";
  for (const lane of s.lanes) {
    rows.appendChild(laneRow(s, lane));
    const seen = window.lapSeen[lane.lane];
    if (!seen || seen.laps !== lane.laps)
      window.lapSeen[lane.lane] = {laps: lane.laps, at: Date.now()};
  }
  document.getElementById("rows").replaceWith(rows);
  panel("ranking", T.classification, s.ranking, r => [el("span", "", r.pos), el("span", "", r.driver),
        el("span", "", r.best), el("span", "", r.gap)], r => r.on_track);
  panel("total", T.raceTotal, s.total, r => [el("span", "", r.pos), el("span", "", r.driver),
        el("span", "", r.laps), el("span", "", r.gap)]);
  panel("next", T.nexts, s.next, r => [r.run ? el("span", "", r.run) : laneBadge(r.lane, r.color, "badge"),
        el("span", "", r.driver), el("span", "", r.color_name)]);
  window.lastSeq = s.seq;
  window.snapshot = s;
}
// The last snapshot stays on the page while the program cannot be reached;
// the banner says so until a new connection brings the current one.
function connect() {
  const ws = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/live");
  ws.onmessage = (e) => {
    document.body.classList.remove("offline");
    show(JSON.parse(e.data));
  };
  ws.onclose = () => {
    document.body.classList.add("offline");
    setTimeout(connect, 1000);
  };
}
document.getElementById("offline").textContent = "\u26A0 " + T.reconnecting;
connect();
)";

} // namespace

// The words are read anew on each call and returned by value, so a page keeps the language it was
// built with. Headings and labels are put in capitals here; the tooltips for marks, the record
// label and the offline banner stay as the language has them. All are still Windows-1252 and
// become UTF-8 when LivePage writes them.
LivePageTexts LivePageTextsFromLanguage()
{
    LivePageTexts t;
    // Comes from a parameter, not from the language texts, and is used only as the page's title.
    t.owner = GetParameter("text_owner");
    t.position = UpperText("word_position");
    t.driver = UpperText("word_pilot");
    t.laps = UpperText("word_laps");
    t.gap = UpperText("word_gap");
    t.last = UpperText("word_last");
    t.best = UpperText("word_best");
    t.lane = UpperText("word_slot");
    // The script shows the first letter with the count and the whole word as a tooltip: "PENALTY"
    // with two penalties gives "P2".
    t.penalty = UpperText("word_penalty");
    // Takes the place of the gap in a practice, for lanes that have a remaining time.
    t.timeLeft = UpperText("frase_live_time_left");
    // This and the next two are the titles of the panels; a title is drawn only when its panel has
    // rows.
    t.raceTotal = UpperText("frase_live_race_total");
    t.nexts = UpperText("word_nexts");
    t.classification = UpperText("word_classification");
    // The tooltip of the highlighted line in the qualifying ranking.
    t.onTrack = UpperText("frase_live_on_track");
    // Two different texts about the record: this one explains the star on a lane that set it, the
    // next stands before the record time in the header.
    t.trackRecord = LanguageText("frase_track_record");
    t.record = LanguageText("frase_live_track_record");
    t.personalBest = LanguageText("frase_personal_best");
    // Put into the banner once, when the script starts; the style sheet keeps the banner invisible
    // until the body has the offline class.
    t.reconnecting = LanguageText("frase_live_reconnecting");
    // The text of the footer's link to the chart, which the board's styles hide.
    t.chart = UpperText("word_graphic");
    return t;
}

// Both kinds share the markup and the script, so a change to either reaches both pages. The script
// looks its elements up by id without testing for null: dropping club, event or another of them
// here would make show fail on each snapshot. The constant T is written ahead of kScript in the
// same script element, which stands at the end of the body so that the elements exist when it
// runs.
std::string LivePage(const LivePageTexts& t, LivePageKind kind)
{
    // The board adds its own style sheet after the common one and a class on the body. Its rules
    // start with that class, so they outweigh the common ones for the same elements.
    const bool board = kind == LivePageKind::Board;
    // Every text of a snapshot is put in with textContent only: a driver's
    // name is never markup.
    std::string page = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<link rel="icon" href="data:,">
<title>)" + Html(t.owner) +
                       R"(</title>
<style>)" + kStyle + (board ? kBoardStyle : "") +
                       R"(</style></head>
<body)" + (board ? R"( class="board")" : "") +
                       R"(>
<header><div><div id="club"></div><div id="event"></div><div id="subtitle"></div><div id="record"></div></div>
<div id="bar"><span id="status"></span><span id="clock"></span></div></header>
<div id="offline"></div>
<main><div>)";
    // Only the board has column headings. They stand outside the rows element, so the script's
    // swap leaves them in place. The grid has eight columns and seven headings; the last column,
    // for the marks, has none. Cutting "POSITION" to "POS" is done on the Windows-1252 text, where
    // a character is one byte, so the cut cannot split one as it could in UTF-8. An empty text is
    // fine too, since substr from 0 then gives an empty string.
    if (board)
        page += R"(<div class="row heading"><span>)" + Html(t.position.substr(0, 3)) + "</span><span>" +
                Html(t.lane.substr(0, 1)) + "</span><span>" + Html(t.driver) + "</span><span>" + Html(t.laps) +
                "</span><span>" + Html(t.last) + "</span><span>" + Html(t.best) + "</span><span>" + Html(t.gap) +
                "</span></div>";
    // The empty rows element is what the first snapshot replaces, and its successor carries the
    // same id for the next. The sections start hidden, so that no empty panel shows before data
    // comes, and the board gives its side column room only once one of them is visible.
    page += R"(<div id="rows"></div></div>
<div id="panels"><section id="ranking" hidden></section><section id="total" hidden></section><section id="next" hidden></section></div>
</main>
<footer><a href="/chart">)" +
            Html(t.chart) + R"(</a></footer>
<script>
const T = )" +
            TextsObject(t) + ";\n" + kScript + R"(</script>
</body></html>
)";
    return page;
}

} // namespace quen
