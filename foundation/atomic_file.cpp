#include "foundation/atomic_file.h"

#include "foundation/message_texts.h"
#include "foundation/unique_fd.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quen {

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error, mode_t mode)
{
    // A short name of its own: the final name may already be as long as the
    // file system allows.
    std::string temp = (file.parent_path() / (std::string(kTemporaryPrefix) + "XXXXXX")).string();
    UniqueFd fd(::mkstemp(temp.data()));
    if (!fd.Valid()) {
        if (error)
            *error = FileErrorText(file, "frase_file_cannot_create_temporary");
        return false;
    }
    auto fail = [&](std::string_view what) {
        if (error)
            *error = FileErrorText(file, what);
        fd.Reset();
        ::unlink(temp.c_str());
        return false;
    };
    if (!WriteAll(fd.Get(), bytes))
        return fail("frase_file_cannot_write");
    if (::fchmod(fd.Get(), mode) != 0 || ::fsync(fd.Get()) != 0)
        return fail("frase_file_cannot_flush");
    if (!fd.Close()) {
        if (error)
            *error = FileErrorText(file, "frase_file_cannot_close");
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        if (error)
            *error = FileErrorText(file, "frase_file_cannot_replace");
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    SyncFolder(file.parent_path());
    return true;
}

int RemoveStaleTemporaries(const std::filesystem::path& folder)
{
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // The prefix has six characters, so a match such as ".quen-a1B2c3" has exactly twelve.
        const std::string name = it->path().filename().string();
        // mkstemp's six letters after the prefix, nothing more.
        if (name.size() != std::char_traits<char>::length(kTemporaryPrefix) + 6 ||
            name.compare(0, std::char_traits<char>::length(kTemporaryPrefix), kTemporaryPrefix) != 0)
            continue;
        std::error_code kind;
        if (it->is_regular_file(kind) && ::unlink(it->path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

int OpenFile(const std::filesystem::path& file, int flags, mode_t mode)
{
    if (flags & O_CREAT) {
        // O_EXCL shows whether this call made the file. Only then is the mode set; an existing
        // file keeps its own.
        int fd = ::open(file.c_str(), flags | O_EXCL, mode);
        if (fd >= 0) {
            ::fchmod(fd, mode);
            return fd;
        }
        if (errno != EEXIST || (flags & O_EXCL))
            return -1;
        flags &= ~O_CREAT;
    }
    return ::open(file.c_str(), flags);
}

bool CreateFolders(const std::filesystem::path& folder, std::error_code& ec)
{
    ec.clear();
    if (std::filesystem::is_directory(folder, ec))
        return true;
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path p = folder; !p.empty() && !std::filesystem::exists(p, ec) && !ec; p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path())
            break;
    }
    if (ec)
        return false;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0755) != 0 && errno != EEXIST) {
            ec = std::error_code(errno, std::generic_category());
            return false;
        }
        ::chmod(it->c_str(), 0755);
    }
    return std::filesystem::is_directory(folder, ec);
}

std::string FileErrorText(const std::filesystem::path& file, std::string_view whatKey)
{
    const int err = errno;
    return file.string() + ": " + MessageText(whatKey) + ": " + ErrnoText(err);
}

void SyncFolder(const std::filesystem::path& folder)
{
    const UniqueFd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Valid())
        ::fsync(dir.Get());
}

bool WriteAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // After 4 of 10 bytes, the next call writes the remaining 6 from offset 4.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // Tests the input only: an empty file sets the failbit on buffer, yet still reads as success
    // with empty bytes.
    if (in.bad())
        return false;
    bytes = buffer.str();
    return true;
}

} // namespace quen
