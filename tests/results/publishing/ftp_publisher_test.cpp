// Publishing to a real FTP server on 127.0.0.1 (pyftpdlib), plain and TLS.
#include "results/publishing/ftp_publisher.h"

#include "foundation/atomic_file.h"
#include "foundation/configuration.h"
#include "foundation/event_log.h"
#include "loopback_ftp_server.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace quen {
namespace {

namespace fs = std::filesystem;

// Gives each test a temporary folder with a report to send and an empty root for the server to
// serve. The server is not started here, because the tests need different kinds; a test calls
// StartServer before To, which reads the server's port.
class FtpFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "quen-ftp-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        work = pattern;
        root = work / "root";
        fs::create_directories(root);
        // Every byte value, CR LF and a lone LF: an ASCII-mode transfer would change them.
        for (int i = 0; i < 256; ++i)
            report += static_cast<char>(i);
        report += "\r\n<html>\n</html>\r\n";
        // The blanks and the capital extension must reach the server unchanged, since the tests
        // look for the stored file under this same name.
        file = work / "2010-03-15 - Winter Cup.HTM";
        ASSERT_TRUE(WriteFileAtomically(file, report, nullptr));
    }
    void TearDown() override
    {
        // The server works inside this folder, so it is stopped before the folder is removed.
        server.Stop();
        std::error_code ec;
        fs::remove_all(work, ec);
    }
    void StartServer(bool tls)
    {
        std::string error;
        ASSERT_TRUE(server.Start(root, work, tls, &error)) << error;
    }
    // For tests that choose the certificate's name and whether plain FTP is served beside TLS; the
    // bool form above takes the server's defaults.
    void StartServer(const test::LoopbackFtpServer::Tls& tls)
    {
        std::string error;
        ASSERT_TRUE(server.Start(root, work, tls, &error)) << error;
    }
    // Tests that compare an error with Word call this first, so that the publisher and the test
    // read their texts from the same configuration. The language is set before the defaults are
    // written, and the parameters are loaded last.
    static void UseEnglish()
    {
        Config().OpenInMemory("[parameters]\nlanguage=language_us\n");
        Config().WriteAllDefaults();
        Config().LoadParameters();
    }
    static std::string Word(const char* key) { return LanguageText(key); }
    // A publication of the report to the running server, with a login that is accepted by default.
    // Tests change single fields of the result for the other cases.
    FtpPublication To(std::string folder, std::string user = "club", std::string password = "secret") const
    {
        return {"127.0.0.1", server.Port(), std::move(folder), std::move(user), std::move(password), file, {}};
    }
    static std::string Read(const fs::path& f)
    {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(f, bytes)) << f;
        return bytes;
    }
    // The folders directly under the server's root, without files. The order of directory_iterator
    // is not fixed, so a test expecting several names would have to sort them.
    std::vector<std::string> Folders() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root))
            if (entry.is_directory())
                names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path work, root, file;
    std::string report;
    test::LoopbackFtpServer server;
};

