// The set-up pages of the system menu: the lanes page and its dialog, the
// parameters page, and the lane usage page, driven by keys as an operator
// would, against a configuration in memory or in a temporary program folder.
#include "foundation/atomic_file.h"
#include "foundation/event_log.h"
#include "foundation/ini_store.h"
#include "foundation/short_date.h"
#include "foundation/startup.h"
#include "foundation/text_codec.h"
#include "rental/screens/usage_page.h"
#include "rental/usage_file.h"
#include "results/listings/listing_writer.h"
#include "screen_test_support.h"
#include "screens/lanes_page.h"
#include "screens/message_box.h"
#include "screens/parameter_edit_window.h"
#include "screens/parameters_page.h"
#include "screens/qt_text.h"
#include "screens/string_grid.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace quen;
using test::Press;
using test::Type;
using test::WhenModal;

namespace {

// Only the language is given, and the defaults fill in the rest. LoadColors comes after
// LoadParameters because the colour names depend on the current language.
void UseLanguage(const char* section)
{
    Config().OpenInMemory(std::string("[parameters]\nlanguage=") + section + "\n");
    Config().WriteAllDefaults();
    Config().LoadParameters();
    LoadColors();
    LoadLanes();
}

// A whole row as text, so that one comparison covers all its columns.
std::vector<std::string> Row(const QTableWidget* grid, int row)
{
    std::vector<std::string> cells;
    for (int c = 0; c < grid->columnCount(); ++c)
        cells.push_back(GridCell(grid, row, c));
    return cells;
}

// Types each text into the field that has the focus, then ENTER.
void Answer(QWidget* dialog, const std::vector<QString>& texts)
{
    // A null QString leaves the field as it is and only presses ENTER; a text replaces what was
    // there. {QString(), "red"} keeps the first field and puts red into the second. The target is
    // looked up anew each time, so when the dialog refuses a value and keeps the focus, the next
    // text goes into the same field.
    for (const QString& text : texts) {
        if (!text.isNull()) {
            if (auto* edit = qobject_cast<QLineEdit*>(test::KeyTarget(dialog)))
                edit->clear();
            Type(dialog, text);
        }
        Press(dialog, Qt::Key_Return);
    }
}

// The page shows one row per parameter in the order of this list, so the index is also the grid
// row. An unknown key gives -1.
int RowOfParameter(const char* key)
{
    const auto& list = Config().ParameterList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].first == key)
            return static_cast<int>(i);
    return -1;
}

// The message box's text once it shows, answered with ENTER.
QTimer* ReadMessageBox(QString* shown)
{
    // shown is written later, from inside the box's event loop, so it must outlive the returned
    // timer.
    return WhenModal([shown](QWidget* box) {
        *shown = TheMessageBox().Text()->text();
        Press(box, Qt::Key_Return);
    });
}

} // namespace

