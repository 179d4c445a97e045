// The register's names in memory, for type-ahead: read once at start-up and
// kept up to date by the database's writer as drivers drive, so that a name
// field never waits on the database (the names window is open during a
// session's countdown). Safe to use from any thread.
#pragma once

#include "club/club_types.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quen::club {

// What completes typed into name by the register's matching rule (case,
// accents and blanks ignored): the rest of name as spelled in the register;
// nullopt when name does not start with typed. Windows-1252.
std::optional<std::string> CompletionOf(std::string_view typed, std::string_view name);

class DriverIndex {
public:
    // Most recent drivers first, as ClubStore::Register gives them.
    void Load(const std::vector<RegisteredDriver>& drivers);
    // name drove at when ("YYYY-MM-DD hh:mm:ss"): added with this spelling
    // when new, moved up to its place among the most recent otherwise.
    void Seen(const std::string& name, const std::string& when);

    // The rest of the most recent driver whose name starts with typed; empty
    // when none does or typed is blank.
    std::string Completion(std::string_view typed) const;
    // The drivers whose names start with typed (every driver for a blank
    // typed), most recent first.
    std::vector<std::string> Matching(std::string_view typed) const;
    std::size_t Size() const;

private:
    struct Entry {
        std::string name, key, lastSeen;
    };
    void Place(std::size_t from); // moves entries_[from] up to its rank by lastSeen

    mutable std::mutex mutex_;
    std::vector<Entry> entries_; // most recent first
};

} // namespace quen::club
