// The championship qualifying from the keyboard: the order screen with its
// editor and tools, the qualifying menu's checks, passes and cancel (runs
// held by a stand-in for the engine that writes what the engine writes at a
// run's end), and the qualifying and race results pages.
#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_names.h"
#include "gp/screens/gp_menu_page.h"
#include "gp/screens/gp_order_screen.h"
#include "gp/screens/gp_qualifying_menu.h"
#include "gp/screens/gp_screens.h"
#include "gp/screens/lane_sample.h"
#include "gp_screens_fixture.h"
#include "results/screens/session_results_page.h"

#include <QtTest>

using namespace quen;
using test::Message;
using test::ModalScript;
using test::Press;
using test::Type;

namespace {

std::string Word(const char* key) { return LanguageText(key); }

// The logic text separates its lines with CR and Shown turns those into line breaks, so the result
// compares directly with what Message keeps from the message box.
QString DenyText(const char* refusal)
{
    return test::Shown(UpperText(refusal) + "\r" + UpperText("frase_qualifying_started") + "\r[ENTER]");
}

} // namespace

// Each test starts from init, which empties the program folder and builds new screens, then writes
// a championship file and drives the screens by key presses. Runs started from the menu come back
// to Hold, which changes the same file the screens work on. The tests therefore check three
// things: what the screens show, what held_ recorded and what the file contains.
class GpQualifyingTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::filesystem::path folder_;
    // The championship file of the current test. WriteGp sets it, so it has to run before
    // OpenMenu, Hold or a Load of the file.
    std::filesystem::path file_;
    test::RecordingVoice voice_;
    int listingsShown_ = 0;
    bool consoleAnswers_ = true;
    // Starts are recorded in order, including a run the operator then leaves.
    std::vector<std::string> held_; // "3" or "bye 2"
    // 0 matches no run, as runs count from 1; byes are not affected by it.
    int leaveAt_ = 0;               // the operator leaves this run
    int byeAskedIn_ = 0;            // the driver of this run asks for a bye
    std::unique_ptr<GpScreens> gp_;

    // What the engine writes at the end of a run it held to the end.
    bool Hold(const gp::QualifyingRun& run)
    {
        // Recorded before the leave check, so a run that is left still shows in held_ although
        // nothing is written for it.
        held_.push_back((run.bye ? "bye " : "") + std::to_string(run.run));
        if (run.run == leaveAt_ && !run.bye)
            return false;
        // Loaded anew for each run, so that what the menu has saved since the previous run is kept
        // when this copy is saved back.
        IniStore gp = test::Load(file_);
        const std::string section = gp::QualifyingSection(run.run);
        gp.Write(section, "run", "1");
        gp.Write(section, "laps", std::to_string(10 + run.run));
        // Later runs get slower best laps: run 1 writes 50100, run 2 writes 50200. The driver of
        // run 1 must therefore lead the results.
        gp.Write(section, "best", std::to_string(50000 + 100 * run.run));
        if (run.bye) {
            gp.Write(section, "run_by", "1"); // the next run to hold stays where it is
        } else {
            // The request is stored in the run's own section, beside the run_by that its bye
            // writes later.
            if (run.run == byeAskedIn_)
                gp.Write(section, "ask_by", "1");
            // Points to the next run to hold: after run 2 it reads 3. A left run returns earlier
            // and does not advance it, which is what lets the menu resume there.
            gp.Write("config", "qualifying_session_run", std::to_string(run.run + 1));
        }
        gp.Save(file_, nullptr);
        return true;
    }

    void WriteGp(const std::string& bytes)
    {
        file_ = folder_ / "GP_20240101120000.INI";
        QVERIFY(WriteFileAtomically(file_, bytes, nullptr));
    }

    // A failing QVERIFY in a helper returns only from the helper; the calling test goes on, though
    // it is already marked as failed.
    void OpenMenu()
    {
        gp_->Menu().Open("CUP", file_);
        Press(&gp_->Menu(), Qt::Key_F3);
        QVERIFY(gp_->QualifyingMenu().isVisible());
    }
    void OpenOrder()
    {
        OpenMenu();
        Press(&gp_->QualifyingMenu(), Qt::Key_F2);
        QVERIFY(gp_->QualifyingOrder().isVisible());
    }
    ListGrid& Grid() { return gp_->QualifyingOrder().Grid(); }
    // One string per row as position/driver/name/lane, for example "2/1/ANA/3" for driver 1 in
    // position 2 on lane 3.
    QStringList Rows()
    {
        QStringList rows;
        for (int r = 0; r < Grid().RowTotal(); ++r)
            rows << ToQt(Grid().Text(r, 0) + "/" + Grid().Text(r, 1) + "/" + Grid().Text(r, 2) + "/" +
                         Grid().Text(r, 3));
        return rows;
    }
    // Insert with the driver typed and the preset lane kept.
    void Insert(const QString& driver, const QString& lane = {})
    {
        // The script has to exist before the key is pressed: its timer answers the editor while
        // Press is still waiting for that window to close.
        ModalScript script({[&](QWidget* w) {
            Type(w, driver);
            Press(w, Qt::Key_Return);
            // The default argument is a null string, which differs from an empty one: only null
            // leaves the preset lane untouched.
            if (!lane.isNull()) {
                // Selecting the preset first makes the typed lane replace it instead of being
                // added to its digits.
                gp_->QualifyingOrder().Editor().Field(1)->selectAll();
                Type(w, lane);
            }
            Press(w, Qt::Key_Return);
        }});
        Press(&gp_->QualifyingOrder(), Qt::Key_Insert);
        QVERIFY(script.Done());
    }

