#include "results/screens/listing_printing.h"

#include "foundation/config_lookups.h"
#include "foundation/message_texts.h"
#include "results/listings/listing_writer.h"
#include "results/listings/text_port.h"
#include "results/printing/print_spooler.h"
#include "screens/qt_text.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace quen {

QString ListingFontFamily()
{
    static const QString family = QFontDatabase::hasFamily(QStringLiteral("Courier New"))
                                      ? QStringLiteral("Courier New")
                                      : QStringLiteral("Liberation Mono");
    return family;
}

bool RenderListingDocument(const std::vector<std::string>& lines, const QString& pdfFile, std::string* error)
{
    // The document is made here and spooled apart: the toolkit's own spooling
    // does not tell whether the spooler took the job. A plain PDF writer
    // (the same engine as the toolkit's printer, at 1200 dpi) keeps its print
    // support libraries out of the program.
    QPdfWriter printer(pdfFile);
    printer.setResolution(1200);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter));
    printer.setTitle(QStringLiteral("printer.txt"));

    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = FromQt(pdfFile) + ": " + MessageText("frase_print_document_not_made");
        return false;
    }
    QFont font(ListingFontFamily());
    font.setPointSizeF(11);
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font, &printer);
    const int left = metrics.horizontalAdvance(QChar('W'));
    const int top = 2 * metrics.height();

    int y = top;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0 && i % kListingLinesPerPage == 0) {
            printer.newPage();
            y = top;
        }
        // An empty line is drawn as one blank, so it still takes a line's height.
        const QString text = lines[i].empty() ? QStringLiteral(" ") : ToQt(lines[i]);
        painter.drawText(left, y + metrics.ascent(), text);
        y += metrics.height();
    }
    if (!painter.end()) {
        if (error)
            *error = FromQt(pdfFile) + ": " + MessageText("frase_print_document_not_written");
        return false;
    }
    return true;
}

bool PrintOnDefaultPrinter(const std::vector<std::string>& lines, std::string* error)
{
    const std::string printer = DefaultPrinterName(error);
    if (printer.empty())
        return false;
    QTemporaryDir folder;
    if (!folder.isValid()) {
        if (error)
            *error = MessageText("frase_print_no_temporary_folder") + ": " + FromQt(folder.errorString());
        return false;
    }
    const QString pdf = folder.filePath(QStringLiteral("printer.pdf"));
    if (!RenderListingDocument(lines, pdf, error))
        return false;
    // The spooler copies the file before it answers, so the folder may go.
    return SubmitPrintJob(printer, pdf.toStdString(), "printer.txt", error) > 0;
}

bool PrintListingLines(const std::vector<std::string>& lines, std::string* error)
{
    if (GetParameter("printer_graphic") == "1")
        return PrintOnDefaultPrinter(lines, error);
    return PrintToConfiguredTextPort(lines, error);
}

} // namespace quen
