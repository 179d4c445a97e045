// A lap-counting console in software: relays, sensors with latched passes,
// the running timestamp, the track-button setting, scripted cars and faults.
// It knows relays and sensors 1..8, not lanes (the lanes table maps those).
//
// Commands and what the console does:
//   'U'        reply 0x55, relay bits, timestamp
//   'T'        reply live sensor bits (a pass shows for 20 ms), timestamp
//   'Y'        reply latched passes since the last 'Y', timestamp; clears them
//   'W'        arms the sensors: passes are latched from now on
//   'X'        disarms the sensors and forgets latched passes
//   'S'        forgets latched passes
//   'V'        every relay off
//   'b'        a session begins (counted, no other effect)
//   'a'        a session ends: every relay off, sensors disarmed
//   'A'..'H'   relay 1..8 on;  'J'..'Q' relay 1..8 off
//   '_' 0 0    reply '_', track-button value, timestamp
//   '`' 0 v    stores the track-button value v, reply '`', v, timestamp
// Every other known command replies with its own byte, the relay bits and the
// timestamp. Unknown bytes are ignored (no reply).
//
// Sensor bits: byte 0 holds sensors 1-4, byte 1 sensors 5-8, masks 0x80,
// 0x20, 0x08, 0x02. Timestamp: bytes 2..5, big-endian, wrapping at 2^32.
//
// Thread-safe: the pty server may serve on one thread while a test injects
// passes or faults on another.
#pragma once

#include "console/console_link.h"
#include "console/sim/sim_clock.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <vector>

namespace quen::sim {

// A car lapping on the lane of a relay while that relay is on.
struct SimCar {
    int relay = 1;  // powers the car
    int sensor = 1; // crossed once a lap
    std::uint32_t meanLapUnits = 50000;
    std::uint32_t spreadUnits = 0; // each lap is mean +/- spread, uniformly
    double bounceChance = 0.0;     // a second pass 0.05-0.25 s after a crossing
    double shortLapChance = 0.0;   // a lap of 30-60 % of the mean (a cut corner)
};

// One entry of the sensor journal.
struct SensorEvent {
    enum class Kind { Armed, Pass, Disarmed };
    Kind kind = Kind::Pass;
    int sensor = 0; // 1..8 for a pass, 0 otherwise
    std::uint32_t timestamp = 0;
};

struct SimOptions {
    std::uint32_t startTimestamp = 0; // the console's timestamp when the clock reads 0
    std::uint64_t seed = 1;           // for the cars' laps
};

class SimulatedConsole {
public:
    explicit SimulatedConsole(const SimClock& clock, SimOptions options = {});

    // Bytes as they arrive on a serial line (a three-byte command may come in
    // pieces); returns the bytes to send back, possibly cut short or none.
    std::vector<std::uint8_t> Receive(std::span<const std::uint8_t> bytes);
    // One whole command; empty when the console stays silent or ignores it.
    // A cut reply holds fewer than six bytes.
    std::vector<std::uint8_t> Command(std::uint8_t command, std::uint8_t arg1 = 0, std::uint8_t arg2 = 0);
    // Forgets a three-byte command received in part (the line hung up).
    void ResetLine();

    // A car crossing sensor 1..8 now (latched only while the sensors are armed).
    void PassSensor(int sensor);
    void AddCar(const SimCar& car);

    // Faults: no reply at all until `units` have passed (a console unplugged);
    // the next `count` replies carry only their first `bytes` bytes.
    void SilenceFor(std::uint64_t units);
    void CutReplies(int bytes, int count = 1);

    // What the console holds now.
    std::uint32_t Timestamp() const;
    std::uint8_t RelayBits() const;
    bool RelayIsOn(int relay) const;
    bool Armed() const;
    std::uint8_t TrackButton() const;
    int SessionsBegun() const;
    // Passes latched for sensor 1..8 since the start (bounces included).
    int PassCount(int sensor) const;
    // Every command byte received so far (arguments of three-byte commands
    // not included), then forgotten.
    std::vector<std::uint8_t> TakeCommandLog();
    // The sensor journal is kept only once switched on (whoever switches it
    // on takes it, or it grows for as long as the console runs).
    void KeepSensorJournal(bool keep);
    std::vector<SensorEvent> TakeSensorJournal();

private:
    struct CarState {
        SimCar car;
        bool started = false;
        std::uint64_t remaining = 0;        // running units to the next crossing
        std::vector<std::uint64_t> bounces; // clock times of pending bounces
    };

    void AdvanceTo(std::uint64_t now);
    void Pass(int sensor, std::uint64_t at);
    std::uint64_t NextLap(const SimCar& car);
    double Uniform();
    std::uint32_t TimestampAt(std::uint64_t now) const;
    std::vector<std::uint8_t> Execute(std::uint8_t command, std::uint8_t arg1, std::uint8_t arg2);
    std::vector<std::uint8_t> Reply(std::uint8_t b0, std::uint8_t b1, std::uint64_t now);

    const SimClock& clock_;
    SimOptions options_;
    mutable std::mutex mutex_;
    std::mt19937_64 random_;
    std::uint64_t updatedAt_ = 0;
    std::uint8_t relays_ = 0;
    bool armed_ = false;
    std::uint8_t latched_[2] = {0, 0};
    std::uint64_t lastPassAt_[9] = {};
    bool everPassed_[9] = {};
    int passCount_[9] = {};
    std::uint8_t trackButton_ = 0;
    int sessionsBegun_ = 0;
    std::vector<CarState> cars_;
    std::uint64_t silentUntil_ = 0;
    int cutBytes_ = 6;
    int cutCount_ = 0;
    std::vector<std::uint8_t> pending_; // a three-byte command in pieces
    std::vector<std::uint8_t> commandLog_;
    bool keepJournal_ = false;
    std::vector<SensorEvent> journal_;

    void Journal(SensorEvent::Kind kind, int sensor, std::uint64_t at);
    void SetArmed(bool armed, std::uint64_t now);
};

// The simulated console as the process-wide link, in process:
//   SetConsole(std::make_unique<sim::SimulatedConsoleLink>(console));
// The console must outlive the link. With a ManualClock given, each exchange
// advances it by `unitsPerExchange`, so polling loops move virtual time on.
class SimulatedConsoleLink final : public ConsoleTransport {
public:
    explicit SimulatedConsoleLink(SimulatedConsole& console, ManualClock* clock = nullptr,
                                  std::uint64_t unitsPerExchange = 0);
    bool IsOpen() const override { return true; }
    ConsoleReply Exchange(std::uint8_t command) override;
    CountedReply ExchangeCounted(std::uint8_t command) override;
    std::uint8_t Exchange3(std::uint8_t command, std::uint8_t arg1, std::uint8_t arg2) override;

private:
    SimulatedConsole& console_;
    ManualClock* clock_;
    std::uint64_t unitsPerExchange_;
};

} // namespace quen::sim
