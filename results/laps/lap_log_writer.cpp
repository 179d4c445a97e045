/*
 * Passes the callers' commands to one thread that does the file work. Open, Add and Close only
 * queue a Command; Run takes the whole queue, sorts it into each log's kept text with Apply and
 * moves that text to disk with WriteKept. The disk is used outside the lock, so a slow one does
 * not hold up a caller. mutex_ guards what both sides touch: the queue, the two flags and the
 * newest path.
 */
#include "results/laps/lap_log_writer.h"

#include "foundation/event_log.h"

#include <algorithm>

namespace quen {

LapLogWriter::LapLogWriter(Events events, std::chrono::milliseconds retry)
    : events_(std::move(events)), retry_(retry), thread_([this] { Run(); })
{}

LapLogWriter::~LapLogWriter()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    // The thread has ended, so logs_ can be read here. Line ends are counted, so a header still
    // kept counts as a line, and so does the rest of a half-written one.
    std::size_t lost = 0;
    for (const Log& log : logs_)
        lost += static_cast<std::size_t>(std::count(log.kept.begin(), log.kept.end(), '\n'));
    if (lost > 0)
        LogEvent("lap log not written: " + std::to_string(lost) + " lines still refused at the exit");
}

void LapLogWriter::Open(std::filesystem::path folder, std::string stem)
{
    Post({Command::Kind::Open, std::move(stem), std::move(folder)});
}

void LapLogWriter::Add(std::string line) { Post({Command::Kind::Line, std::move(line), {}}); }

void LapLogWriter::Close() { Post({Command::Kind::Close, {}, {}}); }

void LapLogWriter::Post(Command command)
{
    {
        std::lock_guard lock(mutex_);
        commands_.push_back(std::move(command));
        // Cleared under the same lock as the push, so a WaitWritten after an Add cannot see the
        // earlier state.
        allWritten_ = false;
    }
    wake_.notify_one();
}

bool LapLogWriter::WaitWritten(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [&] { return allWritten_; });
}

std::filesystem::path LapLogWriter::NewestFile() const
{
    std::lock_guard lock(mutex_);
    return newestFile_;
}

void LapLogWriter::Run()
{
    std::vector<Command> commands;
    bool failing = false;
    for (bool last = false; !last;) {
        {
            std::unique_lock lock(mutex_);
            // Something kept is tried again after the retry period, or with
            // the next line.
            auto due = [&] { return stop_ || !commands_.empty(); };
            if (failing)
                wake_.wait_for(lock, retry_, due);
            else
                wake_.wait(lock, due);
            commands.swap(commands_);
            // Read together with the queue, so the round that sees the stop also applies and tries
            // to write the commands posted before it.
            last = stop_;
        }
        Apply(commands);
        commands.clear();
        std::string error;
        const bool written = WriteKept(error);
        if (!written && events_.failed)
            events_.failed(error);
        if (written && failing && events_.written)
            events_.written();
        failing = !written;
        {
            std::lock_guard lock(mutex_);
            // Lines may have been queued while the disk was busy; they are not written yet, even
            // if this round succeeded.
            allWritten_ = written && commands_.empty();
        }
        idle_.notify_all();
    }
}

void LapLogWriter::Apply(std::vector<Command>& commands)
{
    for (Command& c : commands) {
        switch (c.kind) {
        case Command::Kind::Open:
            // A new log ends the one before it even without a Close; that one stays in the list
            // until its text is written.
            if (!logs_.empty())
                logs_.back().complete = true;
            logs_.emplace_back();
            logs_.back().folder = std::move(c.folder);
            logs_.back().stem = std::move(c.text);
            logs_.back().kept = LapLogHeader();
            break;
        case Command::Kind::Line:
            // A line with no log open for it is dropped.
            if (!logs_.empty() && !logs_.back().complete)
                logs_.back().kept += c.text;
            break;
        case Command::Kind::Close:
            if (!logs_.empty())
                logs_.back().complete = true;
            break;
        }
    }
}

bool LapLogWriter::WriteKept(std::string& error)
{
    bool all = true;
    for (auto log = logs_.begin(); log != logs_.end();) {
        std::string reason;
        if (!log->file.IsOpen()) {
            // Made, with the name free at that moment, once the disk lets it.
            if (log->file.Make(log->folder, log->stem, &reason)) {
                std::lock_guard lock(mutex_);
                newestFile_ = log->file.Path();
            }
        }
        // Only the bytes taken are removed, so the next try can go on from the middle of a line.
        if (log->file.IsOpen() && !log->kept.empty())
            log->kept.erase(0, log->file.WriteSome(log->kept, &reason));
        if (!log->kept.empty()) {
            if (all)
                error = reason;
            // One refused log does not stop the others from being tried.
            all = false;
        } else if (log->complete) {
            log = logs_.erase(log); // its file closed with it
            continue;
        }
        ++log;
    }
    return all;
}

} // namespace quen
