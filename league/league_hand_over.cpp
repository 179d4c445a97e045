/*
 * Passes events and snapshots from a producing thread to a consuming one by two routes. Laps,
 * starts and ends share one ring, while a snapshot overwrites a single copy guarded by mutex_.
 * Fill and Take define how an event enters and leaves a slot, reusing string buffers on the way.
 */
#include "league/league_hand_over.h"

#include <utility>

namespace quen {

// Copies the event's values into a slot, whose name keeps its own room.
void LeagueEventSlots::Fill(LeagueEvent& slot, LeagueEvent& from)
{
    slot.kind = from.kind;
    slot.lap.lane = from.lap.lane;
    // assign reuses the slot's buffer, so a name that fits its capacity needs no allocation.
    slot.lap.driver.assign(from.lap.driver);
    slot.lap.lap = from.lap.lap;
    slot.lap.lapTime = from.lap.lapTime;
    slot.lap.penalty = from.lap.penalty;
    slot.lap.best = from.lap.best;
    slot.lap.first = from.lap.first;
    // Moving a null pointer also clears whatever the slot held, as happens for a lap.
    slot.start = std::move(from.start);
    slot.end = std::move(from.end);
}

void LeagueEventSlots::Take(LeagueEvent& out, LeagueEvent& slot)
{
    std::swap(out.kind, slot.kind);
    std::swap(out.lap.lane, slot.lap.lane);
    out.lap.driver.swap(slot.lap.driver);
    std::swap(out.lap.lap, slot.lap.lap);
    std::swap(out.lap.lapTime, slot.lap.lapTime);
    std::swap(out.lap.penalty, slot.lap.penalty);
    std::swap(out.lap.best, slot.lap.best);
    std::swap(out.lap.first, slot.lap.first);
    out.start.swap(slot.start);
    out.end.swap(slot.end);
    // The swap has put the taker's previous session and result into the slot. Resetting here frees
    // them on the taker's side, not in a later Fill.
    slot.start.reset();
    slot.end.reset();
}

LeagueHandOver::LeagueHandOver(std::size_t capacity)
    : ring_(capacity, [](LeagueEvent& slot) { slot.lap.driver.reserve(kNameRoom); })
{
    lapEvent_.lap.driver.reserve(kNameRoom);
}

bool LeagueHandOver::PushLap(const CountedLap& lap)
{
    // This one event is reused without a lock, so laps must be pushed from a single thread. Its
    // start and end stay null.
    LeagueEvent& e = lapEvent_;
    e.kind = LeagueEvent::Kind::Lap;
    e.lap.lane = lap.lane;
    e.lap.driver.assign(lap.driver);
    e.lap.lap = lap.lap;
    e.lap.lapTime = lap.lapTime;
    e.lap.penalty = lap.penalty;
    e.lap.best = lap.best;
    e.lap.first = lap.first;
    ring_.Push(e);
    return true;
}

bool LeagueHandOver::PushStart(const LapSession& session)
{
    LeagueEvent e;
    e.kind = LeagueEvent::Kind::Start;
    e.start = std::make_unique<LapSession>(session);
    ring_.Push(e);
    return true;
}

bool LeagueHandOver::PushEnd(std::unique_ptr<LeagueResult> result)
{
    LeagueEvent e;
    e.kind = LeagueEvent::Kind::End;
    e.end = std::move(result);
    ring_.Push(e);
    return true;
}

bool LeagueHandOver::PushSnapshot(const LiveSnapshot& snapshot)
{
    // Done before locking, so the mutex covers only the snapshot copy.
    ring_.FlushOverflow();
    std::lock_guard lock(mutex_);
    snapshot_ = snapshot;
    snapshotNew_ = true;
    return true;
}

bool LeagueHandOver::Pop(LeagueEvent& out) { return ring_.Pop(out); }

bool LeagueHandOver::TakeSnapshot(LiveSnapshot& out)
{
    std::lock_guard lock(mutex_);
    if (!snapshotNew_)
        return false;
    out = snapshot_;
    // A second take returns false until another push; of two pushes between takes, only the later
    // is seen.
    snapshotNew_ = false;
    return true;
}

} // namespace quen
