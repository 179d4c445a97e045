/*
 * Gives the tests a log in a temporary folder and reads its events back as plain text. The log
 * stays open for the whole process, so callers note the event count first and pass it to
 * EventsSince.
 */
#include "tests/console/log_reader.h"

#include "foundation/atomic_file.h"
#include "foundation/event_log.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace quen::test {

namespace {

// The log's folder goes when the test process ends.
struct TempFolder {
    std::filesystem::path path;
    // The path is empty when no folder was made here. The error code keeps a failed removal from
    // throwing out of a destructor.
    ~TempFolder()
    {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
};

} // namespace

void EnsureTestLog()
{
    static TempFolder folder;
    if (Log().IsOpen())
        return;
    // A writable array, because mkdtemp replaces the X's in place.
    char name[] = "/tmp/quen-console-log-XXXXXX";
    if (!::mkdtemp(name))
        throw std::runtime_error("mkdtemp");
    folder.path = name;
    std::string error;
    if (!OpenLog(folder.path / "test.LOG", &error))
        throw std::runtime_error(error);
}

std::vector<std::string> LoggedEvents()
{
    std::string bytes;
    ReadWholeFile(Log().File(), bytes);
    std::vector<std::string> events;
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t end = bytes.find("\r\n", pos);
        // An unfinished last line runs to the end of the file, and the step past it ends the loop.
        if (end == std::string::npos)
            end = bytes.size();
        // "DD/MM/YYYY HH:MM:SS : text"
        std::string line = bytes.substr(pos, end - pos);
        // The stamp takes 19 characters and " : " three more, hence 22; a shorter line is kept
        // whole.
        events.push_back(line.size() > 22 ? line.substr(22) : line);
        pos = end + 2;
    }
    return events;
}

std::vector<std::string> EventsSince(std::size_t from)
{
    auto all = LoggedEvents();
    // A count at or past the end gives an empty list.
    return from < all.size() ? std::vector<std::string>(all.begin() + static_cast<long>(from), all.end())
                             : std::vector<std::string>{};
}

} // namespace quen::test
