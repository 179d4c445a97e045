// A real mosquitto for the tests, in a scratch folder of its own: a plain,
// a WebSocket and a TLS listener on free loopback ports (the WebSocket one
// listens on every interface: the broker's WebSocket library takes no
// address), a password file for the user "track" and certificates made for
// the test (a club CA, the broker's certificate for 127.0.0.1 and a CA that
// signed nothing). Kill and Restart keep the ports; Restart brings the
// broker back with its retained messages where it saved them.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace quen::test {

class TestBroker {
public:
    static constexpr const char* kUser = "track";
    static constexpr const char* kPassword = "s3cret-league";

    // anonymous: whether a client without a login may publish and read.
    explicit TestBroker(bool anonymous = true);
    ~TestBroker();
    TestBroker(const TestBroker&) = delete;
    TestBroker& operator=(const TestBroker&) = delete;

    bool Running() const { return pid_ > 0; }
    void Kill();    // SIGKILL: no goodbye, nothing saved
    void Restart(); // on the same ports
    // Writes the sessions and retained messages to disk now, as a broker
    // with persistence does from time to time.
    void SaveNow();
    pid_t Pid() const { return pid_; }
    int PlainPort() const { return plain_; }
    int TlsPort() const { return tls_; }
    int WebSocketPort() const { return ws_; }
    std::string CaFile() const { return (folder_ / "ca.crt").string(); }
    std::string OtherCaFile() const { return (folder_ / "other_ca.crt").string(); }
    const std::filesystem::path& Folder() const { return folder_; }
    std::string Log() const;

private:
    void WriteConfiguration();
    void Launch();
    std::filesystem::path folder_;
    bool anonymous_;
    int plain_ = 0, tls_ = 0, ws_ = 0;
    pid_t pid_ = -1;
};

// A port nobody listens on now.
int FreePort();
// Runs a shell command; true when it exited with 0.
bool Shell(const std::string& command);

} // namespace quen::test
