// The lap chart of the session running now, for "/chart": the laps as the
// session counts them (each with the lap timer's best flag, so its best laps
// are the report's), drawn as the report's chart when a page is asked for.
// The session loop only adds laps (a copy under a lock); the page is built
// on the server's thread, with the looks read at the session's start.
#pragma once

#include "results/laps/lap_chart.h"
#include "sessions/session_outputs.h"

#include <mutex>
#include <string>
#include <vector>

namespace quen {

// The words a live chart's heading and page need, read at a session's start.
struct LiveChartWords {
    std::string owner, session, qualifying, race, practice, graphic;
};

class LiveLapChart {
public:
    // On the session loop's thread.
    void SessionStarted(const LapSession& session);
    void LapCounted(const CountedLap& lap);

    // The page for the GP, race and session the live state names; it asks
    // for itself again after each lap. UTF-8.
    std::string Page(const LiveSubject& subject) const;
    // How many laps the chart has (the page's script compares).
    int Laps() const;

private:
    mutable std::mutex mutex_;
    SessionMode mode_ = SessionMode::Race;
    LapChartLooks looks_;
    LiveChartWords words_;
    std::vector<LapLogLap> laps_;
};

} // namespace quen
