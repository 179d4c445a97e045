/*
 * Loads shared modules at run time through ModuleTable and checks both the table of functions
 * gained and the reason given when loading fails. The fixture points QUEN_MODULE_DIR at the sample
 * module's folder, which is searched first, and puts the variable back afterwards. The password
 * test stands outside the fixture and runs its failing half in a child process, because a module
 * once loaded stays loaded for the process.
 */
#include "foundation/loadable_module.h"
#include "foundation/password_digest.h"
#include "tests/foundation/module/sample_module.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

namespace quen {
namespace {

class LoadableModuleTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The value is copied into a string before setenv runs, since the pointer from getenv may
        // no longer hold once the variable is changed.
        if (const char* before = std::getenv("QUEN_MODULE_DIR"))
            before_ = before;
        ::setenv("QUEN_MODULE_DIR", QUEN_SAMPLE_MODULE_DIR, 1);
    }
    void TearDown() override
    {
        // An empty optional means the variable was not set at all, which differs from being set to
        // an empty text, so it is removed instead of written.
        if (before_)
            ::setenv("QUEN_MODULE_DIR", before_->c_str(), 1);
        else
            ::unsetenv("QUEN_MODULE_DIR");
    }
    std::optional<std::string> before_;
};

TEST_F(LoadableModuleTest, LoadsOnceAndCallsThroughTheTable)
{
    ModuleTable<SampleFunctions> sample("quen_sample_module", "quen_sample_functions");
    // The first use from several threads at once loads it once for all.
    std::vector<const SampleFunctions*> seen(8);
    std::vector<std::thread> threads;
    // Each thread writes only its own slot, and the vector has its full size beforehand, so the
    // slots need no lock and the references stay valid.
    for (auto& slot : seen)
        threads.emplace_back([&sample, &slot] { slot = sample.Get(); });
    // All the threads must be through before the slots are read below.
    for (auto& thread : threads)
        thread.join();
    ASSERT_NE(seen[0], nullptr) << sample.Reason();
    for (const SampleFunctions* table : seen)
        EXPECT_EQ(table, seen[0]);
    EXPECT_EQ(seen[0]->twice(21), 42);
    EXPECT_EQ(sample.Reason(), "");
}

TEST_F(LoadableModuleTest, EachFailureSaysWhy)
{
    const std::filesystem::path folder = testing::TempDir() + "loadable_module_broken";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "quen_broken_module.so") << std::string(4096, 'x'); // no library

    struct Case {
        const char* module;
        const char* factory;
        std::vector<std::string> said;
    };
    const std::string sampleFile = std::string(QUEN_SAMPLE_MODULE_DIR) + "/quen_sample_module.so";
    // Each row names a module, a factory and the parts its reason must hold. The shorter factory
    // exists in the sample file, but its table holds only the size field. On a 64-bit build that
    // is 8 bytes against 16 for SampleFunctions, and the size is how the mismatch is noticed.
    const Case cases[] = {
        {"quen_missing_module",
         "quen_sample_functions",
         {"quen_missing_module.so: not found in", QUEN_SAMPLE_MODULE_DIR}},
        {"quen_sample_module", "quen_absent_factory", {sampleFile, "no quen_absent_factory in it"}},
        {"quen_sample_module", "quen_sample_shorter_functions", {sampleFile, "made for another version"}},
        {"quen_broken_module", "quen_sample_functions", {(folder / "quen_broken_module.so").string()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.factory);
        // The broken file lies in another folder. The variable keeps that folder from here on, so
        // this row has to be the last, and the check after the loop relies on it too.
        if (std::string(c.module) == "quen_broken_module")
            ::setenv("QUEN_MODULE_DIR", folder.c_str(), 1);
        ModuleTable<SampleFunctions> module(c.module, c.factory);
        EXPECT_EQ(module.Get(), nullptr);
        const std::string reason = module.Reason();
        for (const std::string& part : c.said)
            EXPECT_NE(reason.find(part), std::string::npos) << reason;
        EXPECT_EQ(module.Get(), nullptr); // the answer stays
    }
    // The system loader's own words for a file that is no library.
    ModuleTable<SampleFunctions> broken("quen_broken_module", "quen_sample_functions");
    // Reason is asked here without a Get before it and must still tell the failure.
    EXPECT_NE(broken.Reason().find("invalid ELF header"), std::string::npos) << broken.Reason();
}

TEST_F(LoadableModuleTest, TheFolderNamedForTestsComesFirst)
{
    // The size is asserted first because entries 0 and 2 are read below. Entry 2 is a folder
    // ending in lib/quenvarith.
    const std::vector<std::filesystem::path> folders = ModuleFolders();
    ASSERT_GE(folders.size(), 3u);
    EXPECT_EQ(folders[0], QUEN_SAMPLE_MODULE_DIR);
    EXPECT_EQ(folders[2].filename(), "quenvarith");
    EXPECT_EQ(folders[2].parent_path().filename(), "lib");
}

// A fresh process (the crypto module is loaded once per process) where the
// module is nowhere: no password matches, none is made, and the reason names
// the module.
TEST(PasswordWithoutCryptoModule, NothingMatchesAndTheReasonSaysWhich)
{
    // In this style the child starts the test program anew instead of only forking, so it does not
    // inherit a crypto module already loaded by the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only if the match fails, both makers return empty texts and the
    // problem names the module. Its stderr is checked as well, so a failing run shows the reason
    // it got. The setenv happens in the child and leaves the parent's environment alone.
    EXPECT_EXIT(
        {
            ::setenv("QUEN_MODULE_DIR", testing::TempDir().c_str(), 1);
            const bool matched = PasswordRecordMatches("81aaec388138a8a2b5d0e79943c660c6", "1234");
            const bool made = !PasswordRecord("1234").empty() || !PasswordDigest("1234").empty();
            const std::string problem = PasswordCryptoProblem();
            std::fprintf(stderr, "%s\n", problem.c_str());
            std::exit(!matched && !made && problem.find("quen_crypto.so: not found") != std::string::npos ? 0 : 1);
        },
        testing::ExitedWithCode(0), "Part of the program not loaded: quen_crypto.so: not found");
    // Back in the parent, whose module folder was not changed, the crypto module loads and there
    // is no problem to tell.
    EXPECT_EQ(PasswordCryptoProblem(), "") << "the module in the build";
}

} // namespace
} // namespace quen
