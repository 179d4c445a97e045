// The lap log of a race through a full disk, with the real engine, feed,
// writer and file: the session's message line says it at once, in red, and
// every lap counted is in the file once there is room again.
#include "app/session_adapters.h"
#include "foundation/atomic_file.h"
#include "foundation/config_lookups.h"
#include "foundation/startup.h"
#include "foundation/text_codec.h"
#include "sessions/file_problems.h"
#include "sessions/race_engine.h"
#include "tests/sessions/session_fakes.h"

#include "../support/full_disk.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <optional>
#include <thread>
#include <unistd.h>

namespace quen::testing {
namespace {

using namespace std::chrono_literals;

std::string FileText(const std::filesystem::path& file)
{
    std::string text;
    ReadWholeFile(file, text);
    return text;
}

TEST(LapLogOnAFullDisk, TheSessionSaysSoAtOnceAndNoLapIsLost)
{
    // Room for the log as it is when the disk fills, and for that and part
    // of the next line (which the full disk cuts).
    for (const std::size_t cut : {0u, 10u}) {
        SCOPED_TRACE(cut);
        char name[] = "/tmp/quen-lap-log-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        Program().folder = name;
        SessionHarness h;
        SessionHarness::Set("time_session_race", "120");
        for (int l = 1; l <= 8; ++l)
            h.console.AddCar({.relay = l, .sensor = l, .meanLapUnits = static_cast<std::uint32_t>(30000 + 1000 * l)});
        FileProblems problems;
        LapLogFeed feed(&problems, 20ms);
        SessionPorts ports = h.Ports();
        ports.laps = &feed;
        ports.fileProblems = &problems;
        FakeRaceView view;
        RaceEngine engine(view, ports);
        engine.Load(ConfiguredRaceSetup());
        engine.Enter();
        ASSERT_TRUE(RunUntil(h, engine, [&] { return engine.State() == SessionState::Running; }));
        const SessionTime start = engine.Now();
        auto at = [&](int seconds) { return [&, seconds] { return engine.Now() - start >= seconds * 10000; }; };
        ASSERT_TRUE(RunUntil(h, engine, at(30)));
        ASSERT_TRUE(feed.WaitWritten(5s));
        const std::filesystem::path file = feed.File();
        const std::string before = FileText(file);

        const std::string told = UpperCase(LanguageText("frase_lap_log_kept"));
        bool toldInRed = false;
        {
            test::FullDisk full(before.size() + cut);
            // The loop runs on meanwhile; the writer's thread finds the disk
            // full at the next lap and the next pass says so.
            const auto until = std::chrono::steady_clock::now() + 5s;
            while (!toldInRed && std::chrono::steady_clock::now() < until && engine.Now() - start < 60 * 10000) {
                engine.Pass();
                h.clock.Advance(100);
                // A pass a millisecond of real time: on a busy machine the
                // writer's thread gets its turn before the race's time is up.
                std::this_thread::sleep_for(1ms);
                toldInRed = view.alert && view.messages.find(told) == 0;
            }
            ASSERT_TRUE(RunUntil(h, engine, at(60)));
            EXPECT_EQ(FileText(file).size(), before.size() + cut) << "the disk full: nothing more went in";
        }
        EXPECT_TRUE(toldInRed) << view.messages;
        ASSERT_TRUE(RunUntil(h, engine, [&] { return engine.State() == SessionState::AfterSession; }));
        const auto box = problems.TakeAll();
        EXPECT_TRUE(std::any_of(box.begin(), box.end(), [&](const std::string& p) {
            return UpperCase(p).find(told) == 0;
        })) << "and in the box at the end";

        // Room again: every lap counted is in the file, no line cut or skipped.
        ASSERT_TRUE(feed.WaitWritten(5s));
        const std::string text = FileText(file);
        const LapLogContents read = ReadLapLog(text);
        EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), read.laps.size() + 1);
        EXPECT_TRUE(text.ends_with("\r\n"));
        for (int l = 1; l <= 8; ++l) {
            std::vector<int> laps;
            for (const LapLogLap& lap : read.laps)
                if (lap.lane == l)
                    laps.push_back(lap.lap);
            std::vector<int> counted(static_cast<std::size_t>(engine.Timer(l).Laps()));
            std::iota(counted.begin(), counted.end(), 1);
            EXPECT_EQ(laps, counted) << "lane " << l;
        }
        engine.Exit();
        std::filesystem::remove_all(name);
    }
}

} // namespace
} // namespace quen::testing
