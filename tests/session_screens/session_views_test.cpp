// The session screens as the engines draw them: rows, styles, the lap
// column, the practice table and the zone window.
#include "foundation/config_lookups.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"
#include "screens/type_ahead.h"
#include "session_screens_fixture.h"
#include "sessions/screens/practice_screen.h"
#include "sessions/screens/qualifying_screen.h"
#include "sessions/screens/race_screen.h"
#include "sessions/screens/session_windows.h"
#include "tests/screens/fake_name_register.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

using namespace quen;
using namespace quen::testing;

namespace {

// The style that marks the holder of the best lap: black letters on the lane's colour. Normal is
// the reverse, so a cell cannot satisfy both unless the lane's colour were black itself.
bool Inverted(const Cell& cell, int lane)
{
    return cell.Background() == session_colors::OfLane(lane) && cell.Foreground() == colors::kBlack;
}
bool Normal(const Cell& cell, int lane)
{
    return cell.Background() == colors::kBlack && cell.Foreground() == session_colors::OfLane(lane);
}

// Runs the engine from its entry to the running state.
void StartSession(ScreensFixture& f, SessionCore& engine)
{
    // Time moves only through the fixture's steps here, 10 ms each. A failed check in this helper
    // returns from the helper alone, so the calling test still goes on, with the failure recorded.
    engine.Enter();
    QVERIFY(f.StepUntil(engine, [&] { return engine.State() == SessionState::Running; }));
}

// The columns of a cell's picture that hold ink (any pixel not its background).
std::pair<int, int> InkColumns(const Cell& cell)
{
    // Works on the picture as drawn, because the label's text says nothing of whether letters were
    // cut off at an edge.
    const QImage image = cell.Label()->grab().toImage();
    const QRgb background = cell.Background().rgb();
    // Both stay at -1 for a blank cell, which the callers' checks on the first column then reject.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != background) {
                // The first column is set once, while the last is overwritten by each further
                // inked column. Ink in columns 3 to 40 gives {3, 40}; the break goes on to the
                // next column after one hit.
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

} // namespace

class SessionViewsTest : public QObject {
    Q_OBJECT

private slots:
    void raceRowsFollowTheClassification();
    void raceBestCellFollowsTheOverallBest();
    void qualifyingLapColumnKeepsTheLastEightLaps();
    void practiceRowsOfActiveLanesInLaneOrder();
    void practiceLaneOutOfTimeDimsOnlyItsRemainingTime();
    void practiceMessageLineShowsTheRentalKeys();
    void raceNamesWindowRenamesLanes();
    void namesWindowCompletesFromTheRegister();
    void longNamesAreDrawnSmallerToFitTheirCells();
    void zoneWindowAsksEveryDriverAtOnce();
    void zoneWindowKeys_data();
    void zoneWindowKeys();
};

void SessionViewsTest::raceRowsFollowTheClassification()
{
    ScreensFixture f;
    f.ActiveLanes({1, 2, 4});
    // Opens the screen without starting the engine's session, so the rows can be checked as they
    // stand at load.
    f.sessions->OpenRace(ConfiguredRaceSetup());
    RaceScreen& screen = f.sessions->RacePage();
    RaceEngine& race = f.sessions->Race();

    // At load: three rows stacked from the top, in lane order.
    QCOMPARE(screen.RowsShown(), 3);
    const int height = RaceScreen::RowHeight(3);
    QCOMPARE(height, 195);
    // With 195 high rows and gaps of 6 the tops are 120, 321 and 522.
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(screen.Row(k).lane.Label()->geometry(), QRect(8, 120 + k * (height + 6), 49, height));
        QVERIFY(screen.Row(k).lane.IsVisible());
    }
    QVERIFY(!screen.Row(3).laps.IsVisible());
    // A row holds two lines of cells. Each is 195 / 2 - 3 = 94 high in whole numbers, and the
    // lower one starts at 522 + 94 + 6 = 622, so it ends at 716, within the row's end at 717.
    QCOMPARE(screen.Row(2).driver.Label()->geometry(), QRect(415, 522, 234, height / 2 - 3));
    QCOMPARE(screen.Row(2).mean.Label()->geometry(), QRect(535, 522 + height / 2 - 3 + 6, 114, height / 2 - 3));
    // Rows count from 0 and lanes from 1, and an inactive lane takes no row: lane 3 is off, so the
    // third row belongs to lane 4.
    QCOMPARE(screen.LaneOfRow(0), 1);
    QCOMPARE(screen.LaneOfRow(2), 4);
    QCOMPARE(screen.Row(1).driver.Text(), UpperCase(LaneColorName(2)));
    QCOMPARE(screen.Row(1).time.Text(), std::string("00.0000"));

