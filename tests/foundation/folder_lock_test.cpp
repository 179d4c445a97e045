/*
 * Tests that one process at a time can hold a folder's lock, and that files and folders are
 * created with the requested mode. The lock tests fork a child that holds the lock, try to take it
 * from the parent, then kill the child and try again. The mode test narrows the umask for the
 * whole process while it creates its files, and restores it before it checks anything.
 */
#include "foundation/atomic_file.h"
#include "foundation/folder_lock.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quen {
namespace {

class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char name[] = "/tmp/quen-lock-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder_ = name;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // A second process that takes the lock, says so through a pipe and then
    // waits to be killed: the lock must go with it whatever way it ends.
    pid_t HolderProcess()
    {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            FolderLock lock;
            // A failed EXPECT in the child would not reach the parent's test result, so the
            // outcome travels as one byte.
            char state = lock.Acquire(folder_, nullptr) == FolderLock::State::Held ? 'H' : 'X';
            [[maybe_unused]] auto n = ::write(ready[1], &state, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char state = 0;
        // Blocks until the child has tried the lock, so the caller starts with the lock already
        // held. The parent has closed its own write end first; otherwise a child that died early
        // would leave this read waiting forever.
        EXPECT_EQ(::read(ready[0], &state, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(state, 'H');
        // The child waits in pause() for good, so the caller has to kill it and reap it.
        return pid;
    }

    std::filesystem::path folder_;
};

TEST_F(FolderLockTest, SecondProcessIsRefusedAndToldWhoRunsUntilTheFirstIsKilled)
{
    const pid_t first = HolderProcess();
    // Taken once the holder has the file, so a change found later can only come from the refused
    // attempt.
    std::filesystem::file_time_type before = std::filesystem::last_write_time(folder_ / kFolderLockName);

    FolderLock second;
    std::string message;
    EXPECT_EQ(second.Acquire(folder_, &message), FolderLock::State::Busy);
    EXPECT_NE(message.find("already running"), std::string::npos) << message;
    EXPECT_NE(message.find("process " + std::to_string(first)), std::string::npos) << message;
    // A refused start leaves the holder's file as it was.
    EXPECT_EQ(std::filesystem::last_write_time(folder_ / kFolderLockName), before);

    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    // The same object can try again after Busy. The waitpid before this makes sure the first
    // process has ended, and its lock with it.
    EXPECT_EQ(second.Acquire(folder_, &message), FolderLock::State::Held);
    second.Release();
    FolderLock third;
    EXPECT_EQ(third.Acquire(folder_, &message), FolderLock::State::Held);
}

TEST_F(FolderLockTest, AFolderWithoutTheLockFileRightIsAFailureWithItsReason)
{
    std::string message;
    FolderLock lock;
    // A folder that does not exist gives Failed, not Busy, so a caller can tell a broken path from
    // a second start.
    EXPECT_EQ(lock.Acquire(folder_ / "missing", &message), FolderLock::State::Failed);
    EXPECT_NE(message.find("missing"), std::string::npos) << message;
}

TEST(OpenFile, CreatedFilesAndFoldersGetTheirModeWhateverTheUmask)
{
    char name[] = "/tmp/quen-mode-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const std::filesystem::path dir = name;
    // With this mask a plain open would turn 0644 into 0600, and a plain mkdir would turn 0755
    // into 0700. The results are kept in variables because an ASSERT returns at once and would
    // leave the mask set for later tests.
    const mode_t old = ::umask(077);
    int fd = OpenFile(dir / "a", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    std::error_code ec;
    const bool made = CreateFolders(dir / "b" / "c", ec);
    std::string error;
    const bool written = WriteFileAtomically(dir / "d", "x", &error, 0600);
    ::umask(old);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(made) << ec.message();
    ASSERT_TRUE(written) << error;
    auto mode = [](const std::filesystem::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        // Drops the file type bits and keeps the permission bits. If stat fails, the zeroed struct
        // gives mode 0, which matches none of the expected values.
        return st.st_mode & 07777;
    };
    EXPECT_EQ(mode(dir / "a"), 0644u);
    EXPECT_EQ(mode(dir / "b"), 0755u);
    EXPECT_EQ(mode(dir / "b" / "c"), 0755u);
    EXPECT_EQ(mode(dir / "d"), 0600u);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace quen
