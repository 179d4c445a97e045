#include "results/publishing/ftp_publisher.h"

#include "foundation/config_lookups.h"
#include "foundation/event_log.h"
#include "foundation/formats.h"
#include "foundation/message_texts.h"
#include "foundation/text_codec.h"
#include "results/publishing/ftp_module/curl_functions.h"
#include "results/publishing/ftp_reasons.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace quen {
namespace {

// Loaded at the first publication, from whichever thread publishes first.
ModuleTable<CurlFunctions>& CurlModule()
{
    static ModuleTable<CurlFunctions> module(kCurlModule, kCurlFactory);
    return module;
}

// The client's functions, once PublishByFtp has seen them loaded.
const CurlFunctions& Curl() { return *CurlModule().Get(); }

// What one session with the server has seen: its replies and the listing.
struct Exchange {
    std::string lastReply; // the last complete reply line, without its line end
    bool tlsStarted = false;
    std::string body; // the listing's bytes
    bool listingTooLong = false;
};

size_t OnReplyLine(char* data, size_t size, size_t count, void* user)
{
    auto* exchange = static_cast<Exchange*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    // "234" answers AUTH TLS only: from here on the control connection is encrypted.
    if (line.starts_with("234"))
        exchange->tlsStarted = true;
    if (!line.empty())
        exchange->lastReply = line;
    return size * count;
}

size_t OnListing(char* data, size_t size, size_t count, void* user)
{
    auto* exchange = static_cast<Exchange*>(user);
    // A server may list anything; only the folder's name is looked for, so
    // past the limit the transfer is stopped (a short count aborts it).
    if (exchange->body.size() + size * count > kFtpListingLimit) {
        exchange->listingTooLong = true;
        return 0;
    }
    exchange->body.append(data, size * count);
    return size * count;
}

size_t OnReadFile(char* buffer, size_t size, size_t count, void* user)
{
    return std::fread(buffer, size, count, static_cast<std::FILE*>(user));
}

struct CurlDeleter {
    void operator()(CURL* curl) const { Curl().easyCleanup(curl); }
};
struct CurlUrlDeleter {
    void operator()(CURLU* url) const { Curl().urlCleanup(url); }
};
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// A UTF-8 name as one path segment of the URL: every byte that is not
// plainly safe is escaped, so a "/" or ";" in a name stays in the name.
std::string UrlSegment(std::string_view utf8) { return PercentEncode(utf8); }

std::vector<std::string> ListedNames(const std::string& body)
{
    std::vector<std::string> names;
    std::size_t from = 0;
    while (from < body.size()) {
        std::size_t end = body.find('\n', from);
        std::string line = body.substr(from, end == std::string::npos ? std::string::npos : end - from);
        from = end == std::string::npos ? body.size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Some servers answer NLST with paths.
        if (std::size_t slash = line.find_last_of('/'); slash != std::string::npos)
            line.erase(0, slash + 1);
        if (!line.empty())
            names.push_back(line);
    }
    return names;
}

class FtpSession {
public:
    FtpSession(const FtpPublication& p) : p_(p), curl_(Curl().easyInit()), url_(Curl().url()) {}

