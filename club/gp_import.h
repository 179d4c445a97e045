// The championship sessions of the GP files that club.db lacks (a database
// started anew after a damaged one was set aside, the lap logs of those
// sessions gone): each qualifying run and race session held, with its
// result rows and its best laps, the session marked "recovered".
#pragma once

#include "club/club_store.h"

#include <filesystem>
#include <string>

namespace quen::club {

// The GP files are GP_*.INI in folder; returns the sessions added. progress
// is told per GP file read.
int ImportGpFiles(ClubStore& store, const std::filesystem::path& folder, const DriverFilter& isDriver,
                  std::string* error, const Progress& progress = {});

} // namespace quen::club
