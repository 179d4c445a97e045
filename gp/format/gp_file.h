// Opening a GP file into a store and writing it back whole. The file is never
// held open: each operation opens, changes and saves.
#pragma once

#include "foundation/ini_store.h"

#include <filesystem>
#include <string>

namespace quen::gp {

// An absent file gives an empty store and true. A file beyond the limits of
// gp_check.h is refused: false, an empty store, *error names the key.
bool OpenGp(const std::filesystem::path& file, IniStore& store, std::string* error = nullptr);
// Written through a temporary file, flushed and renamed: a failed save keeps the
// previous file intact.
bool SaveGp(const std::filesystem::path& file, const IniStore& store, std::string* error = nullptr);

} // namespace quen::gp