    StartSession(f, race);
    // Lane 4 passes twice (one lap), lane 2 once: lane 4 leads, lane 2 (its
    // first pass later than lane 1's none) ranks last.
    f.Cross(race, 4);
    f.Cross(race, 2);
    // Puts 3 s between the two crossings of lane 4, so that the second one closes a lap.
    f.Wait(race, 3 * kSecond);
    f.Cross(race, 4);
    QCOMPARE(screen.RowsShown(), 3);
    QCOMPARE(screen.LaneOfRow(0), 4);
    QCOMPARE(screen.Row(0).lane.Text(), std::string("4"));
    QCOMPARE(screen.Row(0).laps.Text(), std::string("1"));
    QCOMPARE(screen.LaneOfRow(1), 1);
    QCOMPARE(screen.LaneOfRow(2), 2);
    // Leading the race does not invert the lap count; the row keeps its lane's plain style after
    // moving to the top.
    QVERIFY(Normal(screen.Row(0).laps, 4));
    QCOMPARE(screen.Row(0).laps.Foreground(), session_colors::OfLane(4));
    QVERIFY(screen.Row(0).time.Text() != "00.0000");
    f.sessions->CloseRace();
}

void SessionViewsTest::raceBestCellFollowsTheOverallBest()
{
    ScreensFixture f;
    f.ActiveLanes({1, 2, 3});
    f.sessions->OpenRace(ConfiguredRaceSetup());
    RaceScreen& screen = f.sessions->RacePage();
    RaceEngine& race = f.sessions->Race();
    StartSession(f, race);

    // Rows change places with the classification, so a cell has to be looked up by lane each time
    // and not kept from before a crossing. A lane that is not found gives row 7, which is not
    // among the three rows shown.
    auto rowOf = [&](int lane) -> const RaceScreen::RowCells& {
        for (int k = 0; k < screen.RowsShown(); ++k)
            if (screen.LaneOfRow(k) == lane)
                return screen.Row(k);
        return screen.Row(7);
    };
    // First passes, then a first lap for each (never a best), then lane 1
    // sets the best with 3 s.
    f.Cross(race, 1);
    f.Cross(race, 2);
    f.Wait(race, 3 * kSecond);
    f.Cross(race, 1);
    f.Cross(race, 2);
    f.Wait(race, 3 * kSecond);
    f.Cross(race, 1);
    QCOMPARE(race.Best().lane, 1);
    QVERIFY(Inverted(rowOf(1).best, 1));
    QVERIFY(Normal(rowOf(2).best, 2));
    // Lane 3 never crosses its sensor, so its cell has to keep the plain style throughout.
    QVERIFY(Normal(rowOf(3).best, 3));

    // Lane 2 beats it (a 4 s lap, then a 2 s one): both cells restyled in
    // the same pass.
    f.Wait(race, 1 * kSecond);
    // Lane 2 last crossed before the 3 s and 1 s waits, so this lap takes about 4 s and does not
    // beat lane 1's 3 s.
    f.Cross(race, 2);
    QCOMPARE(race.Best().lane, 1);
    f.Wait(race, 2 * kSecond);
    // This lap of about 2 s does beat it. The checks follow without a further step, so the old
    // holder's cell must have been restyled in this same pass.
    f.Cross(race, 2);
    QCOMPARE(race.Best().lane, 2);
    QVERIFY(Inverted(rowOf(2).best, 2));
    QVERIFY(Normal(rowOf(1).best, 1));
    QCOMPARE(rowOf(2).best.Text(), LapText(race.Best().best));
    f.sessions->CloseRace();
}

