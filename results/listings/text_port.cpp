#include "results/listings/text_port.h"

#include "foundation/atomic_file.h"
#include "foundation/config_lookups.h"
#include "foundation/message_texts.h"
#include "foundation/text_codec.h"
#include "foundation/unique_fd.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quen {
namespace {

bool IsLptName(std::string_view name, int& number)
{
    if (name.size() < 4 || !EqualsNoCase(name.substr(0, 3), "lpt"))
        return false;
    number = 0;
    for (char c : name.substr(3)) {
        if (!std::isdigit(static_cast<unsigned char>(c)) || number > 99)
            return false;
        number = number * 10 + (c - '0');
    }
    return number >= 1;
}

bool UnderDev(const std::filesystem::path& path)
{
    std::string normal = path.lexically_normal().string();
    return normal == "/dev" || normal.starts_with("/dev/");
}

} // namespace

std::filesystem::path TextPortPath(std::string_view portName)
{
    int number = 0;
    if (IsLptName(portName, number))
        return "/dev/lp" + std::to_string(number - 1);
    // Setting texts are Windows-1252; names on disk are UTF-8.
    std::filesystem::path name(Cp1252ToUtf8(portName));
    if (!portName.empty() && portName.front() == '/')
        return name;
    return std::filesystem::path("/dev") / name;
}

bool PrintToTextPort(const std::vector<std::string>& lines, std::string_view portName, std::string* error)
{
    std::filesystem::path path = TextPortPath(portName);
    bool absolute = !portName.empty() && portName.front() == '/';
    // A bare name is a device under /dev/; one that climbs out with ".." is not.
    if (!absolute && !UnderDev(path)) {
        if (error)
            *error = path.string() + ": " + MessageText("frase_printer_port_cannot_open") + ": " +
                     MessageText("frase_printer_port_not_device");
        return false;
    }
    // Devices are opened as they are; only a named file outside /dev/ may be made.
    bool mayCreate = absolute && !UnderDev(path);
    int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (mayCreate ? O_CREAT | O_TRUNC : 0);
    UniqueFd fd(OpenFile(path, flags, 0644));
    if (!fd.Valid()) {
        if (error)
            *error = path.string() + ": " + MessageText("frase_printer_port_cannot_open") + ": " + ErrnoText(errno);
        return false;
    }
    // A plain file standing in for the port holds this print only, never the
    // tail of a longer earlier one.
    struct stat info {};
    if (::fstat(fd.Get(), &info) == 0 && S_ISREG(info.st_mode) && ::ftruncate(fd.Get(), 0) != 0) {
        if (error)
            *error = path.string() + ": " + MessageText("frase_printer_port_cannot_write") + ": " + ErrnoText(errno);
        return false;
    }

    std::string bytes = "\x1b@";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bytes += lines[i];
        bytes += "\r\n";
        if ((i + 1) % 60 == 0)
            bytes += '\f';
    }
    bytes += '\f';

    bool ok = WriteAll(fd.Get(), bytes);
    int savedErrno = errno;
    if (!fd.Close() && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok && error)
        *error = path.string() + ": " + MessageText("frase_printer_port_cannot_write") + ": " + ErrnoText(savedErrno);
    return ok;
}

bool PrintToConfiguredTextPort(const std::vector<std::string>& lines, std::string* error)
{
    return PrintToTextPort(lines, GetParameter("printer_port"), error);
}

} // namespace quen
