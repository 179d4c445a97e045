// A power cut or a kill at any moment of a write: 200 SIGKILLs at random
// moments of a writer that saves config.ini and a GP file and appends to and
// prunes rental.dat without pause. After each kill every file is whole (one
// of the versions written, never a mix), and the next start-up leaves no
// temporary file behind.
#include "foundation/atomic_file.h"
#include "foundation/configuration.h"
#include "foundation/machine_actions.h"
#include "foundation/startup.h"
#include "gp/format/gp_file.h"
#include "rental/usage_file.h"
#include "rental/usage_prune.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quen {
namespace {

constexpr int kKills = 200;

// The filler's length follows the generation: a file mixed from two
// versions, or cut short, shows as a wrong length.
std::string Filler(long generation) { return std::string(static_cast<std::size_t>(generation % 997) * 7, 'x'); }

[[noreturn]] void WriteForever(const std::filesystem::path& folder, long generation)
{
    Configuration config;
    std::string error;
    if (!config.Open(folder / "config.ini", &error))
        ::_exit(3);
    UsageFile usage;
    if (!usage.Open(folder / "rental.dat", &error))
        ::_exit(4);
    for (;; ++generation) {
        config.Store().Write("misc", "generation", std::to_string(generation));
        config.Store().Write("misc", "filler", Filler(generation));
        config.Save();
        IniStore gp;
        gp.Write("config", "generation", std::to_string(generation));
        gp.Write("pilots", "1", Filler(generation));
        gp::SaveGp(folder / "GP_20240315183005.INI", gp);
        usage.Append({"15/03/2010", 2, static_cast<std::int32_t>(generation), 1});
        if (generation % 8 == 0) {
            usage.Close();
            PruneUsageFile(folder / "rental.dat", 100000, {{2010, 3, 15}, 10, 0, 0}, &error);
            usage.Open(folder / "rental.dat", &error);
        }
    }
}

// The generation of a whole file, or -1 when the file is not whole.
long WholeGeneration(const std::filesystem::path& file, std::string_view section, std::string_view fillerKey,
                     std::string_view fillerSection)
{
    IniStore store;
    if (!store.Load(file, nullptr))
        return -1;
    const std::string text = store.Read(section, "generation");
    if (text.empty())
        return -1;
    const long generation = std::stol(text);
    return store.Read(fillerSection, fillerKey) == Filler(generation) ? generation : -1;
}

int Leftovers(const std::filesystem::path& folder)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kTemporaryPrefix, 0) == 0 || name == "temp.dat")
            ++count;
    }
    return count;
}

TEST(KillDuringWrites, EveryFileStaysWholeAndStartUpClearsTheLeftovers)
{
    char name[] = "/tmp/quen-kill-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const std::filesystem::path folder = name;
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // Most kills land within a save; some after a few of them.
    std::uniform_int_distribution<int> delayUs(200, 25000);
    SCOPED_TRACE("seed " + std::to_string(seed));

    long generation = 1, lastRecord = 0;
    int leftoversSeen = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0)
            WriteForever(folder, generation);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(writer, SIGKILL);
        int status = 0;
        ::waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;

        // Opening the store makes an empty config.ini before the first save.
        if (std::filesystem::exists(folder / "config.ini") &&
            (generation > 1 || std::filesystem::file_size(folder / "config.ini") > 0)) {
            const long config = WholeGeneration(folder / "config.ini", "misc", "filler", "misc");
            ASSERT_GE(config, 0) << "config.ini torn at kill " << kill;
            generation = std::max(generation, config + 1);
        }
        if (std::filesystem::exists(folder / "GP_20240315183005.INI")) {
            ASSERT_GE(WholeGeneration(folder / "GP_20240315183005.INI", "config", "1", "pilots"), 0)
                << "GP file torn at kill " << kill;
        }
        if (std::filesystem::exists(folder / "rental.dat")) {
            UsageFile usage;
            std::string error;
            ASSERT_TRUE(usage.Open(folder / "rental.dat", &error)) << error;
            ASSERT_EQ(std::filesystem::file_size(folder / "rental.dat") % kUsageRecordSize, 0u)
                << "rental.dat torn at kill " << kill;
            UsageRecord record;
            long previous = 0;
            while (usage.Read(record)) {
                ASSERT_EQ(record.kind, 2);
                ASSERT_GE(record.amount, previous) << "records out of order at kill " << kill;
                previous = record.amount;
            }
            ASSERT_GE(previous, lastRecord) << "records lost at kill " << kill;
            lastRecord = previous;
            generation = std::max(generation, previous + 1);
        }
        leftoversSeen = std::max(leftoversSeen, Leftovers(folder));
    }
    RecordProperty("leftovers_before_start_up", leftoversSeen);
    std::cout << kKills << " kills; last generation written " << generation - 1 << "; up to " << leftoversSeen
              << " temporary files left at once\n";

    NoMachineActions machine;
    StartupModules modules;
    modules.prepareUsageFile = [] { PrepareUsageFileAtStartup(); };
    std::string error;
    ASSERT_TRUE(RunStartup(folder, machine, modules, &error)) << error;
    EXPECT_EQ(Leftovers(folder), 0);
    EXPECT_EQ(std::filesystem::file_size(folder / "rental.dat") % kUsageRecordSize, 0u);
    CloseUsageFile();
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace quen