void SessionViewsTest::qualifyingLapColumnKeepsTheLastEightLaps()
{
    ScreensFixture f;
    f.sessions->OpenQualifying(ConfiguredQualifyingSetup());
    QualifyingScreen& screen = f.sessions->QualifyingPage();
    QualifyingEngine& q = f.sessions->Qualifying();
    const int lane = q.Lane();
    QCOMPARE(lane, 4);
    QCOMPARE(screen.Value(0).Text(), UpperCase(LaneColorName(4)));
    QVERIFY(Normal(screen.Value(0), 4));
    QCOMPARE(screen.Tag(0).Text(), " " + UpperCase(LanguageText("word_pilot")));
    QCOMPARE(screen.Tag(0).Foreground(), session_colors::Dim());
    QCOMPARE(screen.Tag(0).Label()->alignment() & Qt::AlignLeft, Qt::AlignLeft);
    StartSession(f, q);

    // The first crossing only starts the timing, so the twelve in the loop below make twelve laps.
    f.Cross(q, lane);
    for (int lap = 1; lap <= 12; ++lap) {
        // Each lap waits 100 units, or 10 ms, longer than the one before: 20100 units for lap 1,
        // 21200 for lap 12. The lap times therefore differ, and the last row's time cannot match
        // by showing an older lap.
        f.Wait(q, 2 * kSecond + lap * 100);
        f.Cross(q, lane);
    }
    QCOMPARE(screen.Value(2).Text(), std::string("12"));
    // The column holds eight rows, oldest on top. After twelve laps, rows 0 to 7 show laps 5 to
    // 12, and laps 1 to 4 have dropped out.
    for (int k = 0; k < 8; ++k)
        QCOMPARE(screen.LapRow(k)[0].Text(), std::to_string(k + 5));
    QCOMPARE(screen.LapRow(7)[1].Text(), LapText(q.Timer().LastLap()));
    // In a stand-alone qualifying both panels stay empty.
    QCOMPARE(screen.StandingRow(0)[1].Text(), std::string());
    QCOMPARE(screen.NextRow(0)[1].Text(), std::string());
    f.sessions->CloseQualifying();
}

void SessionViewsTest::practiceRowsOfActiveLanesInLaneOrder()
{
    ScreensFixture f;
    f.ActiveLanes({1, 3, 4});
    f.sessions->OpenPractice(ConfiguredPracticeSetup());
    PracticeScreen& screen = f.sessions->PracticePage();
    const int height = RaceScreen::RowHeight(3);
    // Three rows have the same height as on the race screen, so the tops are again 120, 321 and
    // 522. Lane 3 moves up into the place that lane 2 would have had.
    const std::pair<int, int> rows[] = {{1, 120}, {3, 120 + height + 6}, {4, 120 + 2 * (height + 6)}};
    for (auto [lane, top] : rows) {
        // Lane() takes the lane's number, not the row's place as Row() does on the race screen, so
        // the number and the position on the screen have to be checked separately.
        QVERIFY(screen.Lane(lane).laps.IsVisible());
        QCOMPARE(screen.Lane(lane).lane.Text(), std::to_string(lane));
        QCOMPARE(screen.Lane(lane).best.Label()->geometry(), QRect(412, top, 199, height));
        QCOMPARE(screen.Lane(lane).remaining.Text(), std::string("00:00:00"));
        QVERIFY(Normal(screen.Lane(lane).remaining, lane));
    }
    // Before any lap, the cell shows four zero times and is not left empty.
    QCOMPARE(screen.Lane(1).lastFour.Text(), std::string("00.0000 00.0000 00.0000 00.0000"));
    QVERIFY(!screen.Lane(2).laps.IsVisible());
    QVERIFY(!screen.Lane(5).laps.IsVisible());
    f.sessions->ClosePractice();
}

