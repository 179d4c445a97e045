// Serves a SimulatedConsole on a pseudo-terminal: the program opens the
// terminal end as its serial port. The server keeps serving when the program
// closes the port and opens it again.
#pragma once

#include "console/sim/simulated_console.h"
#include "foundation/unique_fd.h"

#include <atomic>
#include <string>

namespace quen::sim {

class PtyConsoleServer {
public:
    explicit PtyConsoleServer(SimulatedConsole& console);
    PtyConsoleServer(const PtyConsoleServer&) = delete;
    PtyConsoleServer& operator=(const PtyConsoleServer&) = delete;
    ~PtyConsoleServer();

    // Creates the pseudo-terminal in raw mode.
    bool Open(std::string* error);
    const std::string& TerminalPath() const { return terminalPath_; }
    // The termios speed code (B9600, B115200...) of the line as the program
    // on the terminal end set it last.
    unsigned LineSpeed() const;

    // Waits up to timeoutMs for bytes and answers them. When extraFd >= 0 it is
    // watched too; returns true when it became readable.
    bool ServeOnce(int timeoutMs, int extraFd = -1);
    // ServeOnce until Stop() (called from another thread).
    void Run();
    void Stop() { stop_ = true; }

    // Fault: the next `count` replies are held back `ms` milliseconds (a reply
    // that comes after the program stopped waiting for it).
    void DelayReplies(int ms, int count = 1);

private:
    void Answer();

    SimulatedConsole& console_;
    UniqueFd master_;
    std::string terminalPath_;
    std::atomic<bool> stop_{false};
    std::atomic<int> delayMs_{0};
    std::atomic<int> delayCount_{0};
};

} // namespace quen::sim
