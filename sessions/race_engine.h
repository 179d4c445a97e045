// The race: an optional warm-up, then a timed session on up to eight lanes
// with a live classification, alerts, pauses (by hand or automatic), an
// optional lap limit and, for a GP race session, the saving of the session
// into the GP file. Stand-alone, the drivers are the lane colours.
#pragma once

#include "sessions/lane_lap_timer.h"
#include "sessions/session_core.h"

#include <array>
#include <string>
#include <vector>

namespace quen {

class RaceEngine final : public SessionCore {
public:
    RaceEngine(RaceView& view, SessionPorts ports);

    // Settings, drivers (the GP session's or the lane colours), screen;
    // calls the drivers of a GP session. Before the screen is shown; R loads
    // the same setup again keeping the names of the race just ended.
    void Load(const RaceSetup& setup);
    // After the screen is shown.
    void Prepare();

    int SessionNumber() const { return session_; }
    const LaneLapTimer& Timer(int lane) const { return timers_[lane - 1]; }
    const std::string& DriverName(int lane) const { return lanes_[lane - 1].name; }
    int Zone(int lane) const { return lanes_[lane - 1].zone; }
    const OverallBest& Best() const { return best_; }
    // Lanes in classification order, leader first.
    std::vector<int> Ranking() const;

protected:
    bool EngineKey(const KeyPress& key) override;
    SessionFacts Facts() const override;
    void PrepareSession() override;
    void StartTimers(SessionTime start) override;
    void ShiftTimers(SessionTime d) override;
    void FeedLanes(const ConsoleReply& reply) override;
    void AfterLanes() override;
    int LeadingLaps() const override;
    bool LapLimitReached() const override;
    void EndWork() override;
    void CallDrivers() override;
    void Restart() override;
    std::string MessageLine(SessionState state) const override;
    std::string TitleB(SessionState state) const override;
    void LiveLanesInto(std::vector<LiveLane>& lanes) const override;

private:
    struct Lane {
        std::string number; // driver number text
        std::string name;   // empty: no driver
        int next = 0;
        SessionTime carried = 0;
        bool passFlag = false;        // crossed during the last session's stop delay
        int zone = 0;                 // typed in the zone window at the end
        bool zoneTyped = false;       // the zone window was confirmed
        std::string loadedZone = "0"; // his zone in the race at load
    };

    bool Counts(int lane) const;
    // Load; a stand-alone race takes these names instead of the colour names.
    void LoadKeeping(const std::array<std::string, 8>* names);
    void LoadGp();
    void LoadStandAlone(const std::array<std::string, 8>* names);
    void ResetDisplay();
    void RebuildClassification();
    void OrderByLane();
    // The lane a key of the classification stands for.
    static int RankedLane(const std::string& key);
    std::vector<RaceLaneRow> Rows() const;
    void Redraw();
    std::array<int, 8> LapCounts() const;
    int BarScale() const;
    void EditNames();
    void ToggleBars(GraphicBars bars);
    void AskZones();
    void HandOutRecord();
    SessionRecord Record() const;
    LaneRecord LaneRecordOf(int lane) const;
    LapSession Identity() const;
    std::vector<NextPanelRow> NextRows() const;

    RaceView& view_;
    RaceSetup setup_;
    int session_ = 0, sessionCount_ = 0;
    bool askZone_ = false;
    std::array<Lane, 8> lanes_;
    std::vector<LaneLapTimer> timers_;
    OverallBest best_;
    bool bestChanged_ = false;
    bool passed_ = false;
    std::vector<std::string> classification_;
    bool classificationStale_ = true;
};

} // namespace quen
