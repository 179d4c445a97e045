// The message box, the text input and the password windows.
#include "foundation/atomic_file.h"
#include "foundation/password_digest.h"
#include "foundation/text_codec.h"
#include "screen_test_support.h"
#include "screens/message_box.h"
#include "screens/password_windows.h"
#include "screens/qt_text.h"

#include "foundation/ini_store.h"

#include "../support/full_disk.h"

#include <memory>

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace quen;
using test::Press;
using test::Type;
using test::WhenModal;

namespace {

// Reads the running configuration, with an empty text when there is no entry. Tests that care
// about the disk load the file into their own IniStore instead.
std::string StoredDigest() { return Config().Store().Read("misc", "password", ""); }

// Answers the next modal window with these keys.
void AnswerWith(std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys)
{
    // The keys are captured by value because the callback runs after AnswerWith has returned, once
    // the caller has opened its window.
    WhenModal([keys](QWidget* w) {
        for (auto [k, m] : keys)
            Press(w, k, m);
    });
}

// Returns what Ask gives: 1 when the password is accepted, 2 when it is refused. The answer has to
// be armed before Ask, which does not return until the window is closed.
int PromptWith(const QString& typed)
{
    WhenModal([typed](QWidget* w) {
        Type(w, typed);
        Press(w, Qt::Key_Return);
    });
    return ThePasswordPrompt().Ask();
}

// Types into the password change window field by field, Enter after each.
void ChangePassword(const QString& current, const QString& fresh, const QString& confirm)
{
    PasswordChangeWindow& w = ThePasswordChange();
    // Open returns at once, so the keys are sent from here. A message box raised by the last Enter
    // blocks this function, and the caller must have armed an answer to it beforehand.
    w.Open();
    // A failure here leaves this helper and not the calling test, which then goes on to its own
    // checks.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    for (const QString& text : {current, fresh, confirm}) {
        Type(&w, text);
        Press(&w, Qt::Key_Return);
    }
}

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this before each test function and each data row, so a password or flag changed
    // by one test does not reach the next. The tests count on starting with the password 1234.
    void init()
    {
        test::UseDefaultConfiguration();
        test::InstallRouter();
    }

    // Result 1 means yes and 2 means no; Escape counts as no.
    void messageBoxAnswersByKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("ESC") << int(Qt::Key_Escape) << 2;
        QTest::newRow("N") << int(Qt::Key_N) << 2;
        QTest::newRow("Enter") << int(Qt::Key_Return) << 1;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 1;
        QTest::newRow("Y") << int(Qt::Key_Y) << 1;
        QTest::newRow("S") << int(Qt::Key_S) << 1;
    }
    void messageBoxAnswersByKey()
    {
        QFETCH(int, key);
        QFETCH(int, result);
        bool stayedOpen = false;
        WhenModal([&](QWidget* w) {
            Press(w, Qt::Key_Q); // not an answer
            Press(w, Qt::Key_Shift);
            // Recorded before the answering key, because that key closes the box. The check itself
            // waits until the box has returned.
            stayedOpen = w->isVisible();
            Press(w, Qt::Key(key));
        });
        QCOMPARE(ShowMessageBox("\rCONFIRMS QUIT ? [Y/N]"), result);
        QVERIFY(stayedOpen);
    }

    void messageBoxLayout()
    {
        MessageBoxWindow& box = TheMessageBox();
        QCOMPARE(box.size(), QSize(480, 201));
        QCOMPARE(box.Help()->geometry(), QRect(30, 32, 419, 33));
        QCOMPARE(box.Help()->text(), ToQt(UpperCase(LanguageText("word_message"))));
        QCOMPARE(box.Text()->geometry(), QRect(30, 71, 419, 99));
        QCOMPARE(box.Text()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        AnswerWith({{Qt::Key_Return, Qt::NoModifier}});
        ShowMessageBox("\rCONSOLE INACTIVE ! [ENTER]");
        // The carriage return that starts the message arrives in the label as a line feed.
        QCOMPARE(box.Text()->text(), QString("\nCONSOLE INACTIVE ! [ENTER]"));
    }

    void inputStringAcceptsOnEnterOnly()
    {
        // The marker text shows that a cancelled input leaves the caller's string alone, even
        // though a letter had been typed.
        std::string text = "untouched";
        AnswerWith({{Qt::Key_A, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier}});
        QVERIFY(!InputString("NAME", "OLD", &text));
        QCOMPARE(text, std::string("untouched"));

        WhenModal([](QWidget* w) {
            QCOMPARE(TheInputString().Title()->text(), QString("Driver"));
            QCOMPARE(TheInputString().Edit()->text(), QString("OLD"));
            TheInputString().Edit()->clear();
            // Typed in small letters, the name comes back as "ANA B".
            Type(w, "ana b");
            Press(w, Qt::Key_A, Qt::AltModifier); // no "a" typed
            Press(w, Qt::Key_Return);
        });
        QVERIFY(InputString("Driver", "OLD", &text));
        QCOMPARE(text, std::string("ANA B"));
    }

    void promptComparesDigests()
    {
        QCOMPARE(PromptWith("1234"), 1);
        QCOMPARE(PromptWith("12345"), 2);
        QCOMPARE(PromptWith(""), 2);
        // Escape gives the same 2 as a wrong password, so a caller cannot tell the two apart.
        AnswerWith({{Qt::Key_1, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier}});
        QCOMPARE(ThePasswordPrompt().Ask(), 2);
        // The edit shows question marks, never the text.
        QCOMPARE(ThePasswordPrompt().Edit()->echoMode(), QLineEdit::Password);
    }

    void changeStoresTheUpperCaseDigest()
    {
        // The password is upper-cased before it is stored and before it is compared: "abc" is kept
        // as the record of "ABC", and the prompt then takes either spelling.
        ChangePassword("1234", "abc", "abc");
        QVERIFY(IsCurrentPasswordRecord(StoredDigest()));
        QVERIFY(PasswordRecordMatches(StoredDigest(), "ABC"));
        QVERIFY(!ThePasswordChange().isVisible());
        QCOMPARE(PromptWith("abc"), 1);
        QCOMPARE(PromptWith("ABC"), 1);
        QCOMPARE(PromptWith("1234"), 2);
    }

    void emptyPasswordIsAPassword()
    {
        // Empty new fields are not treated as a cancelled change. Afterwards a bare Enter passes
        // the prompt, which refuses it while the password is 1234.
        ChangePassword("1234", "", "");
        QVERIFY(PasswordRecordMatches(StoredDigest(), ""));
        QCOMPARE(PromptWith(""), 1);
    }

    void wrongCurrentPasswordWritesNothing()
    {
        QTemporaryDir dir;
        const std::filesystem::path file = dir.filePath("config.ini").toStdString();
        std::string error;
        // A real file stands behind the configuration here, so that its bytes before and after the
        // refused change can be compared.
        QVERIFY(Config().Open(file, &error));
        Config().WriteAllDefaults();
        Config().LoadParameters();
        QVERIFY(Config().Save(&error));
        std::string before, after;
        QVERIFY(ReadWholeFile(file, before));

        QString shown;
        // The caller keeps the timer and deletes it after use. If no box had appeared, a timer
        // left armed would answer some later window.
        QTimer* guard = WhenModal([&](QWidget* w) {
            shown = TheMessageBox().Text()->text();
            Press(w, Qt::Key_Return);
        });
        ChangePassword("9999", "new", "new");
        delete guard;
        QCOMPARE(shown, "\n" + ToQt(UpperCase(LanguageText("frase_pass_wrong"))));
        PasswordChangeWindow& w = ThePasswordChange();
        // After a wrong current password the window stays open with all three boxes emptied, ready
        // for another try.
        QVERIFY(w.isVisible());
        QVERIFY(w.Current()->text().isEmpty() && w.New()->text().isEmpty() && w.Confirm()->text().isEmpty());
        QVERIFY(ReadWholeFile(file, after));
        QCOMPARE(after, before);

        // Mismatched new passwords: only the two new boxes are emptied.
        WhenModal([&](QWidget* m) {
            shown = TheMessageBox().Text()->text();
            Press(m, Qt::Key_Return);
        });
        // The window is still open from the refused attempt, so the second round is typed straight
        // into it without calling Open again.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (const QString& text : {QString("1234"), QString("one"), QString("two")}) {
            Type(&w, text);
            Press(&w, Qt::Key_Return);
        }
        QCOMPARE(shown, "\n" + ToQt(UpperCase(LanguageText("frase_pass_diferent"))));
        QCOMPARE(w.Current()->text(), QString("1234"));
        QVERIFY(w.New()->text().isEmpty() && w.Confirm()->text().isEmpty());
        QCOMPARE(w.focusWidget(), w.New());
        // The right current password only moved the stored form on.
        IniStore onDisk;
        QVERIFY(onDisk.Load(file, nullptr));
        QVERIFY(PasswordRecordMatches(onDisk.Read("misc", "password"), "1234"));
        QVERIFY(!PasswordRecordMatches(onDisk.Read("misc", "password"), "ONE"));
        Press(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void oldDigestVerifiesAndIsReplacedAtTheNextGoodCheck()
    {
        // The default configuration holds the password in the old digest form, which the first
        // successful check replaces.
        QCOMPARE(StoredDigest(), PasswordDigest("1234"));
        QCOMPARE(PromptWith("9999"), 2);
        // A failed check must leave the old form in place, since the typed text was not the
        // password.
        QCOMPARE(StoredDigest(), PasswordDigest("1234"));
        QCOMPARE(PromptWith("1234"), 1);
        const std::string record = StoredDigest();
        QVERIFY(IsCurrentPasswordRecord(record));
        QVERIFY(record.find("1234") == std::string::npos);
        QCOMPARE(PromptWith("1234"), 1);
        QCOMPARE(StoredDigest(), record); // a current record is left as it is
    }

    void changeOnAFullDiskSaysItWasNotStored()
    {
        QTemporaryDir dir;
        const std::filesystem::path file = dir.filePath("config.ini").toStdString();
        std::string error;
        QVERIFY(Config().Open(file, &error));
        Config().WriteAllDefaults();
        Config().LoadParameters();
        QVERIFY(Config().Save(&error));
        // This change succeeds while there is still room. Checking 77 later then has no old form
        // to replace, so the new password is what the full disk turns away.
        ChangePassword("1234", "77", "77"); // the stored form is now current
        QVERIFY(!ThePasswordChange().isVisible());

        QString shown;
        // Held by pointer so that the disk limit can be lifted before the file is read again; it
        // also ends if a check returns early.
        auto full = std::make_unique<test::FullDisk>(1000);
        QTimer* guard = WhenModal([&](QWidget* w) {
            shown = TheMessageBox().Text()->text();
            Press(w, Qt::Key_Return);
        });
        ChangePassword("77", "55", "55");
        delete guard;
        full.reset();
        QVERIFY2(shown.contains("NOT STORED") && shown.contains("config.ini"), qPrintable(shown));
        QVERIFY(ThePasswordChange().isVisible());
        Press(&ThePasswordChange(), Qt::Key_Escape);

        // What works after a restart is what works now: the old password.
        IniStore onDisk;
        QVERIFY(onDisk.Load(file, nullptr));
        QVERIFY(PasswordRecordMatches(onDisk.Read("misc", "password"), "77"));
        // The running configuration has to fall back along with the file, otherwise 55 would work
        // until the next start.
        QCOMPARE(PromptWith("55"), 2);
        QCOMPARE(PromptWith("77"), 1);
    }

    void gateAsksUnlessExactlyZero_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("asked");
        QTest::newRow("0") << "0" << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("spaced 0") << " 0" << true;
    }
    // The gate opens unasked for the exact text "0". An empty flag and " 0" with a leading space
    // still lead to the prompt.
    void gateAsksUnlessExactlyZero()
    {
        QFETCH(QString, flag);
        QFETCH(bool, asked);
        Config().Store().Write("parameters", "enable_ask_password_gp", flag.toStdString());
        Config().LoadParameters();
        bool prompted = false;
        QTimer* answer = WhenModal([&](QWidget* w) {
            prompted = true;
            Press(w, Qt::Key_Escape);
        });
        const bool granted = PasswordGate("enable_ask_password_gp");
        delete answer;
        QCOMPARE(prompted, asked);
        // Escape refuses, so access is granted here just when no prompt came up.
        QCOMPARE(granted, !asked);

        // In the rows that ask, a second round shows that the right password opens the gate.
        if (asked) {
            WhenModal([](QWidget* w) {
                Type(w, "1234");
                Press(w, Qt::Key_Return);
            });
            QVERIFY(PasswordGate("enable_ask_password_gp"));
        }
    }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
