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

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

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

void Child(int out)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "bench_video_first_use";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QTemporaryDir dir;
    quen::testing::UseFreshProgramFolder(dir);
    const std::vector<QColor> frames(20, Qt::red);
    if (!quen::testing::WriteMjpegAvi(quen::testing::InFolder(dir, "avi", "race_video_top.avi"), frames, 10))
        ::_exit(1);
    quen::OverlayWindows windows;
    quen::OverlaySet set(windows, quen::OverlayMode::Race, nullptr);
    Showing times[2];
    times[0] = ShowOnce(set, windows.TopVideo());
    set.Toggle(quen::OverlayPane::TopVideo);
    times[1] = ShowOnce(set, windows.TopVideo());
    const bool written = ::write(out, times, sizeof times) == static_cast<ssize_t>(sizeof times);
    ::_exit(written ? 0 : 1); // no teardown: only the showing is timed
}

void FirstVideo(benchmark::State& state)
{
    double toggle = 0, picture = 0, again = 0, slowestToggle = 0;
    int runs = 0;
    for (auto _ : state) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = ::fork();
        if (child == 0)
            Child(pipeEnds[1]);
        ::close(pipeEnds[1]);
        Showing times[2];
        const bool read = ::read(pipeEnds[0], times, sizeof times) == static_cast<ssize_t>(sizeof times);
        ::close(pipeEnds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!read || times[0].pictureMs < 0 || times[1].pictureMs < 0) {
            state.SkipWithError("no picture shown (see quenvarith --modules)");
            return;
        }
        state.SetIterationTime(times[0].pictureMs / 1000);
        toggle += times[0].toggleMs;
        picture += times[0].pictureMs;
        again += times[1].pictureMs;
        slowestToggle = std::max(slowestToggle, times[0].toggleMs);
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
