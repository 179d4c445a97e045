#include "foundation/hand_over_ring.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quen {
namespace {

struct Item {
    int n = 0;
    std::string name;
    std::unique_ptr<int> owned;
};

struct ItemSlots {
    static void Fill(Item& slot, Item& from)
    {
        slot.n = from.n;
        slot.name.assign(from.name);
        slot.owned = std::move(from.owned);
    }
    static void Take(Item& out, Item& slot)
    {
        out.n = slot.n;
        out.name.assign(slot.name);
        out.owned = std::move(slot.owned);
    }
};

using Ring = HandOverRing<Item, ItemSlots>;

void Reserve(Item& slot) { slot.name.reserve(64); }

void PushItem(Ring& ring, Item& item, int n)
{
    item.n = n;
    item.name = "lap " + std::to_string(n);
    item.owned = std::make_unique<int>(n * 10);
    ring.Push(item);
}

// Pops everything, letting what waited on the producer's side in between
// rounds; the numbers in the order they came out.
std::vector<int> Drain(Ring& ring)
{
    std::vector<int> seen;
    Item out;
    for (int round = 0; round < 20; ++round) {
        while (ring.Pop(out)) {
            seen.push_back(out.n);
            EXPECT_EQ(out.name, "lap " + std::to_string(out.n));
            EXPECT_TRUE(out.owned && *out.owned == out.n * 10) << out.n;
        }
        ring.FlushOverflow();
    }
    return seen;
}

TEST(HandOverRing, EventsComeOutInOrderThroughAFullRing)
{
    Ring ring(2, Reserve);
    Item item;
    for (int n = 1; n <= 5; ++n)
        PushItem(ring, item, n); // 1 and 2 in the ring, 3 to 5 wait
    EXPECT_FALSE(ring.OverflowEmpty());
    Item out;
    ASSERT_TRUE(ring.Pop(out));
    EXPECT_EQ(out.n, 1);
    // Room for one again: 3 takes it, and 6 goes behind 4 and 5, not before.
    PushItem(ring, item, 6);
    EXPECT_EQ(Drain(ring), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_TRUE(ring.Empty());
    EXPECT_TRUE(ring.OverflowEmpty());
}

TEST(HandOverRing, AReusedEventKeepsItsValuesAndRoom)
{
    Ring ring(4, Reserve);
    Item item;
    item.name.reserve(64);
    const std::size_t room = item.name.capacity();
    PushItem(ring, item, 1);
    EXPECT_EQ(item.name, "lap 1");
    EXPECT_EQ(item.name.capacity(), room);
    EXPECT_EQ(item.owned, nullptr); // what it owned went with it
}

// One producer and one consumer thread through a small ring: every event
// arrives once, in order, with its own values.
TEST(HandOverRing, AConsumerThreadGetsEveryEventInOrder)
{
    constexpr int kEvents = 20000;
    Ring ring(8, Reserve);
    std::vector<int> seen;
    seen.reserve(kEvents);
    std::thread consumer([&] {
        Item out;
        while (static_cast<int>(seen.size()) < kEvents) {
            if (!ring.Pop(out)) {
                std::this_thread::yield();
                continue;
            }
            if (out.name != "lap " + std::to_string(out.n) || !out.owned || *out.owned != out.n * 10)
                seen.push_back(-out.n);
            else
                seen.push_back(out.n);
        }
    });
    Item item;
    for (int n = 1; n <= kEvents; ++n)
        PushItem(ring, item, n);
    while (!ring.OverflowEmpty()) {
        ring.FlushOverflow();
        std::this_thread::yield();
    }
    consumer.join();
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kEvents));
    for (int n = 1; n <= kEvents; ++n)
        ASSERT_EQ(seen[static_cast<std::size_t>(n - 1)], n);
}

} // namespace
} // namespace quen
