// A championship race and qualifying run from their menus on the real
// engines over the in-process simulated console: the first session waits
// for F2, the next start by their countdown, the results page opens over a
// waiting session with the countdown in its clock, leaving stops the run and
// the next F3 resumes with the session that was not held.
#include "foundation/atomic_file.h"
#include "foundation/ini_store.h"
#include "gp/gp_session_files.h"
#include "gp/screens/gp_qualifying_menu.h"
#include "gp/screens/gp_race_menu.h"
#include "gp/screens/gp_screens.h"
#include "gp/screens/gp_session_hold.h"
#include "results/screens/gp_results_page.h"
#include "results/screens/session_results_page.h"
#include "screens/qt_text.h"
#include "session_screens_fixture.h"
#include "sessions/screens/qualifying_screen.h"
#include "sessions/screens/race_screen.h"

#include <QTemporaryDir>

#include <map>
#include <optional>

using namespace quen;
using namespace quen::testing;

namespace {

void Press(QWidget* window, Qt::Key k) { QTest::keyClick(window, k); }

// Reads the file anew from disk, so the checks compare what the run has written and not a store
// still held in memory.
IniStore Load(const std::filesystem::path& file)
{
    IniStore store;
    store.Load(file, nullptr);
    return store;
}

// Flattens a section into one string, so that its content at two moments can be compared in a
// single check: the pairs a=1 and b=2 give "a=1;b=2;".
std::string SectionText(const IniStore& gp, const std::string& section)
{
    std::string text;
    for (const auto& [key, value] : gp.SectionPairs(section))
        text += key + "=" + value + ";";
    return text;
}

// Both tests append these lines straight after "[config]" and the name, so they belong to that
// section. They must stay ahead of the next section header in the file text.
const char* const kSettings = "time_race_warmup=0\r\ntime_race_session=2\r\ntime_qualifying_warmup=0\r\n"
                              "time_qualifying_session=2\r\ntime_interval=1\r\ntime_lap=100\r\ntime_delay=10\r\n";

} // namespace

class GpRunTest : public QObject {
    Q_OBJECT

private slots:
    void raceResumesAtTheSessionLeft();
    void qualifyingRunsEveryRun();
};

