// The pages the live-timing server serves, each one self-contained file (no
// script library, nothing else fetched) that shows the snapshot of the
// WebSocket "/live" and keeps the last one while the connection is lost:
// the phone page on "/" (rows in two lines, no sideways scrolling from
// 360 px on) and the scoreboard on "/board" for a TV or a second monitor.
#pragma once

#include <string>

namespace quen {

// The pages' fixed texts, taken from the language table when the server
// starts (Windows-1252; the pages show them in UTF-8).
struct LivePageTexts {
    std::string owner, position, driver, laps, gap, last, best;
    std::string lane, penalty, timeLeft, raceTotal, nexts, classification, onTrack, trackRecord, personalBest;
    std::string record; // the standing track record, in the heading
    std::string reconnecting, chart;
};
LivePageTexts LivePageTextsFromLanguage();

enum class LivePageKind { Phone, Board };

std::string LivePage(const LivePageTexts& texts, LivePageKind kind = LivePageKind::Phone);

} // namespace quen
