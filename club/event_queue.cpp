#include "club/event_queue.h"

namespace quen::club {
namespace {

// Field by field: the target's name keeps its room.
void CopyLap(Lap& to, const Lap& from)
{
    to.lane = from.lane;
    to.driver.assign(from.driver);
    to.lap = from.lap;
    to.lapTime = from.lapTime;
    to.crossing = from.crossing;
    to.penalty = from.penalty;
    to.recordable = from.recordable;
}

} // namespace

EventQueue::EventQueue(std::size_t capacity) : slots_(capacity + 1)
{
    for (WriterEvent& slot : slots_)
        slot.lap.driver.reserve(kNameRoom);
}

bool EventQueue::TryPush(WriterEvent& event)
{
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    const std::size_t next = (tail + 1) % slots_.size();
    if (next == head_.load(std::memory_order_acquire))
        return false;
    WriterEvent& slot = slots_[tail];
    slot.kind = event.kind;
    CopyLap(slot.lap, event.lap);
    slot.start = std::move(event.start);
    slot.end = std::move(event.end);
    tail_.store(next, std::memory_order_release);
    return true;
}

void EventQueue::FlushOverflow()
{
    while (!overflow_.empty() && TryPush(overflow_.front()))
        overflow_.pop_front();
}

void EventQueue::Push(WriterEvent&& event)
{
    FlushOverflow();
    if (!overflow_.empty() || !TryPush(event))
        overflow_.push_back(std::move(event));
}

void EventQueue::PushLap(const Lap& lap)
{
    FlushOverflow();
    if (overflow_.empty()) {
        // Through a slot-shaped view of the lap: no event is built for it.
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        const std::size_t next = (tail + 1) % slots_.size();
        if (next != head_.load(std::memory_order_acquire)) {
            WriterEvent& slot = slots_[tail];
            slot.kind = WriterEvent::Kind::Lap;
            CopyLap(slot.lap, lap);
            slot.start.reset();
            slot.end.reset();
            tail_.store(next, std::memory_order_release);
            return;
        }
    }
    WriterEvent event;
    event.lap = lap;
    overflow_.push_back(std::move(event));
}

void EventQueue::PushStart(std::unique_ptr<SessionStart> start)
{
    WriterEvent event;
    event.kind = WriterEvent::Kind::Start;
    event.start = std::move(start);
    Push(std::move(event));
}

void EventQueue::PushEnd(std::unique_ptr<SessionEnd> end)
{
    WriterEvent event;
    event.kind = WriterEvent::Kind::End;
    event.end = std::move(end);
    Push(std::move(event));
}

bool EventQueue::Pop(WriterEvent& out)
{
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire))
        return false;
    WriterEvent& slot = slots_[head];
    out.kind = slot.kind;
    CopyLap(out.lap, slot.lap);
    out.start = std::move(slot.start);
    out.end = std::move(slot.end);
    head_.store((head + 1) % slots_.size(), std::memory_order_release);
    return true;
}

bool EventQueue::Empty() const
{
    return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire);
}

} // namespace quen::club
