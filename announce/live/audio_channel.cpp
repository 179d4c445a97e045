/*
 * Plays sounds one after another on a worker thread. Queue and Replace hand out rising tickets and
 * append a producer; Run takes the items off in order, lets the producer make the sound and feeds
 * it to the output in short chunks. Dropping moves a ticket limit that the worker checks between
 * chunks, so callers do not touch the output themselves. One mutex guards the shared state: wake_
 * tells the worker of work or of the end, and done_ tells waiting callers that a ticket or the
 * connect is settled.
 */
#include "announce/live/audio_channel.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>

namespace quen {
namespace {

constexpr int kChunkMs = 20;

} // namespace

class AudioChannel::Core {
public:
    Core(std::string name, std::unique_ptr<AudioOutput> output, std::function<void(const std::string&)> log)
        : name_(std::move(name)), output_(std::move(output)), log_(std::move(log))
    {}
    Ticket Queue(Producer producer);
    Ticket Replace(Producer producer);
    void DropAll();
    void Wait(Ticket ticket);
    State CurrentState() const;
    State WaitSettled(std::chrono::milliseconds limit, std::string* failure);
    double SecondsWritten() const;
    void Quit();
    void Run();

private:
    struct Item {
        Ticket ticket;
        Producer producer;
    };
    void PlayOn(const PcmSound& sound, Ticket ticket);
    bool CutRequested(Ticket ticket) const; // mutex held
    void Finish(Ticket ticket);
    void DropQueued(); // mutex held

    std::string name_;
    std::unique_ptr<AudioOutput> output_;
    std::function<void(const std::string&)> log_;
    // Used by the worker alone, like output_, so neither needs the mutex.
    PcmFormat openFormat_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Item> queue_;
    // Tickets not yet finished or dropped. The one playing is still in here although it has left
    // queue_, which is what lets Wait cover it.
    std::set<Ticket> pending_;
    Ticket lastTicket_ = 0;
    Ticket cutBelow_ = 0; // sounds with a ticket below this are cut
    bool quit_ = false;
    State state_ = State::Connecting;
    std::string failure_;
    bool reportLate_ = false; // a wait gave up before the outcome: the worker logs it
    double secondsWritten_ = 0;
};

AudioChannel::AudioChannel(std::string name, std::unique_ptr<AudioOutput> output,
                           std::function<void(const std::string&)> log)
    : core_(std::make_shared<Core>(std::move(name), std::move(output), std::move(log)))
{
    worker_ = std::thread([core = core_] { core->Run(); });
}

AudioChannel::~AudioChannel()
{
    // Must come before the join: without quit_ an idle worker would stay in its wait for work and
    // the join would not return.
    core_->Quit();
    // A connect to a hung server may still be running: do not hold the exit
    // for it. The worker keeps the core alive and ends once the connect returns.
    if (core_->CurrentState() == State::Connecting)
        worker_.detach();
    else
        worker_.join();
}

AudioChannel::Ticket AudioChannel::Queue(Producer producer) { return core_->Queue(std::move(producer)); }
AudioChannel::Ticket AudioChannel::Replace(Producer producer) { return core_->Replace(std::move(producer)); }
void AudioChannel::DropAll() { core_->DropAll(); }
void AudioChannel::Wait(Ticket ticket) { core_->Wait(ticket); }
AudioChannel::State AudioChannel::CurrentState() const { return core_->CurrentState(); }
AudioChannel::State AudioChannel::WaitSettled(std::chrono::milliseconds limit, std::string* failure)
{
    return core_->WaitSettled(limit, failure);
}
double AudioChannel::SecondsWritten() const { return core_->SecondsWritten(); }

void AudioChannel::Core::Quit()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        // Cuts the sound being played too; the worker sees it at its next chunk, finishes that
        // ticket and then leaves Run.
        cutBelow_ = lastTicket_ + 1;
        DropQueued();
    }
    wake_.notify_all();
}

AudioChannel::Ticket AudioChannel::Core::Queue(Producer producer)
{
    std::lock_guard lock(mutex_);
    const Ticket ticket = ++lastTicket_;
    queue_.push_back({ticket, std::move(producer)});
    pending_.insert(ticket);
    wake_.notify_all();
    return ticket;
}

AudioChannel::Ticket AudioChannel::Core::Replace(Producer producer)
{
    std::lock_guard lock(mutex_);
    // With lastTicket_ at 5 the limit becomes 6: tickets up to 5 are cut, while the new sound gets
    // ticket 6, which is not below the limit and plays. The limit must therefore be set before the
    // new ticket is drawn.
    cutBelow_ = lastTicket_ + 1;
    DropQueued();
    const Ticket ticket = ++lastTicket_;
    queue_.push_back({ticket, std::move(producer)});
    pending_.insert(ticket);
    wake_.notify_all();
    return ticket;
}

void AudioChannel::Core::DropAll()
{
    std::lock_guard lock(mutex_);
    cutBelow_ = lastTicket_ + 1;
    DropQueued();
    wake_.notify_all();
}

