// The listing writer: builds printer.txt, a plain-text listing with a few
// printer control codes (initialise, bold on and off, page feed), written
// column by column. The printer page shows it and prints it.
#pragma once

#include "foundation/unique_fd.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quen {

inline constexpr int kListingLinesPerPage = 60;

class ListingWriter {
public:
    ListingWriter() = default;
    ListingWriter(const ListingWriter&) = delete;
    ListingWriter& operator=(const ListingWriter&) = delete;
    ~ListingWriter();

    // When not open: creates or empties the file and writes ESC "@".
    bool Open(const std::filesystem::path& file, std::string* error);
    // When open: text cut to width characters when width > 0, after as many
    // blanks as reach the 1-based column (none when already at or past it).
    void Put(int column, std::string_view text, int width = 0);
    void NewLine();
    void NewPage();
    void BoldOn();
    void BoldOff();
    void Close();

    // Ends a data line and starts a new page once the page is full.
    void EndDataLine();

    bool IsOpen() const { return fd_.Valid(); }
    int LineNumber() const { return line_; }
    int Column() const { return column_; }
    // True when a write since Open did not reach the file.
    bool WriteFailed() const { return failed_; }

private:
    void Write(std::string_view bytes);

    UniqueFd fd_;
    int line_ = 1;
    int column_ = 1;
    bool failed_ = false;
};

// The program's listing and its file, printer.txt in the program folder.
ListingWriter& Listing();
std::filesystem::path ListingFilePath();

bool ListingOpen(std::string* error = nullptr);
void ListingPut(int column, std::string_view text, int width = 0);
void ListingNewLine();
void ListingNewPage();
void ListingBoldOn();
void ListingBoldOff();
void ListingClose();

// The head every listing starts with: the club line with the date and time
// at column 65, an empty line, the title in bold, an empty line. The title
// is upper-cased here.
void ListingHead(std::string_view title);

// A column of a listing's table: its first column, its width and the
// language key of its title.
struct ListingColumn {
    int at;
    int width;
    const char* title;
};

// The titles of a table's columns in capitals, then a rule of 80 dashes and
// an empty line.
void ListingColumnTitles(std::initializer_list<ListingColumn> columns);

} // namespace quen
