// A hash index over a list of named entries held elsewhere (the lines of an
// INI section, the sections of a file, a parameter list): it stores only
// positions, so the list may grow or be copied without the index going stale.
// Names are matched without regard to case; the first of two equal names wins.
#pragma once

#include "foundation/text_codec.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quen {

class NameIndex {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // nameAt(position) gives the name of an entry of the list.
    template<typename NameAt>
    std::size_t Find(std::string_view name, NameAt nameAt) const
    {
        if (slots_.empty())
            return kNone;
        const std::uint32_t hash = Hash(name);
        for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
            const Slot& slot = slots_[i];
            if (slot.position == 0)
                return kNone;
            if (slot.hash == hash && EqualsNoCase(nameAt(slot.position - 1), name))
                return slot.position - 1;
        }
    }

    // Adds the entry at 'position' unless its name is indexed already.
    template<typename NameAt>
    void Add(std::size_t position, NameAt nameAt)
    {
        if ((count_ + 1) * 2 > slots_.size())
            Grow();
        const std::string_view name = nameAt(position);
        const std::uint32_t hash = Hash(name);
        std::size_t i = hash & Mask();
        for (; slots_[i].position != 0; i = (i + 1) & Mask())
            if (slots_[i].hash == hash && EqualsNoCase(nameAt(slots_[i].position - 1), name))
                return;
        slots_[i] = {static_cast<std::uint32_t>(position + 1), hash};
        ++count_;
    }

    void Clear()
    {
        slots_.clear();
        count_ = 0;
    }

    // Empties the index and sizes it for `count` names, so that adding them
    // never grows it.
    void Reset(std::size_t count)
    {
        std::size_t size = 8;
        while (size < count * 2)
            size *= 2;
        slots_.assign(size, Slot{});
        count_ = 0;
    }

    // FNV-1a over the lower-cased bytes: equal names hash alike whatever their case.
    static std::uint32_t Hash(std::string_view name)
    {
        std::uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<std::uint8_t>(LowerChar(c));
            h *= 16777619u;
        }
        return h;
    }

private:
    struct Slot {
        std::uint32_t position = 0; // position + 1; 0 = empty
        std::uint32_t hash = 0;
    };
    std::size_t Mask() const { return slots_.size() - 1; }
    // Doubles the table (at most half full), placing the entries by their kept hashes.
    void Grow()
    {
        std::vector<Slot> old(slots_.empty() ? 8 : slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.position != 0) {
                std::size_t i = slot.hash & Mask();
                while (slots_[i].position != 0)
                    i = (i + 1) & Mask();
                slots_[i] = slot;
            }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

} // namespace quen
