/*
 * Builds the league's web page as one string holding the markup, the style, the MQTT client
 * library and the script that drives it. The language's texts pass through Html where they become
 * markup and through ScriptValue where they become script constants. In the browser the script
 * subscribes to the status, live and best topics one level below the root. A track gets its card
 * with the first JSON object that arrives for it; later messages redraw that card or the merged
 * table of best laps.
 */
#include "league/league_page.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"

#include <nlohmann/json.hpp>

namespace quen {

// Built from league/web/ by the build (mqtt_library.cpp).
extern const char kMqttLibrary[];
extern const char kMqttLibraryLicence[];

namespace {

// Converts to UTF-8 first and escapes after. Going byte by byte works because the bytes of a
// multi-byte UTF-8 character are all 0x80 or above, so none of them can match the four ASCII
// characters tested here. "A&B" comes out as "A&amp;B". The double quote is escaped too, so the
// result also fits inside a double-quoted attribute.
std::string Html(const std::string& cp1252)
{
    std::string out;
    for (char c : Cp1252ToUtf8(cp1252)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A JSON value safe inside a script element.
std::string ScriptValue(const nlohmann::json& value)
{
    std::string out;
    for (char c : value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace)) {
        if (c == '<')
            out += "\\u003c";
        else if (c == '>')
            out += "\\u003e";
        else if (c == '&')
            out += "\\u0026";
        else
            out += c;
    }
    return out;
}

} // namespace

// The view's length comes from the terminating zero of the array. The array lives as long as the
// program, so the view may be kept.
std::string_view MqttLibraryLicence() { return kMqttLibraryLicence; }

// Cuts at the last slash, so "a/b/club" gives "a/b". A prefix without a slash gives an empty root;
// the page's script then puts nothing before the track level and subscribes to "+/status",
// "+/live" and "+/best".
std::string LeagueTopicRoot(const std::string& topicPrefix)
{
    const auto slash = topicPrefix.rfind('/');
    return slash == std::string::npos ? std::string() : topicPrefix.substr(0, slash);
}

LeaguePageTexts LeaguePageTextsFromLanguage()
{
    auto w = [](const char* key) { return UpperCase(LanguageText(key)); };
    // The values are matched to the members of LeaguePageTexts by position alone, so this order
    // must follow the struct's declaration. All members are strings, and a swapped pair would
    // compile and only show as wrong headings. The slot word fills lane and the pilot word fills
    // driver.
    return {w("word_league"),         w("word_track"),
            w("word_position"),       w("word_pilot"),
            w("word_laps"),           w("word_gap"),
            w("word_last"),           w("word_best"),
            w("word_slot"),           w("frase_league_best_laps"),
            w("frase_league_offline")};
}

// Joins fixed raw strings with the escaped texts and constants. The script drops topics that are
// not exactly root, track and leaf, and payloads that do not parse to an object. showLive builds a
// new table body and swaps it in whole, so rows of lanes that are gone cannot linger. showBest
// pools the laps of all the tracks, sorts them by time and shows the first 20, so a new list from
// one track can move the rows of the others.
std::string LeaguePage(const LeaguePageTexts& t, const std::string& broker, const std::string& root)
{
    // The offline text is converted but not HTML-escaped, because the script sets it with
    // textContent, which would show "&amp;" literally.
    const nlohmann::json config = {{"broker", broker}, {"root", root}, {"offline", Cp1252ToUtf8(t.offline)}};
    // These headings must stay in the order in which showLive adds its cells: position, driver,
    // laps, gap, last, best. The script puts the row into each card through innerHTML, so the
    // texts need their HTML escapes here.
    const std::string head = "<tr><th>" + Html(t.position) + "</th><th>" + Html(t.driver) + "</th><th>" + Html(t.laps) +
                             "</th><th>" + Html(t.gap) + "</th><th>" + Html(t.last) + "</th><th>" + Html(t.best) +
                             "</th></tr>";
    // Stands directly in the page's markup, unlike the head of the cards. Its order must match the
    // cells of showBest: position, driver, best, track, lane.
    const std::string bestHead = "<tr><th>" + Html(t.position) + "</th><th>" + Html(t.driver) + "</th><th>" +
                                 Html(t.best) + "</th><th>" + Html(t.track) + "</th><th>" + Html(t.lane) + "</th></tr>";
    // Every row is made with textContent: nothing a track publishes is markup.
    return R"(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<link rel="icon" href="data:,">
<title>)" + Html(t.league) +
           R"(</title>
<style>
body{margin:0;background:#101010;color:#f0f0f0;font-family:sans-serif}
h1{font-size:1.4em;margin:0;padding:.4em .6em;background:#202840}
h2{font-size:1.2em;margin:.6em .6em .2em}
#tracks{display:flex;flex-wrap:wrap;gap:.6em;padding:.6em}
.track{flex:1 1 340px;min-width:0;background:#181818;border:1px solid #333}
.track header{display:flex;flex-wrap:wrap;justify-content:space-between;align-items:center;gap:.3em;padding:.3em .5em;background:#202840}
.track .name{font-weight:bold;font-size:1.2em}
.track .status{color:#ffd700}
.track .clock{font-size:1.6em;font-weight:bold;font-variant-numeric:tabular-nums}
.track .title{width:100%;font-size:.9em;color:#c0c0c0}
.track .offline{display:none;background:#a00000;color:#fff;padding:.1em .4em}
.track.down .offline{display:inline}
table{width:100%;border-collapse:collapse;font-size:1.2em;font-variant-numeric:tabular-nums}
th{font-size:.6em;text-align:left;color:#b0b0b0;padding:.2em .3em}
td{padding:.15em .3em;border-bottom:1px solid #333;overflow-wrap:anywhere}
td.pos{width:2em;text-align:center;font-weight:bold}
td.laps,td.gap{text-align:right}
#best{padding:0 .6em .6em}
#link{display:none;background:#a00000;color:#fff;padding:.3em .6em}
@media (max-width:600px){table{font-size:1em}.track .clock{font-size:1.3em}}
</style></head>
<body>
<h1>)" + Html(t.league) +
           R"(</h1>
<div id="link">&#x26A0;</div>
<div id="tracks"></div>
<h2>)" + Html(t.bestLaps) +
           R"(</h2>
<div id="best"><table><thead>)" +
           bestHead + R"(</thead><tbody id="bestRows"></tbody></table></div>
<script>)" +
           kMqttLibrary + R"(</script>
<script>
"use strict";
const config = )" +
           ScriptValue(config) + R"(;
const head = )" +
           ScriptValue(Cp1252ToUtf8(head)) + R"(;
const query = new URLSearchParams(location.search);
const broker = query.get("broker") || config.broker;
const root = query.has("root") ? query.get("root") : config.root;
const base = root ? root + "/" : "";
const tracks = new Map(); // topic level -> {card, best}
function cell(row, cls, text) {
  const td = document.createElement("td");
  td.className = cls;
  td.textContent = text;
  row.appendChild(td);
  return td;
}
function readable(color) {
  const v = parseInt(String(color).slice(1), 16) || 0;
  const light = 0.299 * (v >> 16) + 0.587 * ((v >> 8) & 255) + 0.114 * (v & 255);
  return light > 140 ? "#000000" : "#ffffff";
}
function track(level) {
  let t = tracks.get(level);
  if (t) return t;
  const card = document.createElement("section");
  card.className = "track";
  card.dataset.track = level;
  const header = document.createElement("header");
  for (const cls of ["name", "status", "clock", "offline", "title"]) {
    const span = document.createElement("span");
    span.className = cls;
    header.appendChild(span);
  }
  header.querySelector(".name").textContent = level;
  header.querySelector(".offline").textContent = config.offline;
  card.appendChild(header);
  const table = document.createElement("table");
  table.innerHTML = "<thead>" + head + "</thead><tbody class='rows'></tbody>";
  card.appendChild(table);
  const list = [...tracks.keys(), level].sort();
  const before = tracks.get(list[list.indexOf(level) + 1]);
  document.getElementById("tracks").insertBefore(card, before ? before.card : null);
  t = {card, best: [], name: level};
  tracks.set(level, t);
  return t;
}
function showLive(t, s) {
  const h = t.card.querySelector("header");
  h.querySelector(".name").textContent = s.club || t.name;
  h.querySelector(".status").textContent = s.status || "";
  h.querySelector(".clock").textContent = s.clock || "";
  h.querySelector(".title").textContent = s.title || "";
  const body = document.createElement("tbody");
  body.className = "rows";
  for (const lane of s.lanes || []) {
    const row = document.createElement("tr");
    row.className = "row";
    row.dataset.lane = lane.lane;
    cell(row, "pos", lane.pos === null || lane.pos === undefined ? "" : lane.pos);
    const driver = cell(row, "driver", lane.driver);
    driver.style.background = lane.color;
    driver.style.color = readable(lane.color);
    cell(row, "laps", lane.laps);
    cell(row, "gap", lane.gap);
    cell(row, "last", lane.last);
    cell(row, "best", lane.best);
    body.appendChild(row);
  }
  t.card.querySelector(".rows").replaceWith(body);
}
function showBest() {
  const all = [];
  for (const t of tracks.values())
    for (const lap of t.best) all.push({lap, name: t.name});
  all.sort((a, b) => a.lap.time - b.lap.time);
  const body = document.createElement("tbody");
  body.id = "bestRows";
  all.slice(0, 20).forEach((e, i) => {
    const row = document.createElement("tr");
    row.className = "row";
    row.dataset.track = e.name;
    cell(row, "pos", i + 1);
    cell(row, "driver", e.lap.driver);
    cell(row, "best", e.lap.text);
    cell(row, "track", e.name);
    cell(row, "lane", e.lap.lane);
    body.appendChild(row);
  });
  document.getElementById("bestRows").replaceWith(body);
}
function received(topic, payload) {
  if (!topic.startsWith(base)) return;
  const parts = topic.slice(base.length).split("/");
  if (parts.length !== 2) return;
  let message;
  try { message = JSON.parse(new TextDecoder().decode(payload)); } catch (e) { return; }
  if (!message || typeof message !== "object") return;
  const t = track(parts[0]);
  if (parts[1] === "live") showLive(t, message);
  else if (parts[1] === "status") {
    if (message.track) t.name = message.track;
    t.card.classList.toggle("down", message.online !== true);
  } else if (parts[1] === "best") {
    t.best = Array.isArray(message.laps) ? message.laps : [];
    showBest();
  }
}
const client = mqtt.connect(broker, {clean: true, reconnectPeriod: 2000, connectTimeout: 10000});
client.on("connect", () => {
  document.getElementById("link").style.display = "none";
  client.subscribe(["status", "live", "best"].map((leaf) => base + "+/" + leaf), {qos: 0});
});
client.on("close", () => { document.getElementById("link").style.display = "block"; });
client.on("message", received);
window.leagueTracks = tracks;
</script>
</body></html>
)";
}

} // namespace quen
