/*
 * Copies the sections of a store into a hash map under lower-case names and answers lookups from
 * it. A section's key table is filled by the first key lookup in it; walking its pairs needs no
 * table.
 */
#include "results/computation/gp_index.h"

#include "foundation/text_codec.h"

namespace quen::results {

GpIndex::GpIndex(const IniStore& store)
{
    for (auto& [name, pairs] : store.AllSections()) {
        auto [it, added] = sections_.try_emplace(LowerCase(name));
        if (!added)
            continue;
        it->second.pairs = std::move(pairs);
    }
}

const std::unordered_map<std::string, std::size_t>& GpIndex::KeysOf(const Section& section)
{
    // Const lookups write here on first use, so threads sharing an index need a lock. The table
    // holds positions in pairs, which must not change afterwards; try_emplace keeps the first of
    // equal keys.
    if (!section.indexed) {
        for (std::size_t i = 0; i < section.pairs.size(); ++i)
            section.byKey.try_emplace(LowerCase(section.pairs[i].first), i);
        section.indexed = true;
    }
    return section.byKey;
}

const GpIndex::Section* GpIndex::Find(std::string_view section) const
{
    auto it = sections_.find(LowerCase(section));
    return it == sections_.end() ? nullptr : &it->second;
}

std::string GpIndex::Read(std::string_view section, std::string_view key, std::string_view fallback) const
{
    if (const Section* s = Find(section)) {
        const auto& keys = KeysOf(*s);
        auto it = keys.find(LowerCase(key));
        if (it != keys.end())
            return s->pairs[it->second].second;
    }
    return std::string(fallback);
}

bool GpIndex::HasKey(std::string_view section, std::string_view key) const
{
    const Section* s = Find(section);
    return s && KeysOf(*s).count(LowerCase(key)) != 0;
}

// The reference lives as long as the index; an unknown section gives a shared empty list.
const IniStore::Pairs& GpIndex::Pairs(std::string_view section) const
{
    static const IniStore::Pairs none;
    const Section* s = Find(section);
    return s ? s->pairs : none;
}

} // namespace quen::results