void AudioChannel::Core::Wait(Ticket ticket)
{
    std::unique_lock lock(mutex_);
    // A ticket already finished or dropped is no longer pending, so waiting for it late, or twice,
    // returns at once.
    done_.wait(lock, [&] { return state_ != State::Ready || !pending_.count(ticket); });
}

AudioChannel::State AudioChannel::Core::CurrentState() const
{
    std::lock_guard lock(mutex_);
    return state_;
}

AudioChannel::State AudioChannel::Core::WaitSettled(std::chrono::milliseconds limit, std::string* failure)
{
    std::unique_lock lock(mutex_);
    done_.wait_for(lock, limit, [&] { return state_ != State::Connecting; });
    // Set under the same lock in which Run publishes the outcome, so a failure is either returned
    // here or logged by the worker, not both and not neither.
    reportLate_ = state_ == State::Connecting;
    if (failure)
        *failure = failure_;
    return state_;
}

double AudioChannel::Core::SecondsWritten() const
{
    std::lock_guard lock(mutex_);
    return secondsWritten_;
}

void AudioChannel::Core::DropQueued()
{
    // Callers waiting for a queued sound are released here; the sound already playing keeps its
    // ticket until Finish.
    for (const Item& item : queue_)
        pending_.erase(item.ticket);
    queue_.clear();
    done_.notify_all();
}

bool AudioChannel::Core::CutRequested(Ticket ticket) const { return ticket < cutBelow_ || quit_; }

void AudioChannel::Core::Finish(Ticket ticket)
{
    std::lock_guard lock(mutex_);
    pending_.erase(ticket);
    done_.notify_all();
}

void AudioChannel::Core::Run()
{
    std::string error;
    // Runs without the mutex, because a connect can block for long and callers must still be able
    // to queue, drop and ask for the state.
    const bool opened = output_ && output_->Open(openFormat_, &error);
    bool report = false;
    {
        std::lock_guard lock(mutex_);
        state_ = opened ? State::Ready : State::Failed;
        failure_ = output_ ? error : "no output";
        report = !opened && reportLate_;
        done_.notify_all();
    }
    if (report && log_)
        log_("sound : no sound server, silent (" + failure_ + ")");
    if (opened)
        output_->Prime();

    // Also runs after a failed open: items are then taken off and finished without calling their
    // producers, so the queue does not grow.
    for (;;) {
        Item item;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || !queue_.empty(); });
            if (quit_)
                return;
            item = std::move(queue_.front());
            queue_.pop_front();
        }
        // Takes the mutex itself, so the producer must be called with the mutex free.
        const std::function<bool()> dropped = [this, ticket = item.ticket] {
            std::lock_guard lock(mutex_);
            return CutRequested(ticket);
        };
        std::optional<PcmSound> sound;
        if (opened && item.producer && !dropped())
            sound = item.producer(dropped);
        if (sound && !sound->Empty() && opened)
            PlayOn(*sound, item.ticket);
        // Reached for silent, dropped and cut sounds as well; a ticket left pending would block
        // its waiter for good.
        Finish(item.ticket);
    }
}

void AudioChannel::Core::PlayOn(const PcmSound& sound, Ticket ticket)
{
    if (!(sound.format == openFormat_)) {
        std::string error;
        if (!output_->Open(sound.format, &error)) {
            if (log_)
                log_("sound " + name_ + " : format refused (" + error + ")");
            // openFormat_ still names the earlier format, so the stream goes back to it for later
            // sounds and this one is given up.
            output_->Open(openFormat_, &error);
            return;
        }
        openFormat_ = sound.format;
    }
    const std::size_t frame = static_cast<std::size_t>(sound.format.BytesPerFrame());
    // Whole frames only: 22050 Hz mono 16-bit gives 22050 * 20 / 1000 = 441 frames, or 882 bytes.
    // The lower bound of one frame keeps the step above zero at very low rates, so the loop
    // advances.
    const std::size_t chunk = std::max<std::size_t>(frame, static_cast<std::size_t>(sound.format.rate) * kChunkMs /
                                                               1000 * frame);
    auto cut = [&] {
        std::lock_guard lock(mutex_);
        return CutRequested(ticket);
    };
    for (std::size_t at = 0; at < sound.bytes.size(); at += chunk) {
        if (cut()) {
            output_->Flush();
            return;
        }
        const std::size_t n = std::min(chunk, sound.bytes.size() - at);
        if (!output_->Write(sound.bytes.data() + at, n))
            return;
        std::lock_guard lock(mutex_);
        // A full chunk of 882 bytes at 2 bytes per frame is 441 frames, which adds 0.02 s at 22050
        // Hz.
        secondsWritten_ += static_cast<double>(n / frame) / sound.format.rate;
    }
    // What is still buffered is one short target buffer: a cut arriving now
    // waits at most that long.
    output_->Drain();
}

} // namespace quen
