// The database's writer thread. The session loop hands it the session's start,
// every counted lap and the session's end through the event queue and never
// waits; the writer commits what it finds in one transaction every moment
// (a batch). A batch that cannot be written (a full disk) stays in memory and
// is tried again; the trouble is told once through TakeProblem.
#pragma once

#include "club/club_store.h"
#include "club/driver_index.h"
#include "club/event_queue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quen::club {

class ClubWriter {
public:
    using Now = std::function<std::string()>; // "YYYY-MM-DD hh:mm:ss"
    static constexpr std::chrono::milliseconds kBatchPeriod{200};
    static constexpr std::chrono::milliseconds kRetryPeriod{2000};

    ClubWriter(ClubStore& store, DriverFilter isDriver, Now now, std::size_t queueCapacity = 4096,
               std::chrono::milliseconds batchPeriod = kBatchPeriod);
    ~ClubWriter();
    ClubWriter(const ClubWriter&) = delete;
    ClubWriter& operator=(const ClubWriter&) = delete;

    // The session loop's side; none of these waits.
    void SessionStarted(const SessionStart& start);
    void LapCounted(const Lap& lap);
    void SessionEnded(const SessionEnd& end);
    // Hands over laps that met a full queue; called every pass.
    void Flush() { queue_.FlushOverflow(); }

    // A trouble not told yet: true once per failure that follows a success
    // (and once more when writing works again, with an empty text).
    bool TakeProblem(std::string* text);
    // Everything handed over is written, or the writer failed at it.
    void Sync();
    // Writes what is left (one last try) and ends the thread.
    void Stop();

    // The register in memory learns every driver of a batch once it is written.
    void FeedIndex(DriverIndex* index) { index_.store(index); }
    // Told on the writer's thread once a session's result is committed.
    void OnSessionWritten(std::function<void(std::int64_t session)> told);

    std::int64_t LapsWritten() const { return lapsWritten_.load(); }
    std::int64_t CurrentSession() const { return session_.load(); }

private:
    void Run();
    bool Apply(const std::vector<WriterEvent>& batch, std::string* error);
    void TellIndex(const std::vector<WriterEvent>& batch, const std::string& when);

    ClubStore& store_;
    DriverFilter isDriver_;
    Now now_;
    EventQueue queue_;
    std::chrono::milliseconds batchPeriod_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    bool stop_ = false;
    bool kick_ = false;
    std::uint64_t handed_ = 0;  // producer's count of events (loop thread)
    std::uint64_t applied_ = 0; // under mutex_
    bool failing_ = false;      // under mutex_
    std::string problem_;       // under mutex_
    std::atomic<bool> problemNew_{false};
    std::atomic<std::int64_t> lapsWritten_{0};
    std::atomic<std::int64_t> session_{0};
    std::atomic<DriverIndex*> index_{nullptr};
    std::function<void(std::int64_t)> sessionWritten_; // under mutex_
    std::vector<std::int64_t> ended_;                  // the writer's: sessions the batch ended
    std::thread thread_;
};

} // namespace quen::club
