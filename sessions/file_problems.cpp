/*
 * Collects file failures under one mutex until the session screen and the closing box have shown
 * them.
 */
#include "sessions/file_problems.h"

#include "foundation/text_codec.h"

namespace quen {

void FileProblems::Add(std::string text, Clock::time_point now)
{
    std::lock_guard lock(mutex_);
    // The same failure again (every record of a full disk) is told once.
    std::erase(texts_, text);
    // A repeated text moves to the end, so Fresh shows it again and its ten seconds restart.
    texts_.push_back(std::move(text));
    latest_ = now;
}

std::string FileProblems::Fresh(Clock::time_point now) const
{
    std::lock_guard lock(mutex_);
    if (texts_.empty() || now - latest_ >= kShownFor)
        return {};
    return UpperCase(texts_.back());
}

std::vector<std::string> FileProblems::TakeAll()
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> all = std::move(texts_);
    texts_.clear();
    // With texts_ empty, Fresh returns nothing whatever this time is.
    latest_ = {};
    return all;
}

std::string FileProblemsBoxText(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& p : problems)
        text += "\r" + UpperCase(p);
    return text + " [ENTER]";
}

} // namespace quen