    bool Ready(std::string* error)
    {
        if (!curl_ || !url_) {
            *error = MessageText("frase_ftp_client_not_started");
            return false;
        }
        // The server name may only name a host: anything that would change
        // the address (a path, a user part, blanks) is refused here.
        const std::string host = Cp1252ToUtf8(p_.host);
        if (host.empty() || host.find_first_of("/@?#: \t") != std::string::npos ||
            Curl().urlSet(url_.get(), CURLUPART_SCHEME, "ftp", 0) != CURLUE_OK ||
            Curl().urlSet(url_.get(), CURLUPART_HOST, host.c_str(), 0) != CURLUE_OK ||
            Curl().urlSet(url_.get(), CURLUPART_PORT, std::to_string(p_.port).c_str(), 0) != CURLUE_OK) {
            *error = MessageWith("frase_ftp_no_server_name", p_.host);
            return false;
        }
        CURL* c = curl_.get();
        if (p_.netrc.empty()) {
            Curl().easySetopt(c, CURLOPT_USERNAME, Cp1252ToUtf8(p_.user).c_str());
            Curl().easySetopt(c, CURLOPT_PASSWORD, Cp1252ToUtf8(p_.password).c_str());
        } else {
            // The client looks the password up only for a user named in the
            // address, not for one given apart.
            if (!NetrcPrivate(error))
                return false;
            Curl().urlSet(url_.get(), CURLUPART_USER, Cp1252ToUtf8(p_.user).c_str(), CURLU_URLENCODE);
            Curl().easySetopt(c, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
            Curl().easySetopt(c, CURLOPT_NETRC_FILE, p_.netrc.c_str());
        }
        Curl().easySetopt(c, CURLOPT_CURLU, url_.get());
        // Whenever TLS is used, the certificate and its name are checked;
        // plain FTP in "auto" only when the server offers nothing else.
        const long useSsl = p_.tls == FtpTls::Off        ? CURLUSESSL_NONE
                            : p_.tls == FtpTls::Required ? CURLUSESSL_ALL
                                                         : CURLUSESSL_TRY;
        Curl().easySetopt(c, CURLOPT_USE_SSL, useSsl);
        Curl().easySetopt(c, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
        Curl().easySetopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        Curl().easySetopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        // The certificate's names, to say which one to type when the server
        // name is not among them.
        Curl().easySetopt(c, CURLOPT_CERTINFO, 1L);
        std::string trusted = p_.trustedCertificates.string();
        if (trusted.empty())
            if (const char* env = std::getenv("SSL_CERT_FILE"))
                trusted = env;
        if (!trusted.empty())
            Curl().easySetopt(c, CURLOPT_CAINFO, trusted.c_str());
        // A server that stops answering ends the publication instead of the evening.
        Curl().easySetopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
        Curl().easySetopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, 30L);
        Curl().easySetopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        Curl().easySetopt(c, CURLOPT_LOW_SPEED_TIME, 30L);
        Curl().easySetopt(c, CURLOPT_NOSIGNAL, 1L);
        Curl().easySetopt(c, CURLOPT_HEADERFUNCTION, OnReplyLine);
        Curl().easySetopt(c, CURLOPT_HEADERDATA, &exchange_);
        Curl().easySetopt(c, CURLOPT_WRITEFUNCTION, OnListing);
        Curl().easySetopt(c, CURLOPT_WRITEDATA, &exchange_);
        Curl().easySetopt(c, CURLOPT_ERRORBUFFER, errorText_);
        return true;
    }

    // Logs in, goes to "/" and lists its names.
    bool ListRoot(std::vector<std::string>* names, std::string* error)
    {
        exchange_.body.clear();
        exchange_.listingTooLong = false;
        if (!Run("/%2F/", error, [](CURL* c) { Curl().easySetopt(c, CURLOPT_DIRLISTONLY, 1L); }))
            return false;
        *names = ListedNames(exchange_.body);
        return true;
    }

    bool MakeFolder(const std::string& utf8Folder, std::string* error)
    {
        // MKD with the full path: where a reused connection stands does not matter.
        std::string command = "MKD /" + utf8Folder;
        curl_slist* quote = Curl().slistAppend(nullptr, command.c_str());
        bool ok = Run("/%2F/", error, [quote](CURL* c) {
            Curl().easySetopt(c, CURLOPT_NOBODY, 1L);
            Curl().easySetopt(c, CURLOPT_QUOTE, quote);
        });
        Curl().easySetopt(curl_.get(), CURLOPT_QUOTE, nullptr);
        Curl().slistFreeAll(quote);
        return ok;
    }

    bool Store(const std::string& folderSegment, std::string* error)
    {
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(p_.file.c_str(), "rb"));
        if (!file) {
            *error = p_.file.string() + ": " + MessageText("frase_ftp_report_unreadable");
            return false;
        }
        std::error_code ec;
        const auto size = std::filesystem::file_size(p_.file, ec);
        std::string path = "/%2F/";
        if (!folderSegment.empty())
            path += folderSegment + "/";
        path += UrlSegment(p_.file.filename().string()); // names on disk are UTF-8
        return Run(path, error, [&](CURL* c) {
            Curl().easySetopt(c, CURLOPT_UPLOAD, 1L);
            Curl().easySetopt(c, CURLOPT_READFUNCTION, OnReadFile);
            Curl().easySetopt(c, CURLOPT_READDATA, file.get());
            if (!ec)
                Curl().easySetopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
        });
    }

