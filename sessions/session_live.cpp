// What the session loop hands to its feeds: the laps for the lap log and the
// live state for the live-timing page. The live state is built in every pass
// but handed over only when it differs from the last one handed over.
#include "sessions/session_core.h"

#include "sessions/lane_lap_timer.h"

#include <algorithm>

namespace quen {
namespace {

// The state as a spectator reads it.
const char* StatusKey(SessionState state)
{
    using enum SessionState;
    if (IsWarmup(state))
        return "frase_live_warmup";
    if (state <= WaitingForStart)
        return "frase_live_waiting";
    if (state == Starting)
        return "frase_live_starting";
    if (state == Running)
        return "frase_live_running";
    if (state <= Continuing)
        return "frase_live_paused";
    return "frase_live_finished";
}

bool SameButRemaining(const LiveLane& a, const LiveLane& b)
{
    return a.lane == b.lane && a.color == b.color && a.driver == b.driver && a.laps == b.laps &&
           a.lastLap == b.lastLap && a.best == b.best && a.penalties == b.penalties && a.ranked == b.ranked &&
           a.remaining.empty() == b.remaining.empty() && a.marks == b.marks;
}

} // namespace

bool OnlyClocksDiffer(const LiveSnapshot& a, const LiveSnapshot& b)
{
    return a.mode == b.mode && a.state == b.state && a.title == b.title && a.status == b.status &&
           a.subject == b.subject && a.standings == b.standings && a.nexts == b.nexts &&
           a.trackRecord == b.trackRecord &&
           std::equal(a.lanes.begin(), a.lanes.end(), b.lanes.begin(), b.lanes.end(), SameButRemaining);
}

void SessionCore::SetLiveSubject(std::string gp, std::string race, int session, int sessions)
{
    liveSubject_.club = owner_;
    liveSubject_.gp = std::move(gp);
    liveSubject_.race = std::move(race);
    liveSubject_.session = session;
    liveSubject_.sessions = sessions;
    for (int l = 1; l <= 8; ++l)
        liveSubject_.laneColors[l - 1] = track_.ColorValue(l);
}

void SessionCore::SetLivePanels(std::vector<StandingPanelRow> standings, std::vector<NextPanelRow> nexts)
{
    SetLiveStandings(std::move(standings));
    liveNexts_ = nexts.empty() ? nullptr : std::make_shared<const std::vector<NextPanelRow>>(std::move(nexts));
}

void SessionCore::SetLiveStandings(std::vector<StandingPanelRow> standings)
{
    liveStandings_ = standings.empty() ? nullptr
                                       : std::make_shared<const std::vector<StandingPanelRow>>(std::move(standings));
}

void SessionCore::FeedSessionStart(const LapSession& session)
{
    penaltyInLap_ = {};
    if (ports_.laps)
        ports_.laps->SessionStarted(session);
}

void SessionCore::FeedPass(int lane, const std::string& driver, const LaneLapTimer& timer, const PassResult& pass)
{
    bool& penalty = penaltyInLap_[lane - 1];
    penalty = penalty || pass.penalty;
    if (!pass.lapCounted)
        return;
    if (ports_.laps)
        ports_.laps->LapCounted({lane, driver, timer.Laps(), timer.LastLap(), timer.LastPass(), penalty,
                                 pass.bestChanged && timer.BestLap() == timer.LastLap(), timer.CurrentLapIsFirst()});
    penalty = false;
}

void SessionCore::FeedSessionEnd()
{
    if (ports_.laps)
        ports_.laps->SessionEnded();
}

// The clock a spectator sees: the remaining time while the session runs,
// frozen while it is paused, the countdowns before and after it.
SessionTime SessionCore::LiveClock() const
{
    using enum SessionState;
    switch (state_) {
    case WarmupReady: return settings_.warmup;
    case WaitingForStart: return clock_.countdownActive ? clock_.countdownTarget - Now() : Facts().runDuration;
    case Starting: return Facts().runDuration;
    case WarmupPaused:
    case WarmupContinuing:
    case Paused:
    case Continuing: return clock_.sessionEnd - clock_.pauseStart;
    case AfterSession: return clock_.postSessionEnd - Now();
    case Preparation:
    case Ended: return 0;
    default: return clock_.sessionEnd - Now();
    }
}

void SessionCore::PublishLive()
{
    if (!ports_.live)
        return;
    // Built over the last pass's snapshot and its texts: a pass that changes
    // nothing allocates nothing.
    LiveSnapshot& now = liveNext_;
    now.mode = mode_;
    now.state = state_;
    now.title = liveTitle_.For(state_, TextVariant(), [&] { return TitleB(state_); });
    now.status = liveStatus_.For(state_, 0, [&] { return Word(StatusKey(state_)); });
    // The practice has no session clock: every lane has its own time.
    if (mode_ != SessionMode::Practice)
        now.clock = ClockText(std::max<SessionTime>(0, LiveClock()));
    LiveLanesInto(now.lanes);
    for (LiveLane& lane : now.lanes) {
        lane.color = liveSubject_.laneColors[lane.lane - 1];
        lane.marks = ports_.notices ? ports_.notices->Marks(lane.lane) : 0;
    }
    if (now.subject != liveSubject_)
        now.subject = liveSubject_;
    now.standings = liveStandings_;
    now.nexts = liveNexts_;
    now.trackRecord = ports_.notices ? ports_.notices->TrackRecord() : 0;
    if (liveSent_ && now == live_)
        return;
    live_ = now;
    liveSent_ = true;
    ports_.live->Changed(live_);
}

} // namespace quen
