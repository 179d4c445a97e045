#include "test_broker.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <pwd.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quen::test {
namespace {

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

int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t length = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    ::close(fd);
    return ntohs(a.sin_port);
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

TestBroker::TestBroker(bool anonymous) : anonymous_(anonymous)
{
    char name[] = "/tmp/quen-broker-XXXXXX";
    if (!::mkdtemp(name))
        throw std::runtime_error("no scratch folder");
    folder_ = name;
    plain_ = FreePort();
    tls_ = FreePort();
    ws_ = FreePort();
    const std::string f = folder_.string();
    const std::string q = " >/dev/null 2>&1";
    // The club's CA, the broker's certificate for 127.0.0.1 and localhost,
    // and a CA of nobody's.
    if (!Shell("cd " + f + " && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=club-ca -keyout ca.key -out ca.crt" + q) ||
        !Shell("cd " + f + " && openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout broker.key -out broker.csr" + q) ||
        !Shell("cd " + f + " && printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\\n' > san.ext && "
               "openssl x509 -req -in broker.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 -extfile san.ext -out broker.crt" + q) ||
        !Shell("cd " + f + " && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=other-ca -keyout other_ca.key -out other_ca.crt" + q) ||
        !Shell("cd " + f + " && touch passwords && chmod 0600 passwords && mosquitto_passwd -b passwords " + kUser + " " + kPassword + q))
        throw std::runtime_error("test certificates or password file not made");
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
    conf.close();
    Launch();
}

TestBroker::~TestBroker()
{
    Kill();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

void TestBroker::Launch()
{
    pid_ = ::fork();
    if (pid_ == 0) {
        const std::string log = (folder_ / "broker.log").string();
        std::freopen(log.c_str(), "a", stdout);
        std::freopen(log.c_str(), "a", stderr);
        const std::string conf = (folder_ / "mosquitto.conf").string();
        ::execlp("mosquitto", "mosquitto", "-c", conf.c_str(), "-v", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (int i = 0; i < 200; ++i) {
        if (Accepts(plain_) && Accepts(tls_) && Accepts(ws_))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("mosquitto did not start: " + Log());
}

void TestBroker::Kill()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void TestBroker::SaveNow()
{
    if (pid_ <= 0)
        return;
    std::error_code ec;
    const auto db = folder_ / "mosquitto.db";
    const auto before = std::filesystem::exists(db, ec) ? std::filesystem::last_write_time(db, ec) : std::filesystem::file_time_type{};
    ::kill(pid_, SIGUSR1);
    for (int i = 0; i < 100; ++i) {
        if (std::filesystem::exists(db, ec) && std::filesystem::last_write_time(db, ec) != before)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void TestBroker::Restart()
{
    Kill();
    Launch();
}

std::string TestBroker::Log() const
{
    std::ifstream in(folder_ / "broker.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace quen::test
