/*
 * Supplies local dates and random orders to the championship operations. DrawOrder takes its
 * numbers from the source it is handed, so a source with fixed numbers gives a repeatable order,
 * while Draws hands out one generator shared by the whole program.
 */
#include "gp/gp_clock.h"

#include "foundation/short_date.h"
#include "foundation/text_codec.h"

#include <algorithm>
#include <cstdio>

namespace quen::gp {
namespace {

SeededRandom& Generator()
{
    static SeededRandom generator{std::random_device{}()};
    return generator;
}

bool TextLess(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Compared as unsigned, so that bytes above 127 sort after ASCII even where char is
        // signed.
        return static_cast<unsigned char>(LowerChar(x)) < static_cast<unsigned char>(LowerChar(y));
    });
}

} // namespace

TimePoint SystemNow() { return std::chrono::system_clock::now(); }

std::tm LocalTime(TimePoint when)
{
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

std::string DateText(TimePoint when) { return DateText(when, SystemShortDateFormat().separator); }

std::string DateText(TimePoint when, char separator)
{
    std::tm t = LocalTime(when);
    char text[48];
    std::snprintf(text, sizeof text, "%02d%c%02d%c%04d", t.tm_mday, separator, t.tm_mon + 1, separator,
                  t.tm_year + 1900);
    return text;
}

RandomSource& Draws() { return Generator(); }

std::vector<std::string> DrawOrder(const std::vector<std::string>& items, RandomSource& random)
{
    std::vector<std::pair<std::string, std::string>> drawn;
    // One draw per item, in list order. Sorted as texts, the draws 5, 10 and 100 come out as 100,
    // 10, 5, because '0' sorts before '='.
    for (const auto& item : items)
        drawn.emplace_back(std::to_string(random.Below1000()) + "=" + item, item);
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const auto& a, const auto& b) { return TextLess(a.first, b.first); });
    std::vector<std::string> order;
    for (auto& [text, item] : drawn)
        order.push_back(std::move(item));
    return order;
}

} // namespace quen::gp