TEST(FtpPort, OnlyWholeNumbersOfThePortRange)
{
    // Blanks around the number are accepted but not inside it, and a sign is refused, even a plus.
    // 0 and 65536 are the first values outside the range on either side; 99999999999 does not fit
    // a 32-bit int and must not wrap into a valid port.
    struct Case {
        const char* text;
        std::optional<int> port;
    } cases[] = {
        {"21", 21},
        {" 2121 ", 2121},
        {"1", 1},
        {"65535", 65535},
        {"0", std::nullopt},
        {"65536", std::nullopt},
        {"-21", std::nullopt},
        {"21a", std::nullopt},
        {"2 1", std::nullopt},
        {"", std::nullopt},
        {"99999999999", std::nullopt},
        {"+21", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FtpPortOfText(c.text), c.port) << "'" << c.text << "'";
}

TEST(FtpFolderName, MatchedWithoutRegardToCase)
{
    const std::vector<std::string> listed{"index.htm", "QuenVarith", "Cl\xc3\xa1ssico"}; // UTF-8 from the server
    // The result is the name as the server listed it, not as it was typed, because a server that
    // tells cases apart knows only that spelling.
    EXPECT_EQ(MatchingFolderName(listed, "quenvarith"), "QuenVarith");
    // The same letter is two bytes in the listing and one in the field, and differs in case as
    // well, so comparing bytes or folding ASCII letters alone would not match.
    EXPECT_EQ(MatchingFolderName(listed, "CL\xc1SSICO"), "Cl\xc3\xa1ssico"); // Windows-1252 in the field
    // The start of a listed name is not a match.
    EXPECT_EQ(MatchingFolderName(listed, "quen"), std::nullopt);
}

TEST(FtpTlsSetting, AnythingButRequiredOrOffIsTheCheckedAuto)
{
    // A misspelling such as "of" must not switch TLS off, so it falls to Auto like the empty text.
    // Case and surrounding blanks do not matter for the known words.
    struct Case {
        const char* text;
        FtpTls tls;
    } cases[] = {
        {"auto", FtpTls::Auto},         {"", FtpTls::Auto},
        {"of", FtpTls::Auto},           {"plain", FtpTls::Auto},
        {"required", FtpTls::Required}, {" REQUIRED ", FtpTls::Required},
        {"off", FtpTls::Off},           {"Off", FtpTls::Off},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FtpTlsOfText(c.text), c.tls) << "'" << c.text << "'";
}

TEST(FtpCertificateNames, AlternativeNamesElseTheCommonName)
{
    // The subject comes in two notations, with commas or with slashes, and the issuer's CN must
    // not be taken for it. "CNAME Ltd" checks that the letters CN inside another value are not
    // read as the field. Of the alternative names, DNS and IP entries count and an email entry
    // does not; a certificate without any usable name gives an empty list.
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> names;
    } cases[] = {
        {{"Subject:CN = *.hosting.example", "Issuer:CN = Some CA",
          "X509v3 Subject Alternative Name:DNS:*.hosting.example, DNS:hosting.example"},
         {"*.hosting.example", "hosting.example"}},
        {{"Subject:C = PT, O = Host, CN = ftp.hosting.example"}, {"ftp.hosting.example"}},
        {{"Subject:/O=Host/CN=ftp.hosting.example"}, {"ftp.hosting.example"}},
        {{"Subject:O = CNAME Ltd, CN = a.example"}, {"a.example"}},
        {{"X509v3 Subject Alternative Name:email:x@y.example, IP Address:10.0.0.5"}, {"10.0.0.5"}},
        {{"Subject:O = Nameless"}, {}},
    };
    // Each case needs at least one line, since the first one names the case when it fails.
    for (const Case& c : cases)
        EXPECT_EQ(CertificateNames(c.lines), c.names) << c.lines[0];
}

TEST_F(FtpFolder, UploadArrivesWholeAndTheFolderIsMadeOnceInAnyCase)
{
    StartServer(false);
    FtpOutcome first = PublishByFtp(To("quenvarith"));
    ASSERT_TRUE(first.published) << first.error;
    EXPECT_TRUE(first.folderMade);
    EXPECT_FALSE(first.overTls); // this server offers no TLS: plain FTP as before
    EXPECT_EQ(Read(root / "quenvarith" / file.filename()), report);

    // Another letter case finds the same folder and goes into it by its listed name.
    ASSERT_TRUE(WriteFileAtomically(file, report + "second", nullptr));
    FtpOutcome again = PublishByFtp(To("QuenVarith"));
    ASSERT_TRUE(again.published) << again.error;
    EXPECT_FALSE(again.folderMade);
    EXPECT_EQ(again.folderEntered, "quenvarith");
    // If the name had been used as typed, a second folder differing only in case would stand here.
    EXPECT_EQ(Folders(), std::vector<std::string>{"quenvarith"});
    // The longer content shows that the second upload replaced the file under the same name.
    EXPECT_EQ(Read(root / "quenvarith" / file.filename()), report + "second");
}

