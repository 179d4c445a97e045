/*
 * Converts text between Windows-1252 and UTF-8, changes and compares case on Windows-1252 bytes,
 * trims blanks and escapes bytes for URLs. One table of code points serves both directions of the
 * conversion, looked up by index one way and searched the other. Lower casing goes through a
 * 256-entry table built at compile time, which LowerChar, LowerCase and EqualsNoCase share.
 * UpperChar has its own branches, so a change to the case pairs has to be made in both LowerByte
 * and UpperChar.
 */
#include "foundation/text_codec.h"

#include <array>
#include <cstdint>

namespace quen {
namespace {

// Unicode code points of bytes 0x80..0x9F; the five unassigned bytes map to
// the C1 control of the same value so that any byte survives a round trip.
constexpr std::array<char32_t, 32> kHighTable = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Stops at three bytes, enough for code points below 0x10000; the largest this file passes in is
// 0x2122. 0x20AC comes out as E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Code points equal to their byte go straight through and the rest are searched in the table:
// 0x20AC is at index 0 and gives byte 0x80. 0x80 itself is not in the table, so that control
// becomes '?'.
char ByteOfCodePoint(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHighTable.size(); ++i)
        if (kHighTable[i] == cp)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char ch : text) {
        auto b = static_cast<std::uint8_t>(ch);
        // Only bytes 0x80..0x9F differ from Unicode; the others are their own code point.
        AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kHighTable[b - 0x80] : char32_t{b});
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<std::uint8_t>(text[i]);
        char32_t cp = 0;
        std::size_t len = 1;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            len = 4;
        } else {
            // A stray continuation byte or an impossible lead byte costs one '?', and reading
            // resumes at the next byte.
            out += '?';
            ++i;
            continue;
        }
        // The lead byte promises more bytes than are left, so one '?' stands for the whole tail
        // and the conversion ends.
        if (i + len > text.size()) {
            out += '?';
            break;
        }
        bool valid = true;
        for (std::size_t k = 1; k < len; ++k) {
            auto c = static_cast<std::uint8_t>(text[i + k]);
            if ((c & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A7 starts with 3 and becomes 0xC0 | 0x27,
            // which is 0xE7.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!valid) {
            out += '?';
            // Moves on by one byte only, so the byte that broke the sequence is read afresh: C3 41
            // gives "?A".
            ++i;
            continue;
        }
        out += ByteOfCodePoint(cp);
        i += len;
    }
    return out;
}

namespace {

constexpr unsigned char LowerByte(unsigned char b)
{
    // Capitals sit 0x20 below their small letters in both ranges. 0xD7 is the multiplication sign
    // in the middle of the accented capitals and has no case.
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
        return static_cast<unsigned char>(b + 0x20);
    switch (b) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return b;
    }
}

constexpr std::array<unsigned char, 256> MakeLowerTable()
{
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = LowerByte(static_cast<unsigned char>(b));
    return table;
}

} // namespace

namespace detail {
// constinit makes the table ready before any run-time initialiser, so LowerChar can be used even
// while other static objects are being built.
constinit const std::array<unsigned char, 256> kLowerTable = MakeLowerTable();
} // namespace detail

char UpperChar(char c)
{
    auto b = static_cast<std::uint8_t>(c);
    // 0xF7 is the division sign, and 0xFF is left out because its capital is 0x9F, handled below.
    // 0xDF has no capital in Windows-1252 and stays as it is.
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
        return static_cast<char>(b - 0x20);
    switch (b) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    case 0xFF: return static_cast<char>(0x9F);
    default: return c;
    }
}

std::string LowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = LowerChar(c);
    return out;
}

std::string UpperCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = UpperChar(c);
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // Each character is one byte and casing keeps the length, so texts of different size cannot be
    // equal.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerChar(a[i]) != LowerChar(b[i]))
            return false;
    return true;
}

// The result points into the caller's text and is valid only as long as that text. Spaces and tabs
// are removed but line ends are not, and text made only of blanks gives an empty view.
std::string_view TrimView(std::string_view text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.substr(begin, end - begin);
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

std::string PercentEncode(std::string_view bytes)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    // Read as unsigned so that c >> 4 stays within 0..15 for bytes above 0x7F: 0xE7 becomes "%E7".
    for (unsigned char c : bytes) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace quen
