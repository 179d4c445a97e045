// From the session loop to the league's client thread: a bounded ring of
// event slots made once, under a lock either side holds only for a copy.
// A lap is copied into its slot's own fields (the name keeps its room), so
// handing a lap over allocates nothing; when the client thread falls so far
// behind that the ring is full, the loop keeps the events in order on its
// side and hands them over with the next ones: none is dropped. The latest
// live snapshot is kept beside, replaced by each newer one.
#pragma once

#include "league/league_payloads.h"
#include "sessions/session_outputs.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace quen {

struct LeagueEvent {
    enum class Kind : unsigned char { Lap, Start, End };
    Kind kind = Kind::Lap;
    LeagueLap lap;
    std::unique_ptr<LapSession> start;
    std::unique_ptr<LeagueResult> end;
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
    bool TryPushLocked(LeagueEvent& event);
    bool Push(LeagueEvent&& event);

    std::mutex mutex_;
    std::vector<LeagueEvent> slots_;
    std::size_t head_ = 0, count_ = 0; // under mutex_
    LiveSnapshot snapshot_;            // under mutex_
    bool snapshotNew_ = false;         // under mutex_
    std::deque<LeagueEvent> overflow_; // the loop's alone
    LeagueEvent lapEvent_;             // the loop's: a lap is built here, then copied
};

} // namespace quen
