// An HTML report page built one item per line: the fixed page frame, tables,
// rows, cells and rules. Texts from data go in escaped, so a name holding
// "&" or a tag shows as typed and cannot change the page.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quen {

// "&", "<" and ">" as entities.
std::string EscapeHtml(std::string_view text);

// The head of a page that is no session or GP report: its own title
// (escaped) and further head lines (a viewport, a style) as they are.
struct HtmlHead {
    std::string title;
    std::vector<std::string> lines;
    // The link line's address; none: the club's setting (a page built away
    // from the settings gives it here).
    std::optional<std::string> clubAddress;
};

// A file name beside the page as a link's address: UTF-8 bytes outside the
// plainly safe ones percent-escaped.
std::string RelativeHref(std::string_view utf8FileName);

class HtmlPage {
public:
    // The opening lines: head, title with the report address, the link line
    // (left out, here and at the end, while the club has set no address).
    HtmlPage();
    // The same opening lines with the given head.
    explicit HtmlPage(const HtmlHead& head);

    // A line of markup, written as it is.
    void Markup(std::string_view line);
    // An element on three lines: "<tag>", the escaped text, "</tag>".
    void Element(std::string_view tag, std::string_view text);
    void BeginTable();
    void EndTable();
    void BeginRow();
    void EndRow();
    // A cell of an escaped text; CellMarkup puts its text as it is.
    void Cell(std::string_view text);
    void CellMarkup(std::string_view markup);
    void Rule();

    // The closing lines; the page is then complete.
    std::string Finish();

private:
    void Open(const HtmlHead* head);
    // The club's address between "<h3>" and "</h3>"; nothing without one.
    void LinkLine();
    std::string text_;
    std::optional<std::string> clubAddress_;
};

// The address in the page titles: the report_title_address setting, or the
// built-in one when it is not set.
std::string ReportTitleAddress();

} // namespace quen
