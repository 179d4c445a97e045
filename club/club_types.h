// What the club database takes and gives back. Names are Windows-1252 as
// everywhere in the program (the database holds them as UTF-8); times of day
// are "YYYY-MM-DD hh:mm:ss"; lap times are console units (1/10000 s).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quen::club {

// The start of one session that counts laps.
struct SessionStart {
    std::string mode;   // "race", "qualifying" or "practice"
    std::string gpFile; // the GP file's name; empty stand-alone
    std::string gpName;
    std::string race; // GP race number text
    int session = 0;  // GP race session or qualifying run
    std::string started;
    std::string lapLog; // the lap log file's name under laps/
};

// One counted lap. driver empty: the lane's colour name drove (a practice,
// a stand-alone race without typed names), no driver of the register.
struct Lap {
    int lane = 0;
    std::string driver;
    int lap = 0;
    std::int64_t lapTime = 0;
    std::int64_t crossing = 0;
    bool penalty = false;
    // The lap may stand as a best by the session's rule (not a penalty lap,
    // not the first after a start or continue where the mode says so).
    bool recordable = false;
};

// One lane of a session's result, in classification order.
struct ResultRow {
    int lane = 0;
    std::string driver; // as driven (a colour name included)
    int laps = 0;
    std::int64_t best = 0, mean = 0;
};

struct SessionEnd {
    std::string ended;
    std::string outcome = "ended";
    std::int64_t duration = 0;
    std::vector<ResultRow> rows;
};

struct RegisteredDriver {
    std::string name; // the first spelling met
    std::string lastSeen;
    friend bool operator==(const RegisteredDriver&, const RegisteredDriver&) = default;
};

// A best lap kept: the track's (driver empty) or a driver's, overall (lane 0)
// or on one lane, with who set it, when and in which session.
struct Record {
    std::string driver;
    int lane = 0;
    std::int64_t lapTime = 0;
    std::string holder;
    std::string setAt;
    std::int64_t sessionId = 0;
    int lap = 0;
};

} // namespace quen::club
