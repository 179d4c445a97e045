/*
 * Drives the list of file problems with made-up times, so each problem's age is exact and nothing
 * waits, and checks both its one-line view and its final box.
 */
#include "sessions/file_problems.h"

#include <gtest/gtest.h>

namespace quen {
namespace {

TEST(FileProblems, ShownWhileFreshEachOnceAndAllAtTheEnd)
{
    FileProblems problems;
    const auto t0 = FileProblems::Clock::now();
    EXPECT_EQ(problems.Fresh(t0), "");
    problems.Add("usage not saved: rental.dat: cannot write: No space left on device", t0);
    problems.Add("report not written: race.HTM: cannot write", t0 + std::chrono::seconds(1));
    // The repeat keeps one entry but restarts its age: at +11 s it is 9 s old and shown, at +12 s
    // it is 10 s old and gone.
    problems.Add("usage not saved: rental.dat: cannot write: No space left on device", t0 + std::chrono::seconds(2));
    EXPECT_EQ(problems.Fresh(t0 + std::chrono::seconds(11)),
              "USAGE NOT SAVED: RENTAL.DAT: CANNOT WRITE: NO SPACE LEFT ON DEVICE");
    EXPECT_EQ(problems.Fresh(t0 + std::chrono::seconds(12)), "") << "an old problem gives the line back";
    const auto all = problems.TakeAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(FileProblemsBoxText(all),
              "\rREPORT NOT WRITTEN: RACE.HTM: CANNOT WRITE\rUSAGE NOT SAVED: RENTAL.DAT: CANNOT WRITE: NO SPACE "
              "LEFT ON DEVICE [ENTER]");
    EXPECT_TRUE(problems.TakeAll().empty());
}

} // namespace
} // namespace quen