TEST_F(FtpFolder, EmptyFolderIsTheRootAndBlanksAroundTheNameAreTrimmed)
{
    StartServer(false);
    FtpOutcome atRoot = PublishByFtp(To(""));
    ASSERT_TRUE(atRoot.published) << atRoot.error;
    // With no folder given the file lies directly where the login lands, and no folder is made.
    EXPECT_EQ(Read(root / file.filename()), report);
    EXPECT_TRUE(Folders().empty());

    FtpOutcome trimmed = PublishByFtp(To("  results  "));
    ASSERT_TRUE(trimmed.published) << trimmed.error;
    EXPECT_EQ(Folders(), std::vector<std::string>{"results"});
    EXPECT_EQ(Read(root / "results" / file.filename()), report);
}

TEST_F(FtpFolder, RefusalsCarryTheServersOwnReply)
{
    StartServer(false);
    FtpOutcome wrong = PublishByFtp(To("quenvarith", "club", "wrong"));
    EXPECT_FALSE(wrong.published);
    // 530 is the FTP reply for a login that failed; the error starts with the server's code and
    // not with a text of the program.
    EXPECT_TRUE(wrong.error.starts_with("530 ")) << wrong.error;

    // "reader" may store but not make folders.
    FtpOutcome noFolder = PublishByFtp(To("new", "reader", "reader"));
    EXPECT_FALSE(noFolder.published);
    EXPECT_TRUE(noFolder.error.starts_with("550 ")) << noFolder.error;
    EXPECT_TRUE(Folders().empty());
    // When the folder cannot be made, the file must not land in the root instead.
    EXPECT_FALSE(fs::exists(root / file.filename()));

    // Nobody listening: what failed on the way, not a stale reply.
    const int port = server.Port();
    server.Stop();
    FtpPublication gone = To("quenvarith");
    gone.port = port;
    FtpOutcome none = PublishByFtp(gone);
    EXPECT_FALSE(none.published);
    // Leaving out the first letter lets the message begin with a capital or not.
    EXPECT_NE(none.error.find("onnect"), std::string::npos) << none.error;
}

// The most this process ever held, in kB.
long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kB. It is a high-water mark that never falls, so a difference of
    // two readings shows only growth beyond the earlier peak.
    return usage.ru_maxrss;
}

TEST_F(FtpFolder, AServerListingMoreThanTheLimitIsCutOffWithTheReason)
{
    // 200 MB of names in "/": read up to the limit, the transfer stopped,
    // nothing stored, the reason in the program's language.
    server.ListHugeRoot(200);
    StartServer(false);
    // The client's libraries, loaded at the first publication, are not the listing.
    ASSERT_EQ(FtpClientModule().reason, "");
    // Each round loads another language before publishing, so the reason must be looked up at the
    // time of the failure and not kept from the first round.
    for (const char* language : {"language_us", "language_pt"}) {
        Config().OpenInMemory(std::string("[parameters]\nlanguage=") + language + "\n");
        Config().WriteAllDefaults();
        Config().LoadParameters();
        const long before = PeakKilobytes();
        FtpOutcome outcome = PublishByFtp(To("quenvarith"));
        EXPECT_FALSE(outcome.published);
        EXPECT_EQ(outcome.error, Word("frase_ftp_listing_too_long")) << language;
        // 16 MB leaves room for the connection and the buffers around the 1 MB limit, yet is far
        // below the 200 MB offered, so holding the whole listing would fail here.
        EXPECT_LT(PeakKilobytes() - before, 16 * 1024) << "kB more held for the listing";
    }
    // The configuration still holds the last language of the loop, so this is the Portuguese text,
    // in Windows-1252 bytes.
    EXPECT_EQ(Word("frase_ftp_listing_too_long"),
              "a listagem do servidor passa de 1 MB, publica\xE7\xE3o interrompida");
    EXPECT_TRUE(Folders().empty());
    // The listing is read before anything is changed on the server, so stopping there leaves
    // neither a store nor a make-folder command in its log.
    EXPECT_EQ(server.Log().find("STOR"), std::string::npos);
    EXPECT_EQ(server.Log().find("MKD"), std::string::npos);
}

