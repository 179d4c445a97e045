// A hand-over from one producer thread (the session loop) to one consumer
// thread: a bounded ring of event slots made once, with no lock. An event's
// values are copied into its slot's own fields, which keep their room, so
// handing an event over allocates nothing. When the consumer falls so far
// behind that the ring is full, the producer keeps the events in order on its
// side and hands them over as room comes back: none is dropped.
//
// Slots says how an event goes into and out of a slot:
//   static void Fill(Event& slot, Event& from);  // from's values copied in, what it owns moved in
//   static void Take(Event& out, Event& slot);   // the slot's event to out; the slot is then filled anew
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace quen {

template<class Event, class Slots>
class HandOverRing {
public:
    // Room for capacity events; prepare runs once on each slot (to reserve
    // the room of its fields).
    template<class Prepare>
    HandOverRing(std::size_t capacity, Prepare prepare) : slots_(capacity + 1)
    {
        for (Event& slot : slots_)
            prepare(slot);
    }

    // Producer side. What waited for room goes first; the event's values are
    // copied and what it owns is moved, so a reused event keeps its room.
    void Push(Event& event)
    {
        FlushOverflow();
        if (!overflow_.empty() || !TryPush(event)) {
            Event kept;
            Slots::Fill(kept, event);
            overflow_.push_back(std::move(kept));
        }
    }
    // Hands over what the ring had no room for; nothing to do costs nothing.
    void FlushOverflow()
    {
        while (!overflow_.empty() && TryPush(overflow_.front()))
            overflow_.pop_front();
    }
    bool OverflowEmpty() const { return overflow_.empty(); }

    // Consumer side: the oldest event into out; false when empty.
    bool Pop(Event& out)
    {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire))
            return false;
        Slots::Take(out, slots_[head]);
        head_.store((head + 1) % slots_.size(), std::memory_order_release);
        return true;
    }
    bool Empty() const { return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire); }

private:
    bool TryPush(Event& event)
    {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        const std::size_t next = (tail + 1) % slots_.size();
        if (next == head_.load(std::memory_order_acquire))
            return false;
        Slots::Fill(slots_[tail], event);
        tail_.store(next, std::memory_order_release);
        return true;
    }

    std::vector<Event> slots_;         // one more than the capacity: a full ring keeps one free
    std::atomic<std::size_t> head_{0}; // next to pop
    std::atomic<std::size_t> tail_{0}; // next to fill
    std::deque<Event> overflow_;       // the producer's alone
};

} // namespace quen
