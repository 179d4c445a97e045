// The session reports written through the report writers, with the engines'
// figures passed as plain values (the two modules each have a report type of
// the same name, so no file sees both).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quen::report_bridge {

struct RaceLane {
    int lane = 0;
    std::string name;
    std::int64_t laps = 0;
    std::int32_t best = 0, mean = 0;
};
void WriteRace(std::int32_t sessionLength, const std::vector<RaceLane>& leaderFirst);

void WriteQualifying(std::int32_t runLength, const std::string& driver, std::int32_t best, int laps,
                     const std::vector<std::string>& lapTexts);

struct PracticeLane {
    int lane = 0;
    std::int64_t laps = 0;
    std::int32_t best = 0;
    std::array<std::int32_t, 4> last{};
};
void WritePractice(const std::vector<PracticeLane>& lanes);

} // namespace quen::report_bridge
