// Reading the texts of a GP file as numbers, and the "started" tests.
#pragma once

#include "foundation/formats.h"
#include "foundation/ini_store.h"
#include "gp/format/gp_names.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace quen::gp {

// A whole number with an optional sign and blanks around it. Any other text
// (empty, "12A", "1.5") counts as 0, so a hand-edited value never stops a
// computation.
inline std::int64_t WholeNumber(std::string_view text) { return ParseWholeNumber(text).value_or(0); }

// True when the text is a whole number (what the numeric editor fields accept).
inline bool IsWholeNumber(std::string_view text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Stored text compared with "0" exactly: an empty value counts as started.
inline bool QualifyingStarted(const IniStore& store) { return store.Read(kConfig, kQualifyingCount, "0") != "0"; }
inline bool RaceStarted(const IniStore& store, std::string_view r)
{
    return store.Read(kConfig, RaceCountKey(r), "0") != "0";
}

// Numbering of [pilots], [races] and the orders: the last entry's number plus
// one, from 1. In a hand-edited file that number may already be taken; it is
// then stepped on so that no entry is overwritten.
inline std::int64_t NextListNumber(const IniStore& store, std::string_view section)
{
    auto keys = store.Keys(section);
    // A hand-edited last number near 2^63 gives the lowest free number instead of wrapping.
    std::int64_t next = keys.empty() ? 1 : SaturatingAdd(WholeNumber(keys.back()), 1);
    if (next < 1 || next == std::numeric_limits<std::int64_t>::max())
        next = 1;
    while (store.HasKey(section, std::to_string(next)))
        ++next;
    return next;
}

} // namespace quen::gp
