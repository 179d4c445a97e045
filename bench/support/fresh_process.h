// Runs a piece of work in a process of its own and hands its result back:
// what a process does once (loading a module, starting the media service)
// is then timed afresh in every iteration.
#pragma once

#include <optional>
#include <type_traits>

#include <sys/wait.h>
#include <unistd.h>

namespace quen::bench {

// 'work' runs in a forked child whose result comes back through a pipe;
// nothing when the child could not be started or did not answer whole.
template<typename Work>
auto InFreshProcess(Work work) -> std::optional<decltype(work())>
{
    using Result = decltype(work());
    static_assert(std::is_trivially_copyable_v<Result>, "the result crosses a pipe as bytes");
    int ends[2];
    if (::pipe(ends) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        const Result result = work();
        const bool written = ::write(ends[1], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
        ::_exit(written ? 0 : 1); // no teardown: only the work is timed
    }
    ::close(ends[1]);
    Result result{};
    const bool read = child > 0 && ::read(ends[0], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
    ::close(ends[0]);
    if (child > 0) {
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    return read ? std::optional<Result>(result) : std::nullopt;
}

} // namespace quen::bench
