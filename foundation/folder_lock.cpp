/*
 * Holds an exclusive flock on a file inside the folder by keeping its descriptor open in fd_.
 * Acquire opens the file, tries the lock without waiting, and only as the holder replaces the text
 * in it with its own pid. A start that finds the lock taken reads that pid and describes the
 * process through /proc. The flock alone decides who may run; the pid only serves the message.
 */
#include "foundation/folder_lock.h"

#include "foundation/atomic_file.h"
#include "foundation/formats.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quen {
namespace {

// The holder writes its pid into the file; a second program only reads it.
long ReadHolderPid(int fd)
{
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    // An empty file or a failed read gives 0, which Acquire takes as "pid unknown" and leaves out
    // of the message.
    if (n <= 0)
        return 0;
    std::string_view written(text, static_cast<std::size_t>(n));
    while (!written.empty() && (written.back() == '\n' || written.back() == ' '))
        written.remove_suffix(1);
    return static_cast<long>(ParseWholeNumberIn(written, 1, std::numeric_limits<long>::max()).value_or(0));
}

} // namespace

FolderLock::~FolderLock() { Release(); }

FolderLock::State FolderLock::Acquire(const std::filesystem::path& folder, std::string* message)
{
    // flock belongs to the open file, so opening the same file again would find it busy even
    // within this program. A failed Acquire therefore leaves no lock held.
    Release();
    const std::filesystem::path file = folder / kFolderLockName;
    // O_CLOEXEC: a lock inherited by a child (the display guard, a viewer)
    // would outlive the program.
    UniqueFd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!fd.Valid()) {
        if (message)
            *message = FileErrorText(file, "frase_file_cannot_open_lock");
        return State::Failed;
    }
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        // Kept at once, since later calls may change errno; it is put back before the error text
        // is made.
        const int why = errno;
        if (why == EWOULDBLOCK) {
            if (message) {
                const long pid = ReadHolderPid(fd.Get());
                *message = folder.string() + ": the program is already running on this folder" +
                           (pid ? " (" + DescribeProcess(pid) + ")" : std::string());
            }
            return State::Busy;
        }
        errno = why;
        if (message)
            *message = FileErrorText(file, "frase_file_cannot_be_locked");
        return State::Failed;
    }
    // Only the holder writes: the pid tells a second start who is running.
    ::fchmod(fd.Get(), 0644);
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first: "678" and a line feed written over "12345" would leave a stray 5 behind. A
    // failed write does not cost the lock.
    [[maybe_unused]] const bool written = ::ftruncate(fd.Get(), 0) == 0 &&
                                          ::pwrite(fd.Get(), pid.data(), pid.size(), 0) ==
                                              static_cast<ssize_t>(pid.size());
    fd_ = std::move(fd);
    return State::Held;
}

void FolderLock::Release() { fd_.Reset(); }

std::string DescribeProcess(long pid)
{
    std::string text = "process " + std::to_string(pid);
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    // A process that has ended has no comm file, and the text stays "process 1234".
    if (comm && std::getline(comm, name) && !name.empty())
        text += " (" + name + ")";
    return text;
}

} // namespace quen