private slots:
    void initTestCase() { test::InstallRouter(); }

    void init()
    {
        // Has to come before the screens are built, since they take the folder in their
        // constructor.
        folder_ = test::FreshProgramFolder(dir_);
        held_.clear();
        leaveAt_ = byeAskedIn_ = 0;
        consoleAnswers_ = true;
        listingsShown_ = 0;
        // The callbacks capture this and read the flags when called, so a test can set
        // consoleAnswers_, leaveAt_ or byeAskedIn_ after init and still affect the screens already
        // built.
        GpScreenServices services{voice_,
                                  [this] { ++listingsShown_; },
                                  {},
                                  [this] { return consoleAnswers_; },
                                  [this](const std::filesystem::path&, const std::string&,
                                         const gp::QualifyingRun& run) { return Hold(run); },
                                  {}};
        gp_ = std::make_unique<GpScreens>(folder_, std::move(services));
    }
    // Destroys the screens while the voice and the fields their callbacks use still exist, and
    // before the next init empties the folder.
    void cleanup() { gp_.reset(); }

    void orderScreenEditsAndTools()
    {
        // The driver numbers skip from 2 to 5, so a mix-up of driver number and position would
        // show in the rows.
        WriteGp("[config]\r\nname=CUP\r\n[pilots]\r\n1=ANA\r\n2=BIA\r\n5=EVA\r\n");
        OpenOrder();
        QCOMPARE(gp_->QualifyingOrder().TitleB()->text(),
                 ToQt(UpperCase(Word("word_order") + " " + Word("word_qualifying"))));
        QCOMPARE(Grid().geometry(), QRect(141, 230, 733, 374));
        // The headings stand clear above the grid, which would hide their foot.
        const std::vector<QLabel*>& headings = gp_->QualifyingOrder().Headings();
        QCOMPARE(int(headings.size()), 4);
        QCOMPARE(headings[0]->geometry(), QRect(141, 191, 147, 33));
        QCOMPARE(headings[3]->geometry(), QRect(700, 191, 174, 33));
        // With top 191 and height 33 a heading's last pixel row is 223, above the grid's top at
        // 230.
        for (const QLabel* heading : headings)
            QVERIFY(heading->geometry().bottom() < Grid().geometry().top());

        // Insert on an empty order fills the empty row as position 1, on the
        // lane of slot_qualifying; the next is 2.
        Insert("5");
        QCOMPARE(Rows(), QStringList({"1/5/EVA/4"}));
        // The typed 3 applies to this entry only; the next insert is offered lane 4 again.
        Insert("1", "3");
        Insert("2");
        QCOMPARE(Rows(), QStringList({"1/5/EVA/4", "2/1/ANA/3", "3/2/BIA/4"}));

        // A driver that is not a whole number keeps the focus in its field.
        {
            ModalScript script({[&](QWidget* w) {
                Type(w, "x");
                Press(w, Qt::Key_Return);
                // On failure QVERIFY leaves only this step, skipping the Escape below; the script
                // then closes the editor itself, so the test does not hang.
                QVERIFY(gp_->QualifyingOrder().Editor().focusWidget() == gp_->QualifyingOrder().Editor().Field(0));
                Press(w, Qt::Key_Escape);
            }});
            Press(&gp_->QualifyingOrder(), Qt::Key_Insert);
            QVERIFY(script.Done());
        }
        QCOMPARE(Grid().RowTotal(), 3);

        // Deleting position 2 moves the third entry up with its lane.
        Grid().Select(1);
        {
            ModalScript script({Message(nullptr, Qt::Key_Y)});
            Press(&gp_->QualifyingOrder(), Qt::Key_Delete);
            QVERIFY(script.Done());
        }
        QCOMPARE(Rows(), QStringList({"1/5/EVA/4", "2/2/BIA/4"}));
        // The selection stays on row 1, which now holds the entry that moved up.
        QCOMPARE(Grid().Selected(), 1);

        // Enter: the driver read-only, the lane focused; an empty lane is taken.
        {
            ModalScript script({[&](QWidget* w) {
                QVERIFY(gp_->QualifyingOrder().Editor().focusWidget() == gp_->QualifyingOrder().Editor().Field(1));
                gp_->QualifyingOrder().Editor().Field(1)->selectAll();
                Type(w, "2");
                Press(w, Qt::Key_Return);
            }});
            Press(&gp_->QualifyingOrder(), Qt::Key_Return);
            QVERIFY(script.Done());
        }
        QCOMPARE(Rows(), QStringList({"1/5/EVA/4", "2/2/BIA/2"}));

        // F2: every driver of [pilots] in file order on slot_qualifying.
        Press(&gp_->QualifyingOrder(), Qt::Key_F2);
        // The list is rebuilt, not extended: ANA returns, and the lane 2 just given to BIA is
        // replaced by 4.
        QCOMPARE(Rows(), QStringList({"1/1/ANA/4", "2/2/BIA/4", "3/5/EVA/4"}));
        // F3 draws: the same drivers, each once, on the same lane.
        Press(&gp_->QualifyingOrder(), Qt::Key_F3);
        QStringList drawn;
        for (int r = 0; r < Grid().RowTotal(); ++r)
            drawn << ToQt(Grid().Text(r, 1));
        // The draw may give any sequence, so the driver numbers are sorted before comparing; a
        // lost or doubled driver would still show.
        drawn.sort();
        QCOMPARE(drawn, QStringList({"1", "2", "5"}));

        Press(&gp_->QualifyingOrder(), Qt::Key_F6);
        QCOMPARE(listingsShown_, 1);

        // The lane sample: only a lane number not above the active lane count.
        QCOMPARE(SampledLane("4"), 4);
        QCOMPARE(SampledLane(""), 0);
        QCOMPARE(SampledLane("0"), 0);
        QCOMPARE(SampledLane("9"), 0);
        QCOMPARE(SampledLane("x"), 0);
    }

    void everyOrderChangeRefusedOnceStarted()
    {
        // The session count and run in [config] stand for a qualifying that has begun, although no
        // run has been held yet.
        WriteGp("[config]\r\nname=CUP\r\nqualifying_session_count=1\r\nqualifying_session_run=1\r\n"
                "[pilots]\r\n1=ANA\r\n[qualifying_order]\r\n1=1\r\n[qualifying_slots]\r\n1=4\r\n");
        const std::string before = test::Bytes(file_);
        OpenOrder();
        const std::pair<Qt::Key, const char*> cases[] = {{Qt::Key_Insert, "frase_insert_deny"},
                                                         {Qt::Key_Delete, "frase_delete_deny"},
                                                         {Qt::Key_Return, "frase_edit_deny"},
                                                         {Qt::Key_F2, "frase_modify_deny"},
                                                         {Qt::Key_F3, "frase_modify_deny"}};
        for (const auto& [key, refusal] : cases) {
            QString shown;
            // A new script for each key ties a missing or additional message box to the key that
            // caused it.
            ModalScript script({Message(&shown)});
            Press(&gp_->QualifyingOrder(), key);
            QVERIFY(script.Done());
            QCOMPARE(shown, DenyText(refusal));
        }
        // Compares the whole file, so a refused key that still saved a changed order would be
        // caught.
        QCOMPARE(test::Bytes(file_), before);
    }

    void runRefusedBeforeAnythingIsWritten_data()
    {
        QTest::addColumn<bool>("console");
        QTest::addColumn<QString>("gp");
        QTest::addColumn<QString>("message");
        const QString order = "[qualifying_order]\r\n1=1\r\n2=2\r\n";
        const QString pilots = "[pilots]\r\n1=ANA\r\n2=BIA\r\n";
        const QString invalid = test::Shown(UpperText("frase_invalid_data") + "\r" + UpperText("frase_verify_order") +
                                            "\r[ENTER]");
        // Order, drivers and lanes are valid here, leaving the silent console as the only reason
        // to refuse. The expected text starts with CR, which gives an empty first line.
        QTest::newRow("console silent") << false << pilots + order + "[qualifying_slots]\r\n1=4\r\n2=4\r\n"
                                        << test::Shown("\r" + UpperCase(Word("word_console") + " " +
                                                                        Word("word_inactive") + " ! [ENTER]"));
        QTest::newRow("empty lane") << true << pilots + order + "[qualifying_slots]\r\n1=4\r\n2=\r\n" << invalid;
        QTest::newRow("lane 0") << true << pilots + order + "[qualifying_slots]\r\n1=0\r\n2=4\r\n" << invalid;
        // Lane 7 is a proper number but lies outside lanes 1 to 4, the ones the test switches on.
        QTest::newRow("inactive lane") << true << pilots + order + "[qualifying_slots]\r\n1=4\r\n2=7\r\n" << invalid;
        // Here the whole [pilots] section is absent. A single ordered driver missing from it does
        // not stop the runs, as driver 9 shows in the next test.
        QTest::newRow("no drivers") << true << order + "[qualifying_slots]\r\n1=4\r\n2=4\r\n" << invalid;
        QTest::newRow("no order") << true << pilots << invalid;
    }
    void runRefusedBeforeAnythingIsWritten()
    {
        QFETCH(bool, console);
        QFETCH(QString, gp);
        QFETCH(QString, message);
        for (int l = 1; l <= 8; ++l)
            ConfigurationStore().Write("slots", "active_" + std::to_string(l), l <= 4 ? "1" : "0");
        // Has to follow the writes above, so that the lanes are read again from the changed
        // configuration.
        LoadLanes();
        WriteGp("[config]\r\nname=CUP\r\n" + gp.toStdString());
        const std::string before = test::Bytes(file_);
        consoleAnswers_ = console;
        OpenMenu();
        QString shown;
        ModalScript script({Message(&shown)});
        Press(&gp_->QualifyingMenu(), Qt::Key_F3);
        QVERIFY(script.Done());
        QCOMPARE(shown, message);
        QVERIFY(held_.empty());
        QCOMPARE(test::Bytes(file_), before);
    }

    // One file goes through the whole life of a qualifying: left midway, resumed, completed with a
    // bye, opened again with nothing to hold, and cancelled. Each stage relies on what the
    // previous one saved.
    void runsThenByesThenResumeAfterLeaving()
    {
        WriteGp("[config]\r\nname=CUP\r\n[pilots]\r\n1=ANA\r\n2=BIA\r\n3=EVA\r\n4=RUI\r\n"
                "[qualifying_order]\r\n1=1\r\n2=2\r\n3=3\r\n4=9\r\n"
                "[qualifying_slots]\r\n1=4\r\n2=4\r\n3=4\r\n4=4\r\n");
        OpenMenu();
        // The operator leaves run 3: runs 1 and 2 stay held, nothing more runs.
        byeAskedIn_ = 2;
        leaveAt_ = 3;
        Press(&gp_->QualifyingMenu(), Qt::Key_F3);
        QCOMPARE(held_, std::vector<std::string>({"1", "2", "3"}));
        QVERIFY(!gp_->QualifyingResults().isVisible());
        IniStore gp = test::Load(file_);
        // The count covers all four order entries, although only two runs were completed.
        QCOMPARE(ToQt(gp.Read("config", "qualifying_session_count")), QString("4"));
        QCOMPARE(ToQt(gp.Read("qualifying_2", "pilot_name")), QString("BIA"));
        // A driver of the order who is not in [pilots] runs without a name.
        QCOMPARE(ToQt(gp.Read("qualifying_4", "pilot_name")), QString());
        // The result sections are keyed by driver number, while qualifying_2 is keyed by run; in
        // this order both are 2 for BIA.
        QCOMPARE(ToQt(gp.Read("qualifying_result_pilots", "2")), QString("BIA"));

        // F3 again resumes at run 3, then holds run 2's bye.
        held_.clear();
        leaveAt_ = 0;
        Press(&gp_->QualifyingMenu(), Qt::Key_F3);
        // The bye comes after the last normal run, not right after the run that asked for it.
        QCOMPARE(held_, std::vector<std::string>({"3", "4", "bye 2"}));
        QualifyingResultsPage& page = gp_->QualifyingResults();
        QVERIFY(page.isVisible());
        QVERIFY(page.ClockRunning());
        QCOMPARE(page.TitleA()->text(), ToQt(UpperCase("CUP - " + Word("word_qualifying"))));
        // Best lap ranks: run 1's driver first.
        QCOMPARE(ToQt(page.CellText(0, 0)), QString("1"));
        QCOMPARE(ToQt(page.CellText(0, 1)), QString("ANA"));
        // Run 2's best of 50200 lies behind run 1's 50100, so the second row shows a gap; only its
        // sign is checked.
        QVERIFY(page.CellText(1, 3).starts_with("+"));
        Press(&page, Qt::Key_Escape);

        // All held, no bye owed: nothing is held, the page opens.
        held_.clear();
        // The next run is now 5 of 4 and run 2 has its run_by mark, so nothing is left to hold.
        Press(&gp_->QualifyingMenu(), Qt::Key_F3);
        QVERIFY(held_.empty());
        QVERIFY(page.isVisible());
        Press(&page, Qt::Key_Escape);

        // F10: both questions, then the qualifying and its order are gone.
        ModalScript script({Message(nullptr, Qt::Key_Y), Message(nullptr, Qt::Key_Y)});
        Press(&gp_->QualifyingMenu(), Qt::Key_F10);
        QVERIFY(script.Done());
        QVERIFY(!gp_->QualifyingMenu().isVisible());
        // The copy loaded earlier does not follow the file, so it is read again after the cancel.
        gp = test::Load(file_);
        QVERIFY(gp.SectionPairs("qualifying_order").empty());
        QVERIFY(gp.SectionPairs("qualifying_1").empty());
        QVERIFY(gp.SectionPairs("qualifying_result_pilots").empty());
        // The default "none" tells a removed key from one left behind with an empty value.
        QCOMPARE(ToQt(gp.Read("config", "qualifying_session_count", "none")), QString("none"));
        QCOMPARE(ToQt(gp.Read("pilots", "1")), QString("ANA"));
    }

    void resultsPagesPageAndCount()
    {
        // Twelve qualifying rows: Page Down shows 3..12, Page Up 1..10.
        std::string bytes = "[config]\r\nname=CUP\r\nqualifying_session_count=5\r\nqualifying_session_run=1\r\n"
                            "race_1_session_count=6\r\nrace_1_session_run=3\r\n[qualifying_result_pilots]\r\n";
        for (int d = 1; d <= 12; ++d)
            bytes += std::to_string(d) + "=D" + std::to_string(d) + "\r\n";
        bytes += "[qualifying_result_time]\r\n";
        // The times rise with the driver number, 50001 to 50012, so the ranking equals the number
        // order and row contents are easy to predict.
        for (int d = 1; d <= 12; ++d)
            bytes += std::to_string(d) + "=" + std::to_string(50000 + d) + "\r\n";
        bytes += "[race_1_result_pilots]\r\n";
        for (int d = 1; d <= 7; ++d)
            bytes += std::to_string(d) + "=R" + std::to_string(d) + "\r\n";
        // Only the first two of the seven race rows get a gap.
        bytes += "[race_1_result_gap]\r\n1=0\r\n2=3\r\n";
        WriteGp(bytes);

        QualifyingResultsPage& q = gp_->QualifyingResults();
        q.Load(file_, "CUP");
        q.ShowPage();
        // The title counts completed runs: the stored run is the next one to hold, so run 1 of 5
        // gives 0/5.
        QCOMPARE(q.TitleB()->text(), ToQt(UpperCase(Word("word_result") + " - 0/5")));
        QCOMPARE(ToQt(q.CellText(0, 1)), QString("D1"));
        QCOMPARE(q.DataCell(1, 0).Label()->geometry().top(), 181);
        Press(&q, Qt::Key_PageDown);
        // Ten rows fit, so the last full page of twelve starts at 12 - 10 + 1 = 3, not at 11.
        QCOMPARE(ToQt(q.CellText(0, 0)), QString("3"));
        QCOMPARE(ToQt(q.CellText(9, 1)), QString("D12"));
        Press(&q, Qt::Key_PageUp);
        QCOMPARE(ToQt(q.CellText(0, 0)), QString("1"));
        q.hide();

        // Seven race rows: Page Down stays at 1..7, 8..10 empty.
        RaceResultsPage race;
        // The race number selects the sections: "1" reads those starting with race_1_.
        race.Load(file_, "1", "CUP", "RACE A");
        race.ShowPage();
        QCOMPARE(race.TitleA()->text(), QString("CUP - RACE A"));
        // Session run 3 of 6 means two are completed, hence 2/6.
        QCOMPARE(race.TitleB()->text(), ToQt(UpperCase(Word("word_result") + " - 2/6")));
        Press(&race, Qt::Key_PageDown);
        QCOMPARE(ToQt(race.CellText(0, 1)), QString("R1"));
        QCOMPARE(ToQt(race.CellText(1, 3)), QString("+3"));
        QCOMPARE(ToQt(race.CellText(6, 0)), QString("7"));
        // Row index 7 would be the eighth driver, and the file has seven.
        QCOMPARE(ToQt(race.CellText(7, 0)), QString());
        race.hide();

        // A race without result sections: only the titles.
        RaceResultsPage empty;
        // The file has nothing for race 2, so the cells stay empty and both counts in the title
        // fall back to 0.
        empty.Load(file_, "2", "CUP", "RACE B");
        for (int row = 0; row < ResultsPage::kRowsShown; ++row)
            for (int column = 0; column < 7; ++column)
                QCOMPARE(ToQt(empty.CellText(row, column)), QString());
        QCOMPARE(empty.TitleB()->text(), ToQt(UpperCase(Word("word_result") + " - 0/0")));
    }
};

QTEST_MAIN(GpQualifyingTest)
#include "gp_qualifying_test.moc"