void SessionViewsTest::practiceMessageLineShowsTheRentalKeys()
{
    ScreensFixture f;
    f.ActiveLanes({1, 2});
    f.sessions->OpenPractice(ConfiguredPracticeSetup());
    PracticeScreen& screen = f.sessions->PracticePage();
    PracticeEngine& p = f.sessions->Practice();
    // The tail common to both states of the line. Only the front changes: closing before the
    // start, abandoning and pausing once the session runs.
    const std::string keys = "  [A] [B] [C] [+] " + LanguageText("frase_then_slot") + " 1-8  [F1] " +
                             LanguageText("word_help");
    QCOMPARE(screen.Messages()->text(), ToQt(UpperCase("[ESC] " + LanguageText("word_close") + keys)));
    p.Enter();
    QVERIFY(f.StepUntil(p, [&] { return p.State() == SessionState::Running; }));
    // One pass more after the state has changed, so that the line is drawn for the running session
    // before it is read.
    f.Step(p);
    const QString running = ToQt(
        UpperCase("[ESC] " + LanguageText("word_abandon") + "  [SPACE] " + LanguageText("word_pause") + keys));
    QCOMPARE(screen.Messages()->text(), running);
    const QLabel* line = screen.Messages();
    // The running text is the longer of the two, with the pause key added, so it is the one
    // measured against the label's width.
    QVERIFY(QFontMetrics(line->font()).horizontalAdvance(running) <= line->width());
    // Locked, the keys do nothing and are not shown.
    screen.Mailbox().PostKey('L', shift::Alt);
    // A posted key waits in the mailbox until a pass takes it; without this step the lock would
    // not yet be on.
    f.Step(p);
    QVERIFY(!screen.Messages()->text().contains("[A]"));
    f.sessions->ClosePractice();
}

void SessionViewsTest::practiceLaneOutOfTimeDimsOnlyItsRemainingTime()
{
    ScreensFixture f;
    f.Set("time_session_practice", "5");
    f.ActiveLanes({1, 3});
    f.sessions->OpenPractice(ConfiguredPracticeSetup());
    PracticeScreen& screen = f.sessions->PracticePage();
    PracticeEngine& p = f.sessions->Practice();
    p.Enter();
    f.StepUntil(p, [&] { return p.State() == SessionState::Running; });
    // Plus chooses the action and the digit after it the lane, so the keys are posted in this
    // order, each followed by a pass that takes it.
    f.sessions->PracticePage().Mailbox().PostKey(key::Plus, 0);
    f.Step(p);
    f.sessions->PracticePage().Mailbox().PostKey('3', 0);
    f.Step(p);
    QVERIFY(p.TimeLimit(3) > 0);
    QVERIFY(Normal(screen.Lane(3).remaining, 3));
    // One lap is driven while lane 3 still has time, so there are values that must survive when
    // the time runs out.
    f.Cross(p, 3);
    f.Wait(p, 2 * kSecond);
    f.Cross(p, 3);
    QCOMPARE(screen.Lane(3).laps.Text(), std::string("1"));
    const std::string lastLap = screen.Lane(3).last.Text();

    // StepUntil gives up after 200000 steps of 10 ms, which is 2000 s of console time. A longer
    // time limit in this test would need more steps.
    QVERIFY(f.StepUntil(p, [&] { return p.TimeLimit(3) == 0; }));
    // The limit is already 0 in the engine; one more pass lets the screen draw it.
    f.Step(p);
    QCOMPARE(screen.Lane(3).remaining.Text(), std::string("00:00:00"));
    QCOMPARE(screen.Lane(3).remaining.Foreground(), session_colors::Dim());
    QCOMPARE(screen.Lane(3).laps.Text(), std::string("1"));
    QCOMPARE(screen.Lane(3).last.Text(), lastLap);
    QVERIFY(Normal(screen.Lane(3).laps, 3));
    // Lane 1 was never given time, and is dimmed just as the lane whose time has run out.
    QCOMPARE(screen.Lane(1).remaining.Foreground(), session_colors::Dim());
    f.sessions->ClosePractice();
}

