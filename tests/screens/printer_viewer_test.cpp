// The printer page and the report viewer: what they show, their keys, and
// what the operator is told after printing.
#include "foundation/atomic_file.h"
#include "foundation/config_lookups.h"
#include "foundation/event_log.h"
#include "foundation/startup.h"
#include "foundation/text_codec.h"
#include "results/listings/listing_writer.h"
#include "results/screens/listing_printing.h"
#include "results/screens/printer_page.h"
#include "results/screens/viewer_page.h"
#include "screen_test_support.h"
#include "screens/message_box.h"
#include "screens/qt_text.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

using namespace quen;
using test::Press;
using test::WhenModal;

namespace {

std::string Word(const char* key) { return LanguageText(key); }

// A listing of n numbered lines with bold and page codes, as writers make them.
void WriteListing(int lines)
{
    QVERIFY(ListingOpen());
    ListingBoldOn();
    ListingPut(1, "HEAD");
    ListingBoldOff();
    ListingNewLine();
    for (int i = 1; i < lines; ++i) {
        ListingPut(1, "LINE " + std::to_string(i));
        Listing().EndDataLine();
    }
    ListingClose();
}

// The colour is what separates the two outcomes for the operator: black for a success, red for a
// failure.
QColor BoxTextColour() { return TheMessageBox().Text()->palette().color(QPalette::WindowText); }

// The message box's text when it comes up, answered with Enter; its text
// colour in *colour.
std::shared_ptr<QString> AnswerNextBox(QColor* colour = nullptr)
{
    // Shared, because the handler runs after this function has returned. The string stays empty
    // until the box has come up. The colour goes through a plain pointer, so that variable must
    // live until then.
    auto text = std::make_shared<QString>();
    WhenModal([text, colour](QWidget* w) {
        *text = TheMessageBox().Message();
        if (colour)
            *colour = BoxTextColour();
        Press(w, Qt::Key_Return);
    });
    return text;
}

} // namespace

// The tests use the program's single printer and viewer pages, so a page's state, such as the
// function given to SetPrinter, carries over from one test to the next. Each page test therefore
// ends with Escape.
class PrinterViewerTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::filesystem::path log_;

