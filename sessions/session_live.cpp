// What the session loop hands to its feed: the laps for the lap log and the
// live state for the live-timing page. The live state is built in every pass
// but handed over only when it differs from the last one handed over.
#include "sessions/session_core.h"

#include "foundation/configuration.h"
#include "foundation/lanes.h"
#include "sessions/lane_lap_timer.h"

#include <algorithm>

namespace quen {
namespace {

const char* StatusKey(SessionState state)
{
    using enum SessionState;
    if (IsWarmup(state))
        return "word_warmup";
    if (state <= Starting)
        return "word_wait";
    if (state == Running)
        return "word_run";
    if (state <= Continuing)
        return "word_pause";
    return "word_end";
}

} // namespace

void SessionCore::FeedSessionStart(const LapSession& session)
{
    penaltyInLap_ = {};
    if (ports_.feed)
        ports_.feed->SessionStarted(session);
}

void SessionCore::FeedPass(int lane, const std::string& driver, const LaneLapTimer& timer, const PassResult& pass)
{
    bool& penalty = penaltyInLap_[lane - 1];
    penalty = penalty || pass.penalty;
    if (!pass.lapCounted)
        return;
    if (ports_.feed)
        ports_.feed->LapCounted({lane, driver, timer.Laps(), timer.LastLap(), timer.LastPass(), penalty,
                                 pass.bestChanged && timer.BestLap() == timer.LastLap(), timer.CurrentLapIsFirst()});
    penalty = false;
}

void SessionCore::FeedSessionEnd()
{
    if (ports_.feed)
        ports_.feed->SessionEnded();
}

// The clock a spectator sees: the remaining time while the session runs,
// frozen while it is paused, the countdowns before and after it.
SessionTime SessionCore::LiveClock() const
{
    using enum SessionState;
    switch (state_) {
    case WarmupReady: return settings_.warmup;
    case WaitingForStart: return clock_.countdownActive ? clock_.countdownTarget - Now() : RunDuration();
    case Starting: return RunDuration();
    case WarmupPaused: case WarmupContinuing: case Paused: case Continuing:
        return clock_.sessionEnd - clock_.pauseStart;
    case AfterSession: return clock_.postSessionEnd - Now();
    case Preparation: case Ended: return 0;
    default: return clock_.sessionEnd - Now();
    }
}

void SessionCore::PublishLive()
{
    if (!ports_.feed)
        return;
    // Built over the last pass's snapshot and its texts: a pass that changes
    // nothing allocates nothing.
    LiveSnapshot& now = liveNext_;
    now.mode = mode_;
    now.state = state_;
    now.title = liveTitle_.For(state_, TextVariant(), [&] { return TitleB(state_); });
    now.status = liveStatus_.For(state_, 0, [&] { return LanguageText(StatusKey(state_)); });
    // The practice has no session clock: every lane has its own time.
    if (mode_ != SessionMode::Practice)
        now.clock = ClockText(std::max<SessionTime>(0, LiveClock()));
    LiveLanesInto(now.lanes);
    for (LiveLane& lane : now.lanes)
        lane.color = LaneColorValue(lane.lane);
    if (liveSent_ && now == live_)
        return;
    live_ = now;
    liveSent_ = true;
    ports_.feed->Changed(live_);
}

} // namespace quen
