// quenvarith-console-sim: a lap-counting console on a pseudo-terminal, for
// demos, end-to-end tests and clubs without the hardware at hand.
#include "console/commands.h"
#include "console/sim/pty_console_server.h"
#include "console/sim/simulated_console.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace quen::sim;

// Printed as it stands by --help. Nothing ties it to the code, so a change to ParseOptions, to
// RunControlLine or to a default in Options has to be made here as well.
constexpr const char* kHelp = R"(Usage: quenvarith-console-sim [OPTIONS]

Simulates the lap-counting console on a pseudo-terminal. The path of the
terminal end is printed on stdout (one line); set comm_type to RS232 and
comm_port to that path (or to the --link path) in config.ini.

Options:
  --link PATH            also make PATH a symbolic link to the terminal end
                         (an existing symbolic link there is replaced)
  --auto-laps T1,T2,...  a car on lane 1, 2, ... (relay n, sensor n) lapping
                         in T seconds while its relay is on; 0 = no car
  --spread S1,S2,...     each lap of lane n is T +/- Sn seconds, uniformly;
                         one value serves every lane (default 0.2)
  --bounce P             chance per lap of a sensor bounce, a second pass
                         0.05-0.25 s after the crossing (default 0)
  --short-laps P         chance per lap of a short lap of 30-60 % of T
                         (default 0)
  --speed N              the console clock runs N times faster than real time
                         (default 1)
  --start-timestamp N    the console timestamp at start, in 1/10000 s, decimal
                         or 0x hex (e.g. 0xFFFF0000 wraps within 7 s)
  --seed N               seed of the laps, for repeatable runs (default 1)
  --verbose              log every command received on stderr
  --log-sensors          log on stderr each arming of the sensors, each
                         latched pass and each disarming, with the timestamp:
                         "sensors armed at T", "pass S at T",
                         "sensors disarmed at T"
  --help                 this text

Commands on stdin, one a line:
  silence S              answer nothing for S seconds (console unplugged)
  cut N [COUNT]          the next COUNT replies (default 1) carry N bytes only
  delay MS [COUNT]       the next COUNT replies come MS milliseconds late
  pass SENSOR            a car crosses sensor 1..8 now
  status                 relays, sensors armed, timestamp, passes
  quit                   stop

