// The league's messages: JSON in UTF-8 (texts come in Windows-1252), one
// object per message, on the topics under the track's prefix (README lists
// every field). Times are console units (1/10000 s) with their text beside.
#pragma once

#include "sessions/session_time.h"
#include "sessions/session_view.h"

#include <string>
#include <vector>

namespace quen {

// The session the laps belong to, as the league names it.
struct LeagueSession {
    std::string id; // unique for the track: the start's local time, YYYYMMDDhhmmss
    SessionMode mode = SessionMode::Race;
    std::string gp, race; // the GP's name and race number; empty: stand-alone (Windows-1252)
    int heat = 0;         // GP race session or qualifying run; 0: stand-alone
    std::string started;  // "YYYY-MM-DD hh:mm:ss"
};

struct LeagueLap {
    int lane = 0;
    std::string driver; // Windows-1252
    int lap = 0;
    SessionTime lapTime = 0;
    bool penalty = false, best = false, first = false;
};

struct LeagueResultRow {
    int lane = 0;
    std::string driver; // Windows-1252
    int laps = 0;
    SessionTime best = 0, mean = 0;
};

struct LeagueResult {
    SessionTime duration = 0;
    std::vector<LeagueResultRow> rows; // leader first
};

// One of the night's best laps of the track.
struct LeagueBestLap {
    std::string driver; // UTF-8, as published
    SessionTime lapTime = 0;
    int lane = 0;
    std::string session;
    SessionMode mode = SessionMode::Race;
};

// A lap counts for the night's best as the club counts records: never a
// penalty lap; the first lap after a start or a continue only in a qualifying run.
bool LapRecordable(SessionMode mode, const LeagueLap& lap);

// "<track>/<session>/<lane>/<lap>": what a subscriber drops repeats by.
std::string LapId(const std::string& track, const std::string& session, int lane, int lap);

std::string LapPayload(const std::string& track, const LeagueSession& session, const LeagueLap& lap);
std::string SessionPayload(const std::string& track, const LeagueSession& session);
std::string ResultPayload(const std::string& track, const LeagueSession& session, const LeagueResult& result,
                          const std::string& ended);
std::string StatusPayload(const std::string& track, bool online);
std::string BestPayload(const std::string& track, const std::string& night, const std::vector<LeagueBestLap>& laps);
// The night's best laps read back from BestPayload's text; false when it is none.
bool ReadBestPayload(const std::string& text, std::string* night, std::vector<LeagueBestLap>* laps);

const char* LeagueModeName(SessionMode mode);

} // namespace quen
