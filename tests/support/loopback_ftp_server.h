// The private FTP server of tests/support/ftp_server.py on 127.0.0.1, started
// with Debian's /usr/bin/python3 and stopped with the object.
#pragma once

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quen::test {

class LoopbackFtpServer {
public:
    LoopbackFtpServer() = default;
    LoopbackFtpServer(const LoopbackFtpServer&) = delete;
    LoopbackFtpServer& operator=(const LoopbackFtpServer&) = delete;
    ~LoopbackFtpServer() { Stop(); }

    // How the server offers TLS.
    struct Tls {
        bool on = false;
        std::string certificateName; // empty: the certificate names 127.0.0.1
        bool optional = false;       // TLS offered, plain FTP served as well
    };

    // Before Start: the names listed in "/" are that many megabytes of
    // made-up folders, made as they are sent.
    void ListHugeRoot(int megabytes) { hugeListing_ = megabytes; }
    // Before Start: the listing of "/" comes that many milliseconds late.
    void DelayRootListing(int milliseconds) { listingDelayMs_ = milliseconds; }

    // Serves root; with tls the server makes its certificate in workFolder and
    // demands TLS. False with *error when it did not come up.
    bool Start(const std::filesystem::path& root, const std::filesystem::path& workFolder, bool tls, std::string* error)
    {
        return Start(root, workFolder, Tls{tls, {}, false}, error);
    }

    bool Start(const std::filesystem::path& root, const std::filesystem::path& workFolder, const Tls& tls,
               std::string* error)
    {
        log_ = workFolder / (tls.on ? "ftp_tls.log" : "ftp.log");
        certificate_ = tls.on ? workFolder / "cert.pem" : std::filesystem::path();
        std::vector<std::string> args{"python3", QUEN_FTP_SERVER_SCRIPT, root.string()};
        if (tls.on) {
            args.insert(args.end(), {"--tls", workFolder.string()});
            if (!tls.certificateName.empty())
                args.insert(args.end(), {"--cert-name", tls.certificateName});
            if (tls.optional)
                args.push_back("--tls-optional");
        }
        if (hugeListing_ > 0)
            args.insert(args.end(), {"--huge-listing", std::to_string(hugeListing_)});
        if (listingDelayMs_ > 0)
            args.insert(args.end(), {"--listing-delay", std::to_string(listingDelayMs_ / 1000.0)});
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (::pipe(out) != 0) {
            *error = "pipe failed";
            return false;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            std::FILE* err = std::fopen(log_.c_str(), "w");
            if (err)
                ::dup2(::fileno(err), 2);
            ::close(out[0]);
            ::execv("/usr/bin/python3", argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        std::string line;
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(out[0]);
        if (!line.starts_with("port ")) {
            *error = "the FTP server did not start: " + Log();
            Stop();
            return false;
        }
        port_ = std::stoi(line.substr(5));
        return true;
    }

    void Stop()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            pid_ = -1;
        }
    }

    int Port() const { return port_; }
    const std::filesystem::path& Certificate() const { return certificate_; }
    // Every command the server received and its replies (passwords masked by the server).
    std::string Log() const
    {
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    pid_t pid_ = -1;
    int hugeListing_ = 0;
    int listingDelayMs_ = 0;
    int port_ = 0;
    std::filesystem::path log_;
    std::filesystem::path certificate_;
};

} // namespace quen::test