    bool OverTls() const { return exchange_.tlsStarted; }
    const std::vector<std::string>& CertificateNames() const { return certificateNames_; }

private:
    template<typename Prepare>
    bool Run(const std::string& path, std::string* error, Prepare prepare)
    {
        CURL* c = curl_.get();
        Curl().urlSet(url_.get(), CURLUPART_PATH, path.c_str(), 0);
        Curl().easySetopt(c, CURLOPT_CURLU, url_.get());
        Curl().easySetopt(c, CURLOPT_DIRLISTONLY, 0L);
        Curl().easySetopt(c, CURLOPT_NOBODY, 0L);
        Curl().easySetopt(c, CURLOPT_UPLOAD, 0L);
        prepare(c);
        exchange_.lastReply.clear();
        errorText_[0] = '\0';
        const CURLcode result = Curl().easyPerform(c);
        if (result == CURLE_OK)
            return true;
        if (exchange_.listingTooLong) {
            *error = LanguageText("frase_ftp_listing_too_long");
            return false;
        }
        if (result == CURLE_USE_SSL_FAILED) {
            *error = LanguageText("frase_ftp_tls_not_offered");
            return false;
        }
        // The certificate is only handed over when its chain was trusted, so
        // what failed then is its name.
        if (result == CURLE_PEER_FAILED_VERIFICATION) {
            certificateNames_ = quen::CertificateNames(ServerCertificateLines());
            if (!certificateNames_.empty()) {
                std::string names;
                for (const std::string& name : certificateNames_)
                    names += (names.empty() ? "" : ", ") + Utf8ToCp1252(name);
                *error = LanguageText("frase_ftp_certificate_for") + " " + names + ": " +
                         LanguageText("frase_ftp_certificate_use_name");
                return false;
            }
        }
        // The server's own refusal says what the operator needs to know; when
        // it did not refuse, the failure was on the way (connection, TLS).
        const std::string& reply = exchange_.lastReply;
        if (reply.size() >= 3 && (reply[0] == '4' || reply[0] == '5'))
            *error = Utf8ToCp1252(reply);
        else
            *error = WayFailure(result);
        return false;
    }

    // A password file others may read is not used: the password in it would
    // be as good as shown.
    bool NetrcPrivate(std::string* error) const
    {
        struct stat status {};
        const std::string name = Utf8ToCp1252(p_.netrc.string());
        if (::stat(p_.netrc.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
            *error = MessageWith("frase_ftp_netrc_missing", name);
            return false;
        }
        if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
            *error = MessageWith("frase_ftp_netrc_readable", name);
            return false;
        }
        return true;
    }

    std::vector<std::string> ServerCertificateLines() const
    {
        std::vector<std::string> lines;
        curl_certinfo* info = nullptr;
        if (Curl().easyGetinfo(curl_.get(), CURLINFO_CERTINFO, &info) != CURLE_OK || !info || info->num_of_certs < 1)
            return lines;
        for (curl_slist* line = info->certinfo[0]; line; line = line->next)
            lines.emplace_back(line->data);
        return lines;
    }

    // The common failures in the program's language; the client's own words
    // otherwise, and after a refused certificate, which says what it holds.
    std::string WayFailure(CURLcode result) const
    {
        long osErrno = 0;
        Curl().easyGetinfo(curl_.get(), CURLINFO_OS_ERRNO, &osErrno);
        const SystemReason reason = ReasonOfCurl(result, osErrno);
        const std::string client = errorText_[0] ? std::string(errorText_) : std::string(Curl().easyStrerror(result));
        if (reason == SystemReason::kOther)
            return client;
        std::string said = ReasonText(reason, client);
        if (reason == SystemReason::kCertificateNotTrusted)
            said += " (" + client + ")";
        return said;
    }

    const FtpPublication& p_;
    std::unique_ptr<CURL, CurlDeleter> curl_;
    std::unique_ptr<CURLU, CurlUrlDeleter> url_;
    Exchange exchange_;
    char errorText_[CURL_ERROR_SIZE] = {};
    std::vector<std::string> certificateNames_;
};

} // namespace

FtpTls FtpTlsOfText(std::string_view text)
{
    const std::string_view value = TrimView(text);
    if (EqualsNoCase(value, "required"))
        return FtpTls::Required;
    if (EqualsNoCase(value, "off"))
        return FtpTls::Off;
    return FtpTls::Auto;
}

