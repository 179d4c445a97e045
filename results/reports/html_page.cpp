/*
 * Builds a page as one growing text: the constructor writes the head and the first link line,
 * callers append tables and cells in the order they should appear, and Finish closes the page and
 * hands the text out. What goes into the page passes through Markup, so its lines end in CR LF.
 * Element and Cell escape what they are given, while Markup and CellMarkup leave that to the
 * caller. Nothing checks that a begun table or row is ended; the caller has to pair them.
 */
#include "results/reports/html_page.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"

namespace quen {

// Quotes stay as they are, so a text meant for an attribute needs them replaced as well, as
// LinkLine does.
std::string EscapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string ReportTitleAddress()
{
    std::string address = GetParameter("report_title_address");
    return address.empty() ? "www.example.org/quenvarith" : address;
}

std::string RelativeHref(std::string_view utf8FileName)
{
    // "./" keeps a name with a colon from reading as a scheme.
    return "./" + PercentEncode(utf8FileName);
}

HtmlPage::HtmlPage() { Open(nullptr); }

HtmlPage::HtmlPage(const HtmlHead& head) { Open(&head); }

void HtmlPage::Open(const HtmlHead* head)
{
    // Kept before LinkLine runs, because Finish calls it again and both link lines must show the
    // same address.
    if (head)
        clubAddress_ = head->clubAddress;
    Markup("<html>");
    Markup("<head>");
    Markup(R"(<meta http-equiv="Content-Type" content="text/html; charset=windows-1252">)");
    if (head) {
        for (const std::string& line : head->lines)
            Markup(line);
        Markup("<title>" + EscapeHtml(head->title) + "</title>");
    } else {
        Markup("<title>Quenvarith Ostrevanelle - " + EscapeHtml(ReportTitleAddress()) + "</title>");
    }
    Markup("</head>");
    LinkLine();
}

void HtmlPage::LinkLine()
{
    // No link at all while the address is the placeholder: it leads nowhere.
    const std::string address = clubAddress_ ? *clubAddress_ : ClubWebAddress();
    if (address.empty())
        return;
    std::string url = EscapeHtml(address);
    // Inside the attribute a quote would end it early.
    std::string href;
    for (char c : url)
        href += c == '"' ? std::string("&quot;") : std::string(1, c);
    // An address that names its own scheme is linked as it is.
    std::string lower = LowerCase(href);
    // The lower-case copy serves this test only, so a scheme typed in capitals is recognised and
    // the address is still linked with its own letters.
    if (!lower.starts_with("http://") && !lower.starts_with("https://"))
        href.insert(0, "http://");
    Markup("<h3>");
    Markup(R"(<p><a target="_blank" href=")" + href + R"(">)" + url + "</a></p>");
    Markup("</h3>");
}

void HtmlPage::Markup(std::string_view line)
{
    text_ += line;
    text_ += "\r\n";
}

void HtmlPage::Element(std::string_view tag, std::string_view text)
{
    Markup("<" + std::string(tag) + ">");
    Markup(EscapeHtml(text));
    Markup("</" + std::string(tag) + ">");
}

void HtmlPage::BeginTable() { Markup("<table border=1>"); }
void HtmlPage::EndTable() { Markup("</table>"); }
void HtmlPage::BeginRow() { Markup("<tr>"); }
void HtmlPage::EndRow() { Markup("</tr>"); }
void HtmlPage::Cell(std::string_view text) { CellMarkup(EscapeHtml(text)); }

void HtmlPage::CellMarkup(std::string_view markup)
{
    Markup("<td align=center>");
    Markup(markup);
    Markup("</td>");
}

void HtmlPage::Rule() { Markup("<p><hr></p>"); }

std::string HtmlPage::Finish()
{
    Markup("<p></p>");
    LinkLine();
    Markup("</html>");
    // The text is moved out, so Finish comes last and only once for a page.
    return std::move(text_);
}

} // namespace quen