void SessionViewsTest::raceNamesWindowRenamesLanes()
{
    ScreensFixture f;
    f.ActiveLanes({1, 2, 4});
    f.sessions->OpenRace(ConfiguredRaceSetup());
    RaceScreen& screen = f.sessions->RacePage();
    RaceEngine& race = f.sessions->Race();
    race.Enter();
    QVERIFY(f.StepUntil(race, [&] { return race.State() == SessionState::WaitingForStart; }));

    QString firstBoxShown;
    int enters = 0;
    // Queued before the key is posted, because the step that opens the window does not return
    // until the window is closed. All the typing therefore happens inside that step.
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || !QTest::qWaitForWindowActive(window))
            return;
        // The first box has the focus and holds the lane's colour name. Typing replaces it: the
        // result is ANA alone, with nothing of the old name left.
        QWidget* box = QApplication::focusWidget();
        firstBoxShown = qobject_cast<QLineEdit*>(box)->text();
        QTest::keyClicks(box, "ana");
        // Enter walks the eight boxes; the eighth closes with OK.
        while (window->isVisible() && enters < 9) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ++enters;
        }
    });
    screen.Mailbox().PostKey('N', shift::Alt);
    f.Step(race); // opens the window, answered while the toolkit runs
    f.Step(race); // takes the answer
    QCOMPARE(firstBoxShown, QString::fromStdString(UpperCase(LaneColorName(1))));
    QCOMPARE(enters, 8);
    // The name was typed in small letters and is kept in capitals.
    QCOMPARE(race.DriverName(1), std::string("ANA"));
    QCOMPARE(screen.LaneOfRow(0), 1);
    QCOMPARE(screen.Row(0).driver.Text(), std::string("ANA"));
    // Lane 2's box was passed with Enter alone, so its name stays the colour name it had.
    QCOMPARE(screen.Row(1).driver.Text(), UpperCase(LaneColorName(2)));
    f.sessions->CloseRace();
}

void SessionViewsTest::namesWindowCompletesFromTheRegister()
{
    // The fixture takes a pointer to the register, so the register is declared first and outlives
    // it.
    const test::FakeNameRegister names({"Fabio Souza", "Ana", "Anderson"});
    ScreensFixture f(0, &names);
    f.ActiveLanes({1, 2, 3, 4});
    f.sessions->OpenRace(ConfiguredRaceSetup());
    RaceScreen& screen = f.sessions->RacePage();
    RaceEngine& race = f.sessions->Race();
    race.Enter();
    QVERIFY(f.StepUntil(race, [&] { return race.State() == SessionState::WaitingForStart; }));

    QStringList shown; // the completion after each step, as the operator saw it
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || !QTest::qWaitForWindowActive(window))
            return;
        // Looked up at each use, because Enter moves the focus to the next box and a kept pointer
        // would go on typing into the old one.
        auto box = [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); };
        auto note = [&] { shown << TypeAheadOf(box())->Shown(); };
        // What is shown is only the part not yet typed: "fa" finds FABIO SOUZA and shows "BIO
        // SOUZA".
        QTest::keyClicks(box(), "fa"); // over the lane's colour name, selected
        note();
        // Tab makes the completion part of the text and stays in the box; nothing is left to show,
        // hence the empty second entry.
        QTest::keyClick(box(), Qt::Key_Tab); // taken
        note();
        QTest::keyClick(box(), Qt::Key_Return);
        // Both Ana and Anderson start so. Ana is offered, as "A"; the "d" typed next rules her out
        // and leaves "ERSON" of Anderson.
        QTest::keyClicks(box(), "an");
        note();
        QTest::keyClicks(box(), "d"); // typing on: the next best match
        note();
        // An offered completion is not part of the name until it is taken, so lane 2 becomes AND
        // and not ANDERSON.
        QTest::keyClick(box(), Qt::Key_Return); // Enter leaves it untaken
        QTest::keyClicks(box(), "fab");
        // The text is "fa" again, which did bring up a completion in the first box. After rubbing
        // out none is offered, so the operator can shorten a name without it growing back.
        QTest::keyClick(box(), Qt::Key_Backspace); // rubbing out shows nothing
        note();
        QTest::keyClicks(box(), "x"); // no driver starts so
        note();
        QTest::keyClick(box(), Qt::Key_Return);
        QTest::keyClicks(box(), "fab");
        QTest::keyClick(box(), Qt::Key_Right); // Right takes it too
        // Walks the remaining boxes until the window closes, with the same limit of nine against a
        // window that stays open.
        for (int enters = 0; window->isVisible() && enters < 9; ++enters)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    screen.Mailbox().PostKey('N', shift::Alt);
    f.Step(race);
    f.Step(race);
    // One entry for each call of note, in order: after "fa", Tab, "an", "d", Backspace and "x".
    QCOMPARE(shown, (QStringList{"BIO SOUZA", "", "A", "ERSON", "", ""}));
    QCOMPARE(race.DriverName(1), std::string("FABIO SOUZA"));
    QCOMPARE(race.DriverName(2), std::string("AND"));
    QCOMPARE(race.DriverName(3), std::string("FAX"));
    QCOMPARE(race.DriverName(4), std::string("FABIO SOUZA"));
    f.sessions->CloseRace();
}

