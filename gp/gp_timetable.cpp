/*
 * Seats the drivers of a race on the active lanes session by session and notes where each drives
 * next. A TrackLanes, taken from a lane table or from a plain rotation list, supplies the lane
 * order. BuildTimetable hands it to a Builder, whose free seats are filled by three passes that
 * must run in this order, since a seat once taken is not given to another driver. The next lanes
 * are filled in last, from the finished seating.
 */
#include "gp/gp_timetable.h"

#include <algorithm>

namespace quen::gp {

TrackLanes TrackLanes::From(const LaneTable& table)
{
    TrackLanes lanes;
    for (int lane = 1; lane <= 8; ++lane) {
        lanes.active[lane] = table.LaneActive(lane);
        lanes.next[lane] = table.LaneNext(lane);
    }
    lanes.first = table.FirstActiveLane();
    lanes.last = table.LaneBeforeFirst();
    lanes.count = table.ActiveLaneCount();
    return lanes;
}

// The first lane is the lowest active one, not the head of the list. For the rotation 4, 1, 2 the
// links are 4 to 1, 1 to 2 and 2 to 4, so first is 1 and last is 4, the lane leading back to 1.
// Lanes must lie in 1..8, as they index the arrays directly.
TrackLanes TrackLanes::Ring(const std::vector<int>& rotation)
{
    TrackLanes lanes;
    for (std::size_t i = 0; i < rotation.size(); ++i) {
        lanes.active[rotation[i]] = true;
        lanes.next[rotation[i]] = rotation[(i + 1) % rotation.size()];
    }
    for (int lane = 1; lane <= 8; ++lane)
        if (lanes.active[lane]) {
            ++lanes.count;
            if (lanes.first == 0)
                lanes.first = lane;
        }
    for (int lane = 1; lane <= 8; ++lane)
        if (lanes.active[lane] && lanes.next[lane] == lanes.first) {
            lanes.last = lane;
            break;
        }
    return lanes;
}

namespace {

class Builder {
public:
    // Only a reference to the lanes is kept, so they must outlive the builder.
    Builder(const TrackLanes& lanes, std::size_t sessions) : lanes_(lanes)
    {
        TimetableSession empty;
        for (int lane = 1; lane <= 8; ++lane)
            if (lanes.Active(lane))
                empty.push_back({lane, {}, {}, 0});
        sessions_.assign(sessions, empty);
    }

    // Places the driver from the start lane, one lane further in each session
    // where he found his lane free, until he has driven the last lane. With
    // skipWhereSeated, sessions in which he already drives are passed over.
    void Walk(const TimetableDriver& driver, int start, bool skipWhereSeated)
    {
        int lane = start;
        for (auto& session : sessions_) {
            LaneRecord* record = RecordOf(session, lane);
            if (!record)
                return; // the rotation left the active lanes
            if (skipWhereSeated && Seated(session, driver.pilot))
                continue;
            // A taken lane makes the driver wait: he keeps the same lane and tries it again in the
            // next session.
            if (!record->pilot.empty())
                continue;
            record->pilot = driver.pilot;
            record->name = driver.name;
            if (lane == lanes_.last)
                return;
            lane = lanes_.Next(lane);
        }
    }

    std::vector<TimetableSession>& Sessions() { return sessions_; }

    LaneRecord* RecordOf(TimetableSession& session, int lane)
    {
        auto it = std::find_if(session.begin(), session.end(), [lane](const LaneRecord& r) { return r.lane == lane; });
        return it == session.end() ? nullptr : &*it;
    }

private:
    static bool Seated(const TimetableSession& session, const std::string& pilot)
    {
        return std::any_of(session.begin(), session.end(), [&](const LaneRecord& r) { return r.pilot == pilot; });
    }

    const TrackLanes& lanes_;
    std::vector<TimetableSession> sessions_;
};

} // namespace

std::vector<TimetableSession> BuildTimetable(const std::vector<TimetableDriver>& drivers, const TrackLanes& lanes)
{
    // With fewer drivers than lanes, a driver still needs one session per lane to drive them all.
    const std::size_t count = std::max(drivers.size(), static_cast<std::size_t>(std::max(lanes.count, 0)));
    Builder builder(lanes, count);

    for (const auto& driver : drivers)
        if (lanes.Active(driver.slot))
            builder.Walk(driver, driver.slot, false);
    // Slots that are not active lanes join at the first lane, in list order. Slot 0 gets no seat
    // at all.
    for (const auto& driver : drivers)
        if (driver.slot != 0 && !lanes.Active(driver.slot))
            builder.Walk(driver, lanes.first, false);

    // Closing the circle: whoever drove the last lane goes round again from the first.
    auto& sessions = builder.Sessions();
    // With lanes 1, 2, 3 and drivers A, B, C starting there, C drives lane 3 in the first session
    // and so takes lane 1 in the second and lane 2 in the third.
    for (std::size_t p = 0; p < sessions.size(); ++p) {
        const LaneRecord* last = builder.RecordOf(sessions[p], lanes.last);
        if (!last || last->pilot.empty())
            continue;
        TimetableDriver again{last->pilot, last->name, 0};
        builder.Walk(again, lanes.first, true);
    }

    // The last session has no successor, so its records keep next at 0.
    for (std::size_t p = 0; p + 1 < sessions.size(); ++p)
        for (auto& record : sessions[p]) {
            if (record.pilot.empty())
                continue;
            for (const auto& following : sessions[p + 1])
                if (following.pilot == record.pilot) {
                    record.next = following.lane;
                    break;
                }
        }
    return sessions;
}

} // namespace quen::gp
