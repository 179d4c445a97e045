// What a session is loaded from: its settings, the track, the switches and
// texts of its announcements, the words of its screen and, for a session of
// a championship, its drivers and what the sessions before it carried over.
// Built outside the engines: from the configuration for a stand-alone session
// (app/session_setups.h), with the GP file on top for a championship's
// (gp/gp_session_files.h).
#pragma once

#include "sessions/announcement_switches.h"
#include "sessions/session_settings.h"
#include "sessions/session_time.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quen {

// One lane of the track as the session sees it.
struct SessionLane {
    bool active = false;
    std::string colorName;
    std::int32_t colorValue = -1; // 0x00BBGGRR; -1: no colour
    int key = 0;                  // the key that picks the lane
};

// Lanes 1 to 8; a number outside them is an inactive lane without colour.
class SessionLanes {
public:
    std::array<SessionLane, 8> lanes;

    // Asked for every lane on every pass: inline, without a guarded static.
    bool Active(int lane) const { return OnTrack(lane) && lanes[Index(lane)].active; }
    std::int32_t ColorValue(int lane) const { return OnTrack(lane) ? lanes[Index(lane)].colorValue : -1; }
    std::string ColorName(int lane) const { return OnTrack(lane) ? lanes[Index(lane)].colorName : std::string(); }
    // The lane a key picks; 0 when none.
    int OfKey(int code) const;

private:
    static bool OnTrack(int lane) { return lane >= 1 && lane <= 8; }
    static std::size_t Index(int lane) { return static_cast<std::size_t>(lane - 1); }
};

// The words and phrases of the program's language, looked up without regard
// to case; a key it does not hold reads as empty.
class SessionTexts {
public:
    // The first of two equal keys is kept.
    void Add(std::string_view key, std::string text);
    std::string Word(std::string_view key) const;

private:
    std::map<std::string, std::string, std::less<>> texts_;
};

// What every session is loaded from.
struct SessionSetup {
    SessionSettings settings; // a GP file's times already in
    bool minimalLapOn = true; // off: only bounces are refused (kBounceTime)
    AnnouncementSwitches switches;
    SessionLanes lanes;
    SessionTexts texts;
    std::string owner; // title line A of a stand-alone session
};

// A driver of a GP race session, on the lane he races on.
struct RaceDriver {
    std::string number = "0"; // driver number text
    std::string name;         // empty: no driver on the lane
    int next = 0;             // the lane of his next session; 0: his race ends here
    SessionTime carried = 0;  // time since his last crossing in the session before
    bool passFlag = false;    // crossed during that session's stop delay
    std::string zone = "0";   // his zone in the race so far
};

struct RaceSetup {
    SessionSetup common;
    bool askZone = false; // the zone window at the end of a driver's race
    // A GP race session; an empty file: a stand-alone race, the lanes' drivers
    // are their colour names.
    std::filesystem::path gpFile;
    std::string race;      // race number text {r}
    std::string gpName;    // title line A
    std::string raceTitle; // title line B
    int session = 0, sessionCount = 0;
    std::array<RaceDriver, 8> drivers;
    // The drivers of the next session by lane, and the zone of its lane 1;
    // empty after the last session.
    std::array<std::string, 8> nextNames;
    std::string nextZone = "0";
};

// A run still due of a GP qualifying, as the list of the next runs shows it.
struct QualifyingNextRun {
    int run = 0;
    std::string driver;
    int lane = 0;
};

struct QualifyingSetup {
    SessionSetup common;
    SessionTime byeTime = 0; // a bye needs more than this left
    int lane = 0;            // the qualifying lane
    // A GP qualifying run; an empty file: a stand-alone run by the lane's colour.
    std::filesystem::path gpFile;
    std::string gpName;
    int run = 0, runCount = 0;
    std::string number = "0", driver;
    SessionTime loadedBest = 0;     // the best of his run before a bye
    bool byeRun = false;            // the run he comes back for after a bye
    SessionTime byeRunDuration = 0; // its length
    std::vector<QualifyingNextRun> nexts;
};

struct PracticeSetup {
    SessionSetup common;
    std::array<SessionTime, 4> blocks{}; // the blocks of [+], [A], [B], [C]
};

} // namespace quen