std::vector<std::string> CertificateNames(const std::vector<std::string>& certificateLines)
{
    static constexpr std::string_view kAltNames = "X509v3 Subject Alternative Name:";
    static constexpr std::string_view kSubject = "Subject:";
    std::vector<std::string> names;
    std::string commonName;
    for (const std::string& line : certificateLines) {
        if (line.starts_with(kAltNames)) {
            // "DNS:a, IP Address:127.0.0.1, email:..." : the names a client may reach.
            std::string_view rest = std::string_view(line).substr(kAltNames.size());
            while (!rest.empty()) {
                const std::size_t comma = rest.find(',');
                std::string_view entry = TrimView(rest.substr(0, comma));
                rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
                for (std::string_view kind : {"DNS:", "IP Address:"})
                    if (entry.starts_with(kind) && entry.size() > kind.size())
                        names.emplace_back(TrimView(entry.substr(kind.size())));
            }
        } else if (line.starts_with(kSubject)) {
            // "CN = a, O = b" or "/O=b/CN=a": a "CN" that starts a field
            // and is followed by "=" (not the start of "O = CNAME Ltd").
            const std::string_view subject = std::string_view(line).substr(kSubject.size());
            for (std::size_t at = subject.find("CN"); at != std::string_view::npos; at = subject.find("CN", at + 2)) {
                if (at > 0 && subject[at - 1] != ' ' && subject[at - 1] != ',' && subject[at - 1] != '/')
                    continue;
                std::string_view value = TrimView(subject.substr(at + 2));
                if (!value.starts_with('='))
                    continue;
                value = TrimView(value.substr(1));
                commonName = std::string(TrimView(value.substr(0, value.find_first_of(",/"))));
                break;
            }
        }
    }
    if (names.empty() && !commonName.empty())
        names.push_back(commonName);
    return names;
}

std::optional<int> FtpPortOfText(std::string_view text)
{
    // A port is written in digits alone.
    if (TrimView(text).starts_with('+'))
        return std::nullopt;
    const auto port = ParseWholeNumberIn(text, 1, 65535);
    if (!port)
        return std::nullopt;
    return static_cast<int>(*port);
}

std::optional<std::string> MatchingFolderName(const std::vector<std::string>& names, std::string_view folder)
{
    for (const std::string& name : names)
        if (EqualsNoCase(Utf8ToCp1252(name), folder))
            return name;
    return std::nullopt;
}

ModuleCheck FtpClientModule() { return CurlModule().Check(kCurlModule); }

FtpOutcome PublishByFtp(const FtpPublication& publication)
{
    FtpOutcome outcome;
    if (!CurlModule().Get()) {
        outcome.error = MessageText("frase_module_not_loaded") + ": " + CurlModule().Reason();
        return outcome;
    }
    static const bool curlReady = Curl().globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!curlReady) {
        outcome.error = MessageText("frase_ftp_client_not_started");
        return outcome;
    }
    const std::string folder = Trim(publication.folder);
    // A line end in the folder would end the MKD command and start another.
    for (char c : folder)
        if (static_cast<unsigned char>(c) < 0x20) {
            outcome.error = MessageWith("frase_ftp_no_folder_name", folder);
            return outcome;
        }
    if (publication.tls == FtpTls::Off)
        LogEvent("publishing to " + publication.host +
                 " over plain FTP (ftp_tls is off): the password goes to the "
                 "server in clear");
    {
        // The session's end (the handle's cleanup) sends QUIT and closes,
        // whatever happened before.
        FtpSession session(publication);
        std::vector<std::string> names;
        if (!session.Ready(&outcome.error) || !session.ListRoot(&names, &outcome.error)) {
            outcome.overTls = session.OverTls();
            outcome.certificateNames = session.CertificateNames();
            return outcome;
        }
        std::string segment;
        if (!folder.empty()) {
            // A folder listed in another letter case is the same folder: go
            // into it by its listed name, as a case-sensitive server needs.
            std::optional<std::string> listed = MatchingFolderName(names, folder);
            if (!listed) {
                if (!session.MakeFolder(Cp1252ToUtf8(folder), &outcome.error)) {
                    outcome.overTls = session.OverTls();
                    return outcome;
                }
                outcome.folderMade = true;
                listed = Cp1252ToUtf8(folder);
            }
            outcome.folderEntered = *listed;
            segment = UrlSegment(*listed);
        }
        outcome.published = session.Store(segment, &outcome.error);
        outcome.overTls = session.OverTls();
    }
    return outcome;
}

} // namespace quen
