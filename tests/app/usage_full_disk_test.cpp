// The lane usage of a race through a full disk and through cuts at the
// worst moments, with the real engine, recorder, usage file and journal.
// Every program run is a child process of its own (its own open usage file
// and journal, as a restart has), on one program folder.
#include "app/session_adapters.h"
#include "foundation/atomic_file.h"
#include "foundation/configuration.h"
#include "foundation/startup.h"
#include "rental/usage_file.h"
#include "rental/usage_journal.h"
#include "rental/usage_prune.h"
#include "sessions/file_problems.h"
#include "sessions/race_engine.h"
#include "tests/sessions/session_fakes.h"

#include "../support/full_disk.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quen {
void PrintTo(const UsageRecord& r, std::ostream* out)
{
    *out << "{" << r.date << ", kind " << r.kind << ", " << r.amount << ", lane " << r.lane << "}";
}
} // namespace quen

namespace quen::testing {
namespace {

constexpr std::size_t kEarlierRecords = 40; // rental.dat before the race: 960 bytes

// A program folder whose rental.dat holds earlier records.
class ProgramFolder {
public:
    ProgramFolder()
    {
        char name[] = "/tmp/quen-usage-runs-XXXXXX";
        folder = ::mkdtemp(name) ? name : "";
        UsageFile usage;
        usage.Open(Usage(), nullptr);
        for (std::size_t i = 0; i < kEarlierRecords; ++i)
            usage.Append({"19/12/2026", 2, 100, static_cast<std::int32_t>(i % 8 + 1)});
    }
    ~ProgramFolder() { std::filesystem::remove_all(folder); }

    std::filesystem::path Usage() const { return folder / "rental.dat"; }
    std::filesystem::path Journal() const { return folder / kUsageJournalName; }

    // A program run in a child process: its start-up, then 'body'; the wait status.
    int Run(const std::function<void()>& body = {})
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            Config().OpenInMemory(); // no usage_preserve_days: the start-up prunes nothing
            Program().folder = folder;
            PrepareUsageFileAtStartup();
            if (body)
                body();
            std::_Exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }

    // The records written since the earlier ones.
    std::vector<UsageRecord> RaceRecords() const
    {
        UsageFile usage;
        std::vector<UsageRecord> records;
        if (!usage.Open(Usage(), nullptr))
            return records;
        UsageRecord r;
        for (std::size_t i = 0; usage.Read(r); ++i)
            if (i >= kEarlierRecords)
                records.push_back(r);
        return records;
    }

    std::filesystem::path folder;
};

// A stand-alone race of 180 s on eight lanes; 'during' runs at 'at' seconds
// into it, 'after' once the session's end work is done. What the operator
// was told goes to told.txt.
void RaceInChild(double at, const std::function<void()>& during, const std::function<void()>& after = {})
{
    SessionHarness h;
    FileProblems problems;
    UsageFileRecorder recorder(&problems);
    SessionPorts ports{h.keys,    h.announcer,      h.prompts, recorder, h.results, h.records,
                       h.pcClock, ProcessConsole(), [] {},     nullptr,  nullptr,   &problems};
    FakeRaceView view;
    RaceEngine engine(view, ports);
    engine.Load(ConfiguredRaceSetup());
    engine.Enter();
    RunUntil(h, engine, [&] { return engine.State() == SessionState::Running; });
    const SessionTime start = engine.Now();
    RunUntil(h, engine, [&] { return engine.Now() - start >= static_cast<SessionTime>(at * 10000); });
    during();
    RunUntil(h, engine, [&] { return engine.State() == SessionState::AfterSession; });
    if (after)
        after();
    std::string told;
    for (const std::string& p : problems.TakeAll())
        told += p + "\n";
    std::ofstream(Program().folder / "told.txt") << told;
    engine.Exit();
}

// The text the operator is told, in the harness's language.
std::string Told(const char* key)
{
    Config().OpenInMemory();
    Config().WriteAllDefaults();
    return LanguageText(key);
}

TEST(UsageOnAFullDisk, ARaceKeepsItsUsageForTheNextStart)
{
    struct Case {
        const char* what;
        rlim_t room;         // bytes any file may hold once the disk is full, at 25 s
        std::int32_t amount; // seconds each lane's record carries after the restart
    };
    // With room for the journal the session's end puts its records there;
    // without, the journal of 20 s keeps them.
    for (const Case c :
         {Case{"room for the journal only", kEarlierRecords * kUsageRecordSize, 180}, Case{"no room at all", 0, 20}}) {
        SCOPED_TRACE(c.what);
        ProgramFolder runs;
        ASSERT_EQ(runs.Run([&] {
            std::optional<test::FullDisk> full;
            RaceInChild(
                25, [&] { full.emplace(c.room); }, [&] { full.reset(); });
        }),
                  0);
        EXPECT_TRUE(runs.RaceRecords().empty()) << "nothing reached rental.dat";
        EXPECT_TRUE(std::filesystem::exists(runs.Journal())) << "the journal holds them";
        std::string told;
        ReadWholeFile(runs.folder / "told.txt", told);
        EXPECT_NE(told.find(Told("frase_usage_kept")), std::string::npos) << told;

        ASSERT_EQ(runs.Run(), 0); // the disk freed, the next start
        ASSERT_EQ(runs.Run(), 0); // and the one after: nothing again
        std::vector<UsageRecord> expected;
        for (int lane = 1; lane <= 8; ++lane)
            expected.push_back({"20/12/2026", 2, c.amount, lane});
        EXPECT_EQ(runs.RaceRecords(), expected);
        EXPECT_FALSE(std::filesystem::exists(runs.Journal()));
    }
}

TEST(UsageOnAFullDisk, TheNextSessionWritesWhatTheLastKept)
{
    ProgramFolder runs;
    ASSERT_EQ(runs.Run([&] {
        std::optional<test::FullDisk> full;
        RaceInChild(
            25, [&] { full.emplace(0); }, [&] { full.reset(); });
        RaceInChild(10, [] {});
    }),
              0);
    ASSERT_EQ(runs.Run(), 0); // a restart repeats none of them
    const std::vector<UsageRecord> records = runs.RaceRecords();
    ASSERT_EQ(records.size(), 16u);
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i], (UsageRecord{"20/12/2026", 2, 180, static_cast<std::int32_t>(i % 8 + 1)})) << i;
    EXPECT_FALSE(std::filesystem::exists(runs.Journal()));
}

// Killed while the session's end writes its records: a file-size limit
// that lets 'fit' of the eight in, and its signal left to end the process.
TEST(UsageCut, RecordsWrittenBeforeAKillAreNotWrittenAgain)
{
    for (const std::size_t fit : {0u, 3u, 7u}) {
        SCOPED_TRACE(fit);
        ProgramFolder runs;
        const int status = runs.Run([&] {
            RaceInChild(175, [&] {
                struct rlimit none {
                    0, 0
                }, limit{};
                setrlimit(RLIMIT_CORE, &none);
                std::signal(SIGXFSZ, SIG_DFL);
                getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = (kEarlierRecords + fit) * kUsageRecordSize;
                setrlimit(RLIMIT_FSIZE, &limit);
            });
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "killed while writing, status " << status;
        ASSERT_EQ(runs.RaceRecords().size(), fit);

        ASSERT_EQ(runs.Run(), 0);
        std::vector<UsageRecord> expected;
        for (int lane = 1; lane <= 8; ++lane)
            expected.push_back({"20/12/2026", 2, 180, lane});
        EXPECT_EQ(runs.RaceRecords(), expected);
    }
}

} // namespace
} // namespace quen::testing
