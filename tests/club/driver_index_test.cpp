// Type-ahead over the register in memory: what completes a typed start of a
// name by the register's matching rule, most recent drivers first, and the
// writer keeping the index up to date as drivers drive.
#include "club/club_writer.h"
#include "club/driver_index.h"
#include "tests/club/club_folder.h"

#include <gtest/gtest.h>

namespace quen::club {
namespace {

struct Completes {
    const char* typed;
    const char* name;
    const char* rest; // null: no completion
};

TEST(CompletionOf, FollowsTheMatchingRule)
{
    const Completes cases[] = {
        {"FAB",
         "F\xE1"
         "bio Souza",
         "io Souza"}, // accent and case ignored
        {"f\xE1"
         "b",
         "Fabio", "io"},
        {"FABIO ",
         "F\xE1"
         "bio Souza",
         "Souza"}, // a blank typed: the next word
        {"FABIO  S",
         "F\xE1"
         "bio Souza",
         "ouza"},                       // blanks typed twice read as one
        {"FABIO ", "Fabiola", nullptr}, // the word goes on
        {"FABIO", "Fabio", ""},         // the whole name typed
        {"JOAO D", "Jo\xE3o da Silva", "a Silva"},
        {"STRAS",
         "Stra\xDF"
         "er",
         nullptr}, // a ligature is never split
        {"STRASS",
         "Stra\xDF"
         "er",
         "er"},
        {"  ", "Ana", nullptr}, // blanks complete nothing
        {"ANA", "Bruno", nullptr},
        {"<B", "<b>Ana</b>", ">Ana</b>"}, // markup is a name like any other
    };
    for (const Completes& c : cases) {
        const std::optional<std::string> rest = CompletionOf(c.typed, c.name);
        if (c.rest)
            EXPECT_EQ(rest, std::optional<std::string>(c.rest)) << c.typed << " / " << c.name;
        else
            EXPECT_FALSE(rest) << c.typed << " / " << c.name << " gave " << *rest;
    }
}

TEST(DriverIndex, CompletesWithTheMostRecentDriverFirst)
{
    DriverIndex index;
    index.Load({{"Ana Paula", "2025-03-01 20:00:00"},
                {"Anderson", "2025-03-14 21:00:00"},
                {"Ana", "2024-11-02 19:00:00"},
                {"Bruno", "2025-02-01 20:00:00"}});
    EXPECT_EQ(index.Completion("AN"), "derson");
    EXPECT_EQ(index.Completion("ANA"), " Paula");
    EXPECT_EQ(index.Completion("ANA "), "Paula");
    EXPECT_EQ(index.Completion("CA"), "");
    EXPECT_EQ(index.Completion(""), "");
    EXPECT_EQ(index.Matching("an"), (std::vector<std::string>{"Anderson", "Ana Paula", "Ana"}));
    EXPECT_EQ(index.Matching("").size(), 4u);

    // Driving moves a driver up; a new spelling of a known driver is no new driver.
    index.Seen("ANA PAULA ", "2025-03-20 20:00:00");
    index.Seen("Carla", "2025-03-20 20:01:00");
    EXPECT_EQ(index.Completion("AN"), "a Paula");
    EXPECT_EQ(index.Matching("").front(), "Carla");
    EXPECT_EQ(index.Size(), 5u);
    index.Seen("Bruno", "2020-01-01 00:00:00"); // an older date moves nothing
    EXPECT_EQ(index.Matching("").back(), "Ana");
}

TEST(DriverIndex, TheWriterTellsItTheDriversOfEachBatch)
{
    testing::ClubFolder folder;
    ClubStore store;
    ASSERT_EQ(store.Open(folder.Db(), "x").state, OpenState::Created);
    DriverIndex index;
    index.Load(store.Register());
    {
        ClubWriter writer(
            store, [](int, const std::string& name) { return name != "RED"; },
            [] { return std::string("2025-03-14 21:05:00"); });
        writer.FeedIndex(&index);
        writer.SessionStarted({"race", "", "", "", 0, "2025-03-14 21:00:00", "log.CSV"});
        writer.LapCounted({1, "Fabio", 1, 50000, 50000, false, false});
        writer.LapCounted({1, "Fabio", 2, 50000, 100000, false, true});
        writer.SessionEnded({"2025-03-14 21:05:00",
                             "ended",
                             100000,
                             {{1, "Fabio", 2, 50000, 50000}, {2, "Gil", 0, 0, 0}, {3, "RED", 0, 0, 0}}});
        writer.Sync();
    }
    // Seen together: the later one first, as the database orders them.
    EXPECT_EQ(index.Matching(""), (std::vector<std::string>{"Gil", "Fabio"}));
    DriverIndex reloaded;
    reloaded.Load(store.Register());
    EXPECT_EQ(reloaded.Matching(""), index.Matching(""));
}

} // namespace
} // namespace quen::club
