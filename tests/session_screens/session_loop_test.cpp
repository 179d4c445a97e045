// The session loops as the program runs them: keys typed on the screens
// while the loop polls, the help window holding the keyboard, boxes taking
// the keys while the loop runs on under them, the overlays' hot keys and the
// frame's clock.
#include "foundation/lanes.h"
#include "screens/small_window.h"
#include "session_screens_fixture.h"
#include "sessions/screens/practice_screen.h"
#include "sessions/screens/race_screen.h"

#include <QImage>

#include <functional>
#include <vector>

using namespace quen;
using namespace quen::testing;

namespace {

// Steps acted on between passes, each once its condition holds.
class Script {
public:
    // Steps are taken strictly in the order they are added. A condition is not looked at until the
    // steps before it are done, so it may use what their actions have stored.
    Script& When(std::function<bool()> condition, std::function<void()> action)
    {
        steps_.push_back({std::move(condition), std::move(action)});
        return *this;
    }
    // Takes at most one step per pass, so the loop gets a pass between an action and the next
    // condition. The index moves on before the action runs: if the action lets further passes
    // happen inside itself, they find the next step and not the same one again.
    void Tick()
    {
        ++passes;
        if (next_ < steps_.size() && steps_[next_].first()) {
            auto action = steps_[next_++].second;
            action();
        }
    }
    // Checked after each run: a loop that ended early leaves steps over, and the values they
    // should have noted would still be the initial ones.
    bool Done() const { return next_ == steps_.size(); }
    long long passes = 0;

private:
    std::vector<std::pair<std::function<bool()>, std::function<void()>>> steps_;
    std::size_t next_ = 0;
};

void Press(QWidget* window, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(window, k, mods);
}

} // namespace

class SessionLoopTest : public QObject {
    Q_OBJECT

private slots:
    void raceKeysHelpAndOverlays();
    void laneTimedWhileTheAbandonBoxIsOpen();
    void practiceKeepsTheTimeOfDay();
};

void SessionLoopTest::raceKeysHelpAndOverlays()
{
    ScreensFixture f(20);
    f.Set("time_session_interval", "60"); // the countdown outlasts the script
    RaceScreen& page = f.sessions->RacePage();
    RaceEngine& race = f.sessions->Race();
    QWidget* topImage = OverlayWidget(*f.overlays, 0);
    QWidget* topVideo = OverlayWidget(*f.overlays, 2);
    // Starts true and can only fall: a single pass that sees the clock running leaves it false for
    // the rest of the test.
    bool clockStopped = true;
    QWidget* help = nullptr;
    SessionState stateWithHelpUp = SessionState::Preparation; // until the help is seen
    bool keyboardBack = false;
    QRect videoBox;
    QRgb videoPixel = 0;

    Script script;
    // Passes to let go by before acting or judging. With 5, the first step waits for the sixth
    // pass, and F11 in the help window has more than five passes to show an effect before the
    // state is read.
    const long long settle = 5;
    long long mark = 0;
    script.When([&] { return race.State() == SessionState::WaitingForStart && script.passes > settle; },
                [&] { Press(&page, Qt::Key_F1); });
    // The help window is recognised as the active window that is not the race page. The second
    // half rules out null, which also differs from the page.
    script.When([&] { return QApplication::activeWindow() != &page && QApplication::activeWindow(); },
                [&] {
                    help = QApplication::activeWindow();
                    Press(help, Qt::Key_F11); // swallowed by the help window
                    mark = script.passes;
                });
    script.When([&] { return script.passes > mark + settle; },
                [&] {
                    stateWithHelpUp = race.State();
                    Press(help, Qt::Key_Escape);
                });
    // The help pointer is set by the second step, so it is valid by the time this condition is
    // first evaluated.
    script.When([&] { return !help->isVisible(); }, [&] { Press(&page, Qt::Key_A, Qt::AltModifier); });
    script.When([&] { return topImage->isVisible(); },
                [&] {
                    // Read once the hot key has worked, after the help window has closed, so it
                    // tells whether the race page is the active window again.
                    keyboardBack = QApplication::activeWindow() == &page;
                    Press(&page, Qt::Key_A, Qt::AltModifier);
                });
    script.When([&] { return !topImage->isVisible(); }, [&] { Press(&page, Qt::Key_C, Qt::AltModifier); });
    script.When([&] { return topVideo->isVisible(); },
                [&] {
                    // Box and pixel are taken while the overlay is up, because leaving the race
                    // hides it before the checks below are reached.
                    videoBox = topVideo->geometry();
                    videoPixel = topVideo->grab().toImage().pixel(5, 5);
                    Press(&page, Qt::Key_Escape); // state 11: the loop ends
                });
    f.sessions->SetAfterPass([&] {
        clockStopped = clockStopped && !page.ClockRunning();
        script.Tick();
    });

    // Blocks until the last ESC ends the loop. A race left before its start gives false; the one
    // in the next test, which did start, gives true.
    const bool result = f.sessions->RunRace(ConfiguredRaceSetup());
    QVERIFY(script.Done());
    QVERIFY(!result);
    QVERIFY(clockStopped);
    QCOMPARE(stateWithHelpUp, SessionState::WaitingForStart);
    QVERIFY(keyboardBack);
    QCOMPARE(videoBox, QRect(655, 81, 361, 320));
    QCOMPARE(QColor(videoPixel), QColor(Qt::black));
    QVERIFY(!page.isVisible());
    QVERIFY2(!topVideo->isVisible(), "closing the race screen hides its overlays");
}

