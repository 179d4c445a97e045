/*
 * Checks where the program keeps its files and how a user's own folder is first filled.
 * ChooseProgramFolder decides from plain values, so its cases need no real folders.
 * ExamineExecutableFolder, InstalledDataFolder and PreparePerUserFolder look at the disk and are
 * tried in a temporary folder, made for each test and removed after it.
 */
#include "foundation/program_folder.h"

#include "foundation/atomic_file.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quen {
namespace {

namespace fs = std::filesystem;

// One row of the choice: what is known of the executable's folder, the two environment values, and
// the folder and kind expected. A null pointer means the variable is unset, which is kept apart
// from an empty one.
struct FolderCase {
    const char* name;
    bool writable;
    bool installed;
    const char* xdgDataHome; // nullptr: unset
    const char* home;
    const char* expected; // "" when no folder can be chosen
    bool perUser;
};

TEST(ProgramFolder, ChosenByWhetherTheExecutablesFolderCanBeWritten)
{
    // The order of the choice is to be read from the rows. A writable folder that is not an
    // installed copy wins. Otherwise an absolute XDG folder is taken, then .local/share under an
    // absolute HOME, each with quenvarith added. Being installed outweighs being writable, and a
    // relative path counts as if it were not set.
    const FolderCase cases[] = {
        {"a writable folder keeps the files beside the program", true, false, "/x/data", "/home/ana", "/opt/club/bin",
         false},
        {"read-only: the XDG data folder", false, false, "/x/data", "/home/ana", "/x/data/quenvarith", true},
        {"read-only, XDG_DATA_HOME unset", false, false, nullptr, "/home/ana", "/home/ana/.local/share/quenvarith",
         true},
        {"read-only, XDG_DATA_HOME empty", false, false, "", "/home/ana", "/home/ana/.local/share/quenvarith", true},
        {"read-only, XDG_DATA_HOME relative is ignored", false, false, "data", "/home/ana",
         "/home/ana/.local/share/quenvarith", true},
        {"a trailing slash is no new folder", false, false, "/x/data/", "/home/ana", "/x/data/quenvarith", true},
        {"an installed copy never writes its bin folder, even when it may", true, true, nullptr, "/root",
         "/root/.local/share/quenvarith", true},
        {"no XDG folder and no HOME", false, false, nullptr, nullptr, "", false},
        {"no XDG folder and a relative HOME", false, false, "", "home", "", false},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramFolderChoice choice = ChooseProgramFolder({"/opt/club/bin", c.writable, c.installed},
                                                               c.xdgDataHome, c.home);
        EXPECT_EQ(choice.folder, fs::path(c.expected));
        EXPECT_EQ(choice.perUser, c.perUser);
        // A problem is told exactly when no folder was found: an empty expected path asks for a
        // text, any other path for none.
        EXPECT_EQ(choice.problem.empty(), *c.expected != '\0') << choice.problem;
    }
}

class ProgramFolderFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the name it made over the six X, so the pattern has to be an array that
        // can be changed, not a literal.
        char pattern[] = "/tmp/quen-folder-XXXXXX";
        root_ = ::mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(ProgramFolderFiles, AnInstalledCopyIsKnownByItsDataFolder)
{
    // An installed copy has share/quenvarith next to its bin folder. The stick folder has no such
    // neighbour and counts as a copy carried about, with its files beside the program.
    fs::create_directories(root_ / "usr/bin");
    fs::create_directories(root_ / "usr/share/quenvarith");
    fs::create_directories(root_ / "stick");
    EXPECT_EQ(InstalledDataFolder(root_ / "usr/bin"), root_ / "usr/share/quenvarith");
    EXPECT_TRUE(ExamineExecutableFolder(root_ / "usr/bin").installed);
    EXPECT_EQ(InstalledDataFolder(root_ / "stick"), fs::path());
    const ExecutableFolder stick = ExamineExecutableFolder(root_ / "stick");
    EXPECT_FALSE(stick.installed);
    EXPECT_TRUE(stick.writable);
}

TEST_F(ProgramFolderFiles, TheFirstStartGetsTheSoundsAndAClubsOwnFilesStay)
{
    const fs::path sounds = root_ / "share";
    fs::create_directories(sounds);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(sounds / "beep_short_lap.wav", "installed lap", &error));
    ASSERT_TRUE(WriteFileAtomically(sounds / "beep_long_lo.wav", "installed long", &error));
    ASSERT_TRUE(WriteFileAtomically(sounds / "notes.txt", "not a sound", &error));
    // None of the folders from home downwards exist yet, so PreparePerUserFolder has to make the
    // whole path.
    const fs::path folder = root_ / "home/.local/share/quenvarith";

    std::string problem;
    ASSERT_TRUE(PreparePerUserFolder(folder, sounds, &problem)) << problem;
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(folder / "beep_short_lap.wav", bytes));
    EXPECT_EQ(bytes, "installed lap");
    // Sounds are copied, but another kind of file lying in the same folder is not.
    EXPECT_FALSE(fs::exists(folder / "notes.txt"));

    // Before the first start is through, a club's own sound is kept and a
    // missing one is copied; after it, nothing comes back by itself.
    ASSERT_TRUE(WriteFileAtomically(folder / "beep_short_lap.wav", "club lap", &error));
    // One sound is changed and the other removed, so the next call shows both rules at once: keep
    // what is there, copy what is missing.
    fs::remove(folder / "beep_long_lo.wav");
    ASSERT_TRUE(PreparePerUserFolder(folder, sounds, &problem)) << problem;
    ASSERT_TRUE(ReadWholeFile(folder / "beep_short_lap.wav", bytes));
    EXPECT_EQ(bytes, "club lap");
    EXPECT_TRUE(fs::exists(folder / "beep_long_lo.wav"));
    // The presence of config.ini marks the first start as done, and an empty file is enough. From
    // then on a sound the user removed stays removed.
    ASSERT_TRUE(WriteFileAtomically(folder / "config.ini", "", &error));
    fs::remove(folder / "beep_long_lo.wav");
    ASSERT_TRUE(PreparePerUserFolder(folder, sounds, &problem)) << problem;
    EXPECT_FALSE(fs::exists(folder / "beep_long_lo.wav"));
}

TEST_F(ProgramFolderFiles, AFolderThatCannotBeMadeIsSaid)
{
    std::string error;
    // A folder cannot be made below a plain file, whoever runs the test. Taking away write
    // permission would not stop the root user.
    ASSERT_TRUE(WriteFileAtomically(root_ / "plain", "", &error));
    std::string problem;
    EXPECT_FALSE(PreparePerUserFolder(root_ / "plain/quenvarith", root_, &problem));
    EXPECT_NE(problem.find("plain/quenvarith: program folder cannot be made"), std::string::npos) << problem;
}

} // namespace
} // namespace quen
