// From the session loop to the league's client thread: laps, session starts
// and ends through a HandOverRing (no lock, nothing dropped when the client
// thread falls behind), whose slots keep a driver name's room. The latest live
// snapshot is kept beside under a lock, replaced by each newer one.
#pragma once

#include "foundation/hand_over_ring.h"
#include "league/league_payloads.h"
#include "sessions/session_outputs.h"

#include <cstddef>
#include <memory>
#include <mutex>

namespace quen {

struct LeagueEvent {
    enum class Kind : unsigned char { Lap, Start, End };
    Kind kind = Kind::Lap;
    LeagueLap lap;
    std::unique_ptr<LapSession> start;
    std::unique_ptr<LeagueResult> end;
};

// How an event goes into a slot of the ring and out of it (its fields
// swapped with the taker's, so both keep their room).
struct LeagueEventSlots {
    static void Fill(LeagueEvent& slot, LeagueEvent& from);
    static void Take(LeagueEvent& out, LeagueEvent& slot);
};

class LeagueHandOver {
public:
    static constexpr std::size_t kNameRoom = 64;
    explicit LeagueHandOver(std::size_t capacity = 1024);

    // The loop's side; true when the consumer should be woken.
    bool PushLap(const CountedLap& lap);
    bool PushStart(const LapSession& session);
    bool PushEnd(std::unique_ptr<LeagueResult> result);
    bool PushSnapshot(const LiveSnapshot& snapshot);

    // The client thread's side: the oldest event into out (its fields
    // swapped, so both keep their room); false when none.
    bool Pop(LeagueEvent& out);
    // The latest snapshot when a newer one came since the last take.
    bool TakeSnapshot(LiveSnapshot& out);

private:
    HandOverRing<LeagueEvent, LeagueEventSlots> ring_;
    LeagueEvent lapEvent_; // the loop's: a lap is built here, then copied
    std::mutex mutex_;
    LiveSnapshot snapshot_;    // under mutex_
    bool snapshotNew_ = false; // under mutex_
};

} // namespace quen