void GpRunTest::raceResumesAtTheSessionLeft()
{
    // The 20 units per exchange move console time on as the loop polls. RunRace does not return
    // until the run ends, so the test has no chance to step the clock itself.
    ScreensFixture f(20);
    gp::GpSessionRecords gpRecords;
    f.records.forward = &gpRecords; // each session's record into the GP file
    f.ActiveLanes({1, 2, 3, 4});
    f.Set("enable_ask_zone", "0"); // no zone box at a driver's last lane
    QTemporaryDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "GP_20240101120000.INI";
    QVERIFY(WriteFileAtomically(file,
                                std::string("[config]\r\nname=CUP\r\n") + kSettings +
                                    "[pilots]\r\n1=ANA\r\n2=BIA\r\n[races]\r\n1=RACE A\r\n"
                                    "[race_1_order]\r\n1=1\r\n2=2\r\n[race_1_slots]\r\n1=1\r\n2=2\r\n",
                                nullptr));
    RaceEngine& race = f.sessions->Race();
    RaceScreen& page = f.sessions->RacePage();
    // The last hook is the one that holds a race session, on the fixture's own screens and
    // engines. It captures the fixture by reference; gp is declared after it and so is destroyed
    // first.
    GpScreens gp(dir.path().toStdString(),
                 {f.announcer,
                  {},
                  {},
                  [] { return true; },
                  {},
                  [&](const RaceTitle& t) { return HoldRaceSession(*f.sessions, t, ConfiguredRaceSetup()); }});
    f.sessions->SetResultsWindows(gp.SessionResults());

    std::map<int, int> crossings; // per session, on lane 1
    const int leaveIn = 3;
    int phase = 0;
    QString clockSeen;
    SessionTime lastCross = 0;
    bool pageOverSession = false, countdownInPage = false;
    long long passes = 0;
    std::optional<SessionState> lastState;
    // RunRace blocks this function, so whatever the operator and the cars do during the run has to
    // be done from this callback, between passes of the loop.
    f.sessions->SetAfterPass([&] {
        ++passes;
        const SessionState state = race.State();
        // The comparison with lastState sends F2 once, on the first pass that sees the waiting
        // state, and not again while the state lasts. Later sessions get no F2, which leaves their
        // start to the countdown.
        if (state == SessionState::WaitingForStart && race.SessionNumber() == 1 && lastState != state)
            Press(&page, Qt::Key_F2);
        // A crossing every 200 ms, well above the shortest lap.
        if (state == SessionState::Running && race.Now() - lastCross >= 2000) {
            lastCross = race.Now();
            f.console.PassSensor(LaneSensor(1));
            // Counted even when no driver holds lane 1 in this session; the check of the later
            // sessions then expects 0 laps in spite of the crossings.
            ++crossings[race.SessionNumber()];
        }
        // Session 3 waiting: F5 shows the results page over it, its clock
        // counting the session's countdown; ESC there, then ESC leaves.
        RaceResultsPage& results = gp.RaceResults();
        // Each pass takes at most one phase. Phase stays at 4 once the operator has left, so when
        // the second RunRace comes to session 3 again none of these keys is pressed and the race
        // goes on to its end.
        if (state == SessionState::WaitingForStart && race.SessionNumber() == leaveIn) {
            if (phase == 0) {
                Press(&page, Qt::Key_F5);
                phase = 1;
            } else if (phase == 1 && results.isVisible()) {
                // The page's own clock has to stand still here, because its label is showing the
                // session's countdown. The text is kept so that a later pass can tell whether it
                // has moved.
                pageOverSession = !results.ClockRunning();
                clockSeen = results.Clock()->text();
                phase = 2;
            } else if (phase == 2 && results.Clock()->text() != clockSeen) {
                // A changed text shows that the session below still gets its passes while the
                // results page is open.
                countdownInPage = true;
                Press(&results, Qt::Key_Escape);
                phase = 3;
            } else if (phase == 3 && !results.isVisible()) {
                Press(&page, Qt::Key_Escape);
                phase = 4;
            }
        }
        lastState = state;
    });

    gp.RaceMenu().Open({"1", file, "CUP", "RACE A"});
    // Returns after the ESC of phase 3, with sessions 1 and 2 held and session 3 left waiting.
    gp.RaceMenu().RunRace();
    QVERIFY(pageOverSession);
    QVERIFY(countdownInPage);
    IniStore saved = Load(file);
    QCOMPARE(ToQt(saved.Read("config", "race_1_session_count")), QString("4"));
    // The number of the session to hold next, not of the last one held: 3 after two sessions here,
    // and 5 after the fourth and last one below.
    QCOMPARE(ToQt(saved.Read("config", "race_1_session_run")), QString("3"));
    QVERIFY(!gp.RaceResults().isVisible());
    // Kept as text to show after the second run that resuming leaves the sessions already held
    // untouched.
    const std::string session1 = SectionText(saved, "race_1_1"), session2 = SectionText(saved, "race_1_2");
    QCOMPARE(ToQt(saved.Read("race_1_1", "slot_1_pilot_number")), QString("1"));
    // The first crossing only starts the lane's timing, so 9 crossings make 8 laps.
    QCOMPARE(ToQt(saved.Read("race_1_1", "slot_1_laps")), QString::number(crossings[1] - 1));

    gp.RaceMenu().RunRace();
    saved = Load(file);
    QCOMPARE(ToQt(saved.Read("config", "race_1_session_run")), QString("5"));
    QCOMPARE(SectionText(saved, "race_1_1"), session1);
    QCOMPARE(SectionText(saved, "race_1_2"), session2);
    // Lane 1 of the later sessions: laps where a driver held it.
    for (int s = 3; s <= 4; ++s)
        QCOMPARE(ToQt(saved.Read("race_1_" + std::to_string(s), "slot_1_laps")),
                 saved.Read("race_1_" + std::to_string(s), "slot_1_pilot_number").empty()
                     ? QString("0")
                     : QString::number(crossings[s] - 1));
    QVERIFY(gp.RaceResults().isVisible());
    QVERIFY(gp.RaceResults().ClockRunning());
    QVERIFY(!saved.SectionPairs("race_1_result_pilots").empty());

    // Finished: F3 only says so and shows the results.
    gp.RaceResults().hide();
    // Stays empty if no box comes up, which fails the comparison below.
    QString told;
    // Set before RunRace, because the box is modal and the call does not come back until it is
    // answered. The timer fires while the box is open and closes it with Return.
    QTimer::singleShot(50, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            told = box->findChildren<QLabel*>().isEmpty() ? QString() : QString("shown");
            Press(box, Qt::Key_Return);
        }
    });
    gp.RaceMenu().RunRace();
    QCOMPARE(told, QString("shown"));
    QVERIFY(gp.RaceResults().isVisible());
    gp.RaceResults().hide();
}

