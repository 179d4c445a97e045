#include "console/serial_transport.h"

#include "console/port_finder.h"
#include "foundation/formats.h"
#include "foundation/message_texts.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace quen {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kReadDeadline = std::chrono::milliseconds(100);
constexpr auto kWriteDeadline = std::chrono::milliseconds(100);

speed_t BaudConstant(int baud)
{
    switch (baud) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 500000: return B500000;
    case 921600: return B921600;
    case 1000000: return B1000000;
    default: return 0;
    }
}

int MillisecondsLeft(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    if (left <= 0)
        return 0;
    return static_cast<int>((left + 999) / 1000);
}

// Waits for `events` on fd until the deadline; false when the time is up or the line failed.
bool WaitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        int left = MillisecondsLeft(deadline);
        if (left == 0)
            return false;
        pollfd p{fd, events, 0};
        int n = ::poll(&p, 1, left);
        if (n < 0 && errno == EINTR)
            continue;
        return n > 0 && (p.revents & events) != 0;
    }
}

void SetError(std::string* error, const std::string& path, std::string_view whatKey, int err)
{
    if (error)
        *error = path + ": " + MessageText(whatKey) + ": " + ErrnoText(err);
}

} // namespace

std::string SerialDevicePath(std::string_view portName)
{
    std::string name(portName);
    // Port names are not case-sensitive where "COMn" comes from.
    auto com = [&] {
        const char prefix[] = "com";
        for (std::size_t i = 0; i < 3; ++i)
            if ((name[i] | 0x20) != prefix[i])
                return false;
        return true;
    };
    if (name.size() > 3 && com()) {
        bool digits = true;
        for (std::size_t i = 3; i < name.size(); ++i)
            digits = digits && name[i] >= '0' && name[i] <= '9';
        if (digits && name.size() < 9) {
            const std::int64_t n = ParseWholeNumber(name.substr(3)).value_or(0);
            if (n >= 1)
                return "/dev/ttyS" + std::to_string(n - 1);
        }
    }
    if (!name.empty() && name[0] == '/')
        return name;
    return "/dev/" + name;
}

SerialTransport::~SerialTransport() { Close(); }

bool SerialTransport::Open(std::string_view portName, int baudRate, std::string* error)
{
    Close();
    portName_ = portName;
    baudRate_ = baudRate;
    std::string path = SerialDevicePath(portName);
    speed_t speed = BaudConstant(baudRate);
    if (speed == 0) {
        if (error)
            *error = path + ": " + MessageWith("frase_port_baud_not_supported", std::to_string(baudRate));
        return false;
    }
    // Non-blocking: the open must not wait for a carrier, and every read and
    // write below is bounded by poll.
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        const int reason = errno;
        SetError(error, path, "frase_file_cannot_be_opened", reason);
        // Serial ports belong to a group (dialout): the user is told which to join.
        if (error && (reason == EACCES || reason == EPERM))
            if (const std::string group = GroupToJoin(path); !group.empty())
                *error += ": " + MessageWith("frase_port_join_group", group) + " (sudo usermod -aG " + group +
                          " $USER)";
        return false;
    }
    auto fail = [&](std::string_view what) {
        SetError(error, path, what, errno);
        fd.Reset();
        return false;
    };
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
        return fail("frase_port_in_use");
    if (::ioctl(fd.Get(), TIOCEXCL) != 0)
        return fail("frase_port_not_exclusive");

    termios settings{};
    if (::tcgetattr(fd.Get(), &settings) != 0)
        return fail("frase_port_settings_unreadable");
    // Raw: no echo, no line editing, no XON/XOFF, no CR translation; any of
    // these would hold back or change reply bytes such as 0x13 or 0x0D.
    ::cfmakeraw(&settings);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
    settings.c_cflag |= CS8 | CREAD | CLOCAL;
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (::cfsetispeed(&settings, speed) != 0 || ::cfsetospeed(&settings, speed) != 0 ||
        ::tcsetattr(fd.Get(), TCSANOW, &settings) != 0) {
        ::ioctl(fd.Get(), TIOCNXCL);
        return fail("frase_port_settings_unwritable");
    }

    std::lock_guard guard(lock_);
    fd_ = std::move(fd);
    answering_ = true;
    return true;
}

bool SerialTransport::Reopen(std::string* error)
{
    const std::string name = portName_;
    const bool opened = Open(name, baudRate_, error);
    if (!opened) {
        std::lock_guard guard(lock_);
        answering_ = false;
    }
    return opened;
}

bool SerialTransport::Answering() const
{
    std::lock_guard guard(lock_);
    return answering_ && fd_.Valid();
}

void SerialTransport::Close()
{
    std::lock_guard guard(lock_);
    if (!fd_.Valid())
        return;
    // The exclusive flag belongs to the terminal, not to this descriptor: left
    // set, a later open of the same port by this program would be refused.
    ::ioctl(fd_.Get(), TIOCNXCL);
    fd_.Reset();
}

bool SerialTransport::IsOpen() const
{
    std::lock_guard guard(lock_);
    return fd_.Valid();
}

CountedReply SerialTransport::Transfer(const std::uint8_t* bytes, std::size_t count)
{
    std::lock_guard guard(lock_);
    CountedReply counted;
    ConsoleReply& reply = counted.bytes;
    if (!fd_.Valid())
        return counted;

    // A reply that came after its time-out must not be taken for the answer
    // to this command.
    ::tcflush(fd_.Get(), TCIFLUSH);

    auto writeDeadline = Clock::now() + kWriteDeadline;
    std::size_t written = 0;
    while (written < count) {
        ssize_t n = ::write(fd_.Get(), bytes + written, count - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            break;
        if (!WaitFor(fd_.Get(), POLLOUT, writeDeadline))
            break;
    }

    // Wait before each read: the reply cannot be there the moment the command
    // left, and a read that finds nothing is one system call more per pass.
    auto readDeadline = Clock::now() + kReadDeadline;
    std::size_t got = 0;
    while (got < reply.size()) {
        if (!WaitFor(fd_.Get(), POLLIN, readDeadline))
            break;
        ssize_t n = ::read(fd_.Get(), reply.data() + got, reply.size() - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            break;
    }
    counted.received = got;
    answering_ = got == reply.size();
    return counted;
}

ConsoleReply SerialTransport::Exchange(std::uint8_t command) { return Transfer(&command, 1).bytes; }

CountedReply SerialTransport::ExchangeCounted(std::uint8_t command) { return Transfer(&command, 1); }

std::uint8_t SerialTransport::Exchange3(std::uint8_t command, std::uint8_t arg1, std::uint8_t arg2)
{
    const std::uint8_t frame[3] = {command, arg1, arg2};
    return Transfer(frame, 3).bytes[1];
}

bool OpenSerial(std::string_view portName, int baudRate, std::string* error)
{
    // The port held before is let go first, or the exclusive open of the same
    // port would fail against ourselves.
    SetConsole(nullptr);
    auto link = std::make_unique<SerialTransport>();
    if (!link->Open(portName, baudRate, error))
        return false;
    SetConsole(std::move(link));
    return true;
}

} // namespace quen
