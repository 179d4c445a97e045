/*
 * Copies a lane timer's counts into a fresh record; driver, number, zone, colour and lap lists
 * keep their defaults until the caller sets them.
 */
#include "sessions/session_record.h"

#include "sessions/lane_lap_timer.h"

namespace quen {

LaneRecord TimedLaneRecord(int lane, const LaneLapTimer& timer, SessionTime now)
{
    LaneRecord record;
    record.lane = lane;
    record.laps = timer.Laps();
    record.best = timer.BestLap();
    record.mean = timer.Mean();
    // Both times must come from the same clock, as the difference is taken unchecked.
    record.sinceCrossing = now - timer.LapStart();
    record.penalties = timer.Penalties();
    record.passFlag = timer.PassFlag();
    return record;
}

} // namespace quen
