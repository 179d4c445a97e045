// The database's layout, one migration per schema version. A file's version
// is its user_version; start-up runs the migrations it lacks, in one
// transaction each, and refuses a file newer than the last one known here.
#pragma once

#include <span>

namespace quen::club {

// Index k holds the statements that take a file from version k to k + 1.
std::span<const char* const> SchemaMigrations();
inline int KnownSchemaVersion() { return static_cast<int>(SchemaMigrations().size()); }

} // namespace quen::club
