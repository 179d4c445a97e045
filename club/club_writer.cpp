/*
 * Turns queued session starts, laps and ends into database transactions on one background thread.
 * The producer's calls only push and count; Run wakes after each batch period or on a kick, drains
 * the queue into a pending list and hands the whole list to Apply, which commits or rolls it back
 * as one. Sync compares the producer's count with the count applied, and Stop asks for a final
 * pass before it joins the thread.
 */
#include "club/club_writer.h"

namespace quen::club {

ClubWriter::ClubWriter(ClubStore& store, DriverFilter isDriver, Now now, std::size_t queueCapacity,
                       std::chrono::milliseconds batchPeriod)
    : store_(store), isDriver_(std::move(isDriver)), now_(std::move(now)), queue_(queueCapacity),
      batchPeriod_(batchPeriod)
{
    // Started in the body, when the members Run uses have all been constructed.
    thread_ = std::thread([this] { Run(); });
}

ClubWriter::~ClubWriter() { Stop(); }

void ClubWriter::SessionStarted(const SessionStart& start)
{
    queue_.PushStart(std::make_unique<SessionStart>(start));
    ++handed_;
}

void ClubWriter::LapCounted(const Lap& lap)
{
    queue_.PushLap(lap);
    ++handed_;
}

void ClubWriter::OnSessionWritten(std::function<void(std::int64_t)> told)
{
    std::lock_guard lock(mutex_);
    sessionWritten_ = std::move(told);
}

void ClubWriter::SessionEnded(const SessionEnd& end)
{
    queue_.PushEnd(std::make_unique<SessionEnd>(end));
    ++handed_;
    // The session's result is written now, not at the next batch.
    {
        // kick_ is set under the mutex the wait uses, so a wake-up sent while the writer is busy
        // is not lost: its next wait finds the flag and returns at once.
        std::lock_guard lock(mutex_);
        kick_ = true;
    }
    wake_.notify_one();
}

bool ClubWriter::TakeProblem(std::string* text)
{
    // A quick look without the lock keeps the usual call, with nothing to tell, from waiting. The
    // text itself is read under mutex_, where Run changes it.
    if (!problemNew_.load(std::memory_order_acquire))
        return false;
    std::lock_guard lock(mutex_);
    problemNew_.store(false);
    *text = problem_;
    return true;
}

void ClubWriter::Sync()
{
    // handed_ has no lock, so Sync belongs on the thread that hands the events over.
    const std::uint64_t target = handed_;
    std::unique_lock lock(mutex_);
    for (;;) {
        // What met a full queue goes in as the writer makes room.
        queue_.FlushOverflow();
        kick_ = true;
        wake_.notify_one();
        // Waiting releases mutex_, which Run needs to publish its result. After 5 ms without one
        // the loop flushes and kicks again.
        if (settled_.wait_for(lock, std::chrono::milliseconds(5),
                              [&] { return applied_ >= target || failing_ || stop_; }))
            return;
    }
}

void ClubWriter::Stop()
{
    // Makes a second call harmless, as when the destructor follows an explicit Stop.
    if (!thread_.joinable())
        return;
    // Must come before stop_ is set: the writer drains the queue after it has seen stop_ and then
    // ends, so an event pushed later could stay behind.
    queue_.FlushOverflow();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

bool ClubWriter::Apply(const std::vector<WriterEvent>& batch, std::string* error)
{
    if (!store_.IsOpen()) {
        *error = "club.db not open";
        return false;
    }
    ended_.clear();
    const std::int64_t sessionBefore = session_.load();
    // A session may span batches: its start sets the id, session_ carries it to later batches, and
    // the end puts it back to 0. The local copy becomes visible only after the commit.
    std::int64_t session = sessionBefore;
    std::int64_t laps = 0;
    const std::string when = now_();
    bool ok = store_.Begin(error);
    for (const WriterEvent& event : batch) {
        if (!ok)
            break;
        switch (event.kind) {
        case WriterEvent::Kind::Start:
            session = store_.BeginSession(*event.start, error);
            ok = session != 0;
            break;
        case WriterEvent::Kind::Lap:
            // A lap outside a session (none was started) has nowhere to go.
            if (session != 0) {
                ok = store_.AddLap(session, event.lap, when, error);
                laps += ok ? 1 : 0;
            }
            break;
        case WriterEvent::Kind::End:
            if (session != 0) {
                ok = store_.EndSession(session, *event.end, isDriver_, error);
                ended_.push_back(session);
            }
            session = 0;
            break;
        }
    }
    ok = ok && store_.Commit(error);
    if (!ok) {
        // Run keeps the failed batch and passes it in again whole, so the replay must begin with
        // the same session as this attempt, and no session may be reported as ended.
        store_.Rollback();
        session_.store(sessionBefore);
        ended_.clear();
        return false;
    }
    session_.store(session);
    lapsWritten_ += laps;
    TellIndex(batch, when);
    return true;
}

void ClubWriter::TellIndex(const std::vector<WriterEvent>& batch, const std::string& when)
{
    DriverIndex* index = index_.load();
    if (!index)
        return;
    // A batch holds many laps of few drivers: each name told once.
    std::vector<const std::string*> names;
    // Keeps pointers into the batch instead of copies; the batch outlives the list. Laps without a
    // driver are dropped here.
    auto note = [&names](const std::string& name) {
        if (name.empty())
            return;
        for (const std::string* known : names)
            if (*known == name)
                return;
        names.push_back(&name);
    };
    for (const WriterEvent& event : batch) {
        if (event.kind == WriterEvent::Kind::Lap)
            note(event.lap.driver);
        else if (event.kind == WriterEvent::Kind::End)
            for (const ResultRow& row : event.end->rows)
                if (!isDriver_ || isDriver_(row.lane, row.driver))
                    note(row.driver);
    }
    for (const std::string* name : names)
        index->Seen(*name, when);
}

void ClubWriter::Run()
{
    std::vector<WriterEvent> pending; // taken from the queue, not written yet
    std::uint64_t taken = 0;
    auto retryAt = std::chrono::steady_clock::time_point{};
    for (;;) {
        bool stopping = false;
        {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, batchPeriod_, [&] { return stop_ || kick_; });
            kick_ = false;
            stopping = stop_;
        }
        for (;;) {
            // The slot is made first so that Pop can fill it in place; it is removed again when
            // the queue turns out empty.
            pending.emplace_back();
            if (!queue_.Pop(pending.back())) {
                pending.pop_back();
                break;
            }
            ++taken;
        }
        const auto now = std::chrono::steady_clock::now();
        // After a failure at 10.0 s, passes before 12.0 s only gather events behind the failed
        // ones, in order. A stop does not wait for that time.
        if (!pending.empty() && (stopping || now >= retryAt)) {
            std::string error;
            const bool ok = Apply(pending, &error);
            if (ok && !ended_.empty()) {
                // Told before Sync can return, so that a caller that synced
                // finds its session's pages asked for.
                std::function<void(std::int64_t)> told;
                {
                    // Copied under the lock but called without it, so the callback may itself use
                    // a method that takes mutex_, such as TakeProblem.
                    std::lock_guard lock(mutex_);
                    told = sessionWritten_;
                }
                if (told)
                    for (std::int64_t session : ended_)
                        told(session);
            }
            std::lock_guard lock(mutex_);
            if (ok) {
                pending.clear();
                // pending held every event taken since the last success, so the total taken is now
                // the total applied: with 12 taken, a Sync waiting for 12 can return.
                applied_ = taken;
                if (failing_) {
                    problem_.clear();
                    problemNew_.store(true);
                }
                failing_ = false;
            } else {
                retryAt = now + kRetryPeriod;
                // Only the change from working to failing raises the flag; repeated failures keep
                // the first text.
                if (!failing_) {
                    problem_ = error;
                    problemNew_.store(true);
                }
                failing_ = true;
            }
        }
        settled_.notify_all();
        if (stopping)
            return;
    }
}

} // namespace quen::club