TEST_F(FtpFolder, NamesThatWouldChangeTheAddressOrTheCommandsAreRefused)
{
    StartServer(false);
    // In an address a slash would begin a path and an @ would turn the part before it into a user
    // name. A blank or an empty host is refused too, each with an error to show.
    for (const char* host : {"127.0.0.1/evil", "user@127.0.0.1", "127.0.0.1 x", ""}) {
        FtpPublication p = To("quenvarith");
        p.host = host;
        FtpOutcome out = PublishByFtp(p);
        EXPECT_FALSE(out.published) << host;
        EXPECT_FALSE(out.error.empty()) << host;
    }
    // CR LF ends an FTP command, so the rest of this name would reach the server as a command of
    // its own.
    FtpOutcome injected = PublishByFtp(To("a\r\nDELE x"));
    EXPECT_FALSE(injected.published);
    EXPECT_TRUE(Folders().empty());
    // The name is refused before any of it is sent, so DELE is not in the log even as part of an
    // argument.
    EXPECT_EQ(server.Log().find("DELE"), std::string::npos);
}

TEST_F(FtpFolder, ServerOfferingTlsGetsTheLoginAndTheFileOverIt)
{
    // This server refuses USER and any transfer before TLS is up.
    StartServer(true);
    FtpPublication p = To("quenvarith");
    // The test server's certificate is vouched for by no known authority, so it has to be named as
    // trusted for this publication.
    p.trustedCertificates = server.Certificate();
    FtpOutcome out = PublishByFtp(p);
    ASSERT_TRUE(out.published) << out.error << "\n" << server.Log();
    EXPECT_TRUE(out.overTls);
    EXPECT_EQ(Read(root / "quenvarith" / file.filename()), report);
    // A copy taken after the first publication; its length later marks where the second one begins
    // in the log.
    const std::string log = server.Log();
    EXPECT_NE(log.find("<- AUTH TLS"), std::string::npos);
    EXPECT_NE(log.find("<- PROT P"), std::string::npos);
    // The user name goes out only after TLS was asked for, so the login is not readable on the
    // way.
    EXPECT_LT(log.find("<- AUTH TLS"), log.find("<- USER club"));

    // A certificate nobody vouches for ends it before the password is sent.
    fs::remove_all(root / "quenvarith");
    // This publication names no trusted certificate, which is its only difference from the one
    // that succeeded.
    FtpOutcome untrusted = PublishByFtp(To("quenvarith"));
    EXPECT_FALSE(untrusted.published);
    EXPECT_NE(untrusted.error.find("certificate"), std::string::npos) << untrusted.error;
    EXPECT_TRUE(Folders().empty());
    // The search starts at the old length because the first publication did send a password; this
    // relies on the log only growing.
    EXPECT_EQ(server.Log().find("<- PASS", log.size()), std::string::npos);
}

// A hosted server offers TLS with a certificate for the hosting company's
// name and would serve plain FTP as well.
TEST_F(FtpFolder, CertificateForAnotherNameIsRefusedNamingItAndThatNamePublishes)
{
    UseEnglish();
    // Both flags are on, so a client falling back to plain FTP would succeed and the test would
    // notice.
    StartServer({true, "localhost", true});
    FtpPublication p = To("quenvarith");
    p.trustedCertificates = server.Certificate();
    // Auto must refuse as firmly as Required: a wrong name is not the same as a server without
    // TLS.
    for (FtpTls tls : {FtpTls::Auto, FtpTls::Required}) {
        p.tls = tls;
        // Taken anew in each round, so that the search for a password covers this attempt alone.
        const std::size_t before = server.Log().size();
        FtpOutcome refused = PublishByFtp(p);
        EXPECT_FALSE(refused.published);
        EXPECT_EQ(refused.certificateNames, std::vector<std::string>{"localhost"});
        // The error puts the certificate's name between two texts, so the operator reads which
        // host name to enter instead.
        EXPECT_EQ(refused.error,
                  Word("frase_ftp_certificate_for") + " localhost: " + Word("frase_ftp_certificate_use_name"));
        // Nothing went over plain FTP instead.
        EXPECT_EQ(server.Log().find("<- PASS", before), std::string::npos) << server.Log();
        EXPECT_TRUE(Folders().empty());
    }

    // The loop left Required in place, so Auto is set again. With the host entered as the
    // certificate has it, the same server and certificate are accepted.
    p.tls = FtpTls::Auto;
    p.host = "localhost";
    FtpOutcome named = PublishByFtp(p);
    ASSERT_TRUE(named.published) << named.error << "\n" << server.Log();
    EXPECT_TRUE(named.overTls);
    EXPECT_EQ(Read(root / "quenvarith" / file.filename()), report);
}