void SessionViewsTest::longNamesAreDrawnSmallerToFitTheirCells()
{
    ScreensFixture f;
    f.ActiveLanes({1, 2, 3, 4, 5, 6, 7, 8});
    f.sessions->OpenRace(ConfiguredRaceSetup());
    RaceScreen& race = f.sessions->RacePage();
    // The qualifying page is written to without being opened. Its cells are filled directly, as
    // are those of the race page, and no engine pass comes between to draw other names over them.
    QualifyingScreen& qualifying = f.sessions->QualifyingPage();
    const std::string thirty = "MARIA DA CONCEICAO DOS SANTOS";
    QCOMPARE(thirty.size() + 1, std::size_t(30)); // with the zone mark below
    const std::string name = thirty + "/";
    const std::string overlong = "JOAO PEDRO DE ALCANTARA FRANCISCO ANTONIO JOAO CARLOS XAVIER DE PAULA";

    std::vector<RaceLaneRow> rows(8);
    // Lane 2 gets the short name and, just below, lane 3 the one that is too long; the other rows
    // get the name with the zone mark.
    for (int k = 0; k < 8; ++k)
        rows[static_cast<std::size_t>(k)] = {k + 1, "0", "0.000", "0.000", "0.000", k == 1 ? "ANA" : name};
    rows[2].driver = overlong;
    race.ShowLaneRows(rows);
    race.ShowStandings({{"1", name, "12", "+0"}});
    race.ShowNexts({{"1", name, "RED", 1}});
    qualifying.ShowRun({1, name, "0.000", "0", "0.000"});
    qualifying.ShowStandings({{"1", name, "4.321", "+0.000"}});
    qualifying.ShowNexts({{"2", name, "RED", 1}});

    struct Case {
        const char* where;
        const Cell& cell;
        int pixelSize; // the cell's own size
    };
    const Case fitted[] = {
        {"race row", race.Row(0).driver, 24},
        {"race classification", race.StandingRow(0)[1], 21},
        {"race nexts", race.NextRow(0)[1], 21},
        {"qualifying classification", qualifying.StandingRow(0)[1], 21},
        {"qualifying nexts", qualifying.NextRow(0)[1], 21},
    };
    for (const Case& c : fitted) {
        const QLabel* label = c.cell.Label();
        const int size = label->font().pixelSize();
        // Smaller than the full size, but at least half of it: 12 to 23 pixels for a cell of 24,
        // and 11 to 20 for one of 21.
        QVERIFY2(size < c.pixelSize && 2 * size >= c.pixelSize, c.where);
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width(), c.where);
        QVERIFY2(label->alignment() & Qt::AlignHCenter, c.where);
        // Every letter drawn: the ink keeps clear of both edges.
        const auto [first, last] = InkColumns(c.cell);
        // Ink in the outermost column on either side would mean that a letter might go on beyond
        // the edge.
        QVERIFY2(first > 0 && last < label->width() - 1, c.where);
        // The cell still reports the whole name; fitting changes the type size and not the text.
        QCOMPARE(c.cell.Text(), name);
    }

    // A short name keeps the full size; one too long even at half the size
    // shows its start and is cut on the right only (the qualifying driver's
    // big type holds some 22 letters at half its size).
    QCOMPARE(race.Row(1).driver.Label()->font().pixelSize(), 24);
    const Case cutOff[] = {{"race row", race.Row(2).driver, 24}, {"qualifying driver", qualifying.Value(0), 53}};
    for (const Case& c : cutOff) {
        const QLabel* label = c.cell.Label();
        // Half the size, rounded up, is the least that is used: 12 for 24 and 27 for 53. A name
        // still too wide at that size is cut and not made smaller.
        QCOMPARE(label->font().pixelSize(), (c.pixelSize + 1) / 2);
        // Centred, a name wider than its cell would lose letters at both ends; from the left its
        // start stays readable.
        QVERIFY2(label->alignment() & Qt::AlignLeft, c.where);
        const auto [first, last] = InkColumns(c.cell);
        // Ink must begin within the first three columns and, below, reach into the last three,
        // which shows that the text fills the cell and runs out on the right.
        QVERIFY2(first >= 0 && first <= 2, c.where);
        QVERIFY2(last >= label->width() - 3, c.where);
    }
    // The label is kept across the next drawing to show that the same one goes back to full size,
    // and that the smaller type does not stick to the cell.
    const QLabel* cut = race.Row(2).driver.Label();

    // The same cell given a short name again is drawn full size, centred.
    rows[2].driver = "ANA";
    race.ShowLaneRows(rows);
    QCOMPARE(cut->font().pixelSize(), 24);
    QVERIFY(cut->alignment() & Qt::AlignHCenter);
    f.sessions->CloseRace();
}

