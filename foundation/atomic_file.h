// Whole-file writes that never leave a half-written file behind: the bytes go
// to a temporary file in the same folder, are flushed to disk, then renamed
// over the target.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quen {

// Returns false and sets *error (file name and reason) on failure; the old
// file, if any, is then untouched.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string* error);

// "file: what: <reason of the last failed system call>", for error messages.
std::string FileErrorText(const std::filesystem::path& file, const char* what);

// Makes a rename or a new file in the folder survive a power cut.
void SyncFolder(const std::filesystem::path& folder);

// Writes every byte to an open descriptor, going on after interruptions and
// short writes; false on the first error.
bool WriteAll(int fd, std::string_view bytes);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes);

} // namespace quen
