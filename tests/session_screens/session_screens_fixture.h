// The session screens over the simulated console in virtual time, with the
// recording fakes of the engines' seams, on the offscreen platform.
#pragma once

#include "console/sim/simulated_console.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"
#include "screens/key_router.h"
#include "session_fakes.h"
#include "sessions/screens/session_overlays.h"
#include "sessions/screens/session_screens.h"
#include "tests/support/test_configuration.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

namespace quen::testing {

inline constexpr SessionTime kSecond = 10000;

class ScreensFixture {
public:
    // unitsPerExchange > 0 lets console time run on by itself as a loop polls.
    // names: the driver register of the names windows.
    explicit ScreensFixture(std::uint64_t unitsPerExchange = 0, const NameRegister* names = nullptr)
    {
        OpenDefaultConfiguration();
        LoadColors();
        LoadLanes();
        clock.Set(1'000'000);
        pcClock.follow = &clock;
        SetConsole(std::make_unique<sim::SimulatedConsoleLink>(console, &clock, unitsPerExchange));
        InstallKeyRouter(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        // Short sessions: a 2 s interval, no sounds or voice to wait for.
        Set("time_session_interval", "2");
        Set("time_session_race", "30");
        Set("time_session_qualifying", "60");
        Set("time_sensor_delay", "200");
        Set("enable_sound_common", "0");
        Set("enable_voice_common", "0");
        overlays = MakeOverlayWindows();
        sessions = std::make_unique<SessionScreens>(SessionServices{announcer, usage, results, records, pcClock,
                                                                    ProcessConsole(), [] {}, nullptr, nullptr, nullptr,
                                                                    nullptr, names},
                                                    *overlays);
    }
    ~ScreensFixture()
    {
        sessions.reset();
        overlays.reset();
        SetConsole(nullptr);
    }

    static void Set(const std::string& key, const std::string& value) { StoreParameter(key, value); }
    static void ActiveLanes(std::initializer_list<int> lanes)
    {
        for (int l = 1; l <= 8; ++l)
            ConfigurationStore().Write("slots", "active_" + std::to_string(l), "0");
        for (int l : lanes)
            ConfigurationStore().Write("slots", "active_" + std::to_string(l), "1");
        LoadLanes();
    }

    // One pass, then the toolkit's messages, then 10 ms of console time.
    bool Step(SessionCore& engine)
    {
        const bool going = engine.Pass();
        QCoreApplication::processEvents();
        clock.Advance(100);
        return going;
    }
    bool StepUntil(SessionCore& engine, const std::function<bool()>& done, int maxSteps = 200000)
    {
        for (int i = 0; i < maxSteps; ++i) {
            if (done())
                return true;
            if (!Step(engine))
                return done();
        }
        return false;
    }
    // A car crossing the lane's sensor, seen by the next pass.
    void Cross(SessionCore& engine, int lane)
    {
        console.PassSensor(LaneSensor(lane));
        Step(engine);
    }
    void Wait(SessionCore& engine, SessionTime units)
    {
        const SessionTime until = engine.Now() + units;
        StepUntil(engine, [&] { return engine.Now() >= until; });
    }

    sim::ManualClock clock;
    sim::SimulatedConsole console{clock};
    RecordingAnnouncer announcer;
    FakeUsage usage;
    FakeResults results;
    FakeRecords records;
    FakePcClock pcClock;
    OverlayWindowsPtr overlays;
    std::unique_ptr<SessionScreens> sessions;
};

} // namespace quen::testing
