// F10 on the report viewer: the login dialog and what the operator is told,
// against a real FTP server on 127.0.0.1.
#include "foundation/atomic_file.h"
#include "foundation/configuration.h"
#include "foundation/event_log.h"
#include "foundation/startup.h"
#include "foundation/text_codec.h"
#include "loopback_ftp_server.h"
#include "results/screens/ftp_login_window.h"
#include "results/screens/viewer_page.h"
#include "screen_test_support.h"
#include "screens/message_box.h"
#include "screens/qt_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

using namespace quen;
using test::Press;
using test::Type;
using test::WhenModal;

namespace fs = std::filesystem;

namespace {

// Six characters, which is why the dialog test expects six asterisks. The last test searches whole
// files for this text, so it must not occur in the configuration, the report or the log for
// another reason.
const char* kPassword = "secret";

std::string Word(const char* key) { return LanguageText(key); }

// Every byte of every file under the folder.
std::string AllBytesUnder(const fs::path& folder)
{
    // The contents are joined without separators or names, enough for a search for one text.
    // Directories add nothing.
    std::string all;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string bytes;
        if (entry.is_regular_file() && ReadWholeFile(entry.path(), bytes))
            all += bytes;
    }
    return all;
}

} // namespace

class PublishTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    fs::path folder_, serverRoot_, report_;
    test::LoopbackFtpServer server_;
    QString box_;      // the last message box text
    QColor boxColour_; // and its text colour
    int boxes_ = 0;

    // Opens F10's dialog, types the password (after the given field edits) and
    // answers the message box that follows.
    void Publish(const QString& password, std::function<void(FtpLoginWindow&)> edit = {})
    {
        box_.clear();
        WhenModal([this, password, edit](QWidget* w) {
            auto& login = TheFtpLogin();
            QCOMPARE(w, &login);
            if (edit)
                edit(login);
            for (int i = 0; i < 4; ++i)
                Press(w, Qt::Key_Return);
            Type(w, password);
            WhenModal([this](QWidget* box) {
                box_ = TheMessageBox().Message();
                boxColour_ = TheMessageBox().Text()->palette().color(QPalette::WindowText);
                ++boxes_;
                Press(box, Qt::Key_Return);
            });
            Press(w, Qt::Key_Return);
        });
        Press(&TheViewerPage(), Qt::Key_F10);
        QTRY_VERIFY(!box_.isEmpty());
    }

    std::string Log() const
    {
        std::string all;
        for (const auto& entry : fs::directory_iterator(folder_ / "logs")) {
            std::string bytes;
            ReadWholeFile(entry.path(), bytes);
            all += bytes;
        }
        return all;
    }

