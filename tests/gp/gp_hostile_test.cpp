// Damaged or hostile championship files, as a copy in the folder or through
// import/gp.dat: refused whole with the key named, or computed without
// overflow, and always quickly.
#include "gp/format/gp_check.h"
#include "gp/format/gp_file.h"
#include "gp/gp_drivers.h"
#include "gp/gp_list.h"
#include "gp/gp_qualifying.h"
#include "gp/gp_race_run.h"
#include "gp/gp_races.h"
#include "gp_test_folder.h"
#include "results/computation/results.h"

#include <limits>

namespace quen::gp::test {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

class GpHostile : public GpFolder {
protected:
    // Overwrites, because the loop over the fixtures puts each one in the same place.
    void Copy(const std::string& fixture, const std::filesystem::path& to)
    {
        std::filesystem::copy_file(std::filesystem::path(QUEN_GP_TEST_DATA) / "hostile" / fixture, to,
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(GpHostile, CountsAndLanesOutOfRangeRefuseTheFileWithTheKeyNamed)
{
    // Cut to 32 bits, 4294967297 would become 1 and pass as an ordinary lane, and 4294967295 would
    // become -1. The range check therefore has to see the full value.
    const struct {
        const char* fixture;
        const char* key;
    } cases[] = {
        {"qualifying_count.ini", "qualifying_session_count = 2147483648"},
        {"race_count.ini", "race_1_session_count = 4294967295"},
        {"qualifying_lane.ini", "slot_number = 4294967297"},
        {"next_lane.ini", "slot_1_next = -9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        Copy(c.fixture, file_);
        // Taken before any operation runs; the comparison at the end of the pass proves that none
        // of them wrote to the refused file.
        const std::string before = Bytes();
        IniStore gp;
        std::string error;
        EXPECT_FALSE(OpenGp(file_, gp, &error));
        EXPECT_NE(error.find(c.key), std::string::npos) << error;
        // A refused file leaves nothing in the store, so a caller cannot go on with half of its
        // content.
        EXPECT_TRUE(gp.Sections().empty());

        // Set by the callbacks that would run a session. RunQualifyingPasses returns true even for
        // a refused file, so its result alone does not show whether a session was held; this flag
        // does.
        bool held = false;
        EXPECT_FALSE(PrepareQualifying(file_, &error));
        EXPECT_TRUE(RunQualifyingPasses(file_, [&](const QualifyingRun&) { return held = true; }));
        EXPECT_FALSE(CancelQualifying(file_, &error));
        EXPECT_FALSE(PrepareRace(file_, "1", TrackLanes::From(Lanes()), &error));
        EXPECT_EQ(RunRaceSessions(file_, "1", [&] { return held = true; }), RaceRunResult::Left);
        EXPECT_FALSE(CancelRace(file_, "1", &error));
        EXPECT_EQ(RunRaceAssistant(file_, "2", AssistantSource::Sequence), AssistantResult::Failed);
        results::ComputeQualifyingResults(file_);
        EXPECT_TRUE(results::Results().qualifying.empty());
        EXPECT_FALSE(results::SaveGpResults(file_, &error));
        EXPECT_FALSE(held) << "a session was run from a refused file";
        EXPECT_EQ(Bytes(), before) << "a refused file was changed";

        // Through the import copy it never becomes a championship.
        std::filesystem::create_directories(dir_ / "import");
        // The import reports the file as found but names no new championship, and its error
        // carries the same key as the direct opening.
        Copy(c.fixture, dir_ / "import" / "gp.dat");
        const ImportResult imported = ImportGp(dir_, At(2024, 3, 15, 18, 30, 5));
        EXPECT_TRUE(imported.found);
        EXPECT_TRUE(imported.file.empty());
        EXPECT_NE(imported.error.find(c.key), std::string::npos) << imported.error;
    }
}

// The limits themselves are accepted: a count may equal kMostSessions, and the session run may
// stand one above it. In the qualifying slots 8 and an empty value pass while 9 is refused, with
// section, key and value in the message.
TEST_F(GpHostile, CountsAtTheLimitStillOpen)
{
    IniStore gp;
    gp.Write("config", "qualifying_session_count", std::to_string(kMostSessions));
    gp.Write("config", "race_7_session_run", std::to_string(kMostSessions + 1));
    gp.Write("config", "race_7_session_count", ""); // empty: started, as the file format says
    gp.Write("qualifying_slots", "1", "8");
    gp.Write("qualifying_slots", "2", "");
    gp.Write("race_7_slots", "1", std::to_string(kMostRaces));
    EXPECT_EQ(GpFileProblem(gp), "");
    gp.Write("qualifying_slots", "2", "9");
    EXPECT_NE(GpFileProblem(gp).find("[qualifying_slots] 2 = 9"), std::string::npos);
    // Too long for any 64-bit integer, so it has to be refused as out of range and must not wrap
    // to a small number that would pass.
    gp.Write("qualifying_slots", "2", "99999999999999999999999"); // beyond 64 bits
    EXPECT_NE(GpFileProblem(gp), "");
}

// Sums that would leave the 64-bit range stop at kMax or kMin. Signed overflow is undefined in
// C++, and a wrapped sum would turn the largest lap count into a negative one and upset the
// ranking. The saturated tables must also be saved without failure.
TEST_F(GpHostile, LapsTimesAndCorrectionsNearTheLimitsSaturate)
{
    Copy("extremes.ini", file_);
    results::ComputeQualifyingResults(file_);
    ASSERT_EQ(results::Results().qualifying.size(), 2u);
    EXPECT_EQ(results::Results().qualifying[1].gap, kMax);
    EXPECT_TRUE(results::SaveQualifyingResults(file_));

    results::ComputeRaceResults(file_, "1");
    const auto& race = results::Results().race;
    ASSERT_EQ(race.size(), 2u);
    EXPECT_EQ(race[0].laps, kMax);
    EXPECT_EQ(race[0].penalties, kMax);
    EXPECT_EQ(race[1].laps, kMin);
    EXPECT_EQ(race[1].gap, kMax);
    EXPECT_TRUE(results::SaveRaceResults(file_, "1"));

    results::ComputeGpResults(file_);
    const auto& standings = results::Results().gp;
    ASSERT_EQ(standings.size(), 2u);
    EXPECT_EQ(standings[0].laps, kMax); // the correction of 2^63 - 1 adds nothing past the top
    EXPECT_EQ(standings[1].laps, kMin);
    // The mean must still come out as a text when the lap count is at its limit.
    EXPECT_FALSE(standings[0].mean.empty());
    EXPECT_TRUE(results::SaveGpResults(file_));
    IniStore saved = Open();
    // Read back from the file, so the limit also survives being written as text.
    EXPECT_EQ(saved.Read("gp_result_laps", "1"), std::to_string(kMax));
}

// Written as typed, this name would open a [qualifying_order] section, and the presence of that
// section freezes the driver list. Each CR and each LF becomes one blank instead, which is why two
// blanks stand at each former line break.
TEST_F(GpHostile, TypedTextsWithLineBreaksStayOneValue)
{
    const std::string number = AddDriver(file_, "ANA\r\n[qualifying_order]\r\n1=1").number;
    ASSERT_FALSE(number.empty());
    IniStore gp = Open();
    EXPECT_FALSE(gp.HasSection("qualifying_order"));
    EXPECT_EQ(gp.Read("pilots", number), "ANA  [qualifying_order]  1=1");
    EXPECT_FALSE(DriversFrozen(gp));
    const std::string before = Bytes();
    // A driver number that is empty or begins with # cannot serve as a key: the call fails and the
    // file stays the same byte for byte.
    EXPECT_EQ(SetCorrection(file_, "", "5").status, Outcome::Status::Failed);
    EXPECT_EQ(SetCorrection(file_, "#1", "5").status, Outcome::Status::Failed);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(GpHostile, TheRaceAssistantRefusesMoreRacesThanAFileMayHold)
{
    AddPilots(3);
    // This is 2 to the power of 32, which would become 0 if cut to 32 bits. The assistant must
    // refuse it and leave no race behind, while exactly kMostRaces is still written.
    EXPECT_EQ(RunRaceAssistant(file_, "4294967296", AssistantSource::Sequence), AssistantResult::TooMany);
    EXPECT_TRUE(Open().Keys("races").empty());
    EXPECT_EQ(RunRaceAssistant(file_, std::to_string(kMostRaces), AssistantSource::Sequence), AssistantResult::Written);
}

} // namespace
} // namespace quen::gp::test