TEST_F(FtpFolder, RequiredRefusesAServerWithoutTlsBeforeTheLogin)
{
    UseEnglish();
    StartServer(false);
    FtpPublication p = To("quenvarith");
    p.tls = FtpTls::Required;
    FtpOutcome out = PublishByFtp(p);
    EXPECT_FALSE(out.published);
    EXPECT_EQ(out.error, Word("frase_ftp_tls_not_offered"));
    // TLS was asked for, so the refusal rests on the server's answer and not on the setting alone.
    EXPECT_NE(server.Log().find("<- AUTH TLS"), std::string::npos);
    // The connection ends before the user name, and so before the password.
    EXPECT_EQ(server.Log().find("<- USER"), std::string::npos) << server.Log();
    EXPECT_TRUE(Folders().empty());
}

TEST_F(FtpFolder, OffPublishesInPlainWhereTlsIsOfferedAndLogsThePasswordInClear)
{
    UseEnglish();
    const fs::path day = work / "day.LOG";
    // The log is opened before the first publication, so that the warning of each use goes into
    // it.
    ASSERT_TRUE(OpenLog(day));
    // The certificate is neither trusted nor for this host, so any attempt at TLS would fail;
    // publishing can succeed only in plain.
    StartServer({true, "ftp.hosting.example", true});
    FtpPublication p = To("quenvarith");
    p.tls = FtpTls::Off;
    // Two uses, because a warning given once per process would pass with one.
    for (int use = 1; use <= 2; ++use) {
        FtpOutcome out = PublishByFtp(p);
        ASSERT_TRUE(out.published) << out.error << "\n" << server.Log();
        EXPECT_FALSE(out.overTls);
    }
    EXPECT_EQ(Read(root / "quenvarith" / file.filename()), report);
    // Off means TLS is not even asked for, although this server offers it.
    EXPECT_EQ(server.Log().find("AUTH"), std::string::npos);
    // Said at each use.
    const std::string log = Read(day);
    const std::string line = "publishing to 127.0.0.1 over plain FTP (ftp_tls is off): the password goes to the "
                             "server in clear";
    const std::size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    // Searching from one past the first hit finds the line of the second use.
    EXPECT_NE(log.find(line, first + 1), std::string::npos) << log;
    // The warning speaks of the password, but the password itself must not be written to the log.
    EXPECT_EQ(log.find("secret"), std::string::npos);
}

// In a fresh process (the client is loaded once per process) where its
// module is nowhere: nothing is published, the operator reads why, and the
// log has it.
TEST_F(FtpFolder, WithoutTheClientsModuleThePublicationSaysWhyAndIsLogged)
{
    // The threadsafe style runs the test binary again for the child, up to this statement. A plain
    // fork would inherit a client already loaded by an earlier test, and the missing module would
    // go unnoticed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's variables do not come back to the parent. It therefore prints the error to
    // stderr, where the pattern is matched, and puts the other two checks, not published and
    // logged, into its exit code. The module folder is pointed at the work folder, which holds no
    // module, and no server is needed because the publication fails before connecting.
    EXPECT_EXIT(
        {
            UseEnglish();
            const fs::path day = work / "day.LOG";
            OpenLog(day);
            ::setenv("QUEN_MODULE_DIR", work.c_str(), 1);
            const FtpOutcome out = PublishByFtp({"127.0.0.1", 21, "quenvarith", "club", "secret", file, {}});
            std::fprintf(stderr, "%s\n", out.error.c_str());
            const std::string log = Read(day);
            std::exit(!out.published &&
                              log.find("module quen_curl not loaded: quen_curl.so: not found") != std::string::npos
                          ? 0
                          : 1);
        },
        testing::ExitedWithCode(0), "^Part of the program not loaded: quen_curl.so: not found in ");
}

} // namespace
} // namespace quen
