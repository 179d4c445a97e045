/*
 * Carries bytes between a pseudo-terminal and a SimulatedConsole. Open has to succeed first,
 * because it creates the master descriptor and the path a program connects to. After that
 * ServeOnce polls the descriptor and passes waiting input to Answer, which feeds it to the console
 * and writes the reply back; Run repeats this in 20 ms slices until the stop flag is set. The flag
 * and the delay settings are atomic, so another thread can change them during serving.
 */
#include "console/sim/pty_console_server.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace quen::sim {

PtyConsoleServer::PtyConsoleServer(SimulatedConsole& console) : console_(console) {}

PtyConsoleServer::~PtyConsoleServer() = default;

bool PtyConsoleServer::Open(std::string* error)
{
    // The message is built before the reset, since closing the descriptor may overwrite errno.
    auto fail = [&](const char* what) {
        if (error)
            *error = std::string(what) + ": " + std::strerror(errno);
        master_.Reset();
        return false;
    };
    master_.Reset(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!master_.Valid())
        return fail("posix_openpt");
    if (::grantpt(master_.Get()) != 0 || ::unlockpt(master_.Get()) != 0)
        return fail("grantpt/unlockpt");
    // ptsname returns static storage that a later call may overwrite, so the name is copied.
    const char* name = ::ptsname(master_.Get());
    if (!name)
        return fail("ptsname");
    terminalPath_ = name;
    // The terminal end starts raw, so even a program that does not set the
    // line up sees the reply bytes unchanged.
    termios settings{};
    if (::tcgetattr(master_.Get(), &settings) != 0)
        return fail("tcgetattr");
    ::cfmakeraw(&settings);
    if (::tcsetattr(master_.Get(), TCSANOW, &settings) != 0)
        return fail("tcsetattr");
    // Non-blocking, so a program that stops reading makes the write in Answer fail with EAGAIN
    // instead of hanging the server.
    int flags = ::fcntl(master_.Get(), F_GETFL);
    ::fcntl(master_.Get(), F_SETFL, flags | O_NONBLOCK);
    return true;
}

unsigned PtyConsoleServer::LineSpeed() const
{
    // Both ends of a pseudo-terminal share one set of line settings.
    termios settings{};
    if (!master_.Valid() || ::tcgetattr(master_.Get(), &settings) != 0)
        return 0;
    return static_cast<unsigned>(::cfgetospeed(&settings));
}

void PtyConsoleServer::DelayReplies(int ms, int count)
{
    // The delay is stored before the count, so a serving thread that sees the new count also sees
    // its delay.
    delayMs_ = ms;
    delayCount_ = count;
}

bool PtyConsoleServer::ServeOnce(int timeoutMs, int extraFd)
{
    pollfd fds[2] = {{master_.Get(), POLLIN, 0}, {extraFd, POLLIN, 0}};
    int n = ::poll(fds, extraFd >= 0 ? 2 : 1, timeoutMs);
    if (n <= 0)
        return false;
    // Input is tested before hangup, so bytes sent just before the port closed are still answered.
    if (fds[0].revents & POLLIN) {
        Answer();
    } else if (fds[0].revents & (POLLHUP | POLLERR)) {
        // Nobody holds the terminal end (the program closed the port or has
        // not opened it yet): forget any half command and look again shortly.
        console_.ResetLine();
        // poll reports a hangup at once whatever the timeout, so without this sleep Run would spin
        // while the port is closed.
        if (!(extraFd >= 0 && (fds[1].revents & POLLIN)))
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMs, 20)));
    }
    return extraFd >= 0 && (fds[1].revents & (POLLIN | POLLHUP)) != 0;
}

void PtyConsoleServer::Answer()
{
    std::uint8_t buffer[256];
    ssize_t n = ::read(master_.Get(), buffer, sizeof buffer);
    if (n <= 0) {
        console_.ResetLine();
        return;
    }
    auto reply = console_.Receive(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)));
    if (reply.empty())
        return;
    // Empty replies returned above, so they use up none of the count.
    if (delayCount_ > 0) {
        --delayCount_;
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_.load()));
    }
    std::size_t written = 0;
    while (written < reply.size()) {
        ssize_t w = ::write(master_.Get(), reply.data() + written, reply.size() - written);
        if (w > 0) {
            written += static_cast<std::size_t>(w);
        } else if (w < 0 && errno == EAGAIN) {
            // Waits up to 100 ms for room; after that the rest of the reply is dropped.
            pollfd p{master_.Get(), POLLOUT, 0};
            if (::poll(&p, 1, 100) <= 0)
                return;
        } else if (!(w < 0 && errno == EINTR)) {
            return;
        }
    }
}

void PtyConsoleServer::Run()
{
    while (!stop_)
        ServeOnce(20);
}

} // namespace quen::sim
