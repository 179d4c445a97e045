// The message box, the text input and the password windows.
#include "foundation/atomic_file.h"
#include "foundation/configuration.h"
#include "foundation/message_texts.h"
#include "foundation/password_digest.h"
#include "foundation/startup.h"
#include "foundation/text_codec.h"
#include "screen_test_support.h"
#include "screens/message_box.h"
#include "screens/password_windows.h"
#include "screens/qt_text.h"

#include "foundation/ini_store.h"

#include "../support/full_disk.h"

#include <memory>

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using namespace quen;
using test::Press;
using test::Type;
using test::WhenModal;

namespace {

// Read from the store at each call, so a test can compare the record as it stood before and after
// a prompt or a change.
std::string StoredDigest() { return Config().Store().Read("misc", "password", ""); }

// Answers the next modal window with these keys.
void AnswerWith(std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys)
{
    // The keys are copied into the callback because it runs later, when the window under test
    // opens. AnswerWith() has returned by then, and a captured reference would point at a dead
    // parameter.
    WhenModal([keys](QWidget* w) {
        for (auto [k, m] : keys)
            Press(w, k, m);
    });
}

// Returns what the prompt's Ask() gives: the tests below expect 1 for the right password and 2 for
// a wrong one or for Escape.
int PromptWith(const QString& typed)
{
    // The answer is set up before Ask(), which comes back only after the prompt has been answered.
    // In the other order nobody would be there to type.
    WhenModal([typed](QWidget* w) {
        Type(w, typed);
        Press(w, Qt::Key_Return);
    });
    return ThePasswordPrompt().Ask();
}

// Types into the password change window field by field, Enter after each.
void ChangePassword(const QString& current, const QString& fresh, const QString& confirm)
{
    // Open() returns at once, unlike Ask(), so the keys are sent from here and not from a modal
    // callback. If the last Enter is expected to raise a message box, the caller must set up its
    // WhenModal() before calling this. After a refusal the window is still open, and closing it is
    // left to the caller.
    PasswordChangeWindow& w = ThePasswordChange();
    w.Open();
    // A failed QVERIFY returns from this helper alone; the test that called it carries on.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The text goes to the window, not to a named field, so it lands wherever the focus is. Enter
    // moves from field to field, and the third one submits: "1234", "abc", "abc" fills current,
    // new and confirm.
    for (const QString& text : {current, fresh, confirm}) {
        Type(&w, text);
        Press(&w, Qt::Key_Return);
    }
}

// A path of about 4000 letters (near the longest the system takes) in
// folders of 200, under 'root'.
std::filesystem::path DeepFolder(const std::filesystem::path& root)
{
    std::filesystem::path folder = root;
    // Nineteen folders, named with the letters a to s, add 19 * (200 + 1) = 3819 characters to the
    // root. A single name stays below the usual limit of 255; it is the sum that makes the path
    // long. Nothing is created on disk here.
    for (int i = 0; i < 19; ++i)
        folder /= std::string(200, static_cast<char>('a' + i));
    return folder;
}

// What a write into a folder that is not there says.
std::string WriteFailure(const std::filesystem::path& file)
{
    // The error text is the result, so a write that succeeds leaves nothing to return and qFatal()
    // ends the whole run.
    std::string error;
    if (WriteFileAtomically(file, "x", &error))
        qFatal("written: %s", file.c_str());
    return error;
}

// The box as drawn: inside the screen, its text inside it, the reason and
// the key hint among the lines drawn.
void CheckDrawnWhole(const QString& reason, const QString& hint)
{
    // Call this from inside a WhenModal() callback: the box must be open with the message in
    // question, since its present geometry is what gets measured.
    MessageBoxWindow& box = TheMessageBox();
    QLabel* text = box.Text();
    // Two coordinate systems: the frame is compared in screen coordinates, the label in those of
    // the box.
    QVERIFY(box.screen()->geometry().contains(box.frameGeometry()));
    QVERIFY(box.rect().contains(text->geometry()));
    // Lays the text out again with the label's own font, width and alignment. The rectangle is 1
    // << 20 pixels high, so height cannot limit the result. Width is checked as well because word
    // wrap does not break inside a word, and a long path without spaces would run out at the side.
    const QRect needed = QFontMetrics(text->font())
                             .boundingRect(QRect(0, 0, text->width(), 1 << 20),
                                           int(text->alignment()) | Qt::TextWordWrap, text->text());
    QVERIFY2(needed.height() <= text->height() && needed.width() <= text->width(),
             qPrintable(QString("%1 x %2 needed in %3 x %4")
                            .arg(needed.width())
                            .arg(needed.height())
                            .arg(text->width())
                            .arg(text->height())));
    // simplified() turns line breaks and runs of blanks into single spaces, so a reason that was
    // split over two lines is still found. A failure prints just the last 200 characters, as the
    // messages can be thousands long.
    const QString drawn = text->text().simplified();
    QVERIFY2(drawn.contains(reason.simplified()), qPrintable(drawn.right(200)));
    QVERIFY2(drawn.endsWith(hint), qPrintable(drawn.right(200)));
}

} // namespace

