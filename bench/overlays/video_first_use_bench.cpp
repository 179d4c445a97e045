// The first video shown in a night: Alt+C loads the player's module and makes
// the player there. Each iteration is a fresh process (the module and the
// media service start once per process) that shows the race's top video and
// times two things: how long the toggle itself holds the session loop, and
// how long until the first picture is on the screen. A second showing in the
// same process, with the player made, is timed alongside for comparison.
#include "mjpeg_avi.h"
#include "overlay_fixture.h"

#include "overlays/overlay_set.h"
#include "overlays/overlay_windows.h"
#include "overlays/picture_box.h"
#include "overlays/video_overlay.h"

#include "bench/support/fresh_process.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <optional>

namespace {

struct Showing {
    double toggleMs = -1;  // the session loop held by the toggle
    double pictureMs = -1; // the key to the first picture
};

// Toggles the top video on and waits for its first picture.
Showing ShowOnce(quen::OverlaySet& set, quen::VideoOverlay& video)
{
    Showing shown;
    QElapsedTimer timer;
    timer.start();
    set.Toggle(quen::OverlayPane::TopVideo);
    shown.toggleMs = timer.nsecsElapsed() / 1e6;
    while (!video.Content().HasPicture() && timer.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    }
    if (video.Content().HasPicture())
        shown.pictureMs = timer.nsecsElapsed() / 1e6;
    return shown;
}

// The first showing in a fresh process and a second one beside it.
struct Showings {
    Showing first, again;
};

Showings Child()
{
    // Made on the heap and never freed: the child ends without a teardown,
    // only the showing is timed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_video_first_use";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    auto* dir = new QTemporaryDir;
    quen::testing::UseFreshProgramFolder(*dir);
    const std::vector<QColor> frames(20, Qt::red);
    if (!quen::testing::WriteMjpegAvi(quen::testing::InFolder(*dir, "avi", "race_video_top.avi"), frames, 10))
        return {};
    auto* windows = new quen::OverlayWindows;
    auto* set = new quen::OverlaySet(*windows, quen::OverlayMode::Race, nullptr);
    Showings times;
    times.first = ShowOnce(*set, windows->TopVideo());
    set->Toggle(quen::OverlayPane::TopVideo);
    times.again = ShowOnce(*set, windows->TopVideo());
    return times;
}

void FirstVideo(benchmark::State& state)
{
    double toggle = 0, picture = 0, again = 0, slowestToggle = 0;
    int runs = 0;
    for (auto _ : state) {
        const std::optional<Showings> times = quen::bench::InFreshProcess(Child);
        if (!times || times->first.pictureMs < 0 || times->again.pictureMs < 0) {
            state.SkipWithError("no picture shown (see quenvarith --modules)");
            return;
        }
        state.SetIterationTime(times->first.pictureMs / 1000);
        toggle += times->first.toggleMs;
        picture += times->first.pictureMs;
        again += times->again.pictureMs;
        slowestToggle = std::max(slowestToggle, times->first.toggleMs);
        ++runs;
    }
    state.counters["first_toggle_ms"] = toggle / runs;
    state.counters["slowest_first_toggle_ms"] = slowestToggle;
    state.counters["first_picture_ms"] = picture / runs;
    state.counters["second_picture_ms"] = again / runs;
}

BENCHMARK(FirstVideo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

#include "bench/support/module_bench_main.h"
