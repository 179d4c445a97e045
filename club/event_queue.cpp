/*
 * Carries laps, session starts and session ends into the ring and out again while the strings in
 * its slots keep their buffers. A driver's name is copied character by character into a string
 * that already has room, whereas starts and ends change hands by moving their pointers.
 */
#include "club/event_queue.h"

#include <utility>

namespace quen::club {
namespace {

// Field by field: the target's name keeps its room.
void CopyLap(Lap& to, const Lap& from)
{
    to.lane = from.lane;
    // Copied even where the source could be given up: moving the string would carry its reserved
    // buffer away from the slot.
    to.driver.assign(from.driver);
    to.lap = from.lap;
    to.lapTime = from.lapTime;
    to.crossing = from.crossing;
    to.penalty = from.penalty;
    to.recordable = from.recordable;
}

} // namespace

void WriterEventSlots::Fill(WriterEvent& slot, WriterEvent& from)
{
    slot.kind = from.kind;
    CopyLap(slot.lap, from.lap);
    slot.start = std::move(from.start);
    slot.end = std::move(from.end);
}

void WriterEventSlots::Take(WriterEvent& out, WriterEvent& slot)
{
    out.kind = slot.kind;
    CopyLap(out.lap, slot.lap);
    out.start = std::move(slot.start);
    out.end = std::move(slot.end);
}

EventQueue::EventQueue(std::size_t capacity)
    : ring_(capacity, [](WriterEvent& slot) { slot.lap.driver.reserve(kNameRoom); })
{
    lapEvent_.lap.driver.reserve(kNameRoom);
}

void EventQueue::PushLap(const Lap& lap)
{
    // One event serves every lap, so PushLap must not run on two threads at once. Its start and
    // end stay null.
    lapEvent_.kind = WriterEvent::Kind::Lap;
    CopyLap(lapEvent_.lap, lap);
    ring_.Push(lapEvent_);
}

void EventQueue::PushStart(std::unique_ptr<SessionStart> start)
{
    WriterEvent event;
    event.kind = WriterEvent::Kind::Start;
    event.start = std::move(start);
    ring_.Push(event);
}

void EventQueue::PushEnd(std::unique_ptr<SessionEnd> end)
{
    WriterEvent event;
    event.kind = WriterEvent::Kind::End;
    event.end = std::move(end);
    ring_.Push(event);
}

} // namespace quen::club