void GpRunTest::qualifyingRunsEveryRun()
{
    ScreensFixture f(20);
    gp::GpSessionRecords gpRecords;
    f.records.forward = &gpRecords; // each session's record into the GP file
    f.ActiveLanes({1, 2, 3, 4});
    QTemporaryDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "GP_20240101120000.INI";
    // Both drivers are given slot 4, which is why the script below sends its crossings over lane 4
    // alone.
    QVERIFY(WriteFileAtomically(file,
                                std::string("[config]\r\nname=CUP\r\n") + kSettings +
                                    "[pilots]\r\n1=ANA\r\n2=BIA\r\n"
                                    "[qualifying_order]\r\n1=1\r\n2=2\r\n[qualifying_slots]\r\n1=4\r\n2=4\r\n",
                                nullptr));
    QualifyingEngine& engine = f.sessions->Qualifying();
    QualifyingScreen& page = f.sessions->QualifyingPage();
    std::vector<int> runs;
    GpScreens gp(dir.path().toStdString(),
                 {f.announcer,
                  {},
                  {},
                  [] { return true; },
                  [&](const std::filesystem::path& gpFile, const std::string& name, const gp::QualifyingRun& run) {
                      // Noted before the run is held, since HoldQualifyingRun blocks and the
                      // callback below reads the last entry to know which run its crossings belong
                      // to.
                      runs.push_back(run.run);
                      return HoldQualifyingRun(*f.sessions, gpFile, name, run, ConfiguredQualifyingSetup());
                  },
                  {}});
    std::map<int, int> crossings;
    int run = 0;
    std::optional<SessionState> lastState;
    SessionTime lastCross = 0;
    long long passes = 0;
    f.sessions->SetAfterPass([&] {
        ++passes;
        const SessionState state = engine.State();
        run = runs.empty() ? 0 : runs.back();
        // F2 is pressed for run 1 alone; run 2 has to start by its countdown or the test would not
        // end.
        if (state == SessionState::WaitingForStart && run == 1 && lastState != state)
            Press(&page, Qt::Key_F2);
        // A crossing every 600 ms: with the minimal-lap switch off the
        // qualifying counts no lap shorter than 0.5 s, whatever the GP's
        // minimal lap, so a faster rhythm would count one lap in three.
        if (state == SessionState::Running && engine.Now() - lastCross >= 6000) {
            lastCross = engine.Now();
            f.console.PassSensor(LaneSensor(4));
            ++crossings[run];
        }
        lastState = state;
    });
    gp.QualifyingMenu().Open(file, "CUP");
    gp.QualifyingMenu().RunQualifying();
    // The menu asks for both runs from one RunQualifying call, one per driver and in order.
    QCOMPARE(runs, std::vector<int>({1, 2}));
    const IniStore saved = Load(file);
    for (int n = 1; n <= 2; ++n) {
        QCOMPARE(ToQt(saved.Read("qualifying_" + std::to_string(n), "run")), QString("1"));
        // Three crossings make at least two laps, so the comparison of laps below cannot pass on a
        // run in which hardly anything happened.
        QVERIFY(crossings[n] >= 3);
        QCOMPARE(ToQt(saved.Read("qualifying_" + std::to_string(n), "laps")), QString::number(crossings[n] - 1));
    }
    QCOMPARE(saved.SectionPairs("qualifying_result_pilots").size(), std::size_t(2));
    QVERIFY(gp.QualifyingResults().isVisible());
    gp.QualifyingResults().hide();
}

QTEST_MAIN(GpRunTest)
#include "gp_run_test.moc"
