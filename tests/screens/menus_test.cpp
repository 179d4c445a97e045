// The main and system menus, the track-button setting, the voices page and
// the console tests page, with a scripted console and a recording announcer.
#include "announce/announcer.h"
#include "announce/live/live_announcer.h"
#include "announce/voice_catalog.h"
#include "console/commands.h"
#include "fake_output.h"
#include "foundation/atomic_file.h"
#include "foundation/configuration.h"
#include "foundation/event_log.h"
#include "foundation/text_codec.h"
#include "screen_test_support.h"
#include "screens/menu_pages.h"
#include "screens/message_box.h"
#include "screens/parameter_edit_window.h"
#include "screens/password_windows.h"
#include "screens/qt_text.h"
#include "screens/tests_page.h"
#include "screens/voices_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace quen;
using test::FakeConsole;
using test::Press;
using test::Type;
using test::WhenModal;

namespace {

// Writes the flag to the store first and then reloads, so the value reaches the configuration as a
// stored setting would. The voices tests call SetParameter instead, without the store.
void SetFlag(const char* key, const char* value)
{
    Config().Store().Write("parameters", key, value);
    Config().LoadParameters();
}

std::string LastLogLine(const std::filesystem::path& file)
{
    std::string text;
    ReadWholeFile(file, text);
    // Trailing line ends go first; otherwise the search below would stop at the last one and give
    // an empty line.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    // With no line end left, find_last_of gives npos, and npos + 1 wraps to 0, so a log of one
    // line comes back whole. "a\nb\r\n" gives "b".
    return text.substr(text.find_last_of('\n') + 1);
}

// A catalog without a speech engine: its list can be set by the test, and a selection is noted but
// changes nothing.
class Catalog final : public VoiceCatalog {
public:
    // The last two differ in case and in a leading space alone. Trimmed and upper-cased, both
    // become "PORTUGUESE (BRAZIL)", which gives the duplicate that voicesPageSelectsAndStores
    // needs.
    std::vector<std::string> voices{"English (America)", "Portuguese (Brazil)", " portuguese (brazil)"};
    std::vector<int> selected;
    std::vector<VoiceDescription> VoiceDescriptions() override
    {
        std::vector<VoiceDescription> list;
        for (const std::string& v : voices)
            list.push_back({v, Trim(UpperCase(Utf8ToCp1252(v)))});
        // The shown form stays UTF-8 as given; the other is converted to Windows-1252 before it is
        // upper-cased and trimmed.
        return list;
    }
    void SelectVoice(int index) override { selected.push_back(index); }
};

// Turns each call into one string in order of arrival, so a test can compare the whole vector and
// notice an extra sound as well as a missing one.
class Recorder final : public Announcer {
public:
    std::vector<std::string> said;
    void SpeakNormal(const std::string& text, bool wait) override
    {
        // The prefix keeps the wait flag visible: "wait go" is speech the caller waits for, "queue
        // go" is not.
        said.push_back((wait ? "wait " : "queue ") + text);
    }
    void SpeakFast(const std::string& text, bool) override { said.push_back("fast " + text); }
    void StopSpeech() override { said.push_back("stop speech"); }
    void StartSignal() override { said.push_back("start signal"); }
    void AlertBeep() override { said.push_back("alert"); }
    void StopSignal() override { said.push_back("stop signal"); }
    void PauseBeep() override { said.push_back("pause"); }
    void LapBeep() override { said.push_back("lap"); }
};

} // namespace

// Qt Test runs the private slots in order on one object, so the members outlive a single test. The
// menus reach the outside through services_, whose callbacks count calls in the members here, and
// through the installed FakeConsole, which console_ lets a test script and inspect.
class MenusTest : public QObject {
    Q_OBJECT

