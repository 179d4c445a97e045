/*
 * Runs page writing as a loop on one thread: take everything asked for under the mutex, write with
 * the mutex released, count the round and look again. The flags, the session set and the round
 * count are shared under mutex_; stopping_ is atomic because it is read during the writing,
 * outside the lock. startPending_ begins true, so the first round needs no request.
 */
#include "club/pages/page_worker.h"

#include <vector>

namespace quen::club {

PageWorker::PageWorker(RecordPages pages, std::function<void(const std::string&)> told)
    : pages_(std::move(pages)), told_(std::move(told))
{
    thread_ = std::thread([this] { Run(); });
}

PageWorker::~PageWorker() { Stop(); }

void PageWorker::SessionWritten(std::int64_t session)
{
    {
        std::lock_guard lock(mutex_);
        sessions_.insert(session);
    }
    wake_.notify_one();
}

void PageWorker::Settle()
{
    std::unique_lock lock(mutex_);
    // busy_ covers requests already taken out of sessions_ but not yet written. stop_ frees the
    // waiters, since nothing more will be written then.
    settled_.wait(lock, [this] { return stop_ || (!startPending_ && sessions_.empty() && !busy_); });
}

void PageWorker::Stop()
{
    // A second call, such as the destructor's after an explicit Stop, finds nothing to join.
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // stop_ ends the wait between rounds, while stopping_ cuts short the pass over missing driver
    // pages. Requests not yet taken are dropped.
    stopping_.store(true);
    wake_.notify_one();
    thread_.join();
    settled_.notify_all();
}

int PageWorker::Rounds() const
{
    std::lock_guard lock(mutex_);
    return rounds_;
}

void PageWorker::Run()
{
    for (;;) {
        bool start = false;
        std::set<std::int64_t> sessions;
        {
            std::unique_lock lock(mutex_);
            busy_ = false;
            settled_.notify_all();
            wake_.wait(lock, [this] { return stop_ || startPending_ || !sessions_.empty(); });
            if (stop_)
                return;
            start = startPending_;
            startPending_ = false;
            // Takes all waiting sessions at once and leaves the set empty for those that arrive
            // during the round.
            sessions.swap(sessions_);
            busy_ = true;
        }
        std::string error;
        // Clearing the text after each report keeps one step's failure from being told again after
        // the next.
        auto tell = [&] {
            if (!error.empty() && told_)
                told_(error);
            error.clear();
        };
        std::set<std::int64_t> drivers;
        for (std::int64_t session : sessions)
            for (std::int64_t id : pages_.DriversOfSession(session, &error))
                drivers.insert(id);
        tell();
        pages_.WriteRecords(&error);
        tell();
        for (std::int64_t id : drivers) {
            pages_.WriteDriver(id, &error);
            tell();
        }
        if (start) {
            pages_.WriteMissingDrivers(&error, &stopping_);
            tell();
        }
        std::lock_guard lock(mutex_);
        ++rounds_;
    }
}

} // namespace quen::club
