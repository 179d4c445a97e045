// The lap logs written by a thread of their own: the session loop hands a
// line over and goes on, whatever the disk does. What the disk refuses stays
// in memory, byte for byte and in order, and is tried again at every new
// line and every retry period, so a line a full disk cut short is completed
// when there is room again, and no lap is lost while the program runs.
#pragma once

#include "results/laps/lap_log.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quen {

class LapLogWriter {
public:
    // Both called on the writer's thread.
    struct Events {
        // At every try that leaves something unwritten, with the reason.
        std::function<void(const std::string& error)> failed;
        // When everything kept after a failure is written.
        std::function<void()> written;
    };

    explicit LapLogWriter(Events events = {}, std::chrono::milliseconds retry = std::chrono::seconds(1));
    // One last try at what is kept, then the thread ends.
    ~LapLogWriter();
    LapLogWriter(const LapLogWriter&) = delete;
    LapLogWriter& operator=(const LapLogWriter&) = delete;

    // A new log, folder/stem.CSV (see LapLogFile::Create), with its header;
    // the lines after go to it. The log before is complete.
    void Open(std::filesystem::path folder, std::string stem);
    void Add(std::string line);
    // The current log is complete: its file is closed once it is all written.
    void Close();

    // True once everything handed over is in its file, within 'timeout'.
    bool WaitWritten(std::chrono::milliseconds timeout);
    // The lap log file made last; empty until one is.
    std::filesystem::path NewestFile() const;

private:
    struct Command {
        enum class Kind { Open, Line, Close } kind;
        std::string text; // the line, or the stem
        std::filesystem::path folder;
    };
    struct Log {
        std::filesystem::path folder;
        std::string stem;
        LapLogFile file;
        std::string kept; // handed over, not yet in the file
        bool complete = false;
    };

    void Post(Command command);
    void Run();
    void Apply(std::vector<Command>& commands);
    // Writes what every log keeps; false with the first reason when some stays.
    bool WriteKept(std::string& error);

    const Events events_;
    const std::chrono::milliseconds retry_;

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<Command> commands_;
    bool stop_ = false;
    bool allWritten_ = true;
    std::filesystem::path newestFile_;

    std::list<Log> logs_; // the writer's thread's alone
    std::thread thread_;  // last: started once everything above exists
};

} // namespace quen
