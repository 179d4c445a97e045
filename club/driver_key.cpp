/*
 * Builds a driver name's matching key in one pass over its bytes. Each byte is looked up in a
 * folding table, and whatever comes out of it, one letter, two letters or a blank, goes through a
 * single step that lower-cases plain letters and merges blanks. Folded text and plain bytes share
 * that step, so a no-break space is treated like any other blank.
 */
#include "club/driver_key.h"

#include <array>

namespace quen::club {
namespace {

// The unaccented lower-case spelling of each Windows-1252 byte from 0x80;
// null: the byte stands for itself after lower-casing.
const char* Folded(unsigned char c)
{
    // Filled once, on the first call; C++ guards the first run of a function's static, so threads
    // may race to it. Bytes without an entry, such as 0xD7, stay null.
    static const std::array<const char*, 128> table = [] {
        std::array<const char*, 128> t{};
        auto set = [&t](unsigned char from, unsigned char to, const char* text) {
            // The counter is wider than a byte: with to at 0xFF, an unsigned char would wrap to 0
            // and the loop would not end.
            for (unsigned c = from; c <= to; ++c)
                t[c - 0x80] = text;
        };
        set(0x8A, 0x8A, "s");
        set(0x9A, 0x9A, "s"); // Š š
        set(0x8C, 0x8C, "oe");
        set(0x9C, 0x9C, "oe"); // Œ œ
        set(0x8E, 0x8E, "z");
        set(0x9E, 0x9E, "z"); // Ž ž
        set(0x9F, 0x9F, "y"); // Ÿ
        set(0xA0, 0xA0, " "); // no-break space
        set(0xC0, 0xC5, "a");
        set(0xE0, 0xE5, "a");
        set(0xC6, 0xC6, "ae");
        set(0xE6, 0xE6, "ae");
        set(0xC7, 0xC7, "c");
        set(0xE7, 0xE7, "c");
        set(0xC8, 0xCB, "e");
        set(0xE8, 0xEB, "e");
        set(0xCC, 0xCF, "i");
        set(0xEC, 0xEF, "i");
        set(0xD0, 0xD0, "d");
        set(0xF0, 0xF0, "d");
        set(0xD1, 0xD1, "n");
        set(0xF1, 0xF1, "n");
        set(0xD2, 0xD6, "o");
        set(0xF2, 0xF6, "o");
        set(0xD8, 0xD8, "o");
        set(0xF8, 0xF8, "o");
        set(0xD9, 0xDC, "u");
        set(0xF9, 0xFC, "u");
        set(0xDD, 0xDD, "y");
        set(0xFD, 0xFD, "y");
        set(0xFF, 0xFF, "y");
        set(0xDE, 0xDE, "th");
        set(0xFE, 0xFE, "th");
        set(0xDF, 0xDF, "ss");
        return t;
    }();
    return c >= 0x80 ? table[c - 0x80] : nullptr;
}

bool IsBlank(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

} // namespace

std::string DriverKey(std::string_view name)
{
    std::string key;
    key.reserve(name.size());
    bool blankPending = false;
    // A blank is only remembered, and written before the next letter. Leading blanks are dropped
    // because the key is still empty, trailing ones because no letter follows: "  Fábio   Reis "
    // gives "fabio reis".
    auto put = [&](char c) {
        if (IsBlank(static_cast<unsigned char>(c))) {
            blankPending = !key.empty();
            return;
        }
        if (blankPending)
            key += ' ';
        blankPending = false;
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (char c : name) {
        if (const char* folded = Folded(static_cast<unsigned char>(c)))
            for (const char* f = folded; *f; ++f)
                put(*f);
        else
            put(c);
    }
    return key;
}

} // namespace quen::club
