/*
 * Makes texts whose text order equals the order of the numbers in them, so that several values can
 * be joined into one sort key for KeyLess, and formats ratios with a chosen decimal separator.
 * Ratios are computed in integers, which keeps the rounding exact. ZoneText and ZoneField belong
 * together: the first gives the stored text, the second reads it back into a key part.
 */
#include "results/computation/result_formats.h"

#include "foundation/text_codec.h"

#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace quen::results {

std::string FixedField(std::int64_t n, int width)
{
    if (n < 0) {
        std::int64_t limit = 1;
        for (int i = 1; i < width; ++i)
            limit *= 10;
        // Compared before negating: -n of the lowest value does not exist.
        std::int64_t magnitude = n <= -limit ? limit - 1 : -n;
        // In width 3 the limit is 100: -5 becomes "-94" and -6 "-93", so the lower number sorts
        // first. "-" sorts before the digits, which puts both below "000".
        return "-" + FixedField(limit - 1 - magnitude, width - 1);
    }
    std::string digits = std::to_string(n);
    if (static_cast<int>(digits.size()) >= width)
        return digits.substr(digits.size() - width);
    return std::string(width - digits.size(), '0') + digits;
}

bool KeyLess(std::string_view a, std::string_view b)
{
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes above 127 sort after ASCII on platforms where char is
        // signed too.
        auto ca = static_cast<unsigned char>(LowerChar(a[i]));
        auto cb = static_cast<unsigned char>(LowerChar(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

char SystemDecimalSeparator()
{
    // The environment's LC_NUMERIC (LC_ALL, LC_NUMERIC, LANG), whether or not
    // the program switched its own C locale to it.
    if (locale_t numeric = newlocale(LC_NUMERIC_MASK, "", locale_t(0))) {
        const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
        // A separator of several bytes does not fit in a char and becomes '.'. The value is copied
        // before freelocale, as radix may point into the locale.
        const char separator = radix && radix[0] && !radix[1] ? radix[0] : '.';
        freelocale(numeric);
        return separator;
    }
    const std::lconv* conv = std::localeconv();
    return conv && conv->decimal_point && conv->decimal_point[0] && !conv->decimal_point[1] ? conv->decimal_point[0]
                                                                                            : '.';
}

std::string FormatRatio(std::int64_t numerator, std::int64_t denominator, int decimals, char separator)
{
    if (denominator == 0)
        numerator = 0, denominator = 1;
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    bool negative = (numerator < 0) != (denominator < 0) && numerator != 0;
    // 128 bits: laps near 2^63 times the scale, doubled, still fit.
    __extension__ typedef __int128 Wide;
    const Wide num = (numerator < 0 ? -Wide(numerator) : Wide(numerator)) * scale;
    const Wide den = denominator < 0 ? -Wide(denominator) : Wide(denominator);
    // 85 / 2 with one decimal: num 850, den 2, (1700 + 2) / 4 = 425, then split into 42 and 5.
    const Wide scaled = (2 * num + den) / (2 * den); // half away from zero
    const Wide wholePart = scaled / scale;
    std::string whole;
    for (Wide w = wholePart; whole.empty() || w > 0; w /= 10)
        whole.insert(whole.begin(), static_cast<char>('0' + static_cast<int>(w % 10)));
    // The sign is dropped when the value rounds to zero: -1 / 30 with one decimal gives "0.0".
    std::string text = (negative && scaled != 0 ? "-" : "") + whole;
    if (decimals > 0) {
        // 1 / 20 with two decimals leaves 5 here and needs the zero in front to read "0.05".
        std::string fraction = std::to_string(static_cast<std::int64_t>(scaled % scale));
        text += separator + std::string(decimals - fraction.size(), '0') + fraction;
    }
    return text;
}

std::string FormatMean(std::int64_t laps, std::int64_t sessions, char separator)
{
    return FormatRatio(laps, sessions, 1, separator);
}

std::string ZoneText(std::int64_t zone)
{
    // The text is shown and saved, so a negative zone keeps its own digits.
    if (zone < 0)
        return "-" + FixedField(zone < -99 ? -(zone % 100) : -zone, 2);
    return FixedField(zone, 3);
}

std::string ZoneField(std::string_view zoneText)
{
    std::int64_t zone = 0;
    std::string_view digits = zoneText;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative)
        digits.remove_prefix(1);
    // Characters other than digits are skipped, so an empty text gives "000".
    for (char c : digits)
        if (c >= '0' && c <= '9')
            zone = zone * 10 + (c - '0');
    // "-05" becomes "-94" and "-06" becomes "-93"; compared as they stand, the two texts would
    // sort the wrong way round.
    return FixedField(negative ? -zone : zone, 3);
}

} // namespace quen::results