// The windows, the configuration and Program() are reached through global functions, so one slot's
// changes can be seen by the next. init() restores the configuration; a slot that moves
// Program().folder puts it back itself, and one that leaves the change window open closes it with
// Escape.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every slot and every data row. The password slots count on it: they
    // start with "1234" as the stored password, whatever an earlier slot changed it to.
    void init()
    {
        test::UseDefaultConfiguration();
        test::InstallRouter();
    }

    // Qt Test feeds these rows to the slot of the same name without "_data". Return and keypad
    // Enter are different Qt keys and need a row each; S confirms just as Y does.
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
        // Visibility is noted after the two keys that must not answer and before the one that
        // must. Had Q or Shift closed the box, stayedOpen would be false even with the right
        // result.
        WhenModal([&](QWidget* w) {
            Press(w, Qt::Key_Q); // not an answer
            Press(w, Qt::Key_Shift);
            stayedOpen = w->isVisible();
            Press(w, Qt::Key(key));
        });
        QCOMPARE(ShowMessageBox("\rCONFIRMS QUIT ? [Y/N]"), result);
        QVERIFY(stayedOpen);
    }

    void messageBoxLayout()
    {
        // The text area is 99 pixels high, three times the 33 of the heading, and ends at 71 + 99
        // = 170 of the 201.
        MessageBoxWindow& box = TheMessageBox();
        QCOMPARE(box.size(), QSize(480, 201));
        QCOMPARE(box.Help()->geometry(), QRect(30, 32, 419, 33));
        QCOMPARE(box.Help()->text(), ToQt(UpperCase(LanguageText("word_message"))));
        QCOMPARE(box.Text()->geometry(), QRect(30, 71, 419, 99));
        QCOMPARE(box.Text()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        AnswerWith({{Qt::Key_Return, Qt::NoModifier}});
        ShowMessageBox("\rCONSOLE INACTIVE ! [ENTER]");
        // The carriage return that starts the message comes back from Message() as a line feed.
        QCOMPARE(box.Message(), QString("\nCONSOLE INACTIVE ! [ENTER]"));
    }

    void longestMessagesKeepTheirReasonAndKeyInSight()
    {
        QTemporaryDir dir;
        // Neither folder is created, so both writes below must fail for want of a folder. One path
        // lies outside the program folder, where its length cannot be cut by leaving that folder
        // out; the other lies inside it.
        const std::filesystem::path outside = DeepFolder(dir.filePath("outside").toStdString());
        const std::filesystem::path programFolder = DeepFolder(dir.filePath("club").toStdString());
        const std::filesystem::path keptFolder = Program().folder;
        Program().folder = programFolder;
        const std::string gpFailure = WriteFailure(outside / "GP_20240101120000.INI");
        const std::string reportFailure = WriteFailure(programFolder / "html" / "race" /
                                                       (std::string(240, 'r') + ".HTM"));
        const QString noSuchFile = ToQt(UpperCase(MessageText("frase_reason_no_such_file")));
        std::string reply = "530";
        // Fills the reply to at least 6000 characters before the closing words are added. Those
        // words occur nowhere else in it, so finding them in the box shows that the end of the
        // reply was kept.
        while (reply.size() < 6000)
            reply += " the server says more than a box holds";
        reply += " and ends here.";

        // The text is what the program would pass on; the reason must be somewhere in the drawn
        // text and the hint must close it.
        struct Case {
            std::string text;
            QString reason;
            QString hint;
        };
        const std::vector<Case> cases = {
            // A GP file that cannot be written, as the GP screens tell it.
            {"\r" + UpperCase("gp : " + gpFailure) + " ! [ENTER]", noSuchFile, "! [ENTER]"},
            // The configuration, as every failed save tells it.
            {"\r" + UpperCase(MessageText("frase_configurations_not_saved") + " : " + gpFailure) + " ! [ENTER]",
             noSuchFile, "! [ENTER]"},
            // The end of a session: every file it could not write.
            {"\r" + UpperCase(MessageText("frase_usage_not_saved") + ": " + gpFailure) + "\r" +
                 UpperCase(MessageText("frase_report_not_written") + ": " + reportFailure) + "\r" +
                 UpperCase(MessageText("frase_usage_not_saved") + ": " + reportFailure) + " [ENTER]",
             noSuchFile, "[ENTER]"},
            // A server's long reply, as publishing shows it.
            {UpperCase(reply) + " [ENTER]", "AND ENDS HERE.", "[ENTER]"},
        };
        // The check runs in the callback, while the box is on the screen, and Enter then closes it
        // with result 1.
        for (const Case& c : cases) {
            WhenModal([&](QWidget* w) {
                CheckDrawnWhole(c.reason, c.hint);
                Press(w, Qt::Key_Return);
            });
            QCOMPARE(ShowMessageBox(c.text), 1);
        }

        // A short message keeps the box of three lines.
        WhenModal([](QWidget* w) { Press(w, Qt::Key_Return); });
        ShowMessageBox("\rCONSOLE INACTIVE ! [ENTER]");
        // The same box has just shown the long messages, so this also proves that its size goes
        // back and does not stay grown.
        QCOMPARE(TheMessageBox().size(), QSize(480, 201));
        QCOMPARE(TheMessageBox().Text()->geometry(), QRect(30, 71, 419, 99));
        Program().folder = keptFolder;
    }

    void aFileIsNamedFromInsideTheProgramFolder()
    {
        const std::filesystem::path keptFolder = Program().folder;
        // The folder is in small letters and the message in capitals, so the match must ignore
        // case. The folder goes together with its slash:
        // "/HOME/CLUB/QUENVARITH/GP_20240101120000.INI" is shown as "GP_20240101120000.INI".
        Program().folder = "/home/club/quenvarith";
        WhenModal([](QWidget* w) { Press(w, Qt::Key_Return); });
        ShowMessageBox("\rGP : /HOME/CLUB/QUENVARITH/GP_20240101120000.INI: CANNOT BE READ ! [ENTER]");
        QCOMPARE(TheMessageBox().Message(), QString("\nGP : GP_20240101120000.INI: CANNOT BE READ ! [ENTER]"));
        Program().folder = keptFolder;
    }

    void aSuccessIsToldInTheFrameTextColour()
    {
        // The colour is sampled while the box is open and compared once the call has returned.
        // Success comes first and failure second, so the red must be set again after the black.
        auto colour = [] { return TheMessageBox().Text()->palette().color(QPalette::WindowText); };
        QColor shown;
        WhenModal([&](QWidget* w) {
            shown = colour();
            Press(w, Qt::Key_Return);
        });
        ShowSuccess("printed");
        QCOMPARE(shown, QColor(Qt::black));
        WhenModal([&](QWidget* w) {
            shown = colour();
            Press(w, Qt::Key_Return);
        });
        ShowFailure("no default printer");
        QCOMPARE(shown, QColor(Qt::red));
    }

    void inputStringAcceptsOnEnterOnly()
    {
        // The start value differs from the offered "OLD" and from anything typed, so any write to
        // the result on Escape would show.
        std::string text = "untouched";
        AnswerWith({{Qt::Key_A, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier}});
        QVERIFY(!InputString("NAME", "OLD", &text));
        QCOMPARE(text, std::string("untouched"));

        // The title is shown as given, while the result is put in capitals: "ana b" comes back as
        // "ANA B". The offered text is cleared first so that it does not mix with the typed one,
        // and a letter let through by Alt would give "ANA BA".
        WhenModal([](QWidget* w) {
            QCOMPARE(TheInputString().Title()->text(), QString("Driver"));
            QCOMPARE(TheInputString().Edit()->text(), QString("OLD"));
            TheInputString().Edit()->clear();
            Type(w, "ana b");
            Press(w, Qt::Key_A, Qt::AltModifier); // no "a" typed
            Press(w, Qt::Key_Return);
        });
        QVERIFY(InputString("Driver", "OLD", &text));
        QCOMPARE(text, std::string("ANA B"));
    }

    void promptComparesDigests()
    {
        // "12345" starts with the right password and is still refused, as is an empty entry while
        // another password is set.
        QCOMPARE(PromptWith("1234"), 1);
        QCOMPARE(PromptWith("12345"), 2);
        QCOMPARE(PromptWith(""), 2);
        AnswerWith({{Qt::Key_1, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier}});
        QCOMPARE(ThePasswordPrompt().Ask(), 2);
        // The edit shows question marks, never the text.
        QCOMPARE(ThePasswordPrompt().Edit()->echoMode(), QLineEdit::Password);
    }

    void changeStoresTheUpperCaseDigest()
    {
        // Typed in small letters and matched as "ABC", so both spellings open the prompt
        // afterwards, and the former password no longer does.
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
        // Two empty new fields count as equal and are stored like any other password; Enter on an
        // empty prompt is then the right answer.
        ChangePassword("1234", "", "");
        QVERIFY(PasswordRecordMatches(StoredDigest(), ""));
        QCOMPARE(PromptWith(""), 1);
    }

    void wrongCurrentPasswordWritesNothing()
    {
        QTemporaryDir dir;
        const std::filesystem::path file = dir.filePath("config.ini").toStdString();
        std::string error;
        // Ties the configuration to a real file holding the defaults. The bytes read after this
        // save are the reference for the comparison further down.
        QVERIFY(Config().Open(file, &error));
        Config().WriteAllDefaults();
        Config().LoadParameters();
        QVERIFY(Config().Save(&error));
        std::string before, after;
        QVERIFY(ReadWholeFile(file, before));

        QString shown;
        // The timer is kept so that it can be deleted after the change. If no box came up, it
        // would otherwise remain and might answer a later window.
        QTimer* guard = WhenModal([&](QWidget* w) {
            shown = TheMessageBox().Message();
            Press(w, Qt::Key_Return);
        });
        ChangePassword("9999", "new", "new");
        delete guard;
        QCOMPARE(shown, "\n" + ToQt(UpperCase(LanguageText("frase_pass_wrong"))));
        PasswordChangeWindow& w = ThePasswordChange();
        // A wrong current password leaves the window open with its three fields emptied, and the
        // file is the same byte for byte.
        QVERIFY(w.isVisible());
        QVERIFY(w.Current()->text().isEmpty() && w.New()->text().isEmpty() && w.Confirm()->text().isEmpty());
        QVERIFY(ReadWholeFile(file, after));
        QCOMPARE(after, before);

        // Mismatched new passwords: only the two new boxes are emptied.
        WhenModal([&](QWidget* m) {
            shown = TheMessageBox().Message();
            Press(m, Qt::Key_Return);
        });
        // The message box took the activation, so the window must have it back before keys are
        // sent. The fields are typed here without ChangePassword() because the window is still
        // open from the first attempt.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (const QString& text : {QString("1234"), QString("one"), QString("two")}) {
            Type(&w, text);
            Press(&w, Qt::Key_Return);
        }
        QCOMPARE(shown, "\n" + ToQt(UpperCase(LanguageText("frase_pass_diferent"))));
        QCOMPARE(w.Current()->text(), QString("1234"));
        QVERIFY(w.New()->text().isEmpty() && w.Confirm()->text().isEmpty());
        // The focus is back on the first of the emptied fields, so typing can go on without
        // retyping the current password.
        QCOMPARE(w.focusWidget(), w.New());
        // The right current password only moved the stored form on.
        IniStore onDisk;
        // A separate store loads the file again, so the check sees what is on disk and not what
        // Config() holds in memory.
        QVERIFY(onDisk.Load(file, nullptr));
        QVERIFY(PasswordRecordMatches(onDisk.Read("misc", "password"), "1234"));
        QVERIFY(!PasswordRecordMatches(onDisk.Read("misc", "password"), "ONE"));
        Press(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void oldDigestVerifiesAndIsReplacedAtTheNextGoodCheck()
    {
        // The default record is the plain digest form. A wrong entry leaves it alone; the first
        // right one replaces it with a current record, which must not contain the password in
        // readable form.
        QCOMPARE(StoredDigest(), PasswordDigest("1234"));
        QCOMPARE(PromptWith("9999"), 2);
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
        // Stores a first password while there is room. The right current password in the next
        // attempt then needs no new form, and what is left to fail is the write of "55".
        ChangePassword("1234", "77", "77"); // the stored form is now current
        QVERIFY(!ThePasswordChange().isVisible());

        QString shown;
        // Held by pointer so that the full disk can be ended by reset() at a chosen point, before
        // the prompts and the file are checked again.
        auto full = std::make_unique<test::FullDisk>(1000);
        QTimer* guard = WhenModal([&](QWidget* w) {
            shown = TheMessageBox().Message();
            Press(w, Qt::Key_Return);
        });
        ChangePassword("77", "55", "55");
        delete guard;
        full.reset();
        QVERIFY2(shown.contains(ToQt(UpperCase(MessageText("frase_password_not_stored")))) &&
                     shown.contains("CONFIG.INI"),
                 qPrintable(shown));
        // The window stays open after a failed save, so it is closed by hand before the prompts
        // that follow.
        QVERIFY(ThePasswordChange().isVisible());
        Press(&ThePasswordChange(), Qt::Key_Escape);

        // What works after a restart is what works now: the old password.
        IniStore onDisk;
        QVERIFY(onDisk.Load(file, nullptr));
        QVERIFY(PasswordRecordMatches(onDisk.Read("misc", "password"), "77"));
        QCOMPARE(PromptWith("55"), 2);
        QCOMPARE(PromptWith("77"), 1);
    }

    // The flag is compared as text: "0" alone skips the question. An empty value and " 0" with a
    // leading blank both ask, so a damaged setting leads to the prompt.
    void gateAsksUnlessExactlyZero_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("asked");
        QTest::newRow("0") << "0" << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("spaced 0") << " 0" << true;
    }
    void gateAsksUnlessExactlyZero()
    {
        QFETCH(QString, flag);
        QFETCH(bool, asked);
        Config().Store().Write("parameters", "enable_ask_password_gp", flag.toStdString());
        // Loaded again after the write, so the parameters in use carry this row's flag.
        Config().LoadParameters();
        bool prompted = false;
        // Set up for the "0" row too, where no window may open; deleting it afterwards keeps it
        // from answering a later one. Escape refuses, hence granted is the opposite of asked.
        QTimer* answer = WhenModal([&](QWidget* w) {
            prompted = true;
            Press(w, Qt::Key_Escape);
        });
        const bool granted = PasswordGate("enable_ask_password_gp");
        delete answer;
        QCOMPARE(prompted, asked);
        QCOMPARE(granted, !asked);

        if (asked) {
            // Having been asked and refused once, the same gate must still let the right password
            // through.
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