void SessionViewsTest::zoneWindowAsksEveryDriverAtOnce()
{
    // Not named again in this test, but its constructor loads the configuration, colours and lanes
    // that the window's cells are compared with.
    ScreensFixture f;
    ZonesWindow window;
    // The lanes are given out of order on purpose: the rows must follow the list as passed and not
    // the lane numbers.
    window.Open({{2, "ana"}, {4, "bia"}, {1, "carla"}});
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.RowCount(), 3);
    const int lanes[] = {2, 4, 1};
    const char* names[] = {"ANA", "BIA", "CARLA"};
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(window.LaneCell(r).Text(), std::to_string(lanes[r]));
        QCOMPARE(window.ColorCell(r).Text(), UpperCase(LaneColorName(lanes[r])));
        QCOMPARE(window.ColorCell(r).Foreground(), session_colors::OfLane(lanes[r]));
        QCOMPARE(window.DriverCell(r).Text(), std::string(names[r]));
        QCOMPARE(window.Box(r)->text(), QStringLiteral("0"));
        QVERIFY(window.Box(r)->isVisible());
        // Rows lie 39 pixels apart, so the three boxes are at 71, 110 and 149.
        QCOMPARE(window.Box(r)->y(), 71 + 39 * r);
    }
    QVERIFY(!window.Box(3)->isVisible());
    QVERIFY(window.Box(0)->hasFocus());
    // The 0 is selected, so the first digit typed replaces it and does not make "03" of a 3.
    QCOMPARE(window.Box(0)->selectedText(), QStringLiteral("0"));
    // What a zone is, then the keys, below the rows and inside the window.
    QCOMPARE(window.Meaning()->text(), ToQt(UpperCase(LanguageText("frase_zone_meaning"))));
    QVERIFY(window.Meaning()->y() > window.Box(2)->geometry().bottom());
    QVERIFY(window.Keys()->y() > window.Meaning()->geometry().bottom());
    QVERIFY(window.Keys()->geometry().bottom() < window.height());
    QVERIFY(window.Keys()->text().contains("[F10]"));
    const QFontMetrics meaning(window.Meaning()->font());
    // The height of the text as wrapped in the label's width must fit the label, or its last line
    // would be cut off.
    QVERIFY(
        meaning.boundingRect(window.Meaning()->contentsRect(), Qt::TextWordWrap, window.Meaning()->text()).height() <=
        window.Meaning()->height());
    window.done(kResultNo);

    // Fewer rows, a shorter window.
    const int three = window.height();
    // The same window is opened again with one row. The two boxes no longer used must be hidden,
    // and the height shrinks by 2 * 39 = 78 pixels.
    window.Open({{3, "dora"}});
    QCOMPARE(window.RowCount(), 1);
    QVERIFY(!window.Box(1)->isVisible());
    QCOMPARE(window.height(), three - 2 * 39);
    window.done(kResultNo);
}

