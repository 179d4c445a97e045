// A read-only index over an opened GP file: each section's keys found by
// hashing instead of searching the whole file, so a computation over a large
// championship grows with its size, not with its square. Names are matched
// without regard to case; the first of two equal names wins, as in the store.
#pragma once

#include "foundation/ini_store.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace quen::results {

class GpIndex {
public:
    explicit GpIndex(const IniStore& store);

    std::string Read(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    const IniStore::Pairs& Pairs(std::string_view section) const;
    bool HasKey(std::string_view section, std::string_view key) const;

private:
    struct Section {
        IniStore::Pairs pairs;
        // Built on the first key lookup: most sections are only walked.
        mutable std::unordered_map<std::string, std::size_t> byKey;
        mutable bool indexed = false;
    };
    const Section* Find(std::string_view section) const;
    static const std::unordered_map<std::string, std::size_t>& KeysOf(const Section& section);

    std::unordered_map<std::string, Section> sections_;
};

} // namespace quen::results
