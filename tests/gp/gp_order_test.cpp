/*
 * Checks how starting orders are edited in a GP file, from single entries to whole sequences and
 * draws, and when such edits are refused. An order is kept in two sections that share their
 * position keys, one with the drivers and one with the lanes, so the tests compare both. The edits
 * take the path of the file, and the results are read back through a new Open() rather than from a
 * store held since before the edit. Draws take their numbers from a random source that a test can
 * script or seed.
 */
#include "gp/gp_order.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "gp_test_folder.h"

#include <algorithm>

namespace quen::gp::test {
namespace {

class GpOrder : public GpFolder {
protected:
    // Returns the values or the keys in the order SectionPairs gives them, so a comparison also
    // catches right entries in the wrong place.
    Strings Section(const std::string& name, bool values) const
    {
        Strings out;
        for (auto& [key, value] : Open().SectionPairs(name))
            out.push_back(values ? value : key);
        return out;
    }
};

TEST_F(GpOrder, InsertAppendsAfterTheLastPositionAndDeleteRenumbers)
{
    AddPilots(5);
    const OrderId q = OrderId::Qualifying();
    ASSERT_TRUE(InsertOrderEntry(file_, q, "5", "4").Done());
    ASSERT_TRUE(InsertOrderEntry(file_, q, "2", "3").Done());
    // An entry without a lane still gets its key in the slots section, which keeps the two
    // sections at the same positions.
    ASSERT_TRUE(InsertOrderEntry(file_, q, "1", "").Done());
    ASSERT_TRUE(InsertOrderEntry(file_, q, "4", "1").Done());
    EXPECT_EQ(Section("qualifying_order", false), (Strings{"1", "2", "3", "4"}));
    EXPECT_EQ(Section("qualifying_order", true), (Strings{"5", "2", "1", "4"}));
    EXPECT_EQ(Section("qualifying_slots", true), (Strings{"4", "3", "", "1"}));

    // The index counts from 0, so 1 removes position 2, driver 2. Those behind move up with their
    // lanes: driver 1 from 3 to 2 with its empty lane, driver 4 from 4 to 3 with lane 1.
    ASSERT_TRUE(DeleteOrderEntry(file_, q, 1).Done());
    auto rows = ReadOrder(Open(), q);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].position, "2");
    EXPECT_EQ(rows[1].pilot, "1");
    EXPECT_EQ(rows[1].slot, "");
    EXPECT_EQ(rows[2].name, "DRIVER 4");
    EXPECT_EQ(rows[2].slot, "1");

    // Index 1 is written under key 2, because positions in the file start at 1.
    ASSERT_TRUE(SetOrderSlot(file_, q, 1, "2").Done());
    EXPECT_EQ(Open().Read("qualifying_slots", "2"), "2");
}

