#include "foundation/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace quen {
namespace {


} // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string* error)
{
    // A short name of its own: the final name may already be as long as the
    // file system allows.
    std::string temp = (file.parent_path() / ".quen-XXXXXX").string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        if (error)
            *error = FileErrorText(file, "cannot create temporary file");
        return false;
    }
    auto fail = [&](const char* what) {
        if (error)
            *error = FileErrorText(file, what);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    if (!WriteAll(fd, bytes))
        return fail("cannot write");
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0)
        return fail("cannot flush");
    if (::close(fd) != 0) {
        if (error)
            *error = FileErrorText(file, "cannot close");
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        if (error)
            *error = FileErrorText(file, "cannot replace");
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    SyncFolder(file.parent_path());
    return true;
}

std::string FileErrorText(const std::filesystem::path& file, const char* what)
{
    return file.string() + ": " + what + ": " + std::strerror(errno);
}

void SyncFolder(const std::filesystem::path& folder)
{
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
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
    if (in.bad())
        return false;
    bytes = buffer.str();
    return true;
}

} // namespace quen
