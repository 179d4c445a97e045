/*
 * Plays the console forward on demand: no thread runs here, and a command, an injected pass or a
 * new car first makes AdvanceTo move the cars from updatedAt_ to the clock's present reading.
 * Receive assembles serial bytes and Command takes a whole command; both lead to Execute, which
 * changes the state and answers through Reply. Crossings go through Pass, which feeds the live
 * bits, latches, counts and journal. The private methods rely on their public callers holding
 * mutex_, which is not recursive.
 */
#include "console/sim/simulated_console.h"

#include "console/commands.h"

#include <algorithm>
#include <utility>

namespace quen::sim {
namespace {

constexpr std::uint64_t kLiveUnits = 200;    // a pass shows on 'T' for 20 ms
constexpr std::uint64_t kBounceMin = 500;    // 0.05 s
constexpr std::uint64_t kBounceRange = 2000; // up to 0.25 s

bool KnownOneByte(std::uint8_t c)
{
    switch (c) {
    case 'U':
    case 'T':
    case 'Y':
    case 'W':
    case 'X':
    case 'S':
    case 'V':
    case 'a':
    case 'b': return true;
    // 'I' lies between the two relay ranges and belongs to neither, so it gets no reply.
    default: return (c >= 'A' && c <= 'H') || (c >= 'J' && c <= 'Q');
    }
}

bool ThreeByte(std::uint8_t c) { return c == command::kReadTrackButton || c == command::kStoreTrackButton; }

} // namespace

SimulatedConsole::SimulatedConsole(const SimClock& clock, SimOptions options)
    : clock_(clock), options_(options), random_(options.seed), updatedAt_(clock.NowUnits())
{}

std::vector<std::uint8_t> SimulatedConsole::Receive(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> out;
    for (std::uint8_t b : bytes) {
        // Locked per byte, so a pass or fault from another thread can fall between two commands of
        // one buffer.
        std::lock_guard guard(mutex_);
        // Once a three-byte command has begun, the next two bytes are arguments whatever their
        // value: a 'U' or 'W' there is not executed.
        if (!pending_.empty()) {
            pending_.push_back(b);
            if (pending_.size() < 3)
                continue;
            std::vector<std::uint8_t> frame = std::move(pending_);
            pending_.clear();
            auto reply = Execute(frame[0], frame[1], frame[2]);
            out.insert(out.end(), reply.begin(), reply.end());
            continue;
        }
        if (ThreeByte(b)) {
            pending_.push_back(b);
            continue;
        }
        auto reply = Execute(b, 0, 0);
        out.insert(out.end(), reply.begin(), reply.end());
    }
    return out;
}

std::vector<std::uint8_t> SimulatedConsole::Command(std::uint8_t command, std::uint8_t arg1, std::uint8_t arg2)
{
    std::lock_guard guard(mutex_);
    return Execute(command, arg1, arg2);
}

void SimulatedConsole::ResetLine()
{
    std::lock_guard guard(mutex_);
    pending_.clear();
}

std::vector<std::uint8_t> SimulatedConsole::Execute(std::uint8_t command, std::uint8_t arg1, std::uint8_t arg2)
{
    (void)arg1;
    std::uint64_t now = clock_.NowUnits();
    // Must come before the switch, so time already gone is played with the old relay and armed
    // state. It also runs during silence: cars keep lapping and armed sensors keep latching.
    AdvanceTo(now);
    // An unplugged console hears nothing and does nothing.
    if (now < silentUntil_)
        return {};
    if (!KnownOneByte(command) && !ThreeByte(command))
        return {};
    // Reached only by known commands outside a silence, so the log omits the others.
    commandLog_.push_back(command);

    switch (command) {
    case 'U': return Reply(0x55, relays_, now);
    case 'T': {
        std::uint8_t live[2] = {0, 0};
        // Live bits do not depend on arming. A pass at unit 1000 shows through unit 1199;
        // everPassed_ keeps the initial 0 in lastPassAt_ from looking like a pass when the clock
        // starts.
        for (int s = 1; s <= kSensorCount; ++s)
            if (everPassed_[s] && now - lastPassAt_[s] < kLiveUnits)
                live[SensorReplyByte(s)] |= SensorMask(s);
        return Reply(live[0], live[1], now);
    }
    case 'Y': {
        // Built before the latches are cleared. A reply cut short clears them as well, so asking
        // again does not bring those passes back.
        auto reply = Reply(latched_[0], latched_[1], now);
        latched_[0] = latched_[1] = 0;
        return reply;
    }
    case 'W': SetArmed(true, now); break;
    case 'X':
        SetArmed(false, now);
        latched_[0] = latched_[1] = 0;
        break;
    case 'S': latched_[0] = latched_[1] = 0; break;
    case 'V': relays_ = 0; break;
    case 'b': ++sessionsBegun_; break;
    // Unlike 'X', this leaves latched passes in place for a later 'Y'.
    case 'a':
        relays_ = 0;
        SetArmed(false, now);
        break;
    case command::kReadTrackButton: return Reply(command, trackButton_, now);
    case command::kStoreTrackButton: trackButton_ = arg2; return Reply(command, trackButton_, now);
    default:
        // Only the relay letters get this far: 'C' gives relay 3 on, 'L' gives relay 3 off.
        if (command >= 'A' && command <= 'H')
            relays_ |= RelayStateBit(command - 'A' + 1);
        else
            relays_ &= static_cast<std::uint8_t>(~RelayStateBit(command - 'J' + 1));
        break;
    }
    return Reply(command, relays_, now);
}

std::vector<std::uint8_t> SimulatedConsole::Reply(std::uint8_t b0, std::uint8_t b1, std::uint64_t now)
{
    std::uint32_t t = TimestampAt(now);
    std::vector<std::uint8_t> reply = {b0,
                                       b1,
                                       static_cast<std::uint8_t>(t >> 24),
                                       static_cast<std::uint8_t>(t >> 16),
                                       static_cast<std::uint8_t>(t >> 8),
                                       static_cast<std::uint8_t>(t)};
    // Only replies actually built count as cut. The clamp keeps a negative length from becoming a
    // huge size and a large one from padding the reply.
    if (cutCount_ > 0) {
        --cutCount_;
        reply.resize(static_cast<std::size_t>(std::clamp(cutBytes_, 0, 6)));
    }
    return reply;
}

std::uint32_t SimulatedConsole::TimestampAt(std::uint64_t now) const
{
    // The sum is 64-bit and the cast drops the high half: a start of 0xFFFFFFFF plus 1 unit gives
    // 0.
    return static_cast<std::uint32_t>(options_.startTimestamp + now);
}

void SimulatedConsole::AdvanceTo(std::uint64_t now)
{
    // If a manual clock is set back, the cars stand still until it passes updatedAt_ again.
    if (now <= updatedAt_)
        return;
    std::uint64_t dt = now - updatedAt_;
    // Each car is played through the whole interval in turn, so journal entries of different cars
    // may be out of time order after one long step.
    for (CarState& state : cars_) {
        const SimCar& car = state.car;
        // Bounces fire whether or not the lane is still powered.
        for (auto it = state.bounces.begin(); it != state.bounces.end();) {
            if (*it <= now) {
                Pass(car.sensor, *it);
                it = state.bounces.erase(it);
            } else {
                ++it;
            }
        }
        // An unpowered car keeps its remaining distance and resumes from there.
        if (!(relays_ & RelayStateBit(car.relay)))
            continue;
        if (!state.started) {
            state.started = true;
            state.remaining = NextLap(car);
        }
        std::uint64_t t = updatedAt_;
        std::uint64_t left = dt;
        // With 300 units remaining, laps of 1000 and 2500 to play, crossings fall at +300, +1300
        // and +2300; the 200 left over reduce the next lap to 800.
        while (state.remaining <= left) {
            t += state.remaining;
            left -= state.remaining;
            Pass(car.sensor, t);
            if (car.bounceChance > 0 && Uniform() < car.bounceChance) {
                // Lands 500 to 2499 units after the crossing; one that lies beyond now waits in
                // bounces for a later call.
                std::uint64_t at = t + kBounceMin + static_cast<std::uint64_t>(Uniform() * kBounceRange);
                if (at <= now)
                    Pass(car.sensor, at);
                else
                    state.bounces.push_back(at);
            }
            state.remaining = NextLap(car);
        }
        state.remaining -= left;
    }
    updatedAt_ = now;
}

void SimulatedConsole::Pass(int sensor, std::uint64_t at)
{
    if (sensor < 1 || sensor > kSensorCount)
        return;
    // Passes can arrive out of time order when cars share a sensor, so only a later one moves the
    // time.
    if (!everPassed_[sensor] || at > lastPassAt_[sensor])
        lastPassAt_[sensor] = at;
    everPassed_[sensor] = true;
    if (!armed_)
        return;
    latched_[SensorReplyByte(sensor)] |= SensorMask(sensor);
    ++passCount_[sensor];
    Journal(SensorEvent::Kind::Pass, sensor, at);
}

void SimulatedConsole::SetArmed(bool armed, std::uint64_t now)
{
    // Only a change is journaled; a second 'W' in a row adds no entry.
    if (armed != armed_)
        Journal(armed ? SensorEvent::Kind::Armed : SensorEvent::Kind::Disarmed, 0, now);
    armed_ = armed;
}

void SimulatedConsole::Journal(SensorEvent::Kind kind, int sensor, std::uint64_t at)
{
    if (keepJournal_)
        journal_.push_back({kind, sensor, TimestampAt(at)});
}

std::uint64_t SimulatedConsole::NextLap(const SimCar& car)
{
    double lap;
    // With a mean of 50000, a short lap takes 15000 to 30000 units; a normal one with a spread of
    // 2000 takes 48000 to 52000. A zero chance draws no extra random number.
    if (car.shortLapChance > 0 && Uniform() < car.shortLapChance)
        lap = car.meanLapUnits * (0.3 + 0.3 * Uniform());
    else
        lap = car.meanLapUnits + (2.0 * Uniform() - 1.0) * car.spreadUnits;
    // At least one unit, because a lap of 0 would keep the loop in AdvanceTo from ending.
    return std::max<std::uint64_t>(1, static_cast<std::uint64_t>(lap));
}

// Takes the top 53 bits and scales them into [0, 1). As 1 is never reached, a chance of 1.0 always
// hits.
double SimulatedConsole::Uniform()
{
    // From the raw generator output, so a seed gives the same laps everywhere.
    return static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

void SimulatedConsole::PassSensor(int sensor)
{
    std::lock_guard guard(mutex_);
    std::uint64_t now = clock_.NowUnits();
    AdvanceTo(now);
    Pass(sensor, now);
}

void SimulatedConsole::AddCar(const SimCar& car)
{
    std::lock_guard guard(mutex_);
    // Brings the other cars up to date first, so the new one is not moved through time before it
    // was added.
    AdvanceTo(clock_.NowUnits());
    cars_.push_back(CarState{car, false, 0, {}});
}

void SimulatedConsole::SilenceFor(std::uint64_t units)
{
    std::lock_guard guard(mutex_);
    // Replaces any earlier silence instead of adding to it; 0 ends it.
    silentUntil_ = clock_.NowUnits() + units;
}

void SimulatedConsole::CutReplies(int bytes, int count)
{
    std::lock_guard guard(mutex_);
    cutBytes_ = bytes;
    cutCount_ = count;
}

std::uint32_t SimulatedConsole::Timestamp() const
{
    std::lock_guard guard(mutex_);
    return TimestampAt(clock_.NowUnits());
}

std::uint8_t SimulatedConsole::RelayBits() const
{
    std::lock_guard guard(mutex_);
    return relays_;
}

bool SimulatedConsole::RelayIsOn(int relay) const
{
    // Takes no lock itself, because RelayBits locks the same mutex and a second lock would
    // deadlock.
    std::uint8_t bit = RelayStateBit(relay);
    return bit != 0 && (RelayBits() & bit) != 0;
}

bool SimulatedConsole::Armed() const
{
    std::lock_guard guard(mutex_);
    return armed_;
}

std::uint8_t SimulatedConsole::TrackButton() const
{
    std::lock_guard guard(mutex_);
    return trackButton_;
}

int SimulatedConsole::SessionsBegun() const
{
    std::lock_guard guard(mutex_);
    return sessionsBegun_;
}

int SimulatedConsole::PassCount(int sensor) const
{
    std::lock_guard guard(mutex_);
    // Counts up to the last advance; reading does not play the cars forward.
    return sensor >= 1 && sensor <= kSensorCount ? passCount_[sensor] : 0;
}

std::vector<std::uint8_t> SimulatedConsole::TakeCommandLog()
{
    std::lock_guard guard(mutex_);
    return std::exchange(commandLog_, {});
}

void SimulatedConsole::KeepSensorJournal(bool keep)
{
    std::lock_guard guard(mutex_);
    keepJournal_ = keep;
    if (!keep)
        journal_.clear();
}

std::vector<SensorEvent> SimulatedConsole::TakeSensorJournal()
{
    std::lock_guard guard(mutex_);
    return std::exchange(journal_, {});
}

SimulatedConsoleLink::SimulatedConsoleLink(SimulatedConsole& console, ManualClock* clock,
                                           std::uint64_t unitsPerExchange)
    : console_(console), clock_(clock), unitsPerExchange_(unitsPerExchange)
{}

ConsoleReply SimulatedConsoleLink::Exchange(std::uint8_t command) { return ExchangeCounted(command).bytes; }

CountedReply SimulatedConsoleLink::ExchangeCounted(std::uint8_t command)
{
    CountedReply counted;
    auto bytes = console_.Command(command);
    counted.received = std::min(bytes.size(), counted.bytes.size());
    std::copy_n(bytes.begin(), counted.received, counted.bytes.begin());
    // Advanced after the command, and also when no reply came, so a caller waiting out a silence
    // still sees virtual time pass.
    if (clock_)
        clock_->Advance(unitsPerExchange_);
    return counted;
}

std::uint8_t SimulatedConsoleLink::Exchange3(std::uint8_t command, std::uint8_t arg1, std::uint8_t arg2)
{
    auto bytes = console_.Command(command, arg1, arg2);
    if (clock_)
        clock_->Advance(unitsPerExchange_);
    // Byte 1 carries the track-button value. Silence or a reply under two bytes gives 0, which
    // looks the same as a stored 0.
    return bytes.size() >= 2 ? bytes[1] : 0;
}

} // namespace quen::sim