TEST_F(GpOrder, SequenceAndDrawPutEveryDriverOnTheQualifyingLane)
{
    IniStore gp;
    // The gap in the numbers shows that the sequence copies driver numbers and does not count
    // positions.
    for (const char* n : {"1", "2", "5"})
        gp.Write("pilots", n, "D");
    Store(gp);
    ASSERT_TRUE(SequenceQualifyingOrder(file_).Done());
    EXPECT_EQ(Section("qualifying_order", true), (Strings{"1", "2", "5"}));
    EXPECT_EQ(Section("qualifying_slots", true), Strings(3, GetParameter("slot_qualifying")));

    // Sorted as texts: 100 before 99, equal numbers by the driver text.
    ScriptedRandom script({99, 100, 5});
    // Drivers 1, 2 and 5 draw 99, 100 and 5. As texts "100" < "5" < "99", which gives 2, 5, 1.
    ASSERT_TRUE(DrawQualifyingOrder(file_, script).Done());
    EXPECT_EQ(Section("qualifying_order", true), (Strings{"2", "5", "1"}));
    // Driver 4 has the 1 and comes first; 3 and 12 share the 7, and the text "12" sorts before
    // "3".
    ScriptedRandom tie({7, 7, 1});
    EXPECT_EQ(DrawOrder({"3", "12", "4"}, tie), (Strings{"4", "12", "3"}));

    SeededRandom a(42), b(42);
    Strings items{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    Strings drawn = DrawOrder(items, a);
    EXPECT_EQ(drawn, DrawOrder(items, b));
    // Equal sorted lists mean that the draw neither lost nor repeated a driver.
    std::sort(drawn.begin(), drawn.end());
    std::sort(items.begin(), items.end());
    EXPECT_EQ(drawn, items);
}

TEST_F(GpOrder, EveryChangeIsRefusedOnceStartedAndNamesTheAction)
{
    AddPilots(2);
    IniStore gp = Open();
    gp.Write("qualifying_order", "1", "1");
    gp.Write("qualifying_slots", "1", "4");
    gp.Write("race_3_order", "1", "2");
    gp.Write("race_3_slots", "1", "1");
    gp.Write("config", "qualifying_session_count", ""); // empty counts as started
    gp.Write("config", "race_3_session_count", "2");
    Store(gp);
    const std::string before = Bytes();
    const OrderId q = OrderId::Qualifying(), r = OrderId::Race("3");
    // The calls run while the table is being filled, so they have all been made before the loop
    // looks at the first outcome.
    struct Case {
        Outcome outcome;
        const char* refusal;
        const char* reason;
    } cases[] = {
        {InsertOrderEntry(file_, q, "2", "4"), "frase_insert_deny", "frase_qualifying_started"},
        {DeleteOrderEntry(file_, q, 0), "frase_delete_deny", "frase_qualifying_started"},
        {SetOrderSlot(file_, q, 0, "3"), "frase_edit_deny", "frase_qualifying_started"},
        {SequenceQualifyingOrder(file_), "frase_modify_deny", "frase_qualifying_started"},
        {DrawQualifyingOrder(file_), "frase_modify_deny", "frase_qualifying_started"},
        {InsertOrderEntry(file_, r, "1", ""), "frase_insert_deny", "frase_race_started"},
        {DeleteOrderEntry(file_, r, 0), "frase_delete_deny", "frase_race_started"},
        {SetOrderSlot(file_, r, 0, "2"), "frase_edit_deny", "frase_race_started"},
        {DrawRaceSlots(file_, "3"), "frase_modify_deny", "frase_race_started"},
        {ClearRaceSlots(file_, "3"), "frase_modify_deny", "frase_race_started"},
        {SetRaceSlotsInOrder(file_, "3"), "frase_modify_deny", "frase_race_started"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.outcome.Refused());
        EXPECT_EQ(c.outcome.refusal, c.refusal);
        EXPECT_EQ(c.outcome.reason, c.reason);
    }
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(RefusalMessage(cases[0].outcome), UpperCase(LanguageText("frase_insert_deny")) + "\r" +
                                                    UpperCase(LanguageText("frase_qualifying_started")) + "\r[ENTER]");
}

TEST_F(GpOrder, RaceSlotToolsRewriteAllSlotsOfTheOrder)
{
    AddPilots(10);
    const OrderId r = OrderId::Race("1");
    for (int n = 1; n <= 10; ++n)
        ASSERT_TRUE(InsertOrderEntry(file_, r, std::to_string(n), "").Done());
    Strings oneToTen;
    for (int n = 1; n <= 10; ++n)
        oneToTen.push_back(std::to_string(n));

    ASSERT_TRUE(SetRaceSlotsInOrder(file_, "1").Done());
    EXPECT_EQ(Section("race_1_slots", true), oneToTen);
    ASSERT_TRUE(ClearRaceSlots(file_, "1").Done());
    EXPECT_EQ(Section("race_1_slots", true), Strings(10, ""));
    SeededRandom random(7);
    ASSERT_TRUE(DrawRaceSlots(file_, "1", random).Done());
    Strings drawn = Section("race_1_slots", true);
    // Only the lanes are shuffled; the position keys keep their order, with 10 after 9.
    EXPECT_EQ(Section("race_1_slots", false), oneToTen);
    std::sort(drawn.begin(), drawn.end());
    Strings sorted = oneToTen;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(drawn, sorted);
}

} // namespace
} // namespace quen::gp::test
