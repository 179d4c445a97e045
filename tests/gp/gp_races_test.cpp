/*
 * Checks how races are created in a GP file, by the assistant or one at a time. The assistant
 * splits the drivers into groups of nearly equal size, taking them in sequence, from the
 * qualifying result, by a draw, or not at all, and writes a name, an order and slots for the
 * races. It refuses a file that already has races, so a test that runs it again for another source
 * removes the file first.
 */
#include "gp/gp_races.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "gp_test_folder.h"

#include <algorithm>

namespace quen::gp::test {
namespace {

class GpRaces : public GpFolder {
protected:
    Strings Values(const std::string& section) const
    {
        Strings out;
        for (auto& [key, value] : Open().SectionPairs(section))
            out.push_back(value);
        return out;
    }
};

TEST(GpRaceSplit, ProposalAndGroupSizes)
{
    EXPECT_EQ(ProposedRaceCount(12, 4), 3);
    EXPECT_EQ(ProposedRaceCount(3, 4), 1);
    EXPECT_EQ(ProposedRaceCount(5, 0), 1);
    // The remainder goes to the first groups, one driver each: 10 over 3 leaves 1, hence 4, 3, 3.
    // With fewer drivers than races the last groups stay empty.
    EXPECT_EQ(SplitSizes(10, 3), (std::vector<int>{4, 3, 3}));
    EXPECT_EQ(SplitSizes(2, 3), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(SplitSizes(7, 2), (std::vector<int>{4, 3}));
    EXPECT_EQ(SplitSizes(0, 2), (std::vector<int>{0, 0}));
}

TEST_F(GpRaces, AssistantInSequenceSplitsTheDriversAndNamesTheRaces)
{
    AddPilots(7);
    ASSERT_EQ(RunRaceAssistant(file_, "2", AssistantSource::Sequence), AssistantResult::Written);
    const std::string word = UpperCase(LanguageText("word_race"));
    EXPECT_EQ(Values("races"), (Strings{word + " A", word + " B"}));
    EXPECT_EQ(Values("race_1_order"), (Strings{"1", "2", "3", "4"}));
    EXPECT_EQ(Values("race_1_slots"), (Strings{"1", "2", "3", "4"}));
    EXPECT_EQ(Values("race_2_order"), (Strings{"5", "6", "7"}));
    EXPECT_EQ(Values("race_2_slots"), (Strings{"1", "2", "3"}));
    EXPECT_EQ(RunRaceAssistant(file_, "2", AssistantSource::Sequence), AssistantResult::RacesExist);
    // Names count from 0, so 25 is Z and 26 runs on into the next character code.
    EXPECT_EQ(AssistantRaceName(26), word + " ["); // the character after Z
}

TEST_F(GpRaces, AssistantFromQualifyingDrawnOrWithoutDrivers)
{
    AddPilots(4);
    IniStore gp = Open();
    // The drivers are the keys, and the order in which they are written is the result. Four
    // drivers over three races make 2, 1 and 1: 3 and 1, then 4, then 2.
    for (const char* pilot : {"3", "1", "4", "2"})
        gp.Write("qualifying_result_pilots", pilot, "X");
    Store(gp);
    ASSERT_EQ(RunRaceAssistant(file_, "3", AssistantSource::Qualifying), AssistantResult::Written);
    EXPECT_EQ(Values("race_1_order"), (Strings{"3", "1"}));
    EXPECT_EQ(Values("race_3_order"), (Strings{"2"}));

    std::filesystem::remove(file_);
    AddPilots(4);
    // Drivers 1 to 4 draw 500, 20, 3 and 999. Compared as texts "20" comes before "3", so driver 2
    // leads driver 3.
    ScriptedRandom script({500, 20, 3, 999});
    ASSERT_EQ(RunRaceAssistant(file_, "1", AssistantSource::Random, script), AssistantResult::Written);
    EXPECT_EQ(Values("race_1_order"), (Strings{"2", "3", "1", "4"}));

    std::filesystem::remove(file_);
    AddPilots(4);
    ASSERT_EQ(RunRaceAssistant(file_, "2", AssistantSource::NoDrivers), AssistantResult::Written);
    EXPECT_EQ(Values("races").size(), 2u);
    EXPECT_FALSE(Open().HasSection("race_1_order"));
}

TEST_F(GpRaces, AssistantWritesNothingForABadCount)
{
    AddPilots(4);
    const std::string before = Bytes();
    EXPECT_EQ(RunRaceAssistant(file_, "2A", AssistantSource::Sequence), AssistantResult::NotANumber);
    EXPECT_EQ(RunRaceAssistant(file_, "", AssistantSource::Sequence), AssistantResult::NotANumber);
    EXPECT_EQ(RunRaceAssistant(file_, "0", AssistantSource::Sequence), AssistantResult::BelowOne);
    // A minus sign still reads as a number, so this is too small rather than not a number.
    EXPECT_EQ(RunRaceAssistant(file_, "-2", AssistantSource::Sequence), AssistantResult::BelowOne);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(GpRaces, AddAndRenameNumberAfterTheLastRace)
{
    EXPECT_EQ(AddRace(file_, "FIRST").number, "1");
    EXPECT_EQ(AddRace(file_, "SECOND").number, "2");
    // Renaming keeps the race's key, so it stays in first place.
    ASSERT_TRUE(RenameRace(file_, "1", "OPENING").Done());
    EXPECT_EQ(Values("races"), (Strings{"OPENING", "SECOND"}));
}

} // namespace
} // namespace quen::gp::test
