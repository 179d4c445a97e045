// For the league page's browser test: writes the page, or publishes one
// track's short race through the real publisher and leaves its retained
// state on the broker.
//   league_publish_tool page <file> <ws-url> <root>
//   league_publish_tool race <port> <track> <folder> <driver>
#include "league/league_page.h"
#include "league/league_publisher.h"

#include "foundation/atomic_file.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

// Returns 0 when the page was written or the race was sent, 1 when writing, starting or sending
// failed, and 2 for wrong arguments. "page" with the wrong number of arguments also ends up at the
// usage text.
int main(int argc, char** argv)
{
    using namespace quen;
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "page" && argc == 5) {
        LeaguePageTexts texts{"LEAGUE", "TRACK", "POS",  "DRIVER",    "LAPS",   "GAP",
                              "LAST",   "BEST",  "LANE", "BEST LAPS", "offline"};
        std::string error;
        if (!WriteFileAtomically(argv[2], LeaguePage(texts, argv[3], argv[4]), &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (what != "race" || argc != 6) {
        std::fprintf(stderr, "usage: league_publish_tool page FILE WS ROOT | race PORT TRACK FOLDER DRIVER\n");
        return 2;
    }
    const std::string track = argv[3], driver = argv[5];
    LeaguePublisher league;
    std::string error;
    if (!league.Start(CheckLeagueSettings({"1", std::string("mqtt://127.0.0.1:") + argv[2], track, "", "", "", "", ""}),
                      argv[4], &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    league.SessionStarted({});
    LiveSnapshot live;
    live.title = "RACE - " + track;
    live.status = "Running";
    live.clock = "00:01:00";
    for (int lane = 1; lane <= 3; ++lane) {
        LiveLane row;
        row.lane = lane;
        row.color = 0x0000FF << (lane - 1);
        row.driver = driver + " " + std::to_string(lane);
        row.laps = 5;
        row.lastLap = 40000 + lane * 100;
        row.best = 39000 + lane * 100;
        live.lanes.push_back(row);
        // Lap times fall by 10 from lap to lap and reach the row's best on the fifth: lane 2 runs
        // from 39240 down to 39200.
        for (int lap = 1; lap <= 5; ++lap)
            league.LapCounted(
                {lane, row.driver, lap, 39000 + lane * 100 + (5 - lap) * 10, lap * 40000L, false, false, lap == 1});
    }
    league.Changed(live);
    // Waits at most 500 times 10 ms, about 5 s. An empty queue alone would not do, since it may be
    // empty before anything was sent, so a sent snapshot is asked for too.
    for (int i = 0; i < 500 && !(league.Connected() && league.Pending() == 0 && league.SnapshotsSent() > 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Taken before Stop, and without asking for the connection: once all is sent, losing it is no
    // failure.
    const bool done = league.Pending() == 0 && league.SnapshotsSent() > 0;
    league.Stop();
    return done ? 0 : 1;
}
