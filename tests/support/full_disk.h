// A full disk for one stretch of a test: a file-size limit on this process,
// so a write past it fails with EFBIG (its signal ignored) as it would with
// ENOSPC, then the old limit again.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace quen::test {

class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit tight = old_;
        tight.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &old_); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    struct rlimit old_ {};
};

} // namespace quen::test
