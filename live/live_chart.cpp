/*
 * Gathers the laps of the running session and draws them as an HTML page on request.
 * SessionStarted empties the list and stores the mode, looks and words; LapCounted appends to it;
 * Page copies all of it under the same mutex and works on the copy. The page comes from the
 * report's chart code as Windows-1252 and is then patched into a live page with a reload script.
 */
#include "live/live_chart.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"

namespace quen {
namespace {

// Asks for the chart again when the live state's laps change after the
// page came (a lane's laps cleared in a practice is a change too); the chart
// stays as it is while the program cannot be reached.
const char* const kReload = R"(<script>
"use strict";
(function () {
  let seen = null;
  function connect() {
    const ws = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/live");
    ws.onmessage = (e) => {
      const s = JSON.parse(e.data);
      const laps = s.lanes.map(lane => lane.lane + ":" + lane.laps).sort().join(",");
      if (seen !== null && laps !== seen) location.reload();
      seen = laps;
    };
    ws.onclose = () => setTimeout(connect, 1000);
  }
  connect();
})();
</script>
)";

} // namespace

void LiveLapChart::SessionStarted(const LapSession& session)
{
    // Settings and language texts are read before the lock is taken, so a page being built is held
    // up only for the moves below.
    LapChartLooks looks = LapChartLooksFromSettings();
    LiveChartWords words{GetParameter("text_owner"), LanguageText("word_session"),  LanguageText("word_qualifying"),
                         LanguageText("word_race"),  LanguageText("word_practice"), LanguageText("word_graphic")};
    std::lock_guard lock(mutex_);
    mode_ = session.mode;
    looks_ = std::move(looks);
    words_ = std::move(words);
    laps_.clear();
}

void LiveLapChart::LapCounted(const CountedLap& lap)
{
    std::lock_guard lock(mutex_);
    laps_.push_back({lap.lane, lap.driver, lap.lap, lap.lapTime, lap.crossing, lap.penalty, lap.best});
}

int LiveLapChart::Laps() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(laps_.size());
}

std::string LiveLapChart::Page(const LiveSubject& subject) const
{
    LapLogContents log;
    SessionMode mode;
    LapChartLooks looks;
    LiveChartWords words;
    {
        // Drawing happens after this block, so a lap counted meanwhile waits for the copies only,
        // not for the whole page.
        std::lock_guard lock(mutex_);
        log.laps = laps_;
        mode = mode_;
        looks = looks_;
        words = words_;
    }
    const std::string& kind = mode == SessionMode::Qualifying ? words.qualifying
                              : mode == SessionMode::Practice ? words.practice
                                                              : words.race;
    std::vector<std::string> headings;
    // Without a GP only the kind of session is a heading. A race with GP "Cup", race "A", session
    // 2 and the word "Session" gives "Cup - A - Session 2"; a practice shows the GP's name alone.
    if (!subject.gp.empty()) {
        std::string where = subject.gp;
        if (mode == SessionMode::Race)
            where += " - " + subject.race + " - " + words.session + " " + std::to_string(subject.session);
        else if (mode == SessionMode::Qualifying)
            where += " - " + words.qualifying + " " + std::to_string(subject.session);
        headings.push_back(where);
    }
    headings.push_back(kind + " - " + words.graphic);
    // Converted as a whole before the edits below, which add only ASCII.
    std::string page = Cp1252ToUtf8(LapChartPage(ChartLanes(log, looks), words.owner, headings, looks));
    // Served in UTF-8, as every live page.
    const std::string charset = "charset=windows-1252";
    // Each of these edits is skipped when its marker is not found, and the page is still returned.
    if (const auto at = page.find(charset); at != std::string::npos)
        page.replace(at, charset.size(), "charset=utf-8");
    // The body carries the laps drawn; the script reloads on more.
    const std::string total = std::to_string(log.laps.size());
    // 7 is the length of "</head>", so the body tag lands right behind it.
    if (const auto at = page.find("</head>"); at != std::string::npos)
        page.insert(at + 7, "\r\n<body data-laps=\"" + total + "\">");
    // Searched from the end, so that the script and the closing body tag come after everything
    // drawn.
    if (const auto at = page.rfind("</html>"); at != std::string::npos)
        page.insert(at, std::string(kReload) + "</body>\r\n");
    return page;
}

} // namespace quen
