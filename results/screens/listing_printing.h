// Printing the printer page's lines: as a graphic A4 page in the listing face
// on the system's default printer, or as raw text to the printer port,
// chosen by printer_graphic.
#pragma once

#include <QString>

#include <string>
#include <vector>

namespace quen {

// Courier New when installed, else its metric twin shipped with Debian.
QString ListingFontFamily();

// Draws the lines on A4 portrait sheets, 60 lines a sheet, in the listing face
// at 11 points bold, into a PDF file. False with *error when it cannot be written.
bool RenderListingDocument(const std::vector<std::string>& lines, const QString& pdfFile, std::string* error);

// The document above handed to the default printer.
bool PrintOnDefaultPrinter(const std::vector<std::string>& lines, std::string* error);

// Graphic printing when printer_graphic is "1", else text to printer_port.
// True only when the lines were handed to the printer or the port.
bool PrintListingLines(const std::vector<std::string>& lines, std::string* error);

} // namespace quen
