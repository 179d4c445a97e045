// The set-up pages of the system menu: the lanes page and its dialog, the
// parameters page, and the lane usage page, driven by keys as an operator
// would, against a configuration in memory or in a temporary program folder.
#include "foundation/atomic_file.h"
#include "foundation/configuration.h"
#include "foundation/event_log.h"
#include "foundation/ini_store.h"
#include "foundation/message_texts.h"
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
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <filesystem>
#include <stdlib.h>
#include <unistd.h>

using namespace quen;
using test::Press;
using test::Type;
using test::WhenModal;

namespace {

// Rebuilds the global configuration in memory with the language as its only given setting. The
// order matters: the defaults fill in what the text leaves out, LoadParameters reads the result,
// and the colours and lanes are then loaded from it. Anything a test edited before this call is
// gone.
void UseLanguage(const char* section)
{
    Config().OpenInMemory(std::string("[parameters]\nlanguage=") + section + "\n");
    Config().WriteAllDefaults();
    Config().LoadParameters();
    LoadColors();
    LoadLanes();
}

// Gives one grid row as text in column order, so that a test can compare the whole row at once and
// a failure in any column shows.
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
    for (const QString& text : texts) {
        // A null QString() leaves the field as it is and only presses ENTER, while "" clears the
        // field first and then submits it empty.
        if (!text.isNull()) {
            // The target is looked up again for each text, because ENTER moves the focus on. After
            // a refusal the focus has not moved, so the next text replaces the refused one.
            if (auto* edit = qobject_cast<QLineEdit*>(test::KeyTarget(dialog)))
                edit->clear();
            Type(dialog, text);
        }
        Press(dialog, Qt::Key_Return);
    }
}

// The index in the parameter list is also the row in the page's grid, which has one row per
// parameter. An unknown key gives -1, which is no row.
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
    // The text is written through the pointer when the box appears, so the caller's string must
    // outlive the watch.
    return WhenModal([shown](QWidget* box) {
        *shown = TheMessageBox().Message();
        Press(box, Qt::Key_Return);
    });
}

// Answers every message box with ENTER while it lives, keeping their texts.
class MessageBoxes {
public:
    MessageBoxes()
    {
        poll_.setInterval(5);
        // This watches the message box itself and not whichever window is modal, so it can run
        // beside a WhenModal that drives the dialog. The timer ticks inside the box's own event
        // loop: a key press that raises a box returns only after the box has been answered, and by
        // then its text is in texts_.
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (!TheMessageBox().isVisible())
                return;
            texts_.push_back(TheMessageBox().Message());
            // Whether the whole text is drawn in its label.
            const QLabel* label = TheMessageBox().Text();
            // The height the text needs at the label's present width must not exceed the label's
            // height, or the last lines would be cut off.
            fits_.push_back(label->heightForWidth(label->width()) <= label->height());
            Press(&TheMessageBox(), Qt::Key_Return);
        });
        poll_.start();
    }
    // The texts shown since the last call.
    QStringList Take() { return std::exchange(texts_, {}); }
    bool AllFitted() const
    {
        // With no box shown the list is empty and the answer is true, so cases that expect no
        // refusal pass as well. Take does not empty fits_, so the answer covers the boxes seen
        // since construction.
        return std::all_of(fits_.begin(), fits_.end(), [](bool f) { return f; });
    }

private:
    QTimer poll_;
    QStringList texts_;
    std::vector<bool> fits_;
};

// Types text into the field that has the focus in place of its text.
void Retype(QWidget* dialog, const QString& text)
{
    // Unlike Answer, this presses no ENTER, so the caller decides which key leaves the field.
    if (auto* edit = qobject_cast<QLineEdit*>(test::KeyTarget(dialog)))
        edit->clear();
    Type(dialog, text);
}

} // namespace