private slots:
    void initTestCase()
    {
        test::InstallRouter();
        // Set before the log path, which is built from it. The temporary folder is removed
        // together with the test object.
        Program().folder = dir_.path().toStdString();
        log_ = Program().folder / "day.LOG";
        QVERIFY(OpenLog(log_));
    }

    void init() { test::UseDefaultConfiguration(); }

    void printerPageShowsTheListingWithoutCodes()
    {
        // A page underneath, to see that Escape uncovers it and does not close it too.
        FramePage below;
        below.ShowPage();
        WriteListing(70);
        ShowListingOnPrinterPage();
        PrinterPage& page = ThePrinterPage();
        QVERIFY(page.isVisible());
        QCOMPARE(page.TitleB()->text(), ToQt(UpperCase(Word("word_printer"))));
        QCOMPARE(page.Messages()->text(),
                 ToQt(UpperCase("[ESC] " + Word("word_close") + "  [F6] " + Word("word_print"))));
        const QString shown = page.Text()->toPlainText();
        QVERIFY(shown.startsWith("HEAD\nLINE 1\n"));
        QVERIFY(!shown.contains(QChar(0x1b)) && !shown.contains(QChar('\f')));
        QCOMPARE(page.ShownLines().size(), std::size_t(70));
        QCOMPARE(page.Text()->font().family(), ListingFontFamily());

        // Cursor and page keys scroll; Home goes back to the top.
        QScrollBar* bar = page.Text()->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        Press(&page, Qt::Key_Down);
        QCOMPARE(bar->value(), 1);
        Press(&page, Qt::Key_PageDown);
        // More than ten lines beyond where Down left it, so the key moves by a page and not by a
        // line.
        QVERIFY(bar->value() > 10);
        Press(&page, Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        Press(&page, Qt::Key_Home);
        QCOMPARE(bar->value(), 0);

        // A listing gone keeps what was shown.
        std::filesystem::remove(ListingFilePath());
        ShowListingOnPrinterPage();
        QCOMPARE(page.Text()->toPlainText(), shown);

        Press(&page, Qt::Key_Escape);
        QVERIFY(!page.isVisible());
        QVERIFY(below.isVisible());
    }

    void printingTellsWhatHappened()
    {
        WriteListing(3);
        ShowListingOnPrinterPage();
        PrinterPage& page = ThePrinterPage();
        // Kept to check that the key hints return once printing is over.
        const QString hints = page.Messages()->text();

        std::vector<std::string> printed;
        QString duringPrint;
        page.SetPrinter([&](const std::vector<std::string>& lines, std::string*) {
            printed = lines;
            duringPrint = page.Messages()->text();
            return true;
        });
        QColor colour;
        // Armed before F6, as the box blocks the key press; once Press returns, the text and
        // colour are filled in.
        std::shared_ptr<QString> box = AnswerNextBox(&colour);
        Press(&page, Qt::Key_F6);
        QCOMPARE(printed, (std::vector<std::string>{"HEAD", "LINE 1", "LINE 2"}));
        QCOMPARE(duringPrint, ToQt(UpperCase(Word("word_printing") + ", " + Word("word_wait") + "...")));
        QCOMPARE(page.Messages()->text(), hints);
        QCOMPARE(*box, "\n" + ToQt(UpperCase(Word("word_printed")) + " [ENTER]"));
        QCOMPARE(colour, QColor(Qt::black)); // a success, in the frame's text colour

        // Nothing printed is never "printed": the reason is shown and logged.
        page.SetPrinter([](const std::vector<std::string>&, std::string* error) {
            *error = "no default printer";
            return false;
        });
        box = AnswerNextBox(&colour);
        Press(&page, Qt::Key_F6);
        // The box shows the reason in upper case, while the log below keeps it as the printer
        // function wrote it.
        QCOMPARE(*box, "\n" + ToQt(UpperCase(Word("word_printer") + ": no default printer") + " ! [ENTER]"));
        QCOMPARE(colour, QColor(Qt::red));
        std::string log;
        ReadWholeFile(log_, log);
        QVERIFY(log.find("printing failed: no default printer") != std::string::npos);
        Press(&page, Qt::Key_Escape);
    }

    // The graphic print's document: A4 sheets of 60 lines each; a file that
    // cannot be made is refused with its name.
    void graphicListingIsAnA4DocumentOfSixtyLinesASheet()
    {
        std::vector<std::string> lines(61, "LINE");
        // An empty line still takes its place on the sheet. Were it dropped, 60 lines would remain
        // and fit on one sheet instead of two.
        lines[1].clear();
        const QString pdf = dir_.filePath("listing.pdf");
        std::string error;
        QVERIFY2(RenderListingDocument(lines, pdf, &error), error.c_str());
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // A search for "/Type /Page" alone would also count the "/Type /Pages" node of the page
        // tree, so the character that follows is part of each pattern.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page/") +
                     bytes.count("/Type /Page "),
                 2);
        // A PDF measures in points, and A4 is about 595 of them wide.
        QVERIFY2(bytes.contains("/MediaBox [0 0 595"), bytes.left(2000).constData());

        const QString nowhere = dir_.filePath("no such folder/listing.pdf");
        QVERIFY(!RenderListingDocument(lines, nowhere, &error));
        QVERIFY2(error.find("no such folder") != std::string::npos, error.c_str());
    }

    void viewerShowsTheReportAndScrolls()
    {
        FramePage below;
        below.ShowPage();
        const std::filesystem::path report = Program().folder / "2010-03-15 - Winter Cup.HTM";
        // The file is written in Windows-1252, where the two escapes are Ç and Ã; the viewer has
        // to decode them. The letter after an escape must not be a hex digit, or it would become
        // part of it; O is not.
        std::string html = "<html><body><h3>CLASSIFICA\xc7\xc3O</h3>";
        // Enough rows for two page steps down without reaching the end.
        for (int i = 0; i < 200; ++i)
            html += "<p>row " + std::to_string(i) + "</p>";
        html += "</body></html>";
        QVERIFY(WriteFileAtomically(report, html, nullptr));

        ShowReportInViewer(report);
        ViewerPage& page = TheViewerPage();
        QVERIFY(page.isVisible());
        QCOMPARE(page.ShownFile(), report);
        // The title comes from the file name, without the date and the extension and in upper
        // case.
        QCOMPARE(page.TitleA()->text(), QStringLiteral("WINTER CUP"));
        QCOMPARE(page.TitleB()->text(), ToQt(UpperCase(Word("word_result") + " " + Word("word_gp"))));
        QVERIFY(page.View()->toPlainText().startsWith(QString::fromUtf8("CLASSIFICAÇÃO")));

        QScrollBar* bar = page.View()->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        Press(&page, Qt::Key_PageDown);
        const int down = bar->value();
        QVERIFY(down > 0);
        Press(&page, Qt::Key_PageDown);
        QVERIFY(bar->value() > down);
        Press(&page, Qt::Key_PageUp);
        QCOMPARE(bar->value(), down);

        // A report that does not exist keeps the one shown.
        ShowReportInViewer(Program().folder / "missing.HTM", "OTHER");
        // Neither the file nor the title passed with the failed call may replace what is on the
        // page.
        QCOMPARE(page.ShownFile(), report);
        QCOMPARE(page.TitleA()->text(), QStringLiteral("WINTER CUP"));

        Press(&page, Qt::Key_Escape);
        QVERIFY(!page.isVisible());
        QVERIFY(below.isVisible());
    }
};

// Runs the slots in a QApplication, which the pages need as widgets.
QTEST_MAIN(PrinterViewerTest)
#include "printer_viewer_test.moc"