    FakeConsole* console_ = nullptr;
    int pings_ = 0;
    // What consolePing answers. A test may change it between two key presses, since the callback
    // reads it at each call.
    bool consoleAnswers_ = true;
    int shutdowns_ = 0;
    MenuServices services_;
    QTemporaryDir dir_;
    std::filesystem::path log_;

private slots:
    // Runs once, before the first test. The callbacks capture this and not values, so the resets
    // in init() reach them without building the services again.
    void initTestCase()
    {
        test::InstallRouter();
        log_ = dir_.filePath("day.LOG").toStdString();
        QVERIFY(OpenLog(log_));
        services_.consolePing = [this] {
            ++pings_;
            return consoleAnswers_;
        };
        services_.shutdown = [this] { ++shutdowns_; };
    }

    // Runs before each test function and again before each data row, so no row sees the counters,
    // console or settings of the row before.
    void init()
    {
        test::UseDefaultConfiguration();
        auto console = std::make_unique<FakeConsole>();
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        // SetConsole takes the ownership; console_ only observes and must be renewed with each new
        // console.
        console_ = console.get();
        SetConsole(std::move(console));
        pings_ = 0;
        consoleAnswers_ = true;
        shutdowns_ = 0;
    }

    void timingModesNeedTheConsole()
    {
        MainMenuPage menu(services_);
        int opened = 0;
        menu.SetOpener(key::F1, [&] { ++opened; });
        menu.ShowPage();

        consoleAnswers_ = false;
        QString shown;
        // The answer must be arranged before the key press: the message box is modal, so Press
        // does not return until the box is closed.
        WhenModal([&](QWidget* w) {
            shown = TheMessageBox().Message();
            Press(w, Qt::Key_Return);
        });
        Press(&menu, Qt::Key_F1);
        QCOMPARE(opened, 0);
        QCOMPARE(shown, "\n" + ToQt(UpperCase(LanguageText("word_console") + " " + LanguageText("word_inactive") +
                                              " ! [ENTER]")));
        // The refusal is logged as well as shown, with the name of the mode that was asked for.
        QVERIFY(LastLogLine(log_).ends_with(" : qualifying : communication not active"));

        consoleAnswers_ = true;
        Press(&menu, Qt::Key_F1); // the default flag is "0": no prompt
        QCOMPARE(opened, 1);

        // Entries not plugged in yet only run their checks.
        Press(&menu, Qt::Key_F2);
        Press(&menu, Qt::Key_F3);
        // One ping for each press: F1 refused, F1 opened, F2 and F3. The console is therefore
        // asked afresh each time, and an earlier good answer is not remembered.
        QCOMPARE(pings_, 4);
        menu.hide();
    }

