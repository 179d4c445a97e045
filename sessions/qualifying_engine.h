// The qualifying: one driver at a time on the qualifying lane, an optional
// warm-up, then a run of fixed length (or up to a lap limit) in which the
// best lap counts. In a GP qualifying a driver may take a bye (F4) and come
// back for a shorter run; the better of his two bests counts.
#pragma once

#include "sessions/lane_lap_timer.h"
#include "sessions/session_core.h"

#include <string>
#include <vector>

namespace quen {

class QualifyingEngine final : public SessionCore {
public:
    QualifyingEngine(QualifyingView& view, SessionPorts ports);

    // Settings, driver (the GP run's or the lane colour), screen; calls the
    // driver of a GP run. Before the screen is shown.
    void Load(const QualifyingSetup& setup);
    void Prepare();

    int Lane() const { return lane_; }
    const std::string& DriverName() const { return name_; }
    const LaneLapTimer& Timer() const { return timer_; }
    bool ByeRun() const { return byeRun_; }
    bool ByeRequested() const { return byeRequested_; }

protected:
    bool EngineKey(const KeyPress& key) override;
    SessionFacts Facts() const override;
    void PrepareSession() override;
    void StartTimers(SessionTime start) override;
    void ShiftTimers(SessionTime d) override { timer_.ShiftForPause(d); }
    void FeedLanes(const ConsoleReply& reply) override;
    int LeadingLaps() const override { return timer_.Laps(); }
    bool LapLimitReached() const override { return settings_.lapLimit > 0 && timer_.Laps() == settings_.lapLimit; }
    void EndWork() override;
    void CallDrivers() override;
    void Restart() override;
    std::string MessageLine(SessionState state) const override;
    std::string TitleB(SessionState state) const override;
    std::string ResultsClockText(const std::string&) const override;
    std::vector<LiveLane> LiveLanes() const override;

private:
    bool OnTrack() const { return lane_ >= 1 && lane_ <= 8; }
    void ResetDisplay();
    void Redraw();
    std::vector<LapColumnRow> LapColumn() const;
    std::vector<NextPanelRow> NextRows() const;
    SessionRecord Record(SessionTime best) const;
    LapSession Identity() const;

    QualifyingView& view_;
    QualifyingSetup setup_;
    int lane_ = 0;
    std::string number_ = "0";
    std::string name_;
    SessionTime loadedBest_ = 0;
    SessionTime byeTime_ = 0;
    bool byeRun_ = false;
    SessionTime byeRunDuration_ = 0;
    bool byeRequested_ = false;
    LaneLapTimer timer_{TimerKind::Qualifying};
};

} // namespace quen
