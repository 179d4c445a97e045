/*
 * Composes a plain-text listing straight into its file, keeping count of line and column so that
 * text can be placed at fixed columns. The free functions that put text share one writer, made at
 * first use, and so one file and one position. A listing is opened, filled from left to right and
 * from top to bottom, checked for failed writes and closed. While no file is open, putting text
 * does nothing.
 */
#include "results/listings/listing_writer.h"
#include "foundation/atomic_file.h"

#include "foundation/config_lookups.h"
#include "foundation/short_date.h"
#include "foundation/startup.h"
#include "foundation/text_codec.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quen {

ListingWriter::~ListingWriter() { Close(); }

bool ListingWriter::Open(const std::filesystem::path& file, std::string* error)
{
    // An open writer keeps its file and position: a second Open succeeds without looking at the
    // path, emptying the file or clearing failed_.
    if (IsOpen())
        return true;
    fd_.Reset(OpenFile(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd_.Valid()) {
        if (error)
            *error = FileErrorText(file, "frase_file_cannot_create");
        return false;
    }
    failed_ = false;
    line_ = 1;
    column_ = 1;
    // A failure here only sets failed_ and Open still returns true, so a caller has to ask
    // WriteFailed() before reporting success.
    Write("\x1b@");
    return true;
}

void ListingWriter::Write(std::string_view bytes)
{
    // Unbuffered: every piece is in the file the moment it is put.
    std::size_t done = 0;
    // write() may take fewer bytes than asked, so the loop goes on from done; an interrupted call
    // is repeated.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed_ = true;
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

void ListingWriter::Put(int column, std::string_view text, int width)
{
    if (!IsOpen())
        return;
    if (width > 0 && text.size() > static_cast<std::size_t>(width))
        text = text.substr(0, static_cast<std::size_t>(width));
    std::string piece;
    // With column_ at 5, a column of 26 gives 21 blanks.
    if (column > column_)
        piece.assign(static_cast<std::size_t>(column - column_), ' ');
    piece += text;
    Write(piece);
    column_ += static_cast<int>(piece.size());
}

void ListingWriter::NewLine()
{
    if (!IsOpen())
        return;
    Write("\r\n");
    ++line_;
    column_ = 1;
}

void ListingWriter::NewPage()
{
    if (!IsOpen())
        return;
    Write("\f");
    line_ = 1;
    column_ = 1;
}

void ListingWriter::BoldOn()
{
    // Sent through Write and not Put, so the code takes up no column.
    if (IsOpen())
        Write("\x1b"
              "E");
}

void ListingWriter::BoldOff()
{
    if (IsOpen())
        Write("\x1b"
              "F");
}

void ListingWriter::Close() { fd_.Reset(); }

void ListingWriter::EndDataLine()
{
    NewLine();
    if (line_ > kListingLinesPerPage)
        NewPage();
}

ListingWriter& Listing()
{
    static ListingWriter writer;
    return writer;
}

std::filesystem::path ListingFilePath() { return Program().folder / "printer.txt"; }

bool ListingOpen(std::string* error) { return Listing().Open(ListingFilePath(), error); }
void ListingPut(int column, std::string_view text, int width) { Listing().Put(column, text, width); }
void ListingNewLine() { Listing().NewLine(); }
void ListingNewPage() { Listing().NewPage(); }
void ListingBoldOn() { Listing().BoldOn(); }
void ListingBoldOff() { Listing().BoldOff(); }
void ListingClose() { Listing().Close(); }

void ListingHead(std::string_view title)
{
    // The club's address before its name, once the club has set one.
    const std::string address = ClubWebAddress();
    // No width is given, so a club line longer than 64 characters pushes the date to the right.
    ListingPut(1, UpperCase((address.empty() ? "" : address + " - ") + GetParameter("text_owner")));
    ListingPut(65, StampText(LocalNow()));
    ListingNewLine();
    ListingNewLine();
    ListingBoldOn();
    ListingPut(1, UpperCase(title));
    ListingBoldOff();
    ListingNewLine();
    ListingNewLine();
}

void ListingColumnTitles(std::initializer_list<ListingColumn> columns)
{
    for (const ListingColumn& c : columns)
        ListingPut(c.at, UpperText(c.title), c.width);
    ListingNewLine();
    ListingPut(1, std::string(80, '-'));
    ListingNewLine();
    ListingNewLine();
}

} // namespace quen
