// Console exchanges per second through the serial code on a pseudo-terminal,
// against the simulated console, next to the bare limit of the same kind of
// terminal: a one-byte write answered by a six-byte read, with a peer that
// only echoes.
#include "console/serial_transport.h"
#include "console/sim/pty_console_server.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace quen;

void SerialExchange(benchmark::State& state)
{
    sim::SteadySimClock clock;
    sim::SimulatedConsole console(clock);
    sim::PtyConsoleServer server(console);
    std::string error;
    if (!server.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The server answers on its own thread, since Exchange waits on this one for the reply.
    std::thread serving([&] { server.Run(); });
    SerialTransport port;
    if (!port.Open(server.TerminalPath(), 115200, &error)) {
        state.SkipWithError(error.c_str());
    } else {
        std::size_t answered = 0;
        for (auto _ : state)
            answered += port.Exchange('T')[2] != 0xEE; // touch the reply
        benchmark::DoNotOptimize(answered);
        state.SetItemsProcessed(state.iterations());
    }
    // Reached also when the port did not open: the thread must be joined before it and the objects
    // it uses are destroyed.
    server.Stop();
    serving.join();
}

// The same traffic with no console code: one byte out, six back, over a raw pseudo-terminal.
void BareWriteRead(benchmark::State& state)
{
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    // Raw mode turns off echo and line buffering; otherwise a read would wait for a newline that
    // never comes.
    termios t{};
    ::tcgetattr(slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave, TCSANOW, &t);

    std::atomic<bool> stop{false};
    std::thread peer([&] {
        const unsigned char reply[6] = {'T', 0, 1, 2, 3, 4};
        unsigned char command = 0;
        while (!stop) {
            // The 20 ms timeout lets the peer look at stop again; a plain blocking read would
            // leave the join below waiting forever.
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0 && ::read(master, &command, 1) == 1)
                if (::write(master, reply, sizeof reply) != sizeof reply)
                    return;
        }
    });
    unsigned char command = 'T';
    unsigned char reply[6];
    for (auto _ : state) {
        if (::write(slave, &command, 1) != 1)
            break;
        std::size_t got = 0;
        // A read may return only part of the reply, so it goes on until all six bytes are in.
        while (got < sizeof reply) {
            ssize_t n = ::read(slave, reply + got, sizeof reply - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        benchmark::DoNotOptimize(reply);
    }
    state.SetItemsProcessed(state.iterations());
    stop = true;
    peer.join();
    ::close(slave);
    ::close(master);
}

// Wall time is used because the measuring thread mostly waits for the other one, which its CPU
// time would not show.
BENCHMARK(SerialExchange)->UseRealTime();
BENCHMARK(BareWriteRead)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