What the console does with each command:
  U  reply 0x55, relay bits, timestamp     T  live sensor bits, timestamp
  Y  latched passes (then cleared), time   W  arm sensors (latch passes)
  X  disarm sensors, clear latched passes  S  clear latched passes
  V  every relay off                       b  session begins (counted)
  a  session ends: relays off, disarmed    A-H / J-Q  relay 1-8 on / off
  _ 0 0  read the track-button value       ` 0 v  store track-button value v
  Unknown bytes are ignored.
)";

// Set by the signal handler and by "quit", and tested once per turn of the main loop. It is atomic
// because a handler may interrupt the loop at any point.
std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

// The whole text has to be a number: strtod stops at the "s" of "30s", so *end is not the
// terminator and the result is false. value is overwritten even then, so callers use it only after
// true.
bool ParseNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

// Base 0 lets strtoull read the 0x prefix itself. It would also accept "-1" and wrap it to the
// largest value, hence the test for a leading minus. errno is cleared first because strtoull sets
// it on overflow but does not reset it on success.
bool ParseUnsigned(const std::string& text, unsigned long long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text.c_str(), &end, 0);
    return !text.empty() && text[0] != '-' && end && *end == '\0' && errno == 0;
}

// The values as typed, in seconds and chances; main converts them to console units. The index in
// laps and spreads is the lane number less one.
struct Options {
    std::string link;
    std::vector<double> laps;
    std::vector<double> spreads{0.2};
    double bounce = 0;
    double shortLaps = 0;
    double speed = 1;
    unsigned long long startTimestamp = 0;
    unsigned long long seed = 1;
    bool verbose = false;
    bool logSensors = false;
};

// Its 2 travels back through ParseOptions as the exit code, which sets a wrong command line apart
// from the 1 that main returns for a failed start.
int Usage(const std::string& message)
{
    std::cerr << "quenvarith-console-sim: " << message << "\nTry --help.\n";
    return 2;
}

// Returns -1 to go on, or the exit code.
int ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i on to the option's value, so the loop does not take that value for the next
        // option. It returns false when the command line ends first.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        double d = 0;
        unsigned long long u = 0;
        if (arg == "--help" || arg == "-h") {
            // Ends the parsing at once: options after --help are not looked at.
            std::cout << kHelp;
            return 0;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--log-sensors") {
            o.logSensors = true;
        } else if (arg == "--link") {
            if (!value(o.link) || o.link.empty())
                return Usage("--link needs a path");
        } else if (arg == "--auto-laps") {
            if (!value(v))
                return Usage("--auto-laps needs lap times");
            std::stringstream in(v);
            std::string item;
            // An empty item, as in "30,,28", is refused by ParseNumber, so a lane without a car
            // has to be written as 0. That zero is stored to keep the later lanes in place:
            // "30,0,28" puts cars on lanes 1 and 3.
            while (std::getline(in, item, ',')) {
                if (!ParseNumber(item, d) || d < 0)
                    return Usage("--auto-laps: \"" + item + "\" is no lap time in seconds");
                o.laps.push_back(d);
            }
            if (o.laps.size() > 8)
                return Usage("--auto-laps: at most 8 lanes");
        } else if (arg == "--spread") {
            if (!value(v))
                return Usage("--spread needs seconds");
            // The default has to go first, or "--spread 0.5" would leave two values, 0.2 for lane
            // 1 and 0.5 for lane 2, instead of one for every lane.
            o.spreads.clear();
            std::stringstream in(v);
            std::string item;
            while (std::getline(in, item, ',')) {
                if (!ParseNumber(item, d) || d < 0)
                    return Usage("--spread: \"" + item + "\" is no time in seconds");
                o.spreads.push_back(d);
            }
            // Empty text yields no items at all and is caught here, so spreads holds at least one
            // value when main reads it.
            if (o.spreads.empty() || o.spreads.size() > 8)
                return Usage("--spread: 1 to 8 values");
        } else if (arg == "--bounce" || arg == "--short-laps" || arg == "--speed") {
            if (!value(v) || !ParseNumber(v, d) || d < 0)
                return Usage(arg + " needs a number of 0 or more");
            // The shared test above lets 0 through, which is a valid chance but would stop the
            // console clock.
            if (arg == "--speed" && d <= 0)
                return Usage("--speed must be more than 0");
            if ((arg == "--bounce" || arg == "--short-laps") && d > 1)
                return Usage(arg + " is a chance from 0 to 1");
            (arg == "--bounce" ? o.bounce : arg == "--short-laps" ? o.shortLaps : o.speed) = d;
        } else if (arg == "--start-timestamp" || arg == "--seed") {
            if (!value(v) || !ParseUnsigned(v, u))
                return Usage(arg + " needs a whole number");
            // main narrows this to 32 bits, where 0x100000000 would quietly become 0.
            if (arg == "--start-timestamp" && u > 0xFFFFFFFFull)
                return Usage("--start-timestamp is a 32-bit value");
            (arg == "--seed" ? o.seed : o.startTimestamp) = u;
        } else {
            return Usage("unknown option " + arg);
        }
    }
    // 0 cannot mean "go on", since it is the exit code of --help.
    return -1;
}

// Writes to stderr, as all the control output does, because stdout carries just the terminal path
// that scripts read. The line is put together first and sent in one piece.
void PrintStatus(SimulatedConsole& console)
{
    std::ostringstream out;
    out << "relays on:";
    for (int r = 1; r <= 8; ++r)
        if (console.RelayIsOn(r))
            out << ' ' << r;
    out << " | sensors " << (console.Armed() ? "armed" : "disarmed") << " | timestamp " << console.Timestamp()
        << " | passes:";
    for (int s = 1; s <= 8; ++s)
        out << ' ' << console.PassCount(s);
    std::cerr << out.str() << std::endl;
}

// The wording is the one promised under --log-sensors in the help text, so the two have to change
// together.
void PrintSensorEvent(const SensorEvent& e)
{
    switch (e.kind) {
    case SensorEvent::Kind::Armed: std::cerr << "sensors armed at " << e.timestamp << std::endl; break;
    case SensorEvent::Kind::Pass: std::cerr << "pass " << e.sensor << " at " << e.timestamp << std::endl; break;
    case SensorEvent::Kind::Disarmed: std::cerr << "sensors disarmed at " << e.timestamp << std::endl; break;
    }
}

// Returns false on "quit".
bool RunControlLine(const std::string& line, SimulatedConsole& console, PtyConsoleServer& server, double speed)
{
    std::istringstream in(line);
    std::string word;
    // A blank line is no command and no error.
    if (!(in >> word))
        return true;
    double a = 0;
    // Stays 1 when the line ends before COUNT, since a read that finds no characters leaves the
    // variable as it was.
    int count = 1;
    if (word == "quit")
        return false;
    if (word == "status") {
        PrintStatus(console);
    } else if (word == "silence" && in >> a && a >= 0) {
        // The duration is typed in real seconds but counted on the console's clock, so it grows
        // with the speed: 2 s at --speed 10 is 200000 units, which that clock covers in 2 s. A
        // missing or malformed number fails the condition and ends in the "not understood" branch.
        console.SilenceFor(static_cast<std::uint64_t>(a * 10000 * speed));
        std::cerr << "silent for " << a << " s" << std::endl;
    } else if (word == "cut" && in >> a && a >= 0 && a < 6) {
        in >> count;
        // A whole reply has six bytes, so the limit below 6 means that at least one is missing; 0
        // drops the reply altogether. Fractions are cut off: 2.7 counts as 2.
        console.CutReplies(static_cast<int>(a), count);
        std::cerr << "next " << count << " replies cut to " << a << " bytes" << std::endl;
    } else if (word == "delay" && in >> a && a >= 0) {
        in >> count;
        // Goes to the server, not to the console, and is not multiplied by the speed: these are
        // milliseconds of real time.
        server.DelayReplies(static_cast<int>(a), count);
        std::cerr << "next " << count << " replies " << a << " ms late" << std::endl;
    } else if (word == "pass" && in >> a && a >= 1 && a <= 8) {
        // The range is tested before the fraction is dropped, so 8.5 is refused while 1.5 means
        // sensor 1.
        console.PassSensor(static_cast<int>(a));
    } else {
        std::cerr << "not understood: " << line << " (see --help)" << std::endl;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    // Any code from 0 up ends the program here, before a terminal or a link has been made.
    if (int code = ParseOptions(argc, argv, options); code >= 0)
        return code;

    // The console is given the clock, and the server below is given the console. Declared in this
    // order, they are destroyed in reverse, each before the one it was given.
    SteadySimClock clock(options.speed);
    SimOptions simOptions;
    simOptions.startTimestamp = static_cast<std::uint32_t>(options.startTimestamp);
    simOptions.seed = options.seed;
    SimulatedConsole console(clock, simOptions);
    for (std::size_t i = 0; i < options.laps.size(); ++i) {
        // A lane given as 0 gets no car, yet still uses up its number.
        if (options.laps[i] <= 0)
            continue;
        SimCar car;
        car.relay = car.sensor = static_cast<int>(i) + 1;
        // Console time runs in 1/10000 s, so a lap of 30 s is 300000 units.
        car.meanLapUnits = static_cast<std::uint32_t>(options.laps[i] * 10000);
        // A single value serves every lane. With several, lanes beyond the list get no spread:
        // laps 30,28,29 with spreads 0.5,0.3 leave lane 3 at exactly 29 s.
        double spread = options.spreads.size() == 1  ? options.spreads[0]
                        : i < options.spreads.size() ? options.spreads[i]
                                                     : 0.0;
        // The spread is held to 90 % of the lap, so that the mean less the spread stays above
        // zero: a 1 s lap with a spread of 2 s is limited to 0.9 s, and its shortest regular lap
        // is about 0.1 s.
        car.spreadUnits = static_cast<std::uint32_t>(std::min(spread, options.laps[i] * 0.9) * 10000);
        car.bounceChance = options.bounce;
        car.shortLapChance = options.shortLaps;
        console.AddCar(car);
    }

    // Set before the first command is served, so the journal can include the first arming.
    console.KeepSensorJournal(options.logSensors);

    PtyConsoleServer server(console);
    std::string error;
    if (!server.Open(&error)) {
        std::cerr << "quenvarith-console-sim: " << error << std::endl;
        return 1;
    }
    if (!options.link.empty()) {
        std::error_code ec;
        std::filesystem::path link(options.link);
        // Only a symbolic link is cleared away. Anything else at that path stays, and
        // create_symlink then fails because the name is taken. That call sets ec anew, so a failed
        // removal shows up there too.
        if (std::filesystem::is_symlink(link, ec))
            std::filesystem::remove(link, ec);
        std::filesystem::create_symlink(server.TerminalPath(), link, ec);
        if (ec) {
            std::cerr << "quenvarith-console-sim: " << options.link << ": " << ec.message() << std::endl;
            return 1;
        }
    }
    // Printed once the link exists, so a script waiting for this line can use either path straight
    // away. The flush matters when stdout is a pipe, which would otherwise hold the line back.
    std::cout << server.TerminalPath() << std::endl;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Without this, writing to a stdout or stderr whose reader has gone would end the program.
    std::signal(SIGPIPE, SIG_IGN);

    int control = STDIN_FILENO;
    std::string pending;
    while (!g_stop) {
        // A true result means that the control input is to be read now. The short wait lets the
        // loop come back to g_stop and the logs even when nothing arrives.
        if (server.ServeOnce(20, control)) {
            char buffer[256];
            ssize_t n = ::read(control, buffer, sizeof buffer);
            if (n <= 0) {
                control = -1; // stdin closed: keep serving without commands
                continue;
            }
            // One read can hold several lines or stop in the middle of one. Whatever follows the
            // last newline waits in pending for the next read.
            pending.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t eol; (eol = pending.find('\n')) != std::string::npos;) {
                std::string line = pending.substr(0, eol);
                pending.erase(0, eol + 1);
                // "quit" only sets the flag: complete lines already read after it still run, and
                // the outer loop ends at its next test.
                if (!RunControlLine(line, console, server, options.speed))
                    g_stop = true;
            }
        }
        // Taken on every turn, printed or not: the console keeps every
        // command until it is taken, and a demo may run for days.
        std::vector<std::uint8_t> received = console.TakeCommandLog();
        // Bytes outside printable ASCII show as "?" beside their hex value. The switch back to
        // std::dec is needed because the base sticks to the stream and would turn later timestamps
        // into hex.
        if (options.verbose)
            for (std::uint8_t c : received)
                std::cerr << "command " << (c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : "?")
                          << " (0x" << std::hex << int(c) << std::dec << ")" << std::endl;
        // Drained after the commands of the same turn, so with both logs on, a command is printed
        // ahead of the sensor events taken with it.
        for (const SensorEvent& e : console.TakeSensorJournal())
            PrintSensorEvent(e);
    }
    // Takes the link away so that no dangling name is left behind. With ec given, a failed removal
    // neither throws nor changes the exit code.
    if (!options.link.empty()) {
        std::error_code ec;
        std::filesystem::remove(options.link, ec);
    }
    return 0;
}
