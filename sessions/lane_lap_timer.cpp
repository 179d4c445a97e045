/*
 * Turns the sensor passes of one lane into laps, and keeps the best lap over all lanes. Reset sets
 * the reference from which the first lap is measured; Pass then starts a lap, rejects a short one
 * or has CountLap store it, and UpdateBest runs after each pass. ShiftForPause moves the reference
 * so that a pause adds nothing to the lap.
 */
#include "sessions/lane_lap_timer.h"

#include "foundation/formats.h"

namespace quen {

void LaneLapTimer::Reset(SessionTime start, SessionTime carried)
{
    sessionStart_ = start;
    laps_ = 0;
    // Time carried in belongs to the running lap: with start 50000 and carried 20000, a pass at
    // 90000 ends a lap of 60000.
    lapStart_ = start - carried;
    lastPass_ = lastLap_ = total_ = mean_ = elapsed_ = 0;
    penalties_ = 0;
    passFlag_ = false;
    firstPending_ = currentIsFirst_ = true;
    switch (kind_) {
    case TimerKind::Race: best_ = 0; break;
    case TimerKind::Qualifying:
        referenceSet_ = false;
        lapTexts_.clear();
        break;
    case TimerKind::Practice:
        referenceSet_ = false;
        best_ = 0;
        lastFour_ = {};
        break;
    }
}

PassResult LaneLapTimer::Pass(SessionTime now, PassPhase phase)
{
    PassResult result;
    lastPass_ = now;
    if (laps_ == 0 && !referenceSet_) {
        // The first pass only starts lap 1.
        lastLap_ = now - lapStart_;
        lapStart_ = now;
        if (kind_ == TimerKind::Race)
            elapsed_ = now - sessionStart_;
        referenceSet_ = true;
    } else {
        SessionTime t = now - lapStart_;
        // A short pass leaves lapStart_ alone, so the lap runs on. With a minimal lap of 50000,
        // passes 30000 and 80000 after the start give one lap of 80000.
        if (t < minimalLap_) {
            if (t >= kBounceTime) {
                result.penalty = true;
                if (kind_ != TimerKind::Practice)
                    ++penalties_;
            }
        } else {
            CountLap(now, t);
            result.lapCounted = true;
        }
    }
    result.bestChanged = UpdateBest();
    if (phase == PassPhase::SensorDelay)
        passFlag_ = true;
    return result;
}

void LaneLapTimer::CountLap(SessionTime now, SessionTime lap)
{
    lastLap_ = lap;
    lapStart_ = now;
    ++laps_;
    if (kind_ == TimerKind::Race) {
        total_ += lap;
        mean_ = total_ / laps_;
        elapsed_ = now - sessionStart_;
    }
    currentIsFirst_ = firstPending_;
    firstPending_ = false;
    if (kind_ == TimerKind::Qualifying) {
        lapTexts_.push_back(FormatLapTime(static_cast<std::int32_t>(lap)));
    } else if (kind_ == TimerKind::Practice) {
        // Runs from the oldest place down, so no lap is overwritten before it has been moved.
        for (std::size_t i = lastFour_.size() - 1; i > 0; --i)
            lastFour_[i] = lastFour_[i - 1];
        lastFour_[0] = lap;
    }
}

bool LaneLapTimer::UpdateBest()
{
    const SessionTime before = best_;
    if (kind_ == TimerKind::Qualifying) {
        // Every counted lap may be the best, the first one too.
        if (laps_ > 0 && (best_ == 0 || lastLap_ < best_))
            best_ = lastLap_;
    } else if (!currentIsFirst_) {
        // In race and practice the first lap after a start or a continue never becomes the best.
        if (best_ > 0 ? lastLap_ < best_ : laps_ > 0)
            best_ = lastLap_;
    }
    return best_ != before;
}

void LaneLapTimer::ShiftForPause(SessionTime d)
{
    lapStart_ += d;
    passFlag_ = false;
    firstPending_ = currentIsFirst_ = true;
}

void LaneLapTimer::ClearData()
{
    laps_ = 0;
    best_ = 0;
    lastLap_ = 0;
    lastFour_ = {};
}

bool OverallBest::Update(std::span<const LaneLapTimer> timers)
{
    bool changed = false;
    for (std::size_t i = 0; i < timers.size(); ++i) {
        SessionTime laneBest = timers[i].BestLap();
        if (laneBest > 0 && (lane == 0 || laneBest < best)) {
            best = laneBest;
            lane = static_cast<int>(i) + 1;
            changed = true;
        }
    }
    return changed;
}

} // namespace quen
