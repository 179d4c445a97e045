// The seasons kept in club.db. Each operation opens the database, works in
// one transaction and closes it again, as the GP files are handled: the
// screens never hold the file while the writer thread of the sessions uses
// it. Names are Windows-1252 here and UTF-8 in the database; every value
// reaches SQL through a bound parameter.
#pragma once

#include "seasons/season.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quen::seasons {

class SeasonStore {
public:
    // database: club.db, made and migrated at start-up (club/club_store.h).
    explicit SeasonStore(std::filesystem::path database) : database_(std::move(database)) {}

    // Every season with its GPs, oldest first. A points table that is not
    // readable (a file changed by hand) comes back empty.
    bool List(std::vector<Season>* seasons, std::string* error) const;
    // A new season with the default scoring; its id, 0 on failure.
    std::int64_t Create(const std::string& name, std::string* error) const;
    bool Rename(std::int64_t id, const std::string& name, std::string* error) const;
    // The season and its list of GPs; the GP files stay.
    bool Delete(std::int64_t id, std::string* error) const;
    bool SaveRules(std::int64_t id, const SeasonRules& rules, std::string* error) const;
    // The season's GPs replaced by files, in that order.
    bool SaveGps(std::int64_t id, const std::vector<std::string>& files, std::string* error) const;

    const std::filesystem::path& Database() const { return database_; }

private:
    std::filesystem::path database_;
};

} // namespace quen::seasons
