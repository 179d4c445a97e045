// Files a session could not write (a usage record, its report, the GP
// results): each is logged where it fails; this tells the operator, on the
// session screen's message line while it is fresh and in a box at the
// session's end, so a full disk never passes with only a log line. Problems
// may be added from any thread (the lap log's writer has one of its own).
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace quen {

class FileProblems {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kShownFor{10};

    void Add(std::string text, Clock::time_point now = Clock::now());
    // The latest problem while it is younger than kShownFor; empty otherwise.
    std::string Fresh(Clock::time_point now = Clock::now()) const;
    // Every problem since the last call, each once, oldest first.
    std::vector<std::string> TakeAll();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> texts_;
    Clock::time_point latest_{};
};

// The end-of-session box text: one line a problem, then " [ENTER]".
std::string FileProblemsBoxText(const std::vector<std::string>& problems);

} // namespace quen
