// Publishing a report file to the club's FTP server: log in, go to the root,
// make the folder when no name there matches it in any letter case, go into
// it, store the file under its own name, disconnect. The ftp_tls setting
// says how TLS is used: "auto" (a server that offers TLS gets the login and
// the file over it, its certificate checked; only a server that offers
// nothing else sees the password in clear), "required" (never plain) or
// "off" (plain FTP always, the password in clear). A failed TLS never falls
// back to plain FTP.
#pragma once

#include "foundation/loadable_module.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quen {

enum class FtpTls { Auto, Required, Off };

// The most of the root's listing that is read: plenty to find one folder's
// name; a server that lists more ends the publication.
inline constexpr std::size_t kFtpListingLimit = 1 << 20;

// The ftp_tls setting; anything but "required" or "off" (any letter case,
// blanks around) is "auto", the checked way.
FtpTls FtpTlsOfText(std::string_view text);

struct FtpPublication {
    std::string host; // server name, as typed
    int port = 21;
    std::string folder; // one level under the root; empty: the root itself
    std::string user;
    std::string password; // used for this publication only, never kept
    std::filesystem::path file;
    // Certificates to trust besides the system's; empty: SSL_CERT_FILE when set.
    std::filesystem::path trustedCertificates;
    FtpTls tls = FtpTls::Auto;
    // A publication nobody types for (during the night): the password of
    // user on host is read from this netrc file, which only its owner may
    // read; empty: the password above.
    std::filesystem::path netrc{};
};

struct FtpOutcome {
    bool published = false;
    // Why not: the server's own last reply when it refused ("530 Login
    // incorrect."), else what failed on the way (no connection, TLS).
    std::string error;
    bool overTls = false;      // the login and the file went over TLS
    bool folderMade = false;   // the folder was not there and was made
    std::string folderEntered; // the folder's name as the server lists it
    // The names the server's certificate holds when it was refused for
    // holding none that is the server's name.
    std::vector<std::string> certificateNames;
};

// The port field as a port: a whole number 1..65535, blanks around allowed.
std::optional<int> FtpPortOfText(std::string_view text);

// The name in the folder listing that matches the folder without regard to case.
std::optional<std::string> MatchingFolderName(const std::vector<std::string>& names, std::string_view folder);

// The names a certificate is made out to, from the lines libcurl gives of it
// ("Subject:...CN = a...", "X509v3 Subject Alternative Name:DNS:a, DNS:b"):
// the alternative names, else the common name.
std::vector<std::string> CertificateNames(const std::vector<std::string>& certificateLines);

// Texts are Windows-1252; names go to the server in UTF-8. With ftp_tls
// "off" every publication writes to the event log that the password goes in
// clear.
FtpOutcome PublishByFtp(const FtpPublication& publication);

// The FTP client's module, loaded if not yet.
ModuleCheck FtpClientModule();

} // namespace quen