    // The second key is the answer to the question that Escape brings up. Escape pressed again
    // refuses, while Enter confirms just as Y and S do.
    void escAsksBeforeQuitting_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("shutdowns");
        QTest::newRow("N stays") << int(Qt::Key_N) << 0;
        QTest::newRow("ESC stays") << int(Qt::Key_Escape) << 0;
        QTest::newRow("Y quits") << int(Qt::Key_Y) << 1;
        QTest::newRow("S quits") << int(Qt::Key_S) << 1;
        QTest::newRow("Enter quits") << int(Qt::Key_Return) << 1;
    }
    void escAsksBeforeQuitting()
    {
        QFETCH(int, answer);
        QFETCH(int, shutdowns);
        MainMenuPage menu(services_);
        menu.ShowPage();
        QString asked;
        WhenModal([&](QWidget* w) {
            asked = TheMessageBox().Message();
            // The data column holds a plain int, so the key is cast back to its enum here.
            Press(w, Qt::Key(answer));
        });
        Press(&menu, Qt::Key_Escape);
        QCOMPARE(asked, "\n" + ToQt(UpperCase(LanguageText("frase_quit"))));
        QCOMPARE(shutdowns_, shutdowns);
        menu.hide();
    }

    // The same entry is tried twice: leaving the prompt with Escape keeps it closed and grants
    // nothing; typing the password and Enter opens it once.
    void passwordFlagsGuardEntries()
    {
        MainMenuPage menu(services_);
        int opened = 0;
        menu.SetOpener(key::F4, [&] { ++opened; });
        menu.ShowPage();
        SetFlag("enable_ask_password_gp", "");
        // Armed anew for each press, since each F4 brings up its own prompt.
        WhenModal([](QWidget* w) { Press(w, Qt::Key_Escape); });
        Press(&menu, Qt::Key_F4);
        QCOMPARE(opened, 0);
        QVERIFY(!menu.AccessGranted());
        WhenModal([](QWidget* w) {
            Type(w, "1234");
            Press(w, Qt::Key_Return);
        });
        Press(&menu, Qt::Key_F4);
        QCOMPARE(opened, 1);
        QVERIFY(menu.AccessGranted());
        menu.hide();
    }

    void systemTestsAskThePasswordBeforeTheConsole()
    {
        SystemMenuPage system(services_);
        system.ShowPage();
        SetFlag("enable_ask_password_tests", "1");
        WhenModal([](QWidget* w) { Press(w, Qt::Key_Escape); });
        Press(&system, Qt::Key_F3);
        // Order is the point here: the prompt was left with Escape, so a count of 0 shows that the
        // console is not pinged until the password has been accepted.
        QCOMPARE(pings_, 0);

        // The password change needs no gate even with every flag set.
        for (const auto& [key, value] : Config().ParameterList())
            if (key.starts_with("enable_ask_password_"))
                Config().Store().Write("parameters", key, "1");
        // One reload after the loop brings in all the flags written to the store.
        Config().LoadParameters();
        // No modal answer is arranged for this press, because F5 must open the window directly.
        // The window does not block, so the checks below run while it is up.
        Press(&system, Qt::Key_F5);
        QVERIFY(ThePasswordChange().isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&ThePasswordChange()));
        Press(&ThePasswordChange(), Qt::Key_Escape);
        QVERIFY(!ThePasswordChange().isVisible());

        // Unlike the main menu, this page closes on Escape without a question.
        Press(&system, Qt::Key_Escape);
        QVERIFY(!system.isVisible());
    }

    // A typed number is cut to its low byte: 300 - 256 = 44, and -1 becomes 255. The number must
    // still fit an integer: 4294967340 is 2^32 + 44 and would also give 44 if it were allowed to
    // wrap, so it has to be refused.
    void trackButtonSendsTheLowByte_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("sent"); // -1: nothing sent
        QTest::newRow("300") << "300" << 44;
        QTest::newRow("12") << "12" << 12;
        QTest::newRow("negative") << "-1" << 255;
        QTest::newRow("beyond an integer") << "4294967340" << -1;
        QTest::newRow("not a number") << "12a" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void trackButtonSendsTheLowByte()
    {
        QFETCH(QString, typed);
        QFETCH(int, sent);
        // With the password prompt off, the first modal window to come up is the edit window that
        // the handler below expects.
        SetFlag("enable_ask_password_track_button", "0");
        // The value the console reports; the edit window has to start from it.
        console_->trackButton = 77;
        SystemMenuPage system(services_);
        system.ShowPage();
        QString shownValue, shownName;
        WhenModal([&](QWidget* w) {
            shownValue = TheParameterEdit().Value()->text();
            shownName = TheParameterEdit().Name()->text();
            // The field still holds 77, and typed digits would be mixed with it. In the "empty"
            // row this clearing is what leaves nothing to convert.
            TheParameterEdit().Value()->clear();
            Type(w, typed);
            if (sent < 0)
                WhenModal([](QWidget* box) { Press(box, Qt::Key_Return); }); // the conversion error
            // For refused input this Enter brings up the error box on top of the edit window, so
            // its answer is armed just before, from inside the outer handler.
            Press(w, Qt::Key_Return);
        });
        Press(&system, Qt::Key_F6);
        QCOMPARE(shownValue, QString("77"));
        QCOMPARE(shownName, ToQt(UpperCase(LanguageText("word_button") + " " + LanguageText("word_track") + " " +
                                           LanguageText("word_active"))));
        // The current value is read from the console before the window opens, so this command
        // comes first whether the typed text is accepted or not.
        QCOMPARE(console_->threeByte.front(), (std::array<std::uint8_t, 3>{'_', 0, 0}));
        if (sent < 0) {
            // A refused value sends nothing after the read.
            QCOMPARE(console_->threeByte.size(), std::size_t(1));
        } else {
            QCOMPARE(console_->threeByte.size(), std::size_t(2));
            // The new value travels in the last byte, after a zero.
            QCOMPARE(console_->threeByte.back(), (std::array<std::uint8_t, 3>{0x60, 0, std::uint8_t(sent)}));
        }
        system.hide();
    }

    // The stored name is matched without regard to case or outer spaces, so "portuguese (brazil)"
    // fits rows 1 and 2. An unknown name leaves no row selected. Enter then stores the upper-case
    // text, passes the row index to the catalog and closes the page.
    void voicesPageSelectsAndStores()
    {
        Catalog catalog;
        VoicesPage page(catalog);
        Config().SetParameter("voice_selected", "portuguese (brazil)");
        page.Fill();
        page.ShowPage();
        QCOMPARE(page.Grid()->rowCount(), 3);
        QCOMPARE(page.Grid()->item(0, 0)->text(), QString("ENGLISH (AMERICA)"));
        QCOMPARE(page.Grid()->currentRow(), 2); // the last matching row

        Config().SetParameter("voice_selected", "nobody");
        page.Fill();
        QVERIFY(page.Grid()->selectedItems().isEmpty());

        page.Grid()->setCurrentCell(0, 0);
        Press(&page, Qt::Key_Return);
        QCOMPARE(GetParameter("voice_selected"), std::string("ENGLISH (AMERICA)"));
        QCOMPARE(catalog.selected, std::vector<int>{0});
        QVERIFY(!page.isVisible());
    }

    // Letters typed close together form one prefix, searched from the top: "po" finds Portuguese
    // in row 1, and the third letter of "pol" moves on to Polish in row 2.
    void voicesPageJumpsToTheFirstVoiceTyped()
    {
        Catalog catalog;
        catalog.voices = {"English (America)", "Portuguese (Brazil)", "Polish", "English (Great Britain)", "Persian"};
        VoicesPage page(catalog);
        Config().SetParameter("voice_selected", "polish");
        page.Fill();
        page.ShowPage();
        // The interval belongs to the whole application, so the old one is kept and put back at
        // the end.
        const int interval = QApplication::keyboardInputInterval();
        QApplication::setKeyboardInputInterval(150);
        struct Case {
            const char* typed;
            int row;
        };
        // Each entry typed in one go after a pause; from the top of the list
        // whatever row is current.
        const Case cases[] = {{"p", 1}, {"po", 1},         {"pol", 2}, {"pe", 4},
                              {"e", 0}, {"english (g", 3}, {"px", 1},  {"zz", 1}}; // nothing starts so: the row stays
        // The cases build on each other: "px" reaches row 1 with its p and stays there at the x,
        // and "zz" then stays on that same row. Reordering them changes the expected rows.
        for (const Case& c : cases) {
            // Longer than the interval of 150, so the letters of the case before are forgotten and
            // a new prefix begins.
            QTest::qWait(200);
            Type(&page, c.typed);
            QVERIFY2(page.Grid()->currentRow() == c.row, c.typed);
            QCOMPARE(page.Grid()->selectionModel()->selectedRows().size(), 1);
        }
        QApplication::setKeyboardInputInterval(interval);
        page.hide();
    }

    // Uses the real announcer with fake outputs. The voice's name has a letter that Windows-1252
    // lacks, so the page must show it from the UTF-8 form, while the stored name loses it and must
    // still lead back to the same voice.
    void voicesPageShowsEveryLetterAndTheChoiceHoldsAtTheNextStart()
    {
        const auto sink = std::make_shared<test::OutputLog>();
        const AudioOutputFactory outputs = [sink](const std::string&) {
            return std::make_unique<test::FakeOutput>(sink);
        };
        // Declared outside the block, since the second announcer is compared with it after the
        // first is destroyed.
        int row = -1;
        {
            LiveAnnouncer announcer(outputs);
            announcer.InitVoice();
            const std::vector<VoiceDescription> voices = announcer.VoiceDescriptions();
            const auto maori = std::find_if(voices.begin(), voices.end(),
                                            [](const VoiceDescription& v) { return v.shownUtf8 == "Māori"; });
            if (maori == voices.end())
                QSKIP("the speech engine has no voice described with letters outside Windows-1252");
            row = static_cast<int>(maori - voices.begin());

            VoicesPage page(announcer);
            page.Fill();
            page.ShowPage();
            QCOMPARE(page.Grid()->item(row, 0)->text(), QString::fromUtf8("MĀORI"));
            // Long enough for the m and the letter sent after it to count as one prefix.
            QApplication::setKeyboardInputInterval(1000);
            Type(&page, "m");
            // A letter with no key of its own on this keyboard, as an input method sends it.
            QTest::sendKeyEvent(QTest::Click, test::KeyTarget(&page), Qt::Key_unknown, QString::fromUtf8("ā"),
                                Qt::NoModifier);
            QCOMPARE(page.Grid()->currentRow(), row);
            Press(&page, Qt::Key_Return);
            QCOMPARE(announcer.SelectedVoice(), row);
            // The letter Ā has no place in Windows-1252 and is stored as "?".
            QCOMPARE(GetParameter("voice_selected"), Literal("M?ORI")); // the stored text is Windows-1252
        } // the program ends: one speech engine at a time, as in the program

        // The next start finds the same voice, and the page shows it chosen.
        LiveAnnouncer next(outputs);
        next.InitVoice();
        // Checked before any page exists: InitVoice alone has to restore the choice from the
        // stored name.
        QCOMPARE(next.SelectedVoice(), row);
        VoicesPage again(next);
        again.Fill();
        QCOMPARE(again.Grid()->currentRow(), row);
    }

    // The page works in passes: a key press is left in its mailbox, and the next Pass() takes it,
    // polls the console and updates the indicators. Pass() returns false once Escape has been
    // taken.
    void testsPageShowsAndSwitches()
    {
        Recorder recorder;
        TestsPage page(recorder);
        page.ShowPage();
        QCOMPARE(page.VoiceText()->text(), ToQt(GetParameter("voice_text_test")));
        QCOMPARE(page.VoiceText()->cursorPosition(), 0); // the sentence shows from its start

        // Relays 1 and 2 on, sensor 3 crossing.
        console_->pingReply = {0x55, std::uint8_t(RelayStateBit(1) | RelayStateBit(2)), 0, 0, 0, 0};
        console_->timeReply[SensorReplyByte(3)] = SensorMask(3);
        QVERIFY(page.Pass());
        QVERIFY(page.RelayOn(1) && page.RelayOn(2) && !page.RelayOn(3));
        QVERIFY(page.SensorOn(3) && !page.SensorOn(1));
        QCOMPARE(page.SensorIndicator(3)->palette().color(QPalette::Window), QColor(255, 0, 0));
        QCOMPARE(page.SensorIndicator(1)->palette().color(QPalette::Window), QColor(255, 255, 255));

        struct Case {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            std::vector<std::uint8_t> relayCommands;
        };
        // The direction of a switch follows the state the console reports, which stays at relays 1
        // and 2 on throughout. That is why Alt+X still sends "on" for relay 3 after the first case
        // has already done so. A digit without Alt sends nothing.
        const Case cases[] = {
            {Qt::Key_3, Qt::AltModifier, {RelayOnCommand(3)}},
            {Qt::Key_1, Qt::AltModifier, {RelayOffCommand(1)}},
            {Qt::Key_3, Qt::NoModifier, {}},
            {Qt::Key_X,
             Qt::AltModifier,
             {RelayOffCommand(1), RelayOffCommand(2), RelayOnCommand(3), RelayOnCommand(4), RelayOnCommand(5),
              RelayOnCommand(6), RelayOnCommand(7), RelayOnCommand(8)}},
        };
        for (const Case& c : cases) {
            console_->commands.clear();
            Press(&page, c.key, c.mods);
            QVERIFY(page.Pass());
            std::vector<std::uint8_t> relays;
            // Each pass also polls the console with 'U' and 'T'; these are left out so that the
            // relay commands remain, in the order sent.
            for (std::uint8_t cmd : console_->commands)
                if (cmd != 'U' && cmd != 'T')
                    relays.push_back(cmd);
            QCOMPARE(relays, c.relayCommands);
        }

        // Plus and minus are neither keys for the loop nor text.
        page.VoiceText()->setFocus();
        // This text is used twice: to show that plus and minus add nothing to it, and as the
        // sentence F6 speaks below.
        page.VoiceText()->setText("go");
        page.VoiceText()->end(false);
        Press(&page, Qt::Key_Plus, Qt::KeypadModifier);
        Press(&page, Qt::Key_Minus);
        QCOMPARE(page.Mailbox().TakeKey().key, std::uint16_t(0));
        QCOMPARE(page.VoiceText()->text(), QString("go"));

        const std::pair<Qt::Key, std::string> sounds[] = {
            {Qt::Key_F4, "start signal"}, {Qt::Key_F5, "stop signal"}, {Qt::Key_F8, "alert"}, {Qt::Key_F6, "wait go"}};
        for (const auto& [k, expected] : sounds) {
            recorder.said.clear();
            Press(&page, k);
            QVERIFY(page.Pass());
            QCOMPARE(recorder.said, std::vector<std::string>{expected});
        }
        Press(&page, Qt::Key_Escape);
        QVERIFY(!page.Pass());
        page.hide();
    }

    // A crossing keeps the sensor lit until 250 ticks after the last pass that saw it. Lit at 0,
    // it is still lit at 20 + 229 = 249 and dark at 250.
    void testsPageHoldsASensorPassInSight()
    {
        Recorder recorder;
        TestsPage page(recorder);
        // The count passes zero during the step of 100, while the sensor is dark. Comparing the
        // small new tick directly with the old large one could light it again; the elapsed time
        // must be used.
        std::uint32_t tick = 0xFFFFFF00u; // the hold must survive the tick's wrap-around
        page.UseTick([&] { return tick; });
        page.ShowPage();

        // In the second half the crossing is seen again 200 ticks after the first, and the light
        // lasts 249 more. Counted from the first crossing it would already be out.
        struct Step {
            std::uint32_t advance;
            bool crossing;
            bool lit;
        };
        // One pass, a few milliseconds long, then nothing; then a second pass
        // while still lit, which lights it on from there.
        const Step steps[] = {{0, true, true},   {20, false, true},   {229, false, true},
                              {1, false, false}, {100, false, false}, {0, true, true},
                              {200, true, true}, {249, false, true},  {1, false, false}};
        for (const Step& step : steps) {
            tick += step.advance;
            // Cleared before each pass, so a crossing lasts for its own step and what stays lit
            // afterwards comes from the hold.
            console_->timeReply = {};
            if (step.crossing)
                console_->timeReply[SensorReplyByte(3)] = SensorMask(3);
            QVERIFY(page.Pass());
            QCOMPARE(page.SensorOn(3), step.lit);
            QCOMPARE(page.SensorIndicator(3)->palette().color(QPalette::Window),
                     step.lit ? QColor(255, 0, 0) : QColor(255, 255, 255));
            QVERIFY(!page.SensorOn(2));
        }
        page.hide();
    }
};

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file; without it the class would not link.
QTEST_MAIN(MenusTest)
#include "menus_test.moc"
