// The day's event log: one "DD/MM/YYYY HH:MM:SS : text" line per event, each
// line written, flushed and synced at once so a power cut loses nothing.
#pragma once

#include "foundation/unique_fd.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace quen {

class EventLog {
public:
    EventLog() = default;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    ~EventLog();

    // Opens for appending, creating the file when missing.
    bool Open(const std::filesystem::path& file, std::string* error);
    bool IsOpen() const { return fd_.Valid(); }
    const std::filesystem::path& File() const { return file_; }
    // False when the line could not be written; the log stays open.
    bool Write(std::string_view text);

private:
    std::mutex mutex_; // the audio workers log too
    UniqueFd fd_;
    std::filesystem::path file_;
};

EventLog& Log();

bool OpenLog(const std::filesystem::path& file, std::string* error = nullptr);
// Does nothing before OpenLog (tests of single modules run without a log).
void LogEvent(std::string_view text);

// "YYYY_MM_DD" of the local date, the log file's name without ".LOG".
std::string LogDayName();

} // namespace quen
