// The championship screens on a real program folder: the GP list with its
// settings editors, delete gate, export and import; the drivers, the lap
// corrections and the GP menu with its standings page.
#include "foundation/config_lookups.h"
#include "foundation/password_digest.h"
#include "foundation/text_codec.h"
#include "gp/gp_list.h"
#include "gp/screens/gp_driver_values_screen.h"
#include "gp/screens/gp_drivers_screen.h"
#include "gp/screens/gp_list_screen.h"
#include "gp/screens/gp_menu_page.h"
#include "gp/screens/gp_order_screen.h"
#include "gp/screens/gp_qualifying_menu.h"
#include "gp/screens/gp_race_list_screen.h"
#include "gp/screens/gp_screens.h"
#include "gp/screens/gp_settings_editor.h"
#include "gp_screens_fixture.h"
#include "results/listings/listing_writer.h"
#include "results/screens/gp_results_page.h"
#include "results/screens/session_results_page.h"
#include "screens/password_windows.h"

#include <QtTest>

using namespace quen;
using test::Keys;
using test::Message;
using test::ModalScript;
using test::Press;
using test::Shown;
using test::Type;
using test::TypeThen;

namespace {

// Expected texts are built through the same lookup as the language file gives, so the checks hold
// for whatever wording the test folder's language has. Callers add UpperCase() where the screens
// show capitals.
std::string Word(const char* key) { return LanguageText(key); }

// The fifteen keys of a GP's "config" section in the order they are written. Tests compare whole
// key lists, so the order counts as much as the names: a new file must match it exactly, and an
// edited one gets its missing keys appended in this sequence.
const std::vector<std::string> kSettingKeys = {"name",
                                               "date",
                                               "time_qualifying_warmup",
                                               "time_qualifying_session",
                                               "time_race_warmup",
                                               "time_race_session",
                                               "time_interval",
                                               "time_lap",
                                               "time_delay",
                                               "qualifying_laps",
                                               "race_laps",
                                               "qualifying_pause",
                                               "qualifying_restart",
                                               "race_pause",
                                               "race_restart"};

} // namespace

// Drives the championship screens by key presses and checks what they show and what they leave on
// disk. Qt Test runs init() and cleanup() around each test and each data row, so every run has its
// own program folder and its own GpScreens. A dialog opened by a key runs inside Press(), so its
// ModalScript has to exist before that press; Done() then tells whether its steps were used up.
// Speech, listings and reports go to recording members instead of real devices.
class GpScreensTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Set by init() and used by File() and Write(), so neither helper has a meaning before init()
    // has run, for instance in initTestCase().
    std::filesystem::path folder_;
    // Handed to the screens, which speak into this same object; the tests read what was said from
    // here. It is declared before gp_ so that it outlives the screens.
    test::RecordingVoice voice_;
    // Counts calls of the listing callback, so a test can tell "nothing was printed" (0) from
    // "printed once" (1) without opening a viewer.
    int listingsShown_ = 0;
    // Filled together with reportNames_ by one callback, so entry i of both belongs to the same
    // report.
    std::vector<std::filesystem::path> reportsShown_;
    std::vector<std::string> reportNames_; // title line A of each
    // Built by init() and released by cleanup(). As the last member it would also be destroyed
    // first, before the recorder and counters that its callbacks reach through this.
    std::unique_ptr<GpScreens> gp_;

    std::filesystem::path File(const std::string& name) const { return folder_ / name; }

    // A GP file written as another program might have left it.
    std::filesystem::path Write(const std::string& name, const std::string& bytes)
    {
        // Without its input file a test would prove nothing, so a failed write ends the whole run
        // through qFatal instead of failing one check.
        if (!WriteFileAtomically(File(name), bytes, nullptr))
            qFatal("cannot write %s", name.c_str());
        return File(name);
    }

    void OpenList()
    {
        // A failing QVERIFY returns from this helper only, not from the test that called it; the
        // test then goes on and usually fails again further down. The same holds for the other
        // helpers that verify.
        gp_->OpenList();
        QVERIFY(gp_->List().isVisible());
    }

    // The GP list with the one file, its menu opened.
    void OpenMenuOf(const std::string& name)
    {
        // The list is opened here even if it is already visible, so the file has to be written
        // before this call to be found.
        OpenList();
        const auto& files = gp_->List().Files();
        auto at = std::find(files.begin(), files.end(), name);
        QVERIFY(at != files.end());
        // The position in Files() is used as the grid row, which relies on the list keeping file
        // names and rows in the same order. F11 acts on the selected row, so the selection must
        // come first.
        gp_->List().Grid().Select(static_cast<int>(at - files.begin()));
        Press(&gp_->List(), Qt::Key_F11);
        QVERIFY(gp_->Menu().isVisible());
    }

    // Reads a whole column top to bottom for one comparison. A grid with no entries still has one
    // blank row, so it yields a list holding one empty text, not an empty list.
    QStringList Column(ListGrid& grid, int column)
    {
        QStringList texts;
        for (int r = 0; r < grid.RowTotal(); ++r)
            texts << ToQt(grid.Text(r, column));
        return texts;
    }

    // Adds drivers the way an operator does: one Insert, one name and one Enter for each. The
    // drivers screen must already be open on a file. Each turn has its own script, finished before
    // the next Insert.
    void AddDrivers(const std::vector<QString>& names)
    {
        for (const QString& name : names) {
            ModalScript script({[&](QWidget* w) {
                // The editor opens with a preset word in the field; clearing it makes the result
                // independent of whether that word is selected.
                gp_->Drivers().Editor().Field(0)->clear();
                Type(w, name);
                Press(w, Qt::Key_Return);
            }});
            Press(&gp_->Drivers(), Qt::Key_Insert);
            QVERIFY(script.Done());
        }
    }

