// Track records and personal bests as laps come: who beat what, and a first
// best that beats nobody kept silently.
#include "club/record_book.h"

#include <gtest/gtest.h>

namespace quen::club {
namespace {

TEST(RecordBook, EachLapAgainstTheBestsSoFar)
{
    RecordBook book;
    book.Load({{"", 0, 52000, "ANA", "", 1, 3},
               {"", 2, 52000, "ANA", "", 1, 3},
               {"", 3, 55000, "RUI", "", 1, 2},
               {"Ana", 0, 52000, "Ana", "", 1, 3},
               {"Ana", 2, 52000, "Ana", "", 1, 3}});
    // Rui's first lap: slower than lane 3's record, his first best (no news).
    EXPECT_EQ(book.Count(3, "Rui", 56000), (RecordNews{}));
    // Rui beats lane 3's record and his own bests, not the track's.
    EXPECT_EQ(book.Count(3, "RUI ", 54000), (RecordNews{false, true, true, true}));
    // Ana on lane 4 (new to her), slower than her best: her lane's first best,
    // lane 4's first record, neither is news.
    EXPECT_EQ(book.Count(4, "ana", 53000), (RecordNews{}));
    // Equal to the record is no record.
    EXPECT_EQ(book.Count(2, "Ana", 52000), (RecordNews{}));
    // Ana under the track's record on lane 4: everything at once.
    EXPECT_EQ(book.Count(4, "\xC1na", 51000), (RecordNews{true, true, true, true})); // Ána
    // A colour name holds track records, no personal best.
    EXPECT_EQ(book.Count(1, "", 50000), (RecordNews{true, false, false, false}));
    EXPECT_EQ(book.TrackBest(0), 50000);
    EXPECT_EQ(book.TrackBest(1), 50000);
    EXPECT_EQ(book.PersonalBest("ANA", 0), 51000);
    EXPECT_EQ(book.PersonalBest("rui", 3), 54000);
}

} // namespace
} // namespace quen::club
