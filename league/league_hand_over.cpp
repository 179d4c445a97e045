#include "league/league_hand_over.h"

#include <utility>

namespace quen {
namespace {

void SwapEvents(LeagueEvent& a, LeagueEvent& b)
{
    std::swap(a.kind, b.kind);
    std::swap(a.lap.lane, b.lap.lane);
    a.lap.driver.swap(b.lap.driver);
    std::swap(a.lap.lap, b.lap.lap);
    std::swap(a.lap.lapTime, b.lap.lapTime);
    std::swap(a.lap.penalty, b.lap.penalty);
    std::swap(a.lap.best, b.lap.best);
    std::swap(a.lap.first, b.lap.first);
    a.start.swap(b.start);
    a.end.swap(b.end);
}

// Copies the event's values into a slot, whose name keeps its own room.
void CopyInto(LeagueEvent& slot, LeagueEvent& event)
{
    slot.kind = event.kind;
    slot.lap.lane = event.lap.lane;
    slot.lap.driver.assign(event.lap.driver);
    slot.lap.lap = event.lap.lap;
    slot.lap.lapTime = event.lap.lapTime;
    slot.lap.penalty = event.lap.penalty;
    slot.lap.best = event.lap.best;
    slot.lap.first = event.lap.first;
    slot.start = std::move(event.start);
    slot.end = std::move(event.end);
}

} // namespace

LeagueHandOver::LeagueHandOver(std::size_t capacity) : slots_(capacity)
{
    for (LeagueEvent& slot : slots_)
        slot.lap.driver.reserve(kNameRoom);
    lapEvent_.lap.driver.reserve(kNameRoom);
}

bool LeagueHandOver::TryPushLocked(LeagueEvent& event)
{
    if (count_ == slots_.size())
        return false;
    CopyInto(slots_[(head_ + count_) % slots_.size()], event);
    ++count_;
    return true;
}

bool LeagueHandOver::Push(LeagueEvent&& event)
{
    std::lock_guard lock(mutex_);
    while (!overflow_.empty() && TryPushLocked(overflow_.front()))
        overflow_.pop_front();
    if (!overflow_.empty() || !TryPushLocked(event))
        overflow_.push_back(std::move(event));
    return true;
}

bool LeagueHandOver::PushLap(const CountedLap& lap)
{
    LeagueEvent& e = lapEvent_;
    e.kind = LeagueEvent::Kind::Lap;
    e.lap.lane = lap.lane;
    e.lap.driver.assign(lap.driver);
    e.lap.lap = lap.lap;
    e.lap.lapTime = lap.lapTime;
    e.lap.penalty = lap.penalty;
    e.lap.best = lap.best;
    e.lap.first = lap.first;
    std::lock_guard lock(mutex_);
    while (!overflow_.empty() && TryPushLocked(overflow_.front()))
        overflow_.pop_front();
    if (!overflow_.empty() || !TryPushLocked(e)) {
        LeagueEvent kept;
        CopyInto(kept, e);
        overflow_.push_back(std::move(kept));
    }
    return true;
}

bool LeagueHandOver::PushStart(const LapSession& session)
{
    LeagueEvent e;
    e.kind = LeagueEvent::Kind::Start;
    e.start = std::make_unique<LapSession>(session);
    return Push(std::move(e));
}

bool LeagueHandOver::PushEnd(std::unique_ptr<LeagueResult> result)
{
    LeagueEvent e;
    e.kind = LeagueEvent::Kind::End;
    e.end = std::move(result);
    return Push(std::move(e));
}

bool LeagueHandOver::PushSnapshot(const LiveSnapshot& snapshot)
{
    std::lock_guard lock(mutex_);
    while (!overflow_.empty() && TryPushLocked(overflow_.front()))
        overflow_.pop_front();
    snapshot_ = snapshot;
    snapshotNew_ = true;
    return true;
}

bool LeagueHandOver::Pop(LeagueEvent& out)
{
    std::lock_guard lock(mutex_);
    if (count_ == 0)
        return false;
    SwapEvents(out, slots_[head_]);
    slots_[head_].start.reset();
    slots_[head_].end.reset();
    head_ = (head_ + 1) % slots_.size();
    --count_;
    return true;
}

bool LeagueHandOver::TakeSnapshot(LiveSnapshot& out)
{
    std::lock_guard lock(mutex_);
    if (!snapshotNew_)
        return false;
    out = snapshot_;
    snapshotNew_ = false;
    return true;
}

} // namespace quen
