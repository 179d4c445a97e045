/*
 * Escapes text for HTML and for CSV, one byte at a time. Bytes from 0x80 up pass through HtmlText
 * unchanged, which keeps UTF-8 sequences whole.
 */
#include "club/pages/html_text.h"

#include <cstdio>

namespace quen::club {

std::string HtmlText(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size() + 8);
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                // The pictures follow the control codes, so a line feed, 0x0A, becomes &#x240A;.
                // Delete lies outside that run and has its own at 0x2421.
                const unsigned picture = byte == 0x7F ? 0x2421 : 0x2400 + byte;
                char entity[12];
                std::snprintf(entity, sizeof entity, "&#x%X;", picture);
                out += entity;
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::string CsvField(std::string_view text)
{
    // The apostrophe goes in before the quoting test, so it ends up inside the quotes: =1,2
    // becomes "'=1,2".
    std::string field(text);
    if (!field.empty() && (field[0] == '=' || field[0] == '+' || field[0] == '-' || field[0] == '@'))
        field.insert(field.begin(), '\'');
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (char c : field) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

} // namespace quen::club