private slots:
    // Qt Test calls this once before the first init(), so the router is in place for every test.
    void initTestCase() { test::InstallRouter(); }

    void init()
    {
        // The folder comes first because GpScreens is given its path on construction. The
        // recorders are cleared by hand since one test object serves all tests and would carry
        // counts from one to the next.
        folder_ = test::FreshProgramFolder(dir_);
        voice_.said.clear();
        listingsShown_ = 0;
        reportsShown_.clear();
        reportNames_.clear();
        // The callbacks capture this and only record, so printing or making a report opens
        // nothing. Name and path arrive in one call, which keeps the two report vectors in step.
        gp_ = std::make_unique<GpScreens>(
            folder_, GpScreenServices{voice_,
                                      [this] { ++listingsShown_; },
                                      [this](const std::filesystem::path& f, const std::string& name) {
                                          reportsShown_.push_back(f);
                                          reportNames_.push_back(name);
                                      },
                                      {},
                                      {},
                                      {}});
    }
    // Destroys the screens after each test, so a window left open by one test, even a failed one,
    // cannot take keys in the next.
    void cleanup() { gp_.reset(); }

    // Where the screens and dialogs stand, as the operators know them.
    void layouts()
    {
        // Position, size and column count are compared as one pair per screen. The values are
        // exact pixels: the two-column screens share one rectangle, the three-column ones a wider
        // one, and a deliberate layout change has to be repeated here.
        auto grid = [](ListScreen& screen) { return std::pair{screen.Grid().geometry(), screen.Grid().columnCount()}; };
        QCOMPARE(grid(gp_->List()), std::pair(QRect(224, 238, 577, 374), 2));
        QCOMPARE(grid(gp_->Drivers()), std::pair(QRect(224, 238, 577, 374), 2));
        QCOMPARE(grid(gp_->Corrections()), std::pair(QRect(144, 238, 733, 374), 3));
        QCOMPARE(grid(gp_->Zones()), std::pair(QRect(144, 238, 733, 374), 3));
        QCOMPARE(gp_->Corrections().Grid().columnWidth(2), 150);
        QCOMPARE(gp_->Settings().Main().size(), QSize(825, 377));
        QCOMPARE(gp_->Settings().Advanced().size(), QSize(823, 288));
        QCOMPARE(gp_->Settings().Main().Field(GpSettingsEditor::Name)->geometry(), QRect(383, 32, 410, 33));
        QCOMPARE(gp_->Settings().Main().Field(GpSettingsEditor::Delay)->geometry(), QRect(383, 305, 194, 33));
        QCOMPARE(gp_->Settings().Advanced().Field(GpSettingsEditor::RaceRestart)->geometry(), QRect(383, 223, 194, 33));
        QCOMPARE(gp_->Drivers().Editor().size(), QSize(553, 97));
        QCOMPARE(gp_->Drivers().Editor().Field(0)->width(), 330);
        QCOMPARE(gp_->Corrections().Editor().size(), QSize(378, 138));
        QCOMPARE(gp_->Zones().Editor().size(), QSize(377, 138));
        QCOMPARE(gp_->Corrections().Editor().Field(1)->geometry().top(), 70);
        // No GP has been opened yet, so the menu still carries the general word as its title;
        // after OpenMenuOf() the same label shows the GP's name.
        QCOMPARE(gp_->Menu().TitleA()->text(), ToQt(UpperCase(Word("word_gp"))));
        QCOMPARE(gp_->Drivers().TitleA()->text(), ToQt(UpperCase(GetParameter("text_owner"))));
        HelpWindow* help = gp_->Drivers().Help();
        QVERIFY(help);
        // Cells count from 0, so this is the sixth help row. It differs between screens: F10 on
        // the drivers, F11 on the GP list.
        QCOMPARE(help->KeyCell(5).Text(), std::string("F10"));
        QCOMPARE(help->KeyCell(5).Label()->width(), 100);
        QCOMPARE(help->DescriptionCell(5).Label()->width(), 178);
        QCOMPARE(help->KeyCell(1).Label()->y() - help->KeyCell(0).Label()->y(), 39);
        QCOMPARE(gp_->List().Help()->KeyCell(5).Text(), std::string("F11"));
    }

    void createWritesTheFifteenKeysInOrder()
    {
        // Has to be set before the editor opens, since the warm-up field takes its preset from
        // this parameter at that moment.
        test::SetParameterText("time_session_warmup", "45");
        OpenList();
        GpListScreen& list = gp_->List();
        ListEditor& main = gp_->Settings().Main();
        QString hint, date, warmup;
        // Three steps for three moments: the main editor opens, the advanced one opens over it,
        // and the main one comes back after ESC. Hint, date and warm-up are read in the first step
        // before anything is typed, so they are the presets.
        ModalScript script({[&](QWidget* w) {
                                hint = list.Messages()->text();
                                date = main.Field(GpSettingsEditor::Date)->text();
                                warmup = main.Field(GpSettingsEditor::Warmup)->text();
                                Type(w, "spring cup");
                                Press(w, Qt::Key_F10); // the advanced editor over it
                            },
                            [&](QWidget* w) {
                                // The advanced editor must be the active dialog here, or the
                                // typing would land in the main one. Its first field is the
                                // qualifying laps, as the "25" read back from the file shows.
                                QCOMPARE(w, static_cast<QWidget*>(&gp_->Settings().Advanced()));
                                gp_->Settings().Advanced().Field(0)->selectAll();
                                Type(w, "25");
                                Press(w, Qt::Key_Escape); // what was typed stays
                            },
                            [&](QWidget* w) {
                                // The Enters below are counted from the name field, so focus must
                                // be back there. Seven of them walk on to the last field and the
                                // eighth confirms.
                                QCOMPARE(main.focusWidget(), main.Field(GpSettingsEditor::Name));
                                for (int i = 0; i < 8; ++i)
                                    Press(w, Qt::Key_Return); // the last Enter confirms
                            }});
        Press(&list, Qt::Key_Insert);
        QVERIFY(script.Done());
        // The hint belongs to the list screen but changes while the editor is open: it offers F10
        // then, and the list's own keys again once the editor has closed.
        QCOMPARE(hint, ToQt(UpperCase("[ESC] " + Word("word_close") + "  [F10] " + Word("word_advanced"))));
        QCOMPARE(list.Messages()->text(), ToQt(UpperCase("[ESC] " + Word("word_close") + "  [F11] " +
                                                         Word("word_select") + "  [F1] " + Word("word_help"))));
        QCOMPARE(date, ToQt(gp::DateText(gp::SystemNow())));
        QCOMPARE(warmup, QString("45"));

        // The file name is made by the program and not known to the test, so it is taken from
        // Files() from here on.
        QCOMPARE(list.Files().size(), std::size_t(1));
        QCOMPARE(list.Grid().RowTotal(), 1); // the empty row was filled
        QCOMPARE(ToQt(list.Grid().Text(0, 1)), QString("SPRING CUP"));
        IniStore gp = test::Load(File(list.Files()[0]));
        // Creating a GP writes the settings and nothing else; no empty driver or race sections are
        // left behind.
        QCOMPARE(gp.Sections(), std::vector<std::string>{"config"});
        QCOMPARE(gp.Keys("config"), kSettingKeys);
        // The editor has a single warm-up field, yet the file has two warm-up keys: the preset 45
        // must turn up in both.
        QCOMPARE(gp.Read("config", "time_race_warmup"), std::string("45"));
        QCOMPARE(gp.Read("config", "time_qualifying_warmup"), std::string("45"));
        QCOMPARE(gp.Read("config", "qualifying_laps"), std::string("25"));
        QCOMPARE(gp.Read("config", "name"), std::string("SPRING CUP"));
    }

    void editShowsMissingKeysAsPresetsAndCancelWritesNothing()
    {
        test::SetParameterText("time_session_warmup", "33");
        // Three of the fifteen keys are present and one of them, race_laps, holds no number. This
        // covers both cases at once: a missing key and an unusable value.
        const auto file = Write("GP_20240101120000.INI", "[config]\r\nname=OLD\r\ndate=01/01/2024\r\nrace_laps=x\r\n");
        OpenList();
        ListEditor& main = gp_->Settings().Main();
        QString warmup, raceLaps;
        // The advanced fields are already filled when the main editor opens, so race laps can be
        // read without pressing F10.
        ModalScript cancel({[&](QWidget* w) {
            warmup = main.Field(GpSettingsEditor::Warmup)->text();
            raceLaps = gp_->Settings().Advanced().Field(GpSettingsEditor::RaceLaps)->text();
            Press(w, Qt::Key_Escape);
        }});
        Press(&gp_->List(), Qt::Key_Return);
        QVERIFY(cancel.Done());
        QCOMPARE(warmup, QString("33"));
        QCOMPARE(raceLaps, QString("x")); // shown as found
        // The preset 33 was on screen, but ESC must not turn shown presets into stored ones; the
        // key is still absent.
        QVERIFY(!test::Load(file).HasKey("config", "time_lap"));

        ModalScript rename({[&](QWidget* w) {
            main.Field(GpSettingsEditor::Name)->selectAll();
            Type(w, "new name");
            // Enter confirms only from the last field, so focus jumps there instead of walking
            // through the fields in between.
            main.Field(GpSettingsEditor::Delay)->setFocus();
            Press(w, Qt::Key_Return);
        }});
        Press(&gp_->List(), Qt::Key_Return);
        QVERIFY(rename.Done());
        QCOMPARE(ToQt(gp_->List().Grid().Text(0, 1)), QString("NEW NAME"));
        // Keys already there keep their place; the others are appended in order.
        std::vector<std::string> keys = {"name", "date", "race_laps"};
        // The file began with name, date and race_laps, so the result is those three followed by
        // the twelve others, from time_qualifying_warmup to race_restart. An edit must not reorder
        // what was there.
        for (const std::string& k : kSettingKeys)
            if (k != "name" && k != "date" && k != "race_laps")
                keys.push_back(k);
        QCOMPARE(test::Load(file).Keys("config"), keys);
    }

    void deleteAsksThePasswordBeforeAnyQuestion_data()
    {
        // Each row gives the parameter's value, what is typed at the prompt and whether the file
        // goes. The password column also decides which dialogs the test expects.
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("password"); // empty: no prompt expected
        QTest::addColumn<bool>("deleted");
        // clang-format off
        QTest::newRow("flag 0: two questions only") << "0" << "" << true;
        QTest::newRow("flag 1: right password") << "1" << "1234" << true;
        QTest::newRow("flag 1: wrong password stops") << "1" << "999" << false;
        // Of the three flag values tried, "0" alone skips the prompt; a parameter left empty falls
        // on the cautious side.
        QTest::newRow("empty flag asks too") << "" << "999" << false;
        // clang-format on
    }
    void deleteAsksThePasswordBeforeAnyQuestion()
    {
        QFETCH(QString, flag);
        QFETCH(QString, password);
        QFETCH(bool, deleted);
        test::SetParameterText("enable_ask_password_delete_gp", flag.toLatin1().constData());
        const auto file = Write("GP_20240101120000.INI", "[config]\r\nname=A\r\n");
        OpenList();
        // The steps are put together in the order the dialogs must appear: two for flag 0, three
        // for the right password, one for a wrong one. A dialog out of turn or one too many fails
        // the script.
        std::vector<ModalScript::Step> steps;
        QString first, second;
        if (!password.isEmpty())
            steps.push_back([&](QWidget* w) {
                QCOMPARE(w, static_cast<QWidget*>(&ThePasswordPrompt()));
                Type(w, password);
                Press(w, Qt::Key_Return);
            });
        if (deleted) {
            // The two questions are answered with different keys on purpose: Y and S both have to
            // count as yes for the file to be deleted.
            steps.push_back(Message(&first, Qt::Key_Y));
            steps.push_back(Message(&second, Qt::Key_S));
        }
        ModalScript script(steps);
        Press(&gp_->List(), Qt::Key_Delete);
        QVERIFY(script.Done()); // a question after a wrong password would be unexpected
        QCOMPARE(std::filesystem::exists(file), !deleted);
        if (deleted) {
            QCOMPARE(first, Shown("\r" + UpperCase(Word("frase_delete"))));
            QCOMPARE(second, Shown("\r" + UpperCase(Word("frase_shure"))));
            // After the last file is gone the grid keeps one blank row while Files() is empty, so
            // RowTotal() alone cannot tell an empty list from one with a single GP.
            QCOMPARE(gp_->List().Grid().RowTotal(), 1);
            QCOMPARE(ToQt(gp_->List().Grid().Text(0, 0)), QString());
            QVERIFY(gp_->List().Files().empty());
        }
    }

    void exportAndImport()
    {
        // The blank lines, the last one included, are part of the check: they would be lost or
        // moved if export or import parsed the file and wrote it again instead of copying its
        // bytes.
        const std::string bytes = "[config]\r\nname=CUP\r\n\r\n[pilots]\r\n1=ANA\r\n\r\n";
        Write("GP_20240101120000.INI", bytes);
        OpenList();
        QString missing;
        // Nothing has been put in the import folder yet, so F3 must answer with one message and
        // add no file.
        ModalScript noImport({Message(&missing)});
        Press(&gp_->List(), Qt::Key_F3);
        QVERIFY(noImport.Done());
        QCOMPARE(missing, Shown("\r" + UpperCase(Word("frase_file_not_found")) + " \"IMPORT/GP.DAT\" [ENTER]"));
        QCOMPARE(gp::ListGpFiles(folder_).size(), std::size_t(1));

        // An older export is in the way. The script below expects the closing message only, so the
        // file must be replaced without a question.
        Write("export/gp.dat", "older export");
        QString done;
        ModalScript exported({Message(&done)});
        Press(&gp_->List(), Qt::Key_F2);
        QVERIFY(exported.Done());
        QCOMPARE(done, Shown("\r" + UpperCase(Word("frase_process_done")) + " \"EXPORT/GP.DAT\"  [ENTER]"));
        QCOMPARE(test::Bytes(File("export/gp.dat")), bytes);

        // This form of copy_file throws when the target exists, so it also relies on the import
        // folder being there and holding no gp.dat.
        std::filesystem::copy_file(File("export/gp.dat"), File("import/gp.dat"));
        QString imported;
        ModalScript importing({Message(&imported)});
        Press(&gp_->List(), Qt::Key_F3);
        QVERIFY(importing.Done());
        QCOMPARE(imported, Shown("\r" + UpperCase(Word("frase_process_done")) + " [ENTER]"));
        // The import stands beside the original under a name of its own; it does not replace the
        // GP it was exported from.
        QCOMPARE(gp_->List().Files().size(), std::size_t(2)); // the list was reloaded
        // Both files must hold the same bytes, so the check need not know which of the two is the
        // imported one.
        for (const std::string& f : gp_->List().Files())
            QCOMPARE(test::Bytes(File(f)), bytes);
    }

    void exportThatCannotBeWrittenIsReported()
    {
        Write("GP_20240101120000.INI", "[config]\r\nname=CUP\r\n");
        // The folder has to go first, because a file cannot be written where a directory of that
        // name stands. With a plain file there, export/gp.dat cannot be created.
        std::filesystem::remove_all(folder_ / "export");
        Write("export", "a file where the folder should be");
        OpenList();
        QString shown;
        ModalScript script({Message(&shown)});
        Press(&gp_->List(), Qt::Key_F2);
        QVERIFY(script.Done());
        // The exact wording is left open; what matters is that the message names the target and
        // does not claim success.
        QVERIFY2(!shown.contains(ToQt(UpperCase(Word("frase_process_done")))), qPrintable(shown));
        QVERIFY(shown.contains("EXPORT"));
    }

    void driversAreNumberedAfterTheLastOne()
    {
        Write("GP_20240101120000.INI", "[config]\r\nname=CUP\r\n");
        OpenMenuOf("GP_20240101120000.INI");
        Press(&gp_->Menu(), Qt::Key_F2);
        GpDriversScreen& drivers = gp_->Drivers();
        QVERIFY(drivers.isVisible());
        QCOMPARE(drivers.TitleA()->text(), QString("CUP"));

        QString preset;
        ModalScript first({[&](QWidget* w) {
            // Reading selectedText() instead of text() proves that the preset word is selected, so
            // the first letter typed replaces it.
            preset = drivers.Editor().Field(0)->selectedText();
            Type(w, "ana");
            Press(w, Qt::Key_Return);
        }});
        Press(&drivers, Qt::Key_Insert);
        QVERIFY(first.Done());
        QCOMPARE(preset, ToQt(UpperCase(Word("word_name"))));
        QCOMPARE(drivers.Grid().RowTotal(), 1); // the empty row was filled
        AddDrivers({"bia", "carla", "dora", "eva"});
        QCOMPARE(Column(drivers.Grid(), 0), (QStringList{"1", "2", "3", "4", "5"}));
        QCOMPARE(Column(drivers.Grid(), 1), (QStringList{"ANA", "BIA", "CARLA", "DORA", "EVA"}));

        // Delete acts on the selected row, hence the selection first. A driver takes one question,
        // where a GP takes two. Rows count from 0, so row 4 is driver 5.
        auto removeRow = [&](int row) {
            drivers.Grid().Select(row);
            ModalScript yes({Keys({Qt::Key_Y})});
            Press(&drivers, Qt::Key_Delete);
            QVERIFY(yes.Done());
        };
        // Driver 5 was the last, so the highest number left is 4 and FABI gets 5 again.
        removeRow(4);
        AddDrivers({"fabi"});
        QCOMPARE(Column(drivers.Grid(), 0), (QStringList{"1", "2", "3", "4", "5"}));
        // This takes out driver 3 from the middle. The highest number is still 5, so GABI becomes
        // 6 and the gap at 3 stays; the others are not renumbered, since their numbers are the
        // keys in the file.
        removeRow(2);
        AddDrivers({"gabi"});
        QCOMPARE(Column(drivers.Grid(), 0), (QStringList{"1", "2", "4", "5", "6"}));
        QCOMPARE(test::Load(File("GP_20240101120000.INI")).Keys("pilots"),
                 (std::vector<std::string>{"1", "2", "4", "5", "6"}));

        // Renaming, then ESC back to the menu and to the list.
        drivers.Grid().Select(0);
        // Typing replaces the old name without clearing it first; were it not selected, the file
        // would hold both names run together.
        ModalScript rename({[&](QWidget* w) {
            QCOMPARE(drivers.Editor().Field(0)->text(), QString("ANA"));
            Type(w, "ana maria");
            Press(w, Qt::Key_Return);
        }});
        Press(&drivers, Qt::Key_Return);
        QVERIFY(rename.Done());
        QCOMPARE(test::Load(File("GP_20240101120000.INI")).Read("pilots", "1"), std::string("ANA MARIA"));
        // Each ESC closes one level and brings back the screen it was opened from: drivers to
        // menu, menu to list.
        Press(&drivers, Qt::Key_Escape);
        QVERIFY(!drivers.isVisible());
        QVERIFY(gp_->Menu().isVisible());
        Press(&gp_->Menu(), Qt::Key_Escape);
        QVERIFY(!gp_->Menu().isVisible());
        QVERIFY(gp_->List().isVisible());
    }

    // An empty list names the keys that make its first row; once it has one,
    // the usual line comes back.
    void emptyListsShowTheKeysThatMakeTheirFirstRow()
    {
        // Puts the screen's own keys between the fixed ESC and F1 parts. With no keys of its own a
        // screen shows just those two.
        auto line = [](const std::string& keys) {
            return ToQt(UpperCase("[ESC] " + Word("word_close") + keys + "  [F1] " + Word("word_help")));
        };
        const QString insert = line("  [INS] " + Word("word_insert"));
        OpenList();
        QCOMPARE(gp_->List().Messages()->text(), insert);
        // A file without a date (its first cell empty) is no empty list.
        Write("GP_20240101120000.INI", "[config]\r\nname=CUP\r\ndate=\r\n");
        // The file was written behind the open list, which does not see it until it is reloaded.
        gp_->List().Reload();
        QCOMPARE(gp_->List().Messages()->text(), line("  [F11] " + Word("word_select")));

        OpenMenuOf("GP_20240101120000.INI");
        Press(&gp_->Menu(), Qt::Key_F2);
        GpDriversScreen& drivers = gp_->Drivers();
        QCOMPARE(drivers.Messages()->text(), insert);
        AddDrivers({"ana"});
        QCOMPARE(drivers.Messages()->text(), line(""));
        {
            // The block ends this script before AddDrivers() below makes its own, so two scripts
            // never wait for dialogs at the same time.
            ModalScript yes({Keys({Qt::Key_Y})});
            Press(&drivers, Qt::Key_Delete);
            QVERIFY(yes.Done());
        }
        QCOMPARE(drivers.Messages()->text(), insert); // the last driver deleted
        // The driver is added again because the qualifying order further down needs someone to put
        // in its first row.
        AddDrivers({"ana"});
        Press(&drivers, Qt::Key_Escape);

        Press(&gp_->Menu(), Qt::Key_F4);
        QVERIFY(gp_->RaceList().isVisible());
        QCOMPARE(gp_->RaceList().Messages()->text(),
                 line("  [INS] " + Word("word_insert") + "  [F2] " + Word("word_assistent")));
        Press(&gp_->RaceList(), Qt::Key_Escape);

        Press(&gp_->Menu(), Qt::Key_F3);
        Press(&gp_->QualifyingMenu(), Qt::Key_F2);
        GpOrderScreen& order = gp_->QualifyingOrder();
        QVERIFY(order.isVisible());
        QCOMPARE(order.Messages()->text(), line("  [INS] " + Word("word_insert") + "  [F2] " + Word("word_sequence") +
                                                "  [F3] " + Word("word_random")));
        Press(&order, Qt::Key_F2);
        QCOMPARE(order.Grid().RowTotal(), 1);
        // One row in the grid would fit a blank row too; the changed key line is what shows that
        // F2 really filled it.
        QCOMPARE(order.Messages()->text(), line(""));
    }

    void driversCannotBeDeletedOnceAnOrderOrARaceExists_data()
    {
        // Each row is a piece of file text appended to the same GP, so either section alone must
        // be enough to block a deletion.
        QTest::addColumn<QString>("section");
        // clang-format off
        QTest::newRow("a race") << "[races]\r\n1=RACE A\r\n";
        QTest::newRow("a qualifying order") << "[qualifying_order]\r\n1=2\r\n";
        // clang-format on
    }
    void driversCannotBeDeletedOnceAnOrderOrARaceExists()
    {
        QFETCH(QString, section);
        const auto file = Write("GP_20240101120000.INI",
                                "[config]\r\nname=CUP\r\n[pilots]\r\n1=ANA\r\n2=BIA\r\n3=EVA\r\n" +
                                    section.toStdString());
        // The screen is opened straight on the file, without list and menu, so the GP name for the
        // title has to be passed along.
        gp_->Drivers().Open(file, "CUP");
        // Row 2 is EVA, driver 3, while the order holds driver 2. The refusal must come from the
        // order or race existing at all, not from this driver being in it.
        gp_->Drivers().Grid().Select(2); // in no order
        QString shown;
        ModalScript script({Message(&shown)});
        Press(&gp_->Drivers(), Qt::Key_Delete);
        QVERIFY(script.Done()); // no question after the refusal
        QCOMPARE(shown, Shown("\r" + UpperCase(Word("frase_delete_deny") + " [ENTER]")));
        QCOMPARE(test::Load(file).Keys("pilots").size(), std::size_t(3));
        QCOMPARE(gp_->Drivers().Grid().RowTotal(), 3);
    }

    void locateFindsTheExactName_data()
    {
        // The grid holds ANA MARIA, BIA, ANA and EVA in rows 0 to 3. "ana" must pass over row 0
        // and stop at row 2, so the whole name is compared and case does not count; "an" fits
        // none.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("selected");
        // clang-format off
        QTest::newRow("ana finds ANA, not ANA MARIA") << "ana" << 2;
        QTest::newRow("blanks around are trimmed") << "  ana maria " << 0;
        QTest::newRow("no match keeps the selection") << "an" << 3;
        // clang-format on
    }
    void locateFindsTheExactName()
    {
        QFETCH(QString, typed);
        QFETCH(int, selected);
        const auto file = Write("GP_20240101120000.INI",
                                "[config]\r\nname=CUP\r\n[pilots]\r\n1=ANA MARIA\r\n2=BIA\r\n3= ANA \r\n4=EVA\r\n");
        gp_->Drivers().Open(file, "CUP");
        // The search starts from EVA, whom none of the typed names match, so a kept selection (3)
        // cannot be mistaken for a hit.
        gp_->Drivers().Grid().Select(3);
        QString title;
        ModalScript script({[&](QWidget* w) {
            title = TheInputString().Title()->text();
            Type(w, typed);
            Press(w, Qt::Key_Return);
        }});
        Press(&gp_->Drivers(), Qt::Key_F5);
        QVERIFY(script.Done());
        QCOMPARE(title, ToQt(UpperCase(Word("word_locate"))));
        QCOMPARE(gp_->Drivers().Grid().Selected(), selected);
    }

    void pronounceAndPrint()
    {
        const auto empty = Write("GP_20240101120000.INI", "[config]\r\nname=CUP\r\n");
        gp_->Drivers().Open(empty, "CUP");
        Press(&gp_->Drivers(), Qt::Key_F10);
        Press(&gp_->Drivers(), Qt::Key_F6);
        QVERIFY(voice_.said.empty()); // the empty row says and prints nothing
        QCOMPARE(listingsShown_, 0);

        std::string pilots = "[config]\r\nname=CUP\r\n[pilots]\r\n";
        // Seventy drivers are more than one printed page takes but fewer than two, so exactly one
        // page break is expected.
        for (int n = 1; n <= 70; ++n)
            pilots += std::to_string(n) + "=DRIVER " + std::to_string(n) + "\r\n";
        const auto file = Write("GP_20240102120000.INI", pilots);
        gp_->Drivers().Open(file, "CUP");
        // Row 6 counted from 0 is driver 7, the name the voice must get.
        gp_->Drivers().Grid().Select(6);
        Press(&gp_->Drivers(), Qt::Key_F10);
        QCOMPARE(voice_.said, std::vector<std::string>{"queue DRIVER 7"});
        Press(&gp_->Drivers(), Qt::Key_F6);
        QCOMPARE(listingsShown_, 1);
        const std::string listing = test::Bytes(ListingFilePath());
        // Seven head lines, so driver 53 ends line 60 and the feed follows him.
        const auto feed = listing.find('\f');
        QVERIFY(feed != std::string::npos);
        QVERIFY(listing.substr(0, feed).ends_with("\r\n53-DRIVER 53\r\n"));
        // The 17 drivers left after the break do not fill the second page, and the listing must
        // not end with a further feed.
        QCOMPARE(listing.find('\f', feed + 1), std::string::npos);
    }

    void correctionsKeepWhatIsTyped()
    {
        const auto file = Write("GP_20240101120000.INI", "[config]\r\nname=CUP\r\n[pilots]\r\n3=CARLA\r\n");
        OpenMenuOf("GP_20240101120000.INI");
        Press(&gp_->Menu(), Qt::Key_F8);
        GpDriverValuesScreen& corrections = gp_->Corrections();
        QVERIFY(corrections.isVisible());
        QCOMPARE(corrections.TitleA()->text(), QString("CUP"));
        // Enter in the driver field moves on to the value, and Enter in the value confirms. The
        // driver field starts at "0", which the typed number replaces.
        auto add = [&](const QString& pilot, const QString& value) {
            ModalScript script({[&](QWidget* w) {
                QCOMPARE(corrections.Editor().Field(0)->text(), QString("0"));
                Type(w, pilot);
                Press(w, Qt::Key_Return);
                Type(w, value);
                Press(w, Qt::Key_Return);
            }});
            Press(&corrections, Qt::Key_Insert);
            QVERIFY(script.Done());
        };
        // A driver field that could not stand as a key of the file keeps the focus.
        ModalScript refused({[&](QWidget* w) {
            // An empty text, a comment sign, an equals sign and an opening bracket would each make
            // a line that is not read back as this key. The text is set directly so that each try
            // starts from exactly that content.
            for (const char* bad : {"", "#3", "3=4", "[3"}) {
                corrections.Editor().Field(0)->setText(bad);
                Press(w, Qt::Key_Return);
                QCOMPARE(corrections.Editor().focusWidget(), corrections.Editor().Field(0));
            }
            Press(w, Qt::Key_Escape);
        }});
        Press(&corrections, Qt::Key_Insert);
        QVERIFY(refused.Done());
        add("3", "-2");
        QCOMPARE(test::Load(file).SectionPairs("pilots_corrections"), (IniStore::Pairs{{"3", "-2"}}));
        QCOMPARE(corrections.Grid().Row(0), (std::vector<std::string>{"3", "CARLA", "-2"}));
        // Driver 3 has a correction already. The file has one key for each driver, so 4 replaces
        // -2 there, while the grid gets another row.
        add("3", "4");
        add("9", "x");
        // A correction need not be a number and its driver need not exist: "x" is kept in
        // capitals, and driver 9 is shown with an empty name.
        QCOMPARE(test::Load(file).SectionPairs("pilots_corrections"), (IniStore::Pairs{{"3", "4"}, {"9", "X"}}));
        QCOMPARE(corrections.Grid().RowTotal(), 3); // a second row for driver 3 until reopened
        QCOMPARE(corrections.Grid().Row(2), (std::vector<std::string>{"9", "", "X"}));

        // Enter changes the value only; the driver field cannot be edited.
        corrections.Grid().Select(0);
        bool driverLocked = false;
        ModalScript change({[&](QWidget* w) {
            driverLocked = corrections.Editor().Field(0)->isReadOnly();
            QCOMPARE(corrections.Editor().focusWidget(), corrections.Editor().Field(1));
            Type(w, "-1");
            Press(w, Qt::Key_Return);
        }});
        Press(&corrections, Qt::Key_Return);
        QVERIFY(change.Done());
        QVERIFY(driverLocked);
        QCOMPARE(test::Load(file).Read("pilots_corrections", "3"), std::string("-1"));

        ModalScript yes({Keys({Qt::Key_Y})});
        Press(&corrections, Qt::Key_Delete);
        QVERIFY(yes.Done());
        QVERIFY(!test::Load(file).HasKey("pilots_corrections", "3"));
        // The rows were 3, 3 and 9. Deleting takes one row and the key, so a row for driver 3
        // remains on screen although the file has no correction for him.
        QCOMPARE(corrections.Grid().RowTotal(), 2);
    }

    void zonesOfARace()
    {
        const auto file = Write(
            "GP_20240101120000.INI",
            "[config]\r\nname=CUP\r\n[pilots]\r\n1=ANA\r\n[races]\r\n2=RACE B\r\n[race_2_zones]\r\n1=4\r\n");
        GpDriverValuesScreen& zones = gp_->Zones();
        // The race is given by its number, not its row: "2" is the key in "races" and selects the
        // section race_2_zones, though it is the only race in the file.
        zones.OpenZones("2", file, "CUP", "RACE B");
        QCOMPARE(zones.TitleA()->text(), QString("CUP - RACE B"));
        QCOMPARE(zones.TitleB()->text(), ToQt(UpperCase(Word("word_corrections") + " " + Word("word_zones"))));
        QCOMPARE(zones.Grid().Row(0), (std::vector<std::string>{"1", "ANA", "4"}));
        // The value has focus when a row is edited, so the number can be typed at once.
        ModalScript change({TypeThen("7", {Qt::Key_Return})});
        Press(&zones, Qt::Key_Return);
        QVERIFY(change.Done());
        QCOMPARE(test::Load(file).Read("race_2_zones", "1"), std::string("7"));
    }

    void menuOptionsOnAGpWithoutRaces()
    {
        Write("GP_20240101120000.INI", "[config]\r\nname=CUP\r\ndate=02/03/2024\r\n[pilots]\r\n1=ANA\r\n");
        OpenMenuOf("GP_20240101120000.INI");
        GpMenuPage& menu = gp_->Menu();
        QCOMPARE(menu.TitleA()->text(), QString("CUP"));
        QCOMPARE(menu.TitleB()->text(), ToQt(UpperCase(Word("word_options") + " " + Word("word_gp"))));

        Press(&menu, Qt::Key_F5);
        GpResultsPage& standings = gp_->Standings();
        QVERIFY(standings.isVisible());
        QCOMPARE(standings.TitleA()->text(), QString("CUP"));
        QCOMPARE(standings.TitleB()->text(), ToQt(UpperCase(Word("word_result"))));
        // ANA is entered as a driver but has run no session, so even her row stays blank: the
        // standings come from session results, not from the driver list.
        for (int row = 0; row < GpResultsPage::kRowsShown; ++row)
            for (int column = 0; column < 7; ++column)
                QCOMPARE(ToQt(standings.CellText(row, column)), QString());
        Press(&standings, Qt::Key_Escape);
        QVERIFY(menu.isVisible() && !standings.isVisible());

        // Listing and report are made even with no race run; both keys must reach their callbacks,
        // not stop at an empty table.
        Press(&menu, Qt::Key_F6);
        QCOMPARE(listingsShown_, 1);
        Press(&menu, Qt::Key_F7);
        QCOMPARE(reportsShown_.size(), std::size_t(1));
        QVERIFY(std::filesystem::exists(reportsShown_[0]));
        QCOMPARE(reportsShown_[0].parent_path(), folder_ / "html" / "gp");
        QCOMPARE(reportNames_, std::vector<std::string>{"CUP"});

        Press(&menu, Qt::Key_F3);
        QVERIFY(gp_->QualifyingMenu().isVisible());
        QCOMPARE(gp_->QualifyingMenu().TitleA()->text(), QString("CUP"));
        Press(&gp_->QualifyingMenu(), Qt::Key_Escape);
        QVERIFY(menu.isVisible() && !gp_->QualifyingMenu().isVisible());

        Press(&menu, Qt::Key_F4);
        QVERIFY(gp_->RaceList().isVisible());
        QCOMPARE(gp_->RaceList().TitleA()->text(), QString("CUP"));
        Press(&gp_->RaceList(), Qt::Key_Escape);
        QVERIFY(menu.isVisible());
    }

    void standingsPageAndOrders()
    {
        // Two races' worth of laps for three drivers, and a correction.
        std::string bytes =
            "[config]\r\nname=CUP\r\nrace_1_session_count=1\r\nrace_1_session_run=2\r\n"
            "[pilots]\r\n1=ANA\r\n2=BIA\r\n3=EVA\r\n[pilots_corrections]\r\n3=-2\r\n[races]\r\n1=RACE A\r\n"
            "[race_1_1]\r\nrun=1\r\n"
            "slot_1_pilot_number=1\r\nslot_1_pilot_name=ANA\r\nslot_1_laps=10\r\n"
            "slot_2_pilot_number=2\r\nslot_2_pilot_name=BIA\r\nslot_2_laps=12\r\n"
            "slot_3_pilot_number=3\r\nslot_3_pilot_name=EVA\r\nslot_3_laps=13\r\n";
        Write("GP_20240101120000.INI", bytes);
        OpenMenuOf("GP_20240101120000.INI");
        Press(&gp_->Menu(), Qt::Key_F5);
        GpResultsPage& page = gp_->Standings();
        // The laps are ANA 10, BIA 12 and EVA 13. The correction of -2 brings EVA to 11, so she
        // falls behind BIA and the gap shown is 12 - 11 = 1.
        QCOMPARE(ToQt(page.CellText(0, 1)), QString("BIA"));
        QCOMPARE(ToQt(page.CellText(1, 1)), QString("EVA")); // 13 - 2
        QCOMPARE(ToQt(page.CellText(1, 2)), QString("11"));
        QCOMPARE(ToQt(page.CellText(1, 3)), QString("+1"));
        QCOMPARE(ToQt(page.CellText(2, 0)), QString("3"));
        // The yellow column tells the operator which order is in use: column 2 for laps, column 5
        // for the mean after F10, with the former one back to black.
        QCOMPARE(page.DataCell(0, 2).Background(), QColor(255, 255, 0)); // laps lit
        Press(&page, Qt::Key_F10);
        QVERIFY(page.MeanOrder());
        QCOMPARE(page.DataCell(0, 5).Background(), QColor(255, 255, 0)); // mean lit
        QCOMPARE(page.DataCell(0, 2).Background(), QColor(0, 0, 0));
        Press(&page, Qt::Key_PageDown); // three rows: the page stays
        QCOMPARE(page.Top(), 0);
        Press(&page, Qt::Key_Escape);
    }

    void pagesHeldOverASessionRunTheirClockAgainFromTheMenus()
    {
        // Over a waiting session a page's clock is held for the countdown;
        // opened from its menu afterwards it shows the time of day again.
        const auto file = Write("GP_20240101120000.INI",
                                "[config]\r\nname=CUP\r\n[pilots]\r\n1=ANA\r\n[races]\r\n1=RACE A\r\n");
        OpenMenuOf("GP_20240101120000.INI");
        using Kind = ResultsWindowRequest::Kind;
        struct Case {
            Kind kind;
            FramePage* page;
            FramePage* menu; // nullptr: the GP menu, left open
        };
        // The GP menu was opened above and stays open through all turns, so its case carries no
        // menu; the other two menus are opened and closed within their turn.
        const Case cases[] = {{Kind::Gp, &gp_->Standings(), nullptr},
                              {Kind::Race, &gp_->RaceResults(), &gp_->RaceMenu()},
                              {Kind::Qualifying, &gp_->QualifyingResults(), &gp_->QualifyingMenu()}};
        ResultsWindows windows = gp_->SessionResults();
        for (const Case& c : cases) {
            // This is the way a running session puts up its results page, with the clock held. It
            // has to be hidden again before the menu opens the same page object.
            windows.show({c.kind, file.string(), "1", "CUP", "RACE A"});
            QVERIFY(c.page->isVisible() && !c.page->ClockRunning());
            windows.hide();
            // F5 is sent to a menu that knows its race or GP, so that menu is opened on the file
            // first.
            if (c.kind == Kind::Race)
                gp_->RaceMenu().Open({"1", file, "CUP", "RACE A"});
            else if (c.kind == Kind::Qualifying)
                gp_->QualifyingMenu().Open(file, "CUP");
            Press(c.menu ? c.menu : &gp_->Menu(), Qt::Key_F5);
            QVERIFY(c.page->isVisible());
            // The held state sits in the page and would survive hiding; opening from a menu has to
            // start the clock again.
            QVERIFY(c.page->ClockRunning());
            Press(c.page, Qt::Key_Escape);
            if (c.menu)
                Press(c.menu, Qt::Key_Escape);
        }
    }

    void standingsPageMovesTenRowsAtATime()
    {
        // The text ends inside [pilots] so that the loop below can append driver lines to it; the
        // session sections are kept apart and joined on afterwards.
        std::string bytes = "[config]\r\nname=CUP\r\nrace_1_session_count=2\r\n[races]\r\n1=A\r\n[pilots]\r\n";
        std::string sessions[2] = {"[race_1_1]\r\nrun=1\r\n", "[race_1_2]\r\nrun=1\r\n"};
        for (int n = 1; n <= 12; ++n) {
            bytes += std::to_string(n) + "=D" + std::to_string(n) + "\r\n";
            // A session has eight lanes, so twelve drivers need two. Driver 8 gets lane 8 of the
            // first session; driver 9 gives 8 % 8 + 1 = 1 and 8 / 8 = 1, lane 1 of the second.
            const int lane = (n - 1) % 8 + 1;
            std::string& s = sessions[(n - 1) / 8];
            const std::string slot = "slot_" + std::to_string(lane);
            // Laps fall from 99 for driver 1 to 88 for driver 12, with no ties, so in laps order
            // place and driver number are the same.
            s += slot + "_pilot_number=" + std::to_string(n) + "\r\n" + slot + "_pilot_name=D" + std::to_string(n) +
                 "\r\n" + slot + "_laps=" + std::to_string(100 - n) + "\r\n";
        }
        const auto file = Write("GP_20240101120000.INI", bytes + sessions[0] + sessions[1]);
        // The menu takes the name before the file, the other way round from Drivers().Open() and
        // QualifyingMenu().Open().
        gp_->Menu().Open("CUP", file);
        Press(&gp_->Menu(), Qt::Key_F5);
        GpResultsPage& page = gp_->Standings();
        auto shown = [&] {
            QStringList rows;
            for (int r = 0; r < GpResultsPage::kRowsShown; ++r)
                rows << ToQt(page.CellText(r, 0) + " " + page.CellText(r, 1));
            return rows;
        };
        QCOMPARE(shown().first(), QString("1 D1"));
        Press(&page, Qt::Key_PageDown);
        // With twelve drivers and ten rows the top can go no further than 12 - 10 = 2, so the page
        // moves two rows and stays full, ending with driver 12.
        QCOMPARE(shown().first(), QString("3 D3"));
        QCOMPARE(shown().last(), QString("12 D12"));
        Press(&page, Qt::Key_PageDown);
        QCOMPARE(page.Top(), 2);
        Press(&page, Qt::Key_PageUp);
        QCOMPARE(shown().first(), QString("1 D1"));
        // The page is moved down first; otherwise F10 would leave the top at 0 without proving
        // that it resets it.
        Press(&page, Qt::Key_PageDown);
        Press(&page, Qt::Key_F10); // back to the top in mean order
        QCOMPARE(page.Top(), 0);
        QCOMPARE(ToQt(page.CellText(0, 0)), QString("1"));
        Press(&page, Qt::Key_Escape);
        // Each opening starts again at the top in laps order.
        Press(&gp_->Menu(), Qt::Key_F5);
        // The page was closed in mean order and is the same object, so opening it has to reset the
        // order as well as the top row.
        QVERIFY(!page.MeanOrder());
        QCOMPARE(shown().first(), QString("1 D1"));
        Press(&page, Qt::Key_Escape);
    }

    void aGpFileRemovedMeanwhileIsNotMadeAnew()
    {
        const auto file = Write("GP_20240101120000.INI", "[config]\r\nname=CUP\r\n");
        OpenMenuOf("GP_20240101120000.INI");
        // Removed while the menu still holds its path. Saving to a missing file could create it
        // afresh with a few keys only, which is what this test rules out.
        std::filesystem::remove(file);
        for (Qt::Key key : {Qt::Key_F2, Qt::Key_F8}) {
            QString shown;
            // The script has one step, a message naming the file; an editor or a second dialog
            // would fail it.
            ModalScript script({Message(&shown)});
            Press(&gp_->Menu(), key);
            QVERIFY(script.Done());
            QVERIFY(shown.contains("GP_20240101120000.INI"));
        }
        Press(&gp_->Menu(), Qt::Key_Escape);
        ModalScript edit({Message(nullptr)});
        // The list still shows the row, since it has not been reloaded, so editing meets the
        // missing file too.
        Press(&gp_->List(), Qt::Key_Return);
        QVERIFY(edit.Done()); // the message, no editor
        QVERIFY(!std::filesystem::exists(file));
    }

    void aBrokenFileOpensAndShowsWhatItHolds()
    {
        Write("GP_20240101120000.INI",
              "[config]\r\nname=<b>CUP</b>\r\ntime_lap=fast\r\nrace_1_session_count=1\r\n[pilots]\r\n1=<i>ANA</"
              "i>\r\nnot a line\r\n"
              "[races]\r\n1=R\r\n[race_1_1]\r\nrun=1\r\nslot_1_pilot_number=1\r\nslot_1_pilot_name=<i>ANA</"
              "i>\r\nslot_1_laps=many\r\n");
        // A file without sections and with a lower-case name is still listed, so one unreadable GP
        // neither disappears nor keeps the other from opening.
        Write("gp_lower.ini", "garbage without sections");
        OpenList();
        QCOMPARE(gp_->List().Files().size(), std::size_t(2));
        OpenMenuOf("GP_20240101120000.INI");
        // The tags come out as plain characters. The title is put in capitals, tags included,
        // while driver names below keep the case they have in the file.
        QCOMPARE(gp_->Menu().TitleA()->text(), QString("<B>CUP</B>"));
        Press(&gp_->Menu(), Qt::Key_F2);
        QCOMPARE(ToQt(gp_->Drivers().Grid().Text(0, 1)), QString("<i>ANA</i>"));
        Press(&gp_->Drivers(), Qt::Key_Escape);
        Press(&gp_->Menu(), Qt::Key_F5);
        // The laps "many" are no number, yet the driver still gets his row in the standings.
        QCOMPARE(ToQt(gp_->Standings().CellText(0, 1)), QString("<i>ANA</i>"));
        Press(&gp_->Standings(), Qt::Key_Escape);
        Press(&gp_->Menu(), Qt::Key_F7);
        QCOMPARE(reportsShown_.size(), std::size_t(1));
        const std::string report = test::Bytes(reportsShown_[0]);
        // On screen the name is shown raw, but in the HTML report the angle brackets must be
        // escaped, or the name would become markup. Both are checked: the raw form absent, the
        // escaped one present.
        QVERIFY(report.find("<i>ANA</i>") == std::string::npos);
        QVERIFY(report.find("&lt;i&gt;ANA&lt;/i&gt;") != std::string::npos);
    }
};

// Provides main() with an application object and runs the private slots. The class is declared in
// this source file, so its generated moc code has to be included here for Q_OBJECT to link.
QTEST_MAIN(GpScreensTest)
#include "gp_screens_test.moc"
