// F6 on the printer page through a private CUPS scheduler whose queue writes
// PDF files: the sheets that come out, and what the operator is told when
// there is no default printer or the printer refuses the job.
#include "foundation/atomic_file.h"
#include "foundation/config_lookups.h"
#include "foundation/event_log.h"
#include "foundation/startup.h"
#include "foundation/text_codec.h"
#include "results/listings/listing_writer.h"
#include "results/screens/printer_page.h"
#include "screen_test_support.h"
#include "screens/message_box.h"
#include "screens/qt_text.h"

#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

using namespace quen;
using test::Press;
using test::WhenModal;

namespace fs = std::filesystem;

namespace {

std::string Word(const char* key) { return LanguageText(key); }

// HEAD, then LINE 1 .. LINE n-1.
void WriteListing(int lines)
{
    QVERIFY(ListingOpen());
    ListingPut(1, "HEAD");
    ListingNewLine();
    for (int i = 1; i < lines; ++i) {
        ListingPut(1, "LINE " + std::to_string(i));
        ListingNewLine();
    }
    ListingClose();
}

QString Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
}

} // namespace

class PrintingTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QProcess cups_;
    QString pdf_;

    // F6 on the page; the message box's text.
    QString PressPrint()
    {
        QString shown;
        WhenModal([&shown](QWidget* w) {
            shown = TheMessageBox().Message();
            Press(w, Qt::Key_Return);
        });
        Press(&ThePrinterPage(), Qt::Key_F6);
        return shown;
    }

    void SetGraphic() { StoreParameter("printer_graphic", "1"); }

private slots:
    void initTestCase()
    {
        test::InstallRouter();
        Program().folder = dir_.filePath("club").toStdString();
        fs::create_directories(Program().folder);
        QVERIFY(OpenLog(Program().folder / "day.LOG"));
        // The scheduler is found by CUPS_SERVER alone: no user default, no other server.
        qputenv("HOME", dir_.path().toLocal8Bit());
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");
        // The scheduler's filters run as its own unprivileged user: they must reach the spool.
        QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                               QFileDevice::ExeGroup | QFileDevice::ExeOther);
        cups_.start("/usr/bin/python3", {QUEN_PRIVATE_CUPS_SCRIPT, dir_.filePath("cups"), "--no-default"});
        QVERIFY(cups_.waitForStarted());
        while (!cups_.canReadLine())
            QVERIFY2(cups_.waitForReadyRead(30000), cups_.readAllStandardError().constData());
        const QString line = QString::fromLocal8Bit(cups_.readLine()).trimmed();
        QVERIFY2(line.startsWith("socket "), qPrintable(line + cups_.readAllStandardError()));
        qputenv("CUPS_SERVER", line.mid(7).toLocal8Bit());
        pdf_ = dir_.filePath("cups/out/listing.pdf");
    }

    void cleanupTestCase()
    {
        cups_.closeWriteChannel(); // the scheduler stops with its helper
        cups_.waitForFinished(15000);
    }

    void init()
    {
        test::UseDefaultConfiguration();
        SetGraphic();
    }

    // First, while the scheduler has no default printer.
    void noDefaultPrinterIsNeverPrinted()
    {
        WriteListing(5);
        ShowListingOnPrinterPage();
        const QString shown = PressPrint();
        QCOMPARE(shown,
                 "\n" + ToQt(UpperCase(Word("word_printer") + ": " + Word("frase_no_default_printer"))) + " ! [ENTER]");
        QVERIFY(!QFile::exists(pdf_));
    }

    void seventyLinesPrintOnTwoA4Sheets()
    {
        QVERIFY(Run("lpadmin", {"-d", "listing"}).isEmpty());
        WriteListing(70);
        ShowListingOnPrinterPage();
        QCOMPARE(PressPrint(), "\n" + ToQt(UpperCase(Word("word_printed")) + " [ENTER]"));
        // The job leaves the queue once its file is written.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf_) && Run("lpstat", {"-o", "listing"}).trimmed().isEmpty(), 30000);

        const QString info = Run("pdfinfo", {pdf_});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+2\\n")), qPrintable(info));
        QVERIFY2(info.contains("(A4)"), qPrintable(info));
        // 60 lines on the first sheet, 10 on the second.
        const QString first = Run("pdftotext", {"-f", "1", "-l", "1", "-layout", pdf_, "-"});
        const QString second = Run("pdftotext", {"-f", "2", "-l", "2", "-layout", pdf_, "-"});
        QVERIFY(first.trimmed().startsWith("HEAD"));
        QVERIFY(first.contains(QRegularExpression("LINE 59\\s*$")));
        QVERIFY(second.trimmed().startsWith("LINE 60"));
        QVERIFY(second.contains(QRegularExpression("LINE 69\\s*$")));
    }

    void refusedJobIsNeverPrinted()
    {
        QVERIFY(Run("cupsreject", {"listing"}).isEmpty());
        WriteListing(3);
        ShowListingOnPrinterPage();
        const QString shown = PressPrint();
        QVERIFY(Run("cupsaccept", {"listing"}).isEmpty());
        QVERIFY(Run("cupsdisable", {"listing"}).isEmpty());
        const QString stopped = PressPrint();
        QVERIFY(Run("cupsenable", {"listing"}).isEmpty());
        QCOMPARE(stopped, "\n" + ToQt(UpperCase(Word("word_printer") + ": listing: " + Word("frase_printer_stopped"))) +
                              " (PAUSED) ! [ENTER]");
        QVERIFY(Run("lpstat", {"-o", "listing"}).trimmed().isEmpty());
        QVERIFY2(shown.startsWith(
                     "\n" + ToQt(UpperCase(Word("word_printer") + ": listing: " + Word("frase_printer_refused_job"))) +
                     ": "),
                 qPrintable(shown));
        std::string log;
        ReadWholeFile(Program().folder / "day.LOG", log);
        QVERIFY(log.find("printing failed: listing: " + Word("frase_printer_refused_job")) != std::string::npos);
        Press(&ThePrinterPage(), Qt::Key_Escape);
    }
};

QTEST_MAIN(PrintingTest)
#include "printing_test.moc"
