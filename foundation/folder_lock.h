// One program per program folder. Two programs on one folder would both
// append to rental.dat and prune it, each renaming its copy over the file the
// other writes. The first program holds an exclusive flock on a lock file in
// the folder for its whole run; the kernel lets it go on any exit, a crash or
// a kill included, so a stale lock never keeps the club out.
#pragma once

#include "foundation/unique_fd.h"

#include <filesystem>
#include <string>

namespace quen {

inline constexpr const char* kFolderLockName = "quenvarith.lock";

class FolderLock {
public:
    enum class State { Held, Busy, Failed };

    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // Takes the folder's lock without waiting. Busy: another program holds
    // it; *message then names it as far as it can be known, and no file has
    // been changed. Failed: the lock file cannot be opened (*message says why).
    State Acquire(const std::filesystem::path& folder, std::string* message);
    void Release();

private:
    UniqueFd fd_;
};

// "process 1234 (quenvarith)" from a pid; the name when /proc knows it.
std::string DescribeProcess(long pid);

} // namespace quen