void SessionViewsTest::zoneWindowKeys_data()
{
    // Words typed into the focused box (its "0" selected), and keys.
    QTest::addColumn<QStringList>("typing");
    // Whether the window ends with yes. The zones are compared only then, so the rows that end
    // with ESC leave them empty.
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("zones");
    // Each ENTER moves one row down, and on the third and last row it confirms. A negative zone is
    // a valid entry.
    QTest::newRow("Enter row by row, the last confirms")
        << QStringList{"3", "ENTER", "-2", "ENTER", "5", "ENTER"} << true << "3,-2,5";
    // Rows the operator did not reach count as 0, so 7 in the first row alone gives 7,0,0.
    QTest::newRow("F10 from any row") << QStringList{"7", "ENTER", "F10"} << true << "7,0,0";
    QTest::newRow("no whole number keeps the focus")
        << QStringList{"3A", "ENTER", "ENTER", "F10", "ESC"} << false << "";
    // The empty step rubs out the second row's 0. F10 then does not close the window; the 4 typed
    // next ends up in row 2, so the focus must be on the emptied box, and the second F10 confirms
    // 1,4,0.
    QTest::newRow("a wrong row found by F10")
        << QStringList{"1", "ENTER", "", "ENTER", "F10", "4", "F10"} << true << "1,4,0";
    QTest::newRow("ESC keeps every zone 0") << QStringList{"8", "ENTER", "ESC"} << false << "";
}

void SessionViewsTest::zoneWindowKeys()
{
    QFETCH(QStringList, typing);
    QFETCH(bool, accepted);
    QFETCH(QString, zones);
    ScreensFixture f;
    ZonesWindow window;
    window.Open({{1, "ana"}, {2, "bia"}, {3, "carla"}});
    QVERIFY(QTest::qWaitForWindowActive(&window));
    for (const QString& step : typing) {
        // Checked before each step, so a window that closes too early fails with the name of the
        // step it did not wait for.
        QVERIFY2(window.isVisible(), qPrintable("closed before " + step));
        // Asked for at each step, since ENTER and F10 can move the focus to another row.
        QWidget* box = QApplication::focusWidget();
        QVERIFY(box);
        if (step == "ENTER")
            QTest::keyClick(box, Qt::Key_Return);
        else if (step == "F10")
            QTest::keyClick(box, Qt::Key_F10);
        else if (step == "ESC")
            QTest::keyClick(box, Qt::Key_Escape);
        else if (step.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, step);
    }
    QVERIFY(!window.isVisible());
    // Compares two truths, so it holds both for a window that had to be confirmed and for one that
    // had to be given up.
    QCOMPARE(window.result() == kResultYes, accepted);
    if (accepted) {
        QStringList typed;
        for (int zone : window.Typed())
            typed << QString::number(zone);
        QCOMPARE(typed.join(','), zones);
    }
}

QTEST_MAIN(SessionViewsTest)
#include "session_views_test.moc"
