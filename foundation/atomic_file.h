// Whole-file writes that never leave a half-written file behind: the bytes go
// to a temporary file in the same folder, are flushed to disk, then renamed
// over the target.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace quen {

// Temporary files of these writes are named kTemporaryPrefix + six letters.
inline constexpr const char* kTemporaryPrefix = ".quen-";

// Returns false and sets *error (file name and reason) on failure; the old
// file, if any, is then untouched. The file gets exactly 'mode', whatever the
// process umask is at that moment.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error,
                         mode_t mode = 0644);

// Removes temporary files that a killed write left directly in 'folder';
// returns how many. Only safe while no other program writes there.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

// open(2) that gives a file it creates exactly 'mode': the umask is a
// process-wide value that other threads (the sound library) change for a
// moment, so it is not relied on. -1 with errno on failure.
int OpenFile(const std::filesystem::path& file, int flags, mode_t mode);

// Makes a folder and its missing parents, each with mode 0755 whatever the
// umask; true when the folder exists afterwards.
bool CreateFolders(const std::filesystem::path& folder, std::error_code& ec);

// "file: what: <reason of the last failed system call>", for error messages,
// in the program's language; whatKey is the language key of what failed.
std::string FileErrorText(const std::filesystem::path& file, std::string_view whatKey);

// Makes a rename or a new file in the folder survive a power cut.
void SyncFolder(const std::filesystem::path& folder);

// Writes every byte to an open descriptor, going on after interruptions and
// short writes; false on the first error.
bool WriteAll(int fd, std::string_view bytes);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes);

} // namespace quen
