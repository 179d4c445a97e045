// The records pages written on a thread of their own: once at start (the
// records page, the exports and every driver page not there yet), then
// after each session the database's writer committed (the records page, the
// exports and the pages of that session's drivers). Nobody waits for it;
// requests that come while it writes are merged into its next round.
#pragma once

#include "club/pages/record_pages.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace quen::club {

class PageWorker {
public:
    // told: a page that could not be written (the reason), on the worker's thread.
    PageWorker(RecordPages pages, std::function<void(const std::string&)> told);
    ~PageWorker();
    PageWorker(const PageWorker&) = delete;
    PageWorker& operator=(const PageWorker&) = delete;

    // A session's result is in the database.
    void SessionWritten(std::int64_t session);
    // Everything asked so far is written (tests, the viewer's key).
    void Settle();
    void Stop();
    int Rounds() const;

private:
    void Run();

    RecordPages pages_;
    std::function<void(const std::string&)> told_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, settled_;
    std::set<std::int64_t> sessions_;
    bool startPending_ = true, busy_ = false, stop_ = false;
    std::atomic<bool> stopping_{false}; // read between pages
    int rounds_ = 0;
    std::thread thread_;
};

} // namespace quen::club
