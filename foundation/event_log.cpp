#include "foundation/event_log.h"

#include "foundation/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace quen {
namespace {

std::tm LocalNow()
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // The _r form fills the caller's own struct, as threads may ask for the time together.
    localtime_r(&now, &tm);
    return tm;
}

} // namespace

EventLog::~EventLog() = default;

bool EventLog::Open(const std::filesystem::path& file, std::string* error)
{
    UniqueFd fd(OpenFile(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (!fd.Valid()) {
        if (error)
            *error = FileErrorText(file, "frase_file_cannot_be_opened");
        return false;
    }
    std::lock_guard lock(mutex_);
    fd_ = std::move(fd);
    file_ = file;
    return true;
}

bool EventLog::Write(std::string_view text)
{
    std::lock_guard lock(mutex_);
    if (!fd_.Valid())
        return false;
    std::tm tm = LocalNow();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%04d %02d:%02d:%02d : ", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    std::string line = stamp;
    line += text;
    line += "\r\n";
    if (!WriteAll(fd_.Get(), line))
        return false;
    return ::fdatasync(fd_.Get()) == 0;
}

EventLog& Log()
{
    static EventLog instance;
    return instance;
}

bool OpenLog(const std::filesystem::path& file, std::string* error) { return Log().Open(file, error); }

void LogEvent(std::string_view text) { Log().Write(text); }

std::string LogDayName()
{
    std::tm tm = LocalNow();
    char name[48];
    std::snprintf(name, sizeof name, "%04d_%02d_%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return name;
}

} // namespace quen