void SessionLoopTest::laneTimedWhileTheAbandonBoxIsOpen()
{
    ScreensFixture f(20);
    f.Set("time_session_race", "30");
    RaceScreen& page = f.sessions->RacePage();
    RaceEngine& race = f.sessions->Race();
    const int lane = 2;
    QWidget* box = nullptr;
    SessionTime firstPass = 0;
    // Not a possible lap count, so a step that never ran cannot be taken for a lane with no laps.
    int lapsWithBoxUp = -1;
    SessionState stateAfterNo = SessionState::Preparation; // until the box is answered
    bool keyHeldForTheBox = false;
    bool clockStopped = true;
    std::int32_t runningClock = 0;

    Script script;
    // In a running race ESC does not leave at once but opens the box that asks whether to abandon
    // it.
    script.When([&] { return race.State() == SessionState::Running; }, [&] { Press(&page, Qt::Key_Escape); });
    script.When([&] { return QApplication::activeModalWidget() != nullptr; },
                [&] {
                    box = QApplication::activeModalWidget();
                    f.console.PassSensor(LaneSensor(lane)); // starts the lane's timing
                    firstPass = race.Now();
                });
    // Waits on the engine's own time, 3 s or 30000 units past the first crossing. The condition
    // can come true only if the race's clock moves on while the box is open.
    script.When([&] { return race.Now() > firstPass + 3 * kSecond; },
                [&] {
                    f.console.PassSensor(LaneSensor(lane));
                    // A key posted now waits for the box's answer.
                    page.Mailbox().PostKey(key::Space, 0);
                });
    script.When([&] { return race.Timer(lane).Laps() == 1; },
                [&] {
                    lapsWithBoxUp = race.Timer(lane).Laps();
                    // Had SPACE gone through to the race, its state would be Paused by now; had it
                    // answered the box, the box would be closed.
                    keyHeldForTheBox = race.State() == SessionState::Running && box->isVisible();
                    Press(box, Qt::Key_N);
                });
    script.When([&] { return !box->isVisible() && race.State() == SessionState::Paused; },
                [&] {
                    // The held SPACE paused the race once the box said no.
                    stateAfterNo = race.State();
                    // Read during the pause, since the colour belongs to that state and F9 moves
                    // the race on from it.
                    runningClock = page.ClockBackground();
                    Press(&page, Qt::Key_F9);
                });
    f.sessions->SetAfterPass([&] {
        clockStopped = clockStopped && !page.ClockRunning();
        script.Tick();
    });

    const bool result = f.sessions->RunRace(ConfiguredRaceSetup());
    QVERIFY(script.Done());
    QVERIFY(result);
    QCOMPARE(lapsWithBoxUp, 1);
    QVERIFY2(keyHeldForTheBox, "the race ran on under the box and no key reached it");
    QVERIFY(race.Timer(lane).LastLap() >= 3 * kSecond);
    QCOMPARE(stateAfterNo, SessionState::Paused);
    QCOMPARE(runningClock, ColorValue(6)); // yellow while paused
    QVERIFY(clockStopped);
    QCOMPARE(f.usage.records.size(), std::size_t(8));
    for (const UsageEntry& r : f.usage.records)
        QCOMPARE(r.kind, 2);
    QVERIFY(!page.isVisible());
}

void SessionLoopTest::practiceKeepsTheTimeOfDay()
{
    ScreensFixture f(20);
    PracticeScreen& page = f.sessions->PracticePage();
    PracticeEngine& practice = f.sessions->Practice();
    bool clockRan = false;
    Script script;
    script.When([&] { return practice.State() == SessionState::Running && script.passes > 3; },
                [&] {
                    // The opposite of the race tests: in practice the frame's clock keeps running
                    // during the session.
                    clockRan = page.ClockRunning();
                    // Queued before ESC is pressed, so that it fires when events are next handled
                    // and answers the abandon box with Y. The check for null covers the case of no
                    // box being open.
                    QTimer::singleShot(0, [] {
                        if (QWidget* modal = QApplication::activeModalWidget())
                            Press(modal, Qt::Key_Y);
                    });
                    Press(&page, Qt::Key_Escape);
                });
    // The first ESC with its Y ends the session but not the loop; a second one is needed to leave
    // the screen.
    script.When([&] { return practice.State() == SessionState::AfterSession; }, [&] { Press(&page, Qt::Key_Escape); });
    f.sessions->SetAfterPass([&] { script.Tick(); });
    f.sessions->RunPractice(ConfiguredPracticeSetup());
    QVERIFY(script.Done());
    QVERIFY(clockRan);
    QVERIFY(!page.isVisible());
}

QTEST_MAIN(SessionLoopTest)
#include "session_loop_test.moc"
