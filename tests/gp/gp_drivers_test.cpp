/*
 * Exercises the driver list of a championship file, with the corrections and zones kept per
 * driver. Each operation takes the file's path and changes the file itself, so the tests open it
 * afresh to see the effect. Refusals come back as an Outcome that carries a language key, from
 * which RefusalMessage builds the text shown.
 */
#include "gp/gp_drivers.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "gp_test_folder.h"

namespace quen::gp::test {
namespace {

class GpDrivers : public GpFolder {};

// The next number is one more than the last entry's, not the count plus one. Deleting 2 of 3
// leaves 3 last and gives 4, so the gap stays; deleting 3 of 3 leaves 2 last and gives 3 again.
TEST_F(GpDrivers, NumbersFollowTheLastEntry)
{
    struct Case {
        int drivers;
        const char* deleted;
        const char* next;
    } cases[] = {{0, "", "1"}, {3, "2", "4"}, {3, "3", "3"}, {5, "5", "5"}, {5, "3", "6"}};
    for (const auto& c : cases) {
        std::filesystem::remove(file_);
        for (int n = 1; n <= c.drivers; ++n)
            ASSERT_EQ(AddDriver(file_, "D" + std::to_string(n)).number, std::to_string(n));
        if (*c.deleted) {
            ASSERT_TRUE(DeleteDriver(file_, c.deleted).Done());
        }
        EXPECT_EQ(AddDriver(file_, "NEW").number, c.next) << c.drivers << " drivers, deleted " << c.deleted;
        EXPECT_EQ(Open().Read("pilots", c.next), "NEW");
    }

    // A hand-edited file whose last number is already taken loses nobody.
    IniStore gp;
    // The last entry is 2, which would give 3, but 3 is taken; the new driver must get 4 and D3
    // must stay.
    for (const char* n : {"3", "1", "2"})
        gp.Write("pilots", n, std::string("D") + n);
    Store(gp);
    EXPECT_EQ(AddDriver(file_, "NEW").number, "4");
    EXPECT_EQ(Open().Read("pilots", "3"), "D3");
}

TEST_F(GpDrivers, NoDriverCanBeDeletedOnceAnOrderOrARaceExists)
{
    // Either section alone is enough to block the deletion.
    for (const char* section : {"races", "qualifying_order"}) {
        std::filesystem::remove(file_);
        AddPilots(3);
        IniStore gp = Open();
        gp.Write(section, "1", "1");
        Store(gp);
        Outcome outcome = DeleteDriver(file_, "3"); // 3 stands in no order
        EXPECT_TRUE(outcome.Refused()) << section;
        EXPECT_EQ(outcome.refusal, "frase_delete_deny");
        EXPECT_TRUE(Open().HasKey("pilots", "3"));
        EXPECT_EQ(RefusalMessage(outcome), "\r" + UpperCase(LanguageText("frase_delete_deny")) + " [ENTER]");
    }
}

TEST_F(GpDrivers, CorrectionsAndZonesKeepWhatIsTypedOnePerDriver)
{
    AddPilots(3);
    ASSERT_TRUE(SetCorrection(file_, "3", "-2").Done());
    ASSERT_TRUE(SetCorrection(file_, "7", "X").Done());
    // A second correction for the same driver replaces the first, hence two rows after three
    // calls.
    ASSERT_TRUE(SetCorrection(file_, "3", "-5").Done());
    auto rows = CorrectionRows(Open());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].pilot, "3");
    EXPECT_EQ(rows[0].name, "DRIVER 3");
    EXPECT_EQ(rows[0].value, "-5");
    EXPECT_EQ(rows[1].name, ""); // not a driver of the championship
    ASSERT_TRUE(DeleteCorrection(file_, "3").Done());
    EXPECT_EQ(CorrectionRows(Open()).size(), 1u);

    // The arguments after the file are race, driver and zone: driver 1 gets zone 5 in race 2.
    ASSERT_TRUE(SetZone(file_, "2", "1", "5").Done());
    EXPECT_EQ(Open().Read("race_2_zones", "1"), "5");
    EXPECT_EQ(ZoneRows(Open(), "2").at(0).name, "DRIVER 1");
    ASSERT_TRUE(DeleteZone(file_, "2", "1").Done());
    EXPECT_TRUE(ZoneRows(Open(), "2").empty());
}

// The result is a zero-based position in the list, not the driver's number. "ana" skips "ANA
// MARIA", since a prefix is no match, and stops at position 1, the first of two entries that are
// equal once trimmed.
TEST_F(GpDrivers, LocateFindsTheExactTrimmedUpperCaseName)
{
    IniStore::Pairs drivers{{"1", "ANA MARIA"}, {"2", " ANA "}, {"3", "ANA"}};
    EXPECT_EQ(LocateDriver(drivers, "ana"), 1);
    EXPECT_EQ(LocateDriver(drivers, " ana maria "), 0);
    EXPECT_EQ(LocateDriver(drivers, "BRUNO"), -1);
}

} // namespace
} // namespace quen::gp::test
