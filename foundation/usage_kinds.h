// The kinds of lane-usage record: what the engines record, the lane-usage
// file stores and its report totals. The numbers are stored in every record.
#pragma once

#include <cstdint>

namespace quen::usage {

inline constexpr std::int32_t kQualifying = 1; // seconds of a qualifying run
inline constexpr std::int32_t kRace = 2;       // seconds of a race session
// The four practice time kinds [+], [A], [B], [C], each with three records:
inline constexpr std::int32_t kPracticePlus = 3; // seconds practised: 3..6
inline constexpr std::int32_t kOnPlus = 7;       // a practice block added: 7..10
inline constexpr std::int32_t kOffPlus = 11;     // a practice stint ended: 11..14
inline constexpr std::int32_t kPracticeKinds = 4;
// The report totals these and skips any other.
inline constexpr std::int32_t kFirstKind = 1;
inline constexpr std::int32_t kLastKind = 14;

// Whether a kind counts practice seconds (one of the four time kinds).
constexpr bool IsPracticeSeconds(std::int32_t kind) { return kind >= kPracticePlus && kind < kOnPlus; }
// The "block added" and "stint ended" kinds of a practice time kind.
constexpr std::int32_t PracticeOn(std::int32_t timeKind) { return timeKind + (kOnPlus - kPracticePlus); }
constexpr std::int32_t PracticeOff(std::int32_t timeKind) { return timeKind + (kOffPlus - kPracticePlus); }

} // namespace quen::usage