// The log is opened once, but the configuration is rebuilt before each test, so an edit made in
// one does not reach the next. Most pages are local objects driven through the same key presses an
// operator would use.
class SetupPagesTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase()
    {
        test::InstallRouter();
        QVERIFY(OpenLog(dir_.filePath("day.LOG").toStdString()));
    }

    // QtTest calls this before every test function and before each row of a data-driven one.
    void init()
    {
        UseLanguage("language_us");
        Program().folder = dir_.path().toStdString();
    }

    void lanesGridShowsTheTable()
    {
        LanesPage page;
        page.Fill();
        QCOMPARE(page.Grid()->rowCount(), 8);
        QCOMPARE(page.Grid()->columnCount(), 6);
        // Rows count from 0 and lanes from 1, so row 3 is lane 4. The columns are number, active
        // flag, colour, next lane, sensor and relay.
        QCOMPARE(Row(page.Grid(), 3), (std::vector<std::string>{"4", "1", "orange", "2", "4", "4"}));
        QCOMPARE(Row(page.Grid(), 7), (std::vector<std::string>{"8", "1", "black", "6", "8", "8"}));
    }

    void laneEditIsStoredAndUsedOnceThePageHides()
    {
        LanesPage page;
        page.Fill();
        page.ShowPage();
        page.Grid()->setCurrentCell(1, 0);
        bool focusKept = false;
        // The dialog runs inside the ENTER pressed below, so this must be armed first. The page's
        // edits are checked only after that key press has returned.
        WhenModal([&](QWidget* w) {
            QCOMPARE(page.Editor().Field(kLaneNumber)->text(), QString("2"));
            QCOMPARE(page.Editor().Field(kLaneColor)->text(), QString("white"));
            // The number cannot take the focus, so the first answer lands in the active flag.
            QVERIFY(page.Editor().Field(kLaneNumber)->focusPolicy() == Qt::NoFocus);
            Answer(w, {"x"}); // not a number: the focus stays on the active flag
            // Kept in a flag and checked once the dialog has closed, since a failing QVERIFY would
            // only leave this lambda.
            focusKept = w->focusWidget() == page.Editor().Field(kLaneActive);
            // The five answers run from the active flag to the relay. "six" is refused there, so
            // the focus stays and the "6" that follows completes the dialog.
            Answer(w, {"0", "RED", "4", "5", "six"});
            focusKept = focusKept && w->focusWidget() == page.Editor().Field(kLaneRelay);
            Answer(w, {"6"});
        });
        Press(&page, Qt::Key_Return);
        QVERIFY(focusKept);
        QCOMPARE(Row(page.Grid(), 1), (std::vector<std::string>{"2", "0", "red", "4", "5", "6"}));
        const IniStore& store = Config().Store();
        QCOMPARE(store.Read("slots", "active_2"), std::string("0"));
        // The store keeps the colour's number, red being 1, while the grid shows its name in lower
        // case.
        QCOMPARE(store.Read("slots", "color_2"), std::string("1"));
        QCOMPARE(store.Read("slots", "next_2"), std::string("4"));
        QCOMPARE(store.Read("slots", "sensor_2"), std::string("5"));
        QCOMPARE(store.Read("slots", "relay_2"), std::string("6"));

        // The grid, not the table, shows the edit while the page is open.
        QVERIFY(LaneActive(2));
        // Leaving the page is what loads the lanes again from the store, so the same functions now
        // answer with the edited values.
        Press(&page, Qt::Key_Escape);
        QVERIFY(!page.isVisible());
        QVERIFY(!LaneActive(2));
        QCOMPARE(LaneColorValue(2), 255);
        QCOMPARE(LaneColorName(2), std::string("red"));
        QCOMPARE(LaneNext(2), 4);
        QCOMPARE(LaneSensor(2), 5);
        QCOMPARE(LaneRelay(2), 6);
        // Eight lanes, all active by default, less lane 2, which was switched off.
        QCOMPARE(ActiveLaneCount(), 7);
    }

    void laneEditEscapeAndSignedNumbers()
    {
        LanesPage page;
        page.Fill();
        page.ShowPage();
        page.Grid()->setCurrentCell(2, 0);
        // Only two of the five fields are confirmed before ESC. Lane 3 is green already, so it is
        // the active flag, still 1 in the grid, that shows the answers were dropped.
        WhenModal([](QWidget* w) {
            Answer(w, {"0", "green"});
            Press(w, Qt::Key_Escape);
        });
        Press(&page, Qt::Key_Return);
        QCOMPARE(Row(page.Grid(), 2), (std::vector<std::string>{"3", "1", "green", "5", "3", "3"}));
        QCOMPARE(Config().Store().Read("slots", "color_3"), std::string("3")); // the default, untouched

        // Numbers are kept as LoadLanes reads them back.
        WhenModal([](QWidget* w) { Answer(w, {" +1 ", QString(), "07", QString(), QString()}); });
        Press(&page, Qt::Key_Return);
        QCOMPARE(Config().Store().Read("slots", "active_3"), std::string("1"));
        QCOMPARE(Config().Store().Read("slots", "next_3"), std::string("7"));
        // Hiding the page directly reloads the lanes just as ESC does.
        page.hide();
        QVERIFY(LaneActive(3));
        QCOMPARE(LaneNext(3), 7);
    }

    void colourNamesInTheCurrentLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // A name that matches no colour is not refused: it is stored as 0 and shown as the word
        // for none. Names are matched in the current language alone, so "red" counts as unknown in
        // Portuguese.
        QTest::newRow("capitals match") << "language_us" << "PURPLE" << "7" << "purple";
        QTest::newRow("typo is no colour") << "language_us" << "purpel" << "0" << "none";
        QTest::newRow("portuguese name") << "language_pt" << "Vermelha" << "1" << "vermelha";
        QTest::newRow("english name in portuguese") << "language_pt" << "red" << "0" << "nenhuma";
    }
    void colourNamesInTheCurrentLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // Replaces the English set-up made by init, and must come before Fill, which puts the
        // colour names into the grid.
        UseLanguage(language.toLatin1().constData());
        LanesPage page;
        page.Fill();
        page.ShowPage();
        page.Grid()->setCurrentCell(4, 0);
        // The colour is the second field, after the active flag; the others keep their values. Row
        // 4 is lane 5, hence color_5 below.
        WhenModal([&](QWidget* w) { Answer(w, {QString(), typed, QString(), QString(), QString()}); });
        Press(&page, Qt::Key_Return);
        QCOMPARE(ToQt(Config().Store().Read("slots", "color_5")), stored);
        QCOMPARE(ToQt(GridCell(page.Grid(), 4, kLaneColor)), shown);
        // Up to here only the grid was checked. After the reload the lane table has to give the
        // same name.
        page.hide();
        QCOMPARE(ToQt(LaneColorName(5)), shown);
    }

    void parametersPageEditsValuesAndLanguageTexts()
    {
        int listings = 0;
        // The callback is what the page calls when a listing is asked for. No F6 is pressed in
        // this test, so the count must stay 0.
        ParametersPage page([&] { ++listings; });
        page.Fill();
        page.ShowPage();
        const auto& list = Config().ParameterList();
        QCOMPARE(page.Grid()->rowCount(), int(list.size()));
        QCOMPARE(Row(page.Grid(), 0), (std::vector<std::string>{"Language (text)", "language_us"}));

        // A "%lang%" parameter edits its text of the current language.
        const int ftp = RowOfParameter("ftp_path");
        // Taken before the edit, to show later that the loaded parameters still hold the old text
        // while the page is open.
        const std::string before = GetParameter("ftp_path");
        page.Grid()->setCurrentCell(ftp, 0);
        QString name, value;
        WhenModal([&](QWidget* w) {
            name = TheParameterEdit().Name()->text();
            value = TheParameterEdit().Value()->text();
            Answer(w, {"club"});
        });
        Press(&page, Qt::Key_Return);
        QCOMPARE(name, QString("FTP Folder (text)"));
        QCOMPARE(value, ToQt(before));
        QCOMPARE(GridCell(page.Grid(), ftp, 1), std::string("club"));
        // The new text goes to the language's section. The parameter keeps its "%lang%" reference,
        // so another language would still find its own text.
        QCOMPARE(Config().Store().Read("language_us", "frase_ftp_path"), std::string("club"));
        QCOMPARE(Config().Store().Read("parameters", "ftp_path"), std::string("%lang%frase_ftp_path"));

        // A plain parameter is stored as typed; ESC in the dialog changes nothing.
        const int race = RowOfParameter("time_session_race");
        page.Grid()->setCurrentCell(race, 0);
        WhenModal([](QWidget* w) { Answer(w, {"25"}); });
        Press(&page, Qt::Key_Return);
        // Typed without Answer, whose ENTER would store the 99. The 25 from the first dialog must
        // remain in both the store and the grid.
        WhenModal([](QWidget* w) {
            Type(w, "99");
            Press(w, Qt::Key_Escape);
        });
        Press(&page, Qt::Key_Return);
        QCOMPARE(Config().Store().Read("parameters", "time_session_race"), std::string("25"));
        QCOMPARE(GridCell(page.Grid(), race, 1), std::string("25"));

        // The lists are read again only when the page hides.
        QCOMPARE(GetParameter("ftp_path"), before);
        Press(&page, Qt::Key_Escape);
        QCOMPARE(GetParameter("ftp_path"), std::string("club"));
        QCOMPARE(GetParameter("time_session_race"), std::string("25"));
        QCOMPARE(listings, 0);
    }

    void parametersListingPrintsTheGrid()
    {
        int listings = 0;
        ParametersPage page([&] { ++listings; });
        page.Fill();
        page.ShowPage();
        // Written into the grid alone, so the listing can contain this text only if it is made
        // from the grid. The blanks at both ends must be gone in the listing.
        SetGridCell(page.Grid(), RowOfParameter("text_owner"), 1, "  Slot Club of the Hill ");
        Press(&page, Qt::Key_F6);
        QCOMPARE(listings, 1);
        std::string listing;
        QVERIFY(ReadWholeFile(ListingFilePath(), listing));
        QVERIFY(listing.find("Owner name (text)                      Slot Club of the Hill\r\n") !=
                std::string::npos);
        // 7 head lines and one line per parameter, 60 lines to a page.
        const auto feeds = std::count(listing.begin(), listing.end(), '\f');
        // A form feed stands between pages, not after the last. With 53 parameters there are 60
        // lines and 59 / 60 gives none; with 54 there are 61 lines and 60 / 60 gives one.
        QCOMPARE(feeds, std::ptrdiff_t((page.Grid()->rowCount() + 7 - 1) / 60));
        page.hide();
    }

    void configurationNotWrittenIsShownAndTheGridKeepsTheEdit()
    {
        // A folder of its own, so that removing it leaves dir_ and the log in place.
        QTemporaryDir club;
        const std::filesystem::path folder = club.filePath("club").toStdString();
        std::filesystem::create_directory(folder);
        std::string error;
        QVERIFY(Config().Open(folder / "config.ini", &error));
        Config().WriteAllDefaults();
        Config().LoadParameters();
        LoadColors();
        LoadLanes();
        // Removed only after everything is loaded: the pages can then be filled as usual, and it
        // is the later edits whose saving fails.
        std::filesystem::remove_all(folder); // nowhere to write the file now
        // Installs the handler that brings up the message box. It must be in place before the
        // first edit.
        TellConfigurationSaveFailures();

        LanesPage lanes;
        lanes.Fill();
        lanes.ShowPage();
        lanes.Grid()->setCurrentCell(0, 0);
        WhenModal([](QWidget* w) { Answer(w, {"0", QString(), QString(), QString(), QString()}); });
        // Stays empty if no box comes up, and then the check of its beginning fails.
        QString shown;
        QTimer* box = ReadMessageBox(&shown);
        Press(&lanes, Qt::Key_Return);
        delete box;
        // The operator sees just the file name in capitals, while the log, checked at the end, has
        // the full path. The reason in between depends on the system and is not compared.
        QVERIFY2(shown.startsWith("\nCONFIGURATIONS NOT SAVED : CONFIG.INI: "), qPrintable(shown));
        QVERIFY(shown.endsWith(" ! [ENTER]"));
        QCOMPARE(GridCell(lanes.Grid(), 0, kLaneActive), std::string("0"));
        lanes.hide();

        ParametersPage parameters({});
        parameters.Fill();
        parameters.ShowPage();
        parameters.Grid()->setCurrentCell(RowOfParameter("time_session_race"), 0);
        WhenModal([](QWidget* w) { Answer(w, {"30"}); });
        // Cleared so that the first page's message cannot pass for the second one's.
        shown.clear();
        box = ReadMessageBox(&shown);
        Press(&parameters, Qt::Key_Return);
        delete box;
        QVERIFY2(shown.startsWith("\nCONFIGURATIONS NOT SAVED"), qPrintable(shown));
        QCOMPARE(GridCell(parameters.Grid(), RowOfParameter("time_session_race"), 1), std::string("30"));
        parameters.hide();

        std::string log;
        QVERIFY(ReadWholeFile(dir_.filePath("day.LOG").toStdString(), log));
        QVERIFY(log.find("configurations not saved : " + (folder / "config.ini").string()) != std::string::npos);
        // The handler and the store are shared by the whole program. Both are put back so that
        // nothing later saves to the removed folder or shows this box.
        Config().SetSaveFailureHandler({});
        Config().OpenInMemory();
    }

    void usagePageChecksItsDatesAndLists()
    {
        SetSystemShortDateFormat(ShortDateFormat{});
        // The clock stands at 15 March 2010, and the page takes its first dates from it: yesterday
        // as the start and today as the end.
        SetLocalClock([] { return CivilDateTime{{2010, 3, 15}, 18, 0, 0}; });
        QVERIFY(OpenUsageFile());
        // The last number is the lane and the one before it the seconds. The first tells the kind
        // of session: 2 is counted under race and 4 under practice A. The 13th lies outside every
        // range asked for.
        const std::pair<const char*, UsageRecord> records[] = {
            {"14/03/2010", {"", 2, 400, 1}},    {"15/03/2010", {"", 4, 3600, 2}},
            {"15/03/2010", {"", 2, 444900, 3}}, {"13/03/2010", {"", 2, 7, 1}}};
        // The binding is a copy, so the date can be filled in although the array is const.
        for (auto [date, record] : records) {
            record.date = date;
            QVERIFY(Usage().Append(record));
        }
        int listings = 0;
        UsagePage page([&] { ++listings; });
        QCOMPARE(page.StartField()->text(), QString("14/03/2010"));
        QCOMPARE(page.EndField()->text(), QString("15/03/2010"));
        page.LoadSaleLengths();
        page.Open();
        QCOMPARE(page.focusWidget(), page.StartField());

        struct Case {
            QString start, end;
            QLineEdit* focus; // nullptr: the report is made
        };
        // In turn: a month 13, a text that is no date, a start later than the end, and a valid
        // range. The record of the 14th has no hour, so a start at noon leaves out its 400 seconds
        // and race lane 1 reads 0.
        const Case cases[] = {
            {"14/13/2010", "15/03/2010", page.StartField()},
            {"14/03/2010", "yesterday", page.EndField()},
            {"16/03/2010", "15/03/2010", page.StartField()},
            {"14/03/2010 12:00", "15/03/2010", nullptr}, // the 14th left out
        };
        for (const Case& c : cases) {
            // Removed before each case, so that finding it afterwards tells about this case and
            // not an earlier one.
            std::filesystem::remove(Program().folder / "rental.ini");
            page.StartField()->setText(c.start);
            page.EndField()->setText(c.end);
            page.StartField()->setFocus();
            // The first ENTER only moves on to the end date, even from a start date that is wrong.
            // The dates are checked on the second.
            Press(&page, Qt::Key_Return);
            QCOMPARE(page.focusWidget(), page.EndField());
            QCOMPARE(page.EndField()->selectedText(), c.end);
            Press(&page, Qt::Key_Return);
            if (c.focus) {
                // A refused date gets the focus with its text selected, so that typing replaces
                // it.
                QCOMPARE(page.focusWidget(), c.focus);
                QCOMPARE(c.focus->selectedText(), c.focus->text());
                QVERIFY(!std::filesystem::exists(Program().folder / "rental.ini"));
            }
        }
        // Three refusals and one report, so exactly one listing was asked for.
        QCOMPARE(listings, 1);
        IniStore ini;
        QVERIFY(ini.Load(Program().folder / "rental.ini", nullptr));
        QCOMPARE(ini.Read("race", "1"), std::string("0"));
        QCOMPARE(ini.Read("race", "3"), std::string("444900"));
        QCOMPARE(ini.Read("practice A", "2"), std::string("3600"));
        std::string listing;
        QVERIFY(ReadWholeFile(ListingFilePath(), listing));
        // 444900 seconds are 123 hours, 442800 seconds, and 35 minutes, 2100 seconds.
        QVERIFY(listing.find("123:35:00") != std::string::npos); // every digit of the hours

        Press(&page, Qt::Key_Escape);
        QVERIFY(!page.isVisible());
        // The usage file and the clock are shared by the whole program, so they are released here
        // and not left to the page.
        CloseUsageFile();
        SetLocalClock({});
    }
};

QTEST_MAIN(SetupPagesTest)
#include "setup_pages_test.moc"
