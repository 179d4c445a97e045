/*
 * Runs a real mosquitto as a child process for one test. The constructor makes a scratch folder,
 * has openssl and mosquitto_passwd fill it, writes a configuration with three ports found free,
 * and forks the broker. Launch returns only when all three listeners accept a connection, so a
 * constructed broker can be used at once. pid_ is the state that the process methods share: it is
 * positive while there is a child to signal and reap, and -1 otherwise. The folder and the ports
 * outlive Kill, which is what lets Restart bring the same broker back.
 */
#include "test_broker.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <pwd.h>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quen::test {
namespace {

// A completed TCP connection on loopback proves that a listener is there; nothing is sent, and the
// connection is closed at once.
bool Accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// Whether a listening socket could take the port on every interface, IPv4 and
// IPv6, as the broker's WebSocket listener does.
bool FreeEverywhere(int port)
{
    const int v4 = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    // Binding is enough to find a conflict. The socket is closed straight away, so the answer
    // holds for this moment and reserves nothing.
    const bool free4 = ::bind(v4, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(v4);
    const int v6 = ::socket(AF_INET6, SOCK_STREAM, 0);
    if (v6 < 0)
        return free4; // no IPv6 on this machine
    // Restricted to IPv6, this bind answers for that family alone; IPv4 had its own bind above.
    int only6 = 1;
    ::setsockopt(v6, IPPROTO_IPV6, IPV6_V6ONLY, &only6, sizeof only6);
    sockaddr_in6 b{};
    b.sin6_family = AF_INET6;
    b.sin6_port = htons(static_cast<std::uint16_t>(port));
    b.sin6_addr = in6addr_any;
    const bool free6 = ::bind(v6, reinterpret_cast<sockaddr*>(&b), sizeof b) == 0;
    ::close(v6);
    return free4 && free6;
}

int FreePort()
{
    // Below the kernel's ephemeral range (32768 and up), so that no client
    // connection of a test running beside this one takes the port between
    // this check and the broker's start.
    static std::mt19937 random(std::random_device{}());
    // Both ends are included. The generator is seeded once per process from random_device, so that
    // test programs running side by side do not try the same ports in the same order.
    std::uniform_int_distribution<int> pick(20000, 32000);
    for (int i = 0; i < 1000; ++i) {
        const int port = pick(random);
        if (FreeEverywhere(port))
            return port;
    }
    throw std::runtime_error("no free port");
}

// A command that is not found or is killed by a signal also gives a nonzero status and so counts
// as failed.
bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

TestBroker::TestBroker(bool anonymous) : anonymous_(anonymous)
{
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array and not
    // a string literal.
    char name[] = "/tmp/quen-broker-XXXXXX";
    if (!::mkdtemp(name))
        throw std::runtime_error("no scratch folder");
    folder_ = name;
    const std::string f = folder_.string();
    const std::string q = " >/dev/null 2>&1";
    // The club's CA, the broker's certificate for 127.0.0.1 and localhost,
    // and a CA of nobody's.
    if (!Shell("cd " + f +
               " && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=club-ca -keyout ca.key -out ca.crt" +
               q) ||
        !Shell("cd " + f +
               " && openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout broker.key -out broker.csr" + q) ||
        !Shell("cd " + f +
               " && printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\\n' > san.ext && "
               "openssl x509 -req -in broker.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 -extfile san.ext "
               "-out broker.crt" +
               q) ||
        !Shell("cd " + f +
               " && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=other-ca -keyout other_ca.key -out "
               "other_ca.crt" +
               q) ||
        !Shell("cd " + f + " && touch passwords && chmod 0600 passwords && mosquitto_passwd -b passwords " + kUser +
               " " + kPassword + q))
        throw std::runtime_error("test certificates or password file not made");
    // A port found free can still be taken before the broker binds it (a
    // test beside this one listening on every interface): try new ports.
    for (int attempt = 1;; ++attempt) {
        // Every attempt draws all three ports again and rewrites the configuration, which is where
        // the broker reads them.
        plain_ = FreePort();
        tls_ = FreePort();
        ws_ = FreePort();
        WriteConfiguration();
        try {
            Launch();
            return;
        } catch (const std::runtime_error&) {
            // A constructor that throws gets no destructor call, so a broker still running after a
            // timeout must be ended here. If Launch has already reaped it, Kill does nothing. The
            // fifth failure goes on to the caller.
            Kill();
            if (attempt == 5)
                throw;
        }
    }
}

void TestBroker::WriteConfiguration()
{
    const std::string f = folder_.string();
    std::ofstream conf(folder_ / "mosquitto.conf");
    // Run as root, mosquitto would drop to its own user, who cannot read the scratch folder.
    const passwd* me = ::getpwuid(::geteuid());
    conf << "user " << (me ? me->pw_name : "mosquitto") << "\n"
         << "per_listener_settings false\n"
         << "allow_anonymous " << (anonymous_ ? "true" : "false") << "\n"
         << "password_file " << f << "/passwords\n"
         << "persistence true\npersistence_location " << f << "/\nautosave_interval 1\n"
         << "max_queued_messages 100000\n"
         << "listener " << plain_ << " 127.0.0.1\n"
         << "listener " << ws_ << "\nprotocol websockets\n"
         << "listener " << tls_ << " 127.0.0.1\n"
         << "cafile " << f << "/ca.crt\ncertfile " << f << "/broker.crt\nkeyfile " << f << "/broker.key\n";
    // Closing flushes the text to disk before Launch starts a process that reads it.
    conf.close();
}

TestBroker::~TestBroker()
{
    // The broker goes first, since it keeps writing its log and database into the folder about to
    // be removed.
    Kill();
    // With an error code the removal reports failure without throwing; an exception leaving a
    // destructor would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

void TestBroker::Launch()
{
    pid_ = ::fork();
    if (pid_ == 0) {
        const std::string log = (folder_ / "broker.log").string();
        // Opened for appending, so after a Restart the log still holds what the earlier run wrote.
        std::freopen(log.c_str(), "a", stdout);
        std::freopen(log.c_str(), "a", stderr);
        // execlp returns only when it fails. The child then leaves with _exit, which skips the
        // exit handlers and stream buffers copied from the test program, and the parent's waitpid
        // sees that it ended.
        const std::string conf = (folder_ / "mosquitto.conf").string();
        ::execlp("mosquitto", "mosquitto", "-c", conf.c_str(), "-v", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // 200 rounds with 20 ms between them give the broker about 4 seconds to open its listeners.
    for (int i = 0; i < 200; ++i) {
        if (Accepts(plain_) && Accepts(tls_) && Accepts(ws_))
            return;
        // With WNOHANG waitpid returns 0 while the child runs and its pid once it has ended. That
        // call also reaps it, so pid_ must be cleared: a later Kill could otherwise signal an
        // unrelated process given the same number.
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            break; // it gave up, a listener's port taken
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("mosquitto did not start: " + Log());
}

// Can be called repeatedly. SIGKILL cannot be caught, so the blocking waitpid returns soon, and it
// leaves no zombie behind.
void TestBroker::Kill()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

// SIGUSR1 asks mosquitto to write its database, and a change in the file's time shows that it did.
// The wait ends after about 1 second (100 times 10 ms) even without a change, and reports nothing.
void TestBroker::SaveNow()
{
    if (pid_ <= 0)
        return;
    std::error_code ec;
    const auto db = folder_ / "mosquitto.db";
    // A database not there yet gets the default time, so its first appearance counts as a change.
    const auto before = std::filesystem::exists(db, ec) ? std::filesystem::last_write_time(db, ec)
                                                        : std::filesystem::file_time_type{};
    ::kill(pid_, SIGUSR1);
    for (int i = 0; i < 100; ++i) {
        if (std::filesystem::exists(db, ec) && std::filesystem::last_write_time(db, ec) != before)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A changed time shows that the file was written to, not that the broker has finished, hence a
    // further pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// Unlike the constructor, this tries no other ports, because clients reconnect to the old ones; if
// Launch fails, its exception reaches the caller.
void TestBroker::Restart()
{
    Kill();
    Launch();
}

// Reads the whole file anew on each call; a missing or empty log gives an empty string.
std::string TestBroker::Log() const
{
    std::ifstream in(folder_ / "broker.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace quen::test
