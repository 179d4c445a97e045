/*
 * Keeps the known drivers in memory, the most recently seen first, and completes or lists names
 * from typed text. Comparisons run on DriverKey's form of a name, while results keep the stored
 * spelling. Load and Seen maintain the order that lets Completion take the first fit as the most
 * recent driver; one mutex guards the list.
 */
#include "club/driver_index.h"

#include "club/driver_key.h"
#include "foundation/text_codec.h"

#include <algorithm>

namespace quen::club {
namespace {

// Character codes 9 to 13, the space and the Windows-1252 no-break space.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\xA0'; }

// The key a typed prefix must start a name's key with: a blank typed last
// asks for the end of a word.
std::string PrefixKey(std::string_view typed)
{
    // Blanks alone leave the key empty, which Completion takes as nothing to complete and Matching
    // as no filter.
    std::string key = DriverKey(typed);
    if (!key.empty() && !typed.empty() && IsBlank(typed.back()))
        key += ' ';
    return key;
}

// Whether a name's key starts with a prefix key (a word's end included).
bool KeyStartsWith(const std::string& key, const std::string& wanted)
{
    // With the key "anna", the wanted "anna " is one longer and still fits, because the name ends
    // where the blank was typed; the key "annabel" does not fit.
    return key.starts_with(wanted) ||
           (wanted.size() == key.size() + 1 && wanted.back() == ' ' && wanted.starts_with(key));
}

} // namespace

std::optional<std::string> CompletionOf(std::string_view typed, std::string_view name)
{
    // An empty result means the name is already typed in full; nullopt means it does not fit.
    const std::string wanted = PrefixKey(typed);
    if (wanted.empty())
        return std::nullopt;
    if (!KeyStartsWith(DriverKey(name), wanted))
        return std::nullopt;
    // The shortest start of the name that reads as what was typed.
    for (std::size_t k = 1; k <= name.size(); ++k)
        if (PrefixKey(name.substr(0, k)) == wanted)
            return std::string(name.substr(k));
    return std::nullopt;
}

void DriverIndex::Load(const std::vector<RegisteredDriver>& drivers)
{
    // Built and sorted before locking, so readers wait only for the move. The new list replaces
    // the old one entirely.
    std::vector<Entry> entries;
    entries.reserve(drivers.size());
    for (const RegisteredDriver& d : drivers) {
        std::string key = DriverKey(d.name);
        if (!key.empty())
            entries.push_back({d.name, std::move(key), d.lastSeen});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.lastSeen > b.lastSeen; });
    std::lock_guard lock(mutex_);
    entries_ = std::move(entries);
}

// Moves one entry forward to its place; the caller holds mutex_ and the other entries are already
// in order. With times 10:00, 09:00 and a third entry now at 09:00, it stops at index 1, ahead of
// its equal.
void DriverIndex::Place(std::size_t from)
{
    std::size_t to = from;
    while (to > 0 && entries_[to - 1].lastSeen <= entries_[from].lastSeen)
        --to;
    std::rotate(entries_.begin() + static_cast<std::ptrdiff_t>(to),
                entries_.begin() + static_cast<std::ptrdiff_t>(from),
                entries_.begin() + static_cast<std::ptrdiff_t>(from) + 1);
}

void DriverIndex::Seen(const std::string& name, const std::string& when)
{
    std::string key = DriverKey(name);
    if (key.empty())
        return;
    std::lock_guard lock(mutex_);
    auto known = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
    if (known == entries_.end()) {
        entries_.push_back({Trim(name), std::move(key), when});
        Place(entries_.size() - 1);
    } else if (known->lastSeen < when) {
        // Times compare as text, which works because the format runs from year to second. The
        // stored spelling stays, and an equal or older time changes nothing.
        known->lastSeen = when;
        Place(static_cast<std::size_t>(known - entries_.begin()));
    }
}

std::string DriverIndex::Completion(std::string_view typed) const
{
    const std::string wanted = PrefixKey(typed);
    if (wanted.empty())
        return "";
    std::lock_guard lock(mutex_);
    for (const Entry& e : entries_)
        if (KeyStartsWith(e.key, wanted))
            if (std::optional<std::string> rest = CompletionOf(typed, e.name))
                return *rest;
    return "";
}

std::vector<std::string> DriverIndex::Matching(std::string_view typed) const
{
    const std::string wanted = PrefixKey(typed);
    std::vector<std::string> names;
    std::lock_guard lock(mutex_);
    for (const Entry& e : entries_)
        if (wanted.empty() || KeyStartsWith(e.key, wanted))
            names.push_back(e.name);
    return names;
}

std::size_t DriverIndex::Size() const
{
    std::lock_guard lock(mutex_);
    return entries_.size();
}

} // namespace quen::club