private slots:
    void initTestCase()
    {
        test::InstallRouter();
        folder_ = dir_.filePath("club").toStdString();
        serverRoot_ = dir_.filePath("server").toStdString();
        fs::create_directories(folder_ / "logs");
        fs::create_directories(serverRoot_);
        Program().folder = folder_;
        QVERIFY(OpenLog(folder_ / "logs" / "2010_03_15.LOG"));
        std::string error;
        // The server starts before the configuration is written, since its port is known only from
        // then on.
        QVERIFY2(server_.Start(serverRoot_, dir_.path().toStdString(), false, &error), error.c_str());

        // The host is in mixed case on purpose: the dialog has to show it as localhost, and the
        // log line has to name it so too.
        std::string config = "[parameters]\r\nlanguage=language_us\r\nftp_host=LocalHost\r\nftp_port=" +
                             std::to_string(server_.Port()) + "\r\nftp_path=quenvarith\r\nftp_user=club\r\n";
        QVERIFY(WriteFileAtomically(folder_ / "config.ini", config, nullptr));
        QVERIFY(Config().Open(folder_ / "config.ini", &error));
        // Fills in the parameters missing above. The ones given in the file have to survive it, as
        // the dialog test reads them back.
        Config().WriteAllDefaults();
        Config().LoadParameters();
        report_ = folder_ / "html" / "gp" / "2010-03-15 - Winter Cup.HTM";
        fs::create_directories(report_.parent_path());
        QVERIFY(WriteFileAtomically(report_, "<html><body>WINTER CUP</body></html>\r\n", nullptr));
        ShowReportInViewer(report_);
    }

    void cleanupTestCase() { server_.Stop(); }

    void dialogKeysAndFields()
    {
        FtpLoginWindow& login = TheFtpLogin();
        WhenModal([&](QWidget* w) {
            // Filled from the settings, the server in lower case and selected.
            QCOMPARE(login.Server()->text(), QStringLiteral("localhost"));
            QCOMPARE(login.Server()->selectedText(), QStringLiteral("localhost"));
            QCOMPARE(login.Port()->text(), QString::number(server_.Port()));
            QCOMPARE(login.Folder()->text(), QStringLiteral("quenvarith"));
            QCOMPARE(login.User()->text(), QStringLiteral("club"));
            QVERIFY(login.Password()->text().isEmpty());
            // The server text is selected when the dialog opens, so typing replaces it, and
            // capitals turn to lower case.
            Type(w, "FTP.Example.ORG");
            QCOMPARE(login.Server()->text(), QStringLiteral("ftp.example.org"));
            // ENTER goes on field by field, each one's text selected.
            Press(w, Qt::Key_Return);
            QCOMPARE(w->focusWidget(), login.Port());
            QCOMPARE(login.Port()->selectedText(), login.Port()->text());
            Press(w, Qt::Key_Return);
            Press(w, Qt::Key_Return);
            Press(w, Qt::Key_Return);
            QCOMPARE(w->focusWidget(), login.Password());
            Type(w, kPassword);
            // displayText is what the field draws, while text would give the password itself.
            QCOMPARE(login.Password()->displayText(), QStringLiteral("******"));
            // ESC: nothing uploaded and nothing shown.
            Press(w, Qt::Key_Escape);
        });
        const int before = boxes_;
        WhenModal([this](QWidget* box) {
            ++boxes_;
            Press(box, Qt::Key_Return);
        });
        Press(&TheViewerPage(), Qt::Key_F10);
        QVERIFY(!login.isVisible());
        // Ten poll intervals of 5 ms, time for a late message box to be met and counted before the
        // counts are compared.
        QTest::qWait(50);
        QCOMPARE(boxes_, before);
        QVERIFY(fs::is_empty(serverRoot_));
        // The dialog is one shared object, so a password left in it would be there at the next
        // F10.
        QVERIFY(login.Password()->text().isEmpty());
    }

    void publishedAndRefused()
    {
        Publish(kPassword);
        QCOMPARE(box_, ToQt(UpperCase(Word("word_published")) + " [ENTER]"));
        QCOMPARE(boxColour_, QColor(Qt::black)); // a success, in the frame's text colour
        QVERIFY(fs::exists(serverRoot_ / "quenvarith" / report_.filename()));

        // Blanks around the folder: published into the trimmed name, the setting untouched.
        Publish(kPassword, [](FtpLoginWindow& login) { login.Folder()->setText("  results "); });
        QCOMPARE(box_, ToQt(UpperCase(Word("word_published")) + " [ENTER]"));
        QVERIFY(fs::exists(serverRoot_ / "results" / report_.filename()));
        QCOMPARE(GetParameter("ftp_path"), std::string("quenvarith"));

        Publish("wrong");
        QCOMPARE(box_, QStringLiteral("530 AUTHENTICATION FAILED. [ENTER]"));
        QCOMPARE(boxColour_, QColor(Qt::red));

        Publish(kPassword, [](FtpLoginWindow& login) { login.Port()->setText("21x"); });
        QCOMPARE(box_, ToQt(UpperCase(Word("word_port") + " '21x' : " + Word("frase_invalid_data")) + " ! [ENTER]"));

        // The password was typed four times: it is in no file and not in the log.
        const std::string log = Log();
        QVERIFY(log.find("report published: 2010-03-15 - Winter Cup.HTM to club@localhost") != std::string::npos);
        QVERIFY(log.find("530 Authentication failed.") != std::string::npos);
        QVERIFY(AllBytesUnder(folder_).find(kPassword) == std::string::npos);
    }

    // A slow server listing far too much: the message line says the
    // publication runs, a key typed meanwhile is taken only after it (by the
    // outcome box), and the box says why nothing was published.
    void publishingSaysSoAndKeysWaitForItsEnd()
    {
        test::LoopbackFtpServer slow;
        slow.ListHugeRoot(50);
        slow.DelayRootListing(500);
        const fs::path work = dir_.filePath("slow").toStdString();
        fs::create_directories(work);
        std::string error;
        QVERIFY2(slow.Start(serverRoot_, work, false, &error), error.c_str());
        SetParameter("ftp_port", std::to_string(slow.Port()));

        ViewerPage& page = TheViewerPage();
        const QString keys = page.Messages()->text();
        std::vector<QString> linesMeanwhile;
        bool escapeTyped = false;
        QTimer watch;
        watch.setInterval(5);
        connect(&watch, &QTimer::timeout, [&] {
            // Between the login dialog and the outcome box, once the line changed.
            if (QApplication::activeModalWidget() || page.Messages()->text() == keys)
                return;
            linesMeanwhile.push_back(page.Messages()->text());
            if (!escapeTyped) {
                // As the keyboard types it: through the window system's queue.
                escapeTyped = true;
                QWindowSystemInterface::handleKeyEvent(page.windowHandle(), QEvent::KeyPress, Qt::Key_Escape,
                                                       Qt::NoModifier);
                QWindowSystemInterface::handleKeyEvent(page.windowHandle(), QEvent::KeyRelease, Qt::Key_Escape,
                                                       Qt::NoModifier);
            }
        });
        TheMessageBox().Text()->clear();
        bool boxLeftOpen = false;
        QPointer<QTimer> outcomeWatch;
        WhenModal([&](QWidget* w) {
            for (int i = 0; i < 4; ++i)
                Press(w, Qt::Key_Return);
            Type(w, kPassword);
            // The ESC typed meanwhile closes the outcome box; should it not, the test does.
            outcomeWatch = WhenModal([&](QWidget* outcome) {
                QTimer::singleShot(1000, outcome, [&, outcome] {
                    boxLeftOpen = outcome->isVisible();
                    if (boxLeftOpen)
                        Press(outcome, Qt::Key_Return);
                });
            });
            watch.start();
            Press(w, Qt::Key_Return);
        });
        Press(&page, Qt::Key_F10);
        watch.stop();
        QTRY_VERIFY(!TheMessageBox().isVisible());
        QTest::qWait(1100);
        // A box closed by the ESC before the watch saw it leaves the watch
        // polling: it must not answer a later box with this test's variables.
        delete outcomeWatch;

        QVERIFY(escapeTyped);
        QVERIFY(!linesMeanwhile.empty());
        for (const QString& line : linesMeanwhile)
            QCOMPARE(line, ToQt(UpperCase(Word("word_publishing") + ", " + Word("word_wait") + "...")));
        QCOMPARE(TheMessageBox().Message(), ToQt(UpperCase(Word("frase_ftp_listing_too_long")) + " [ENTER]"));
        QVERIFY2(page.isVisible(), "the ESC typed during the publication was taken during it");
        QVERIFY2(!boxLeftOpen, "the ESC typed during the publication was lost");
        QCOMPARE(page.Messages()->text(), keys);
        QVERIFY(slow.Log().find("STOR") == std::string::npos);
        SetParameter("ftp_port", std::to_string(server_.Port()));
    }
};

QTEST_MAIN(PublishTest)
#include "publish_test.moc"
