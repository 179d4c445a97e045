#include "announce/live/audio_channel.h"

#include <algorithm>
#include <chrono>

namespace quen {
namespace {

constexpr int kChunkMs = 20;

} // namespace

AudioChannel::AudioChannel(std::string name, std::unique_ptr<AudioOutput> output,
                           std::function<void(const std::string&)> log)
    : name_(std::move(name)), output_(std::move(output)), log_(std::move(log))
{
    worker_ = std::thread([this] { Run(); });
}

AudioChannel::~AudioChannel()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        cutBelow_ = lastTicket_ + 1;
        DropQueued();
    }
    wake_.notify_all();
    // A connect to a hung server may still be running: do not hold the exit for it.
    if (CurrentState() == State::Connecting)
        worker_.detach();
    else
        worker_.join();
}

AudioChannel::Ticket AudioChannel::Queue(Producer producer)
{
    std::lock_guard lock(mutex_);
    const Ticket ticket = ++lastTicket_;
    queue_.push_back({ticket, std::move(producer)});
    pending_.insert(ticket);
    wake_.notify_all();
    return ticket;
}

AudioChannel::Ticket AudioChannel::Replace(Producer producer)
{
    std::lock_guard lock(mutex_);
    cutBelow_ = lastTicket_ + 1;
    DropQueued();
    const Ticket ticket = ++lastTicket_;
    queue_.push_back({ticket, std::move(producer)});
    pending_.insert(ticket);
    wake_.notify_all();
    return ticket;
}

void AudioChannel::DropAll()
{
    std::lock_guard lock(mutex_);
    cutBelow_ = lastTicket_ + 1;
    DropQueued();
    wake_.notify_all();
}

void AudioChannel::Wait(Ticket ticket)
{
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return state_ != State::Ready || !pending_.count(ticket); });
}

AudioChannel::State AudioChannel::CurrentState() const
{
    std::lock_guard lock(mutex_);
    return state_;
}

AudioChannel::State AudioChannel::WaitSettled(std::chrono::milliseconds limit, std::string* failure)
{
    std::unique_lock lock(mutex_);
    done_.wait_for(lock, limit, [&] { return state_ != State::Connecting; });
    reportLate_ = state_ == State::Connecting;
    if (failure)
        *failure = failure_;
    return state_;
}

double AudioChannel::SecondsWritten() const
{
    std::lock_guard lock(mutex_);
    return secondsWritten_;
}

void AudioChannel::DropQueued()
{
    for (const Item& item : queue_)
        pending_.erase(item.ticket);
    queue_.clear();
    done_.notify_all();
}

bool AudioChannel::CutRequested(Ticket ticket) const
{
    return ticket < cutBelow_ || quit_;
}

void AudioChannel::Finish(Ticket ticket)
{
    std::lock_guard lock(mutex_);
    pending_.erase(ticket);
    done_.notify_all();
}

void AudioChannel::Run()
{
    std::string error;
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
        const std::function<bool()> dropped = [this, ticket = item.ticket] {
            std::lock_guard lock(mutex_);
            return CutRequested(ticket);
        };
        std::optional<PcmSound> sound;
        if (opened && item.producer && !dropped())
            sound = item.producer(dropped);
        if (sound && !sound->Empty() && opened)
            PlayOn(*sound, item.ticket);
        Finish(item.ticket);
    }
}

void AudioChannel::PlayOn(const PcmSound& sound, Ticket ticket)
{
    if (!(sound.format == openFormat_)) {
        std::string error;
        if (!output_->Open(sound.format, &error)) {
            if (log_)
                log_("sound " + name_ + " : format refused (" + error + ")");
            output_->Open(openFormat_, &error);
            return;
        }
        openFormat_ = sound.format;
    }
    const std::size_t frame = static_cast<std::size_t>(sound.format.BytesPerFrame());
    const std::size_t chunk = std::max<std::size_t>(frame, static_cast<std::size_t>(sound.format.rate) * kChunkMs / 1000 * frame);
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
        secondsWritten_ += static_cast<double>(n / frame) / sound.format.rate;
    }
    // What is still buffered is one short target buffer: a cut arriving now
    // waits at most that long.
    output_->Drain();
}

} // namespace quen
