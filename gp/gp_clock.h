// The clock and the random draws of the GP operations, both replaceable so
// that tests get fixed names and fixed draws.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace quen::gp {

using TimePoint = std::chrono::system_clock::time_point;

TimePoint SystemNow();
std::tm LocalTime(TimePoint when);
// "DD/MM/YYYY" of the local date: two-digit day and month, four-digit year,
// joined by the date separator of the machine's short date format.
std::string DateText(TimePoint when);
std::string DateText(TimePoint when, char separator);

// Whole numbers 0..999 for the draws.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int Below1000() = 0;
};

class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
    int Below1000() override { return static_cast<int>(engine_() % 1000u); }

private:
    std::mt19937 engine_;
};

// The program's generator, seeded once from the system on first use.
RandomSource& Draws();

// A drawn order of the items: each gets a number 0..999; the texts
// number + "=" + item sorted as texts give the order (100 before 99, equal
// numbers by the item's text).
std::vector<std::string> DrawOrder(const std::vector<std::string>& items, RandomSource& random);

} // namespace quen::gp