// Drives the set-up pages through the keyboard. Most tests fill and show a page, select a row, arm
// WhenModal and then press ENTER on the page. The watch must be armed first, because that key
// press does not return until the dialog has closed. Afterwards the tests compare the grid, the
// stored settings and, once the page is hidden, the loaded tables. Configuration, program folder,
// message box and clock are global: init() renews the first two before each test, and a test that
// changes other global state puts it back itself.
class SetupPagesTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase()
    {
        test::InstallRouter();
        // The log stays open for the whole run; the test of the unwritable configuration reads it
        // back at the end.
        QVERIFY(OpenLog(dir_.filePath("day.LOG").toStdString()));
    }

    void init()
    {
        // Runs before each test function and before each data row, so edits to the configuration
        // do not leak from one to the next.
        UseLanguage("language_us");
        Program().folder = dir_.path().toStdString();
    }

    void lanesGridShowsTheTable()
    {
        LanesPage page;
        page.Fill();
        QCOMPARE(page.Grid()->rowCount(), 8);
        QCOMPARE(page.Grid()->columnCount(), 6);
        // Grid rows count from 0 and lanes from 1, so row 3 is lane 4. The columns are lane,
        // active, colour, next, sensor and relay.
        QCOMPARE(Row(page.Grid(), 3), (std::vector<std::string>{"4", "1", "orange", "2", "4", "4"}));
        QCOMPARE(Row(page.Grid(), 7), (std::vector<std::string>{"8", "1", "black", "6", "8", "8"}));
    }

    void laneEditIsStoredAndUsedOnceThePageHides()
    {
        LanesPage page;
        page.Fill();
        page.ShowPage();
        // Row 1 is lane 2, which is why the settings checked below end in _2.
        page.Grid()->setCurrentCell(1, 0);
        // The result is carried out of the lambda in a flag and checked after the dialog has
        // closed, because a failing QVERIFY inside would only leave the lambda.
        bool focusKept = false;
        MessageBoxes boxes;
        WhenModal([&](QWidget* w) {
            QCOMPARE(page.Editor().Field(kLaneNumber)->text(), QString("2"));
            QCOMPARE(page.Editor().Field(kLaneColor)->text(), QString("white"));
            QVERIFY(page.Editor().Field(kLaneNumber)->focusPolicy() == Qt::NoFocus);
            Answer(w, {"x"}); // not a number: the focus stays on the active flag
            focusKept = w->focusWidget() == page.Editor().Field(kLaneActive);
            // The first four texts are taken and "six" is refused, so the focus has to be on the
            // relay field when the list runs out.
            Answer(w, {"0", "RED", "4", "5", "six"});
            focusKept = focusKept && w->focusWidget() == page.Editor().Field(kLaneRelay);
            // ENTER on the last field, now with a valid number, stores the lane and closes the
            // dialog. Only then does the key press on the page return.
            Answer(w, {"6"});
        });
        Press(&page, Qt::Key_Return);
        QVERIFY(focusKept);
        // Exactly two boxes, in the order of typing: the "x" for the active flag and the "six" for
        // the relay.
        QCOMPARE(boxes.Take(),
                 (QStringList{"\nACTIVE: NOT A WHOLE NUMBER ! [ENTER]", "\nRELAY: NOT A WHOLE NUMBER ! [ENTER]"}));
        QCOMPARE(Row(page.Grid(), 1), (std::vector<std::string>{"2", "0", "red", "4", "5", "6"}));
        const IniStore& store = Config().Store();
        QCOMPARE(store.Read("slots", "active_2"), std::string("0"));
        // The colour is stored as its number in the colour table and not as the name typed: "RED"
        // becomes 1, while the grid shows "red".
        QCOMPARE(store.Read("slots", "color_2"), std::string("1"));
        QCOMPARE(store.Read("slots", "next_2"), std::string("4"));
        QCOMPARE(store.Read("slots", "sensor_2"), std::string("5"));
        QCOMPARE(store.Read("slots", "relay_2"), std::string("6"));

        // The grid, not the table, shows the edit while the page is open.
        QVERIFY(LaneActive(2));
        // Hiding the page is what loads the lane table again from the settings, so the lane
        // functions change their answers only from here on.
        Press(&page, Qt::Key_Escape);
        QVERIFY(!page.isVisible());
        QVERIFY(!LaneActive(2));
        QCOMPARE(LaneColorValue(2), 255);
        QCOMPARE(LaneColorName(2), std::string("red"));
        QCOMPARE(LaneNext(2), 4);
        QCOMPARE(LaneSensor(2), 5);
        QCOMPARE(LaneRelay(2), 6);
        // One of the eight lanes was switched off, which leaves seven.
        QCOMPARE(ActiveLaneCount(), 7);
    }

    void laneEditEscapeAndSignedNumbers()
    {
        LanesPage page;
        page.Fill();
        page.ShowPage();
        page.Grid()->setCurrentCell(2, 0);
        WhenModal([](QWidget* w) {
            // Both fields are accepted before the ESC. Lane 3 is green already, so it is the 0 in
            // the active column that would betray an edit kept by mistake.
            Answer(w, {"0", "green"});
            Press(w, Qt::Key_Escape);
        });
        Press(&page, Qt::Key_Return);
        QCOMPARE(Row(page.Grid(), 2), (std::vector<std::string>{"3", "1", "green", "5", "3", "3"}));
        QCOMPARE(Config().Store().Read("slots", "color_3"), std::string("3")); // the default, untouched

        // Numbers are kept as LoadLanes reads them back.
        WhenModal([](QWidget* w) { Answer(w, {" +1 ", QString(), "07", QString(), QString()}); });
        Press(&page, Qt::Key_Return);
        // The blanks and the sign of " +1 " are gone in the store, as is the leading zero of "07"
        // below. The null texts leave colour, sensor and relay as they were.
        QCOMPARE(Config().Store().Read("slots", "active_3"), std::string("1"));
        QCOMPARE(Config().Store().Read("slots", "next_3"), std::string("7"));
        // Hiding the page directly loads the table just as leaving it with ESC does.
        page.hide();
        QVERIFY(LaneActive(3));
        QCOMPARE(LaneNext(3), 7);
    }

    void colourNamesInTheCurrentLanguage_data()
    {
        // In each row, stored is the colour's number expected in the settings and shown is its
        // name in the grid. The refusal is the complete text of the box.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("refusal"); // empty: accepted at once
                                              // clang-format off
        QTest::newRow("capitals match") << "language_us" << "PURPLE" << "7" << "purple" << "";
        QTest::newRow("no colour is a colour") << "language_us" << "none" << "0" << "none" << "";
        // The refusal lists the names in table order, and the stored number is the position
        // counted from 0: none is 0, red is 1 and purple is 7.
        QTest::newRow("typo is refused") << "language_us" << "purpel" << "7" << "purple"
                                         << "\nUNKNOWN COLOR, USE: NONE, RED, WHITE, GREEN, ORANGE, BLUE, YELLOW, "
                                              // clang-format on
                                            "PURPLE, BLACK ! [ENTER]";
        // clang-format off
        QTest::newRow("portuguese name") << "language_pt" << "Vermelha" << "1" << "vermelha" << "";
        // Only the names of the current language are accepted. The 7 expected here comes from the
        // purple typed after the refusal, not from "red", which would be 1.
        QTest::newRow("english name in portuguese")
            << "language_pt" << "red" << "7" << "roxa"
            << "\nCOR DESCONHECIDA, USE: NENHUMA, VERMELHA, BRANCA, VERDE, LARANJA, AZUL, AMARELA, ROXA, PRETA "
               // clang-format on
               "! [ENTER]";
    }
    // A name the colour table does not hold is refused with the table's names
    // in the language; the operator then types one of them (here the purple).
    void colourNamesInTheCurrentLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        // The language must be set before the page is filled, since the grid shows colour names in
        // that language.
        UseLanguage(language.toLatin1().constData());
        LanesPage page;
        page.Fill();
        page.ShowPage();
        // Row 4 is lane 5, hence color_5 in the checks below.
        page.Grid()->setCurrentCell(4, 0);
        MessageBoxes boxes;
        bool focusKept = true;
        WhenModal([&](QWidget* w) {
            Answer(w, {QString(), typed});
            if (!refusal.isEmpty()) {
                // The refused name stays in the field, in lower case and selected, so that the
                // next typing replaces it.
                focusKept = w->focusWidget() == page.Editor().Field(kLaneColor) &&
                            page.Editor().Field(kLaneColor)->selectedText() == typed.toLower();
                // ColorName gives the name in the language just loaded, so the same line types
                // "purple" in one row and "roxa" in the other.
                Answer(w, {ToQt(ColorName(7))});
            }
            // Three ENTERs pass next, sensor and relay unchanged, and the last one closes the
            // dialog.
            Answer(w, {QString(), QString(), QString()});
            if (w->isVisible()) // a dialog that went astray fails the test instead of waiting
                Press(w, Qt::Key_Escape);
        });
        Press(&page, Qt::Key_Return);
        QVERIFY(focusKept);
        QCOMPARE(boxes.Take(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QVERIFY(boxes.AllFitted());
        QCOMPARE(ToQt(Config().Store().Read("slots", "color_5")), stored);
        QCOMPARE(ToQt(GridCell(page.Grid(), 4, kLaneColor)), shown);
        page.hide();
        // The grid was compared before hiding; this checks the lane table that is loaded when the
        // page hides.
        QCOMPARE(ToQt(LaneColorName(5)), shown);
    }

    // Enter and Tab go the same way: active, colour, next, sensor, relay; each
    // field that cannot be kept says why and keeps the focus.
    void laneDialogTabAndEnterGoTheSameWayAndSayWhy()
    {
        LanesPage page;
        page.Fill();
        page.ShowPage();
        page.Grid()->setCurrentCell(0, 0);
        LaneEditWindow& editor = page.Editor();
        // The active flag stands at both ends, so five steps in either direction go round the
        // whole ring and back to the start.
        const LaneField order[] = {kLaneActive, kLaneColor, kLaneNext, kLaneSensor, kLaneRelay, kLaneActive};
        QStringList tabbed, backed;
        QStringList refusals;
        bool closedEarly = false;
        MessageBoxes boxes;
        WhenModal([&](QWidget* w) {
            auto focused = [&](LaneField f) { return w->focusWidget() == editor.Field(f); };
            for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
                Press(w, Qt::Key_Tab);
                tabbed << (focused(order[i + 1]) ? "ok" : "wrong");
            }
            // Walks the same list from its end: the first Shift+Tab must go from active back to
            // relay.
            for (std::size_t i = std::size(order) - 1; i > 0; --i) {
                Press(w, Qt::Key_Backtab);
                backed << (focused(order[i - 1]) ? "ok" : "wrong");
            }
            // Each number field refuses a text, by Tab as by Enter, and keeps the focus.
            struct Refused {
                LaneField field;
                QString text;
                Qt::Key key;
            };
            // The three cases cover a letter left by Tab, an empty field, and a number too large
            // for 32 bits. 4294967297 is 2^32 + 1 and would turn into a plausible 1 if the excess
            // were silently dropped.
            const Refused cases[] = {{kLaneNext, "x", Qt::Key_Tab},
                                     {kLaneSensor, "", Qt::Key_Return},
                                     {kLaneRelay, "4294967297", Qt::Key_Return}};
            for (const Refused& c : cases) {
                // The focus is set directly, so each case starts at its own field wherever the one
                // before it ended.
                editor.Field(c.field)->setFocus();
                Retype(w, c.text);
                Press(w, c.key);
                // The flag also records a lost focus, not only a closed dialog.
                if (!focused(c.field) || !w->isVisible())
                    closedEarly = true;
                // Leaves a valid 3 in the field without ENTER, so that it raises no further
                // refusal when the dialog is finally submitted.
                Retype(w, "3");
            }
            // Shift+Tab leaves a bad field untested; the last Enter still finds it.
            editor.Field(kLaneActive)->setFocus();
            Retype(w, "one");
            // Goes from active back to relay, so the 2 typed next lands in the relay field, whose
            // ENTER ends the dialog.
            Press(w, Qt::Key_Backtab);
            Retype(w, "2");
            Press(w, Qt::Key_Return);
            // The ENTER on the relay must bring the focus back to the active flag, which still
            // holds "one".
            closedEarly = closedEarly || !w->isVisible() || !focused(kLaneActive);
            refusals = boxes.Take();
            Retype(w, "1");
            // With the flag corrected, five ENTERs pass active, colour, next, sensor and relay,
            // and the fifth closes the dialog.
            for (int i = 0; i < 5; ++i)
                Press(w, Qt::Key_Return);
            if (w->isVisible())
                Press(w, Qt::Key_Escape);
        });
        Press(&page, Qt::Key_Return);
        QCOMPARE(tabbed, QStringList(5, "ok"));
        QCOMPARE(backed, QStringList(5, "ok"));
        QVERIFY(!closedEarly);
        QCOMPARE(refusals,
                 (QStringList{"\nNEXT: NOT A WHOLE NUMBER ! [ENTER]", "\nSENSOR: NOT A WHOLE NUMBER ! [ENTER]",
                              "\nRELAY: NOT A WHOLE NUMBER ! [ENTER]", "\nACTIVE: NOT A WHOLE NUMBER ! [ENTER]"}));
        // Next and sensor keep the 3 typed after their refusals. The relay's 3 was replaced by the
        // 2 typed after Shift+Tab.
        QCOMPARE(Row(page.Grid(), 0), (std::vector<std::string>{"1", "1", "red", "3", "3", "2"}));
        QCOMPARE(Config().Store().Read("slots", "relay_1"), std::string("2"));
        page.hide();
    }

    void parametersPageEditsValuesAndLanguageTexts()
    {
        // Counts the calls of the page's listing callback; editing must not cause any.
        int listings = 0;
        ParametersPage page([&] { ++listings; });
        page.Fill();
        page.ShowPage();
        const auto& list = Config().ParameterList();
        QCOMPARE(page.Grid()->rowCount(), int(list.size()));
        QCOMPARE(Row(page.Grid(), 0), (std::vector<std::string>{"Language (text)", "language_us"}));

        // A "%lang%" parameter edits its text of the current language.
        const int ftp = RowOfParameter("ftp_path");
        // Kept to show further down that the loaded value stays the same while the page is open,
        // although the store has already changed.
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
        // The typed text goes to the language section, while the parameter keeps its "%lang%"
        // reference to it. Overwriting the reference would cut the parameter off from its language
        // texts.
        QCOMPARE(Config().Store().Read("language_us", "frase_ftp_path"), std::string("club"));
        QCOMPARE(Config().Store().Read("parameters", "ftp_path"), std::string("%lang%frase_ftp_path"));

        // A plain parameter is stored as typed; ESC in the dialog changes nothing.
        const int race = RowOfParameter("time_session_race");
        page.Grid()->setCurrentCell(race, 0);
        WhenModal([](QWidget* w) { Answer(w, {"25"}); });
        Press(&page, Qt::Key_Return);
        WhenModal([](QWidget* w) {
            // Typed but never confirmed, so the 25 stored just before has to survive in both the
            // store and the grid.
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

    void parametersOutsideTheirRangeAreRefused_data()
    {
        // In each row, typed is the first attempt and then is the text that follows a refusal. The
        // value in stored must end up in both the settings and the grid.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // empty: stored at once
        QTest::addColumn<QString>("then");    // typed after the refusal
        QTest::addColumn<QString>("stored");
        // clang-format off
        QTest::newRow("minimal lap of 15 ms")
            << "language_us" << "time_lap_minimal" << "15"
            << "\nVALUE OUT OF RANGE: 500 ~ 60000 MILLISECONDS ! [ENTER]" << "1500" << "1500";
        // A word is refused with the same message as a number out of range. A switch names its two
        // values with a slash, where a range uses a tilde.
        QTest::newRow("a switch is 0 or 1") << "language_us" << "enable_sound_common" << "yes"
                                            << "\nVALUE OUT OF RANGE: 0 / 1 ! [ENTER]" << "0" << "0";
        // The accepted " +25" is stored as "25": a number is kept without its blank and sign,
        // unlike the text parameter in the last row.
        QTest::newRow("in portuguese, stored as read")
            << "language_pt" << "time_session_race" << "0"
            << "\nVALOR FORA DO INTERVALO: 1 ~ 86400 SEGUNDOS ! [ENTER]" << " +25" << "25";
        // The comma is the decimal sign here: 1,5 lies above the limit of 1, and 0,5 is accepted
        // and stored with its comma.
        QTest::newRow("a fraction") << "language_us" << "time_fraction_1_session_interval" << "1,5"
                                    << "\nVALUE OUT OF RANGE: 0 ~ 1 ! [ENTER]" << "0,5" << "0,5";
        QTest::newRow("a text as typed") << "language_us" << "comm_port" << " /dev/ttyUSB0 " << "" << ""
                                         << " /dev/ttyUSB0 ";
        // clang-format on
    }
    void parametersOutsideTheirRangeAreRefused()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, then);
        QFETCH(QString, stored);
        UseLanguage(language.toLatin1().constData());
        ParametersPage page({});
        page.Fill();
        page.ShowPage();
        const int row = RowOfParameter(key.toLatin1().constData());
        page.Grid()->setCurrentCell(row, 0);
        MessageBoxes boxes;
        bool keptOpen = true;
        WhenModal([&](QWidget* w) {
            Answer(w, {typed});
            if (!refusal.isEmpty()) {
                // After a refusal the dialog must still be open with the refused text selected,
                // ready to be typed over.
                keptOpen = w->isVisible() && TheParameterEdit().Value()->selectedText() == typed;
                Answer(w, {then});
            }
            // Closes a dialog that is still open after the last answer, so that a wrong refusal
            // fails the comparisons below and does not hang the test.
            if (w->isVisible())
                Press(w, Qt::Key_Escape);
        });
        Press(&page, Qt::Key_Return);
        QVERIFY(keptOpen);
        QCOMPARE(boxes.Take(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QVERIFY(boxes.AllFitted());
        QCOMPARE(ToQt(Config().Store().Read("parameters", key.toStdString())), stored);
        QCOMPARE(ToQt(GridCell(page.Grid(), row, 1)), stored);
        page.hide();
    }

    // The console row offers the ports found (a pseudo-terminal under a by-id
    // style name in a scratch /dev) and says that the port set is not there;
    // Down picks one, which also makes the console serial.
    void consolePortRowOffersThePortsFound()
    {
        QTemporaryDir scratch;
        // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test.
        // The descriptor stays open until the page is done, because the terminal's device name
        // lasts only as long as this side is open.
        const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(terminal >= 0 && ::grantpt(terminal) == 0 && ::unlockpt(terminal) == 0);
        const std::filesystem::path dev = scratch.filePath("dev").toStdString();
        const std::filesystem::path byId = dev / "serial/by-id/usb-Quen_Lap_Console_0001-if00-port0";
        std::filesystem::create_directories(byId.parent_path());
        std::filesystem::create_symlink(::ptsname(terminal), byId);
        Program().usbIdsValid = false; // no USB enumeration of this machine
        // Starts from USB, so that the change to RS232 made by picking a port can be seen.
        Config().EditParameter("comm_type", "USB");

        ParametersPage page({});
        // Both roots point into the scratch folder, so the ports of the machine running the test
        // cannot get into the list.
        page.SetDeviceRoots({dev, scratch.filePath("sys").toStdString()});
        page.Fill();
        page.ShowPage();
        page.Grid()->setCurrentCell(RowOfParameter("comm_port"), 0);
        QString note, picked;
        QStringList listed;
        WhenModal([&](QWidget* w) {
            note = TheParameterEdit().Note()->text();
            for (int i = 0; i < TheParameterEdit().Choices()->count(); ++i)
                listed << TheParameterEdit().Choices()->item(i)->text();
            // The first Down takes the first port of the list into the value field; ENTER then
            // stores it like a typed text.
            Press(w, Qt::Key_Down);
            picked = TheParameterEdit().Value()->text();
            Press(w, Qt::Key_Return);
        });
        Press(&page, Qt::Key_Return);
        QCOMPARE(note, QString("COM1 IS NOT PRESENT. PORTS FOUND  [UP] [DOWN] PICKS"));
        QCOMPARE(listed, QStringList{ToQt(byId.string())});
        QCOMPARE(picked, ToQt(byId.string()));
        QCOMPARE(Config().Store().Read("parameters", "comm_port"), byId.string());
        QCOMPARE(Config().Store().Read("parameters", "comm_type"), std::string("RS232"));
        QCOMPARE(GridCell(page.Grid(), RowOfParameter("comm_type"), 1), std::string("RS232"));

        // The next dialog, of another row, has no list.
        page.Grid()->setCurrentCell(RowOfParameter("time_session_race"), 0);
        // Starts as true, so the check fails if the dialog never comes up.
        bool listShown = true;
        int height = 0;
        WhenModal([&](QWidget* w) {
            listShown = TheParameterEdit().Note()->isVisible() || TheParameterEdit().Choices()->isVisible();
            height = w->height();
            Press(w, Qt::Key_Escape);
        });
        Press(&page, Qt::Key_Return);
        QVERIFY(!listShown);
        // The same dialog object serves every row, so the room taken by the note and the list must
        // be given back as well.
        QCOMPARE(height, 137);
        page.hide();
        ::close(terminal);
        // init() does not restore this global flag, so it is set back for the tests that follow.
        Program().usbIdsValid = true;
    }

    // Home and End move the selected row as Page Down does, into sight.
    void parametersHomeAndEndMoveTheRow()
    {
        ParametersPage page({});
        page.Fill();
        page.ShowPage();
        QTableWidget* grid = page.Grid();
        const int last = grid->rowCount() - 1;
        // The cell must lie wholly inside the viewport; a row cut off at the edge does not count
        // as in sight.
        auto inSight = [grid](int row) {
            return grid->viewport()->rect().contains(grid->visualItemRect(grid->item(row, 1)));
        };
        // The last row has to start out of sight, or End would prove nothing about scrolling.
        QVERIFY(!inSight(last));
        Press(&page, Qt::Key_End);
        QCOMPARE(grid->currentRow(), last);
        QVERIFY(inSight(last));
        QVERIFY(grid->item(last, 1)->isSelected());
        Press(&page, Qt::Key_Home);
        QCOMPARE(grid->currentRow(), 0);
        QVERIFY(inSight(0));
        QVERIFY(grid->item(0, 1)->isSelected());
        Press(&page, Qt::Key_PageDown);
        QVERIFY(grid->currentRow() > 0);
        page.hide();
    }

    void parametersListingPrintsTheGrid()
    {
        int listings = 0;
        ParametersPage page([&] { ++listings; });
        page.Fill();
        page.ShowPage();
        // Only the grid cell is changed, not the configuration, so finding this text in the
        // listing proves that the listing is made from the grid. Its outer blanks do not appear
        // there.
        SetGridCell(page.Grid(), RowOfParameter("text_owner"), 1, "  Slot Club of the Hill ");
        Press(&page, Qt::Key_F6);
        QCOMPARE(listings, 1);
        std::string listing;
        QVERIFY(ReadWholeFile(ListingFilePath(), listing));
        QVERIFY(listing.find("Owner name (text)                      Slot Club of the Hill\r\n") != std::string::npos);
        // 7 head lines and one line per parameter, 60 lines to a page.
        const auto feeds = std::count(listing.begin(), listing.end(), '\f');
        // A form feed stands between pages and not after the last one, hence the minus 1: 53
        // parameters make 60 lines and no feed, 54 make 61 lines and one feed.
        QCOMPARE(feeds, std::ptrdiff_t((page.Grid()->rowCount() + 7 - 1) / 60));
        page.hide();
    }

    void configurationNotWrittenIsShownAndTheGridKeepsTheEdit()
    {
        // A folder of its own, because it is deleted below, while the shared one holds the log
        // that is still being written.
        QTemporaryDir club;
        const std::filesystem::path folder = club.filePath("club").toStdString();
        std::filesystem::create_directory(folder);
        std::string error;
        QVERIFY(Config().Open(folder / "config.ini", &error));
        Config().WriteAllDefaults();
        Config().LoadParameters();
        LoadColors();
        LoadLanes();
        std::filesystem::remove_all(folder); // nowhere to write the file now
        TellConfigurationSaveFailures();

        LanesPage lanes;
        lanes.Fill();
        lanes.ShowPage();
        lanes.Grid()->setCurrentCell(0, 0);
        WhenModal([](QWidget* w) { Answer(w, {"0", QString(), QString(), QString(), QString()}); });
        QString shown;
        // Armed after the dialog's watch, since both take whatever modal window is up when they
        // tick: the dialog is meant for the first and the failure box for this one.
        QTimer* box = ReadMessageBox(&shown);
        Press(&lanes, Qt::Key_Return);
        delete box;
        const QString notSaved = "\n" + ToQt(UpperCase(MessageText("frase_configurations_not_saved")));
        // The box names the file without its folder and gives the reason after it; the log,
        // checked below, has the full path.
        QVERIFY2(shown.startsWith(notSaved + " : CONFIG.INI: "), qPrintable(shown));
        QVERIFY(shown.endsWith(" ! [ENTER]"));
        QCOMPARE(GridCell(lanes.Grid(), 0, kLaneActive), std::string("0"));
        lanes.hide();

        ParametersPage parameters({});
        parameters.Fill();
        parameters.ShowPage();
        parameters.Grid()->setCurrentCell(RowOfParameter("time_session_race"), 0);
        WhenModal([](QWidget* w) { Answer(w, {"30"}); });
        // Emptied so that the text of the first box cannot satisfy the check of the second.
        shown.clear();
        box = ReadMessageBox(&shown);
        Press(&parameters, Qt::Key_Return);
        delete box;
        QVERIFY2(shown.startsWith(notSaved), qPrintable(shown));
        QCOMPARE(GridCell(parameters.Grid(), RowOfParameter("time_session_race"), 1), std::string("30"));
        parameters.hide();

        std::string log;
        QVERIFY(ReadWholeFile(dir_.filePath("day.LOG").toStdString(), log));
        QVERIFY(log.find("configurations not saved : " + (folder / "config.ini").string()) != std::string::npos);
        // The handler and the configuration are global. Left as they are, a later edit would again
        // try to write into the deleted folder and raise a box nobody answers.
        Config().SetSaveFailureHandler({});
        Config().OpenInMemory();
    }

    void usagePageChecksItsDatesAndLists()
    {
        SetSystemShortDateFormat(ShortDateFormat{});
        // A fixed clock makes the page's default dates predictable: yesterday, the 14th, to today,
        // the 15th.
        SetLocalClock([] { return CivilDateTime{{2010, 3, 15}, 18, 0, 0}; });
        QVERIFY(OpenUsageFile());
        // After the date come the kind of sale, the seconds and the lane, as the results below
        // show: kind 2 is counted under race and kind 4 under practice A.
        const std::pair<const char*, UsageRecord> records[] = {{"14/03/2010", {"", 2, 400, 1}},
                                                               {"15/03/2010", {"", 4, 3600, 2}},
                                                               {"15/03/2010", {"", 2, 444900, 3}},
                                                               {"13/03/2010", {"", 2, 7, 1}}};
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
        // The cases are an impossible month, a word, a start after the end, and a valid pair. Of
        // the valid pair, the start at noon shuts out the record of the 14th, which bears a date
        // without a time.
        const Case cases[] = {
            {"14/13/2010", "15/03/2010", page.StartField()},
            {"14/03/2010", "yesterday", page.EndField()},
            {"16/03/2010", "15/03/2010", page.StartField()},
            {"14/03/2010 12:00", "15/03/2010", nullptr}, // the 14th left out
        };
        for (const Case& c : cases) {
            // Removed before each case, so that a report file found afterwards can only come from
            // that case.
            std::filesystem::remove(Program().folder / "rental.ini");
            page.StartField()->setText(c.start);
            page.EndField()->setText(c.end);
            page.StartField()->setFocus();
            Press(&page, Qt::Key_Return);
            // The first ENTER only moves on to the end date, even from an impossible start date;
            // the dates are checked at the second ENTER.
            QCOMPARE(page.focusWidget(), page.EndField());
            QCOMPARE(page.EndField()->selectedText(), c.end);
            Press(&page, Qt::Key_Return);
            if (c.focus) {
                // The focus returns to the date at fault with its text selected. When the start
                // lies after the end, that is the start.
                QCOMPARE(page.focusWidget(), c.focus);
                QCOMPARE(c.focus->selectedText(), c.focus->text());
                QVERIFY(!std::filesystem::exists(Program().folder / "rental.ini"));
            }
        }
        QCOMPARE(listings, 1);
        IniStore ini;
        QVERIFY(ini.Load(Program().folder / "rental.ini", nullptr));
        // Lane 1 has 400 seconds on the 14th and 7 on the 13th, both before the start at noon, so
        // its total is 0.
        QCOMPARE(ini.Read("race", "1"), std::string("0"));
        QCOMPARE(ini.Read("race", "3"), std::string("444900"));
        QCOMPARE(ini.Read("practice A", "2"), std::string("3600"));
        std::string listing;
        QVERIFY(ReadWholeFile(ListingFilePath(), listing));
        // 444900 seconds are 123 hours (442800) and 35 minutes (2100), so the hours need three
        // digits and must not wrap at a day or at 100.
        QVERIFY(listing.find("123:35:00") != std::string::npos); // every digit of the hours

        Press(&page, Qt::Key_Escape);
        QVERIFY(!page.isVisible());
        CloseUsageFile();
        // Takes the fixed clock away again, since it is global and init() does not reset it.
        SetLocalClock({});
    }
};

// Supplies main with a QApplication, which the key router and the widgets need before the first
// test runs.
QTEST_MAIN(SetupPagesTest)
#include "setup_pages_test.moc"
