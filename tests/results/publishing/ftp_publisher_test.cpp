// Publishing to a real FTP server on 127.0.0.1 (pyftpdlib), plain and TLS.
#include "results/publishing/ftp_publisher.h"

#include "foundation/atomic_file.h"
#include "loopback_ftp_server.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quen {
namespace {

namespace fs = std::filesystem;

// Gives a test a work folder with the report to send and a separate root that the server serves,
// so whatever appears under root arrived by FTP. The server is not started here because a test
// chooses plain or TLS first.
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
        // The blanks in the file name are deliberate: the name has to arrive unchanged too.
        file = work / "2010-03-15 - Winter Cup.HTM";
        ASSERT_TRUE(WriteFileAtomically(file, report, nullptr));
    }
    void TearDown() override
    {
        // The server is stopped before the folder it serves is deleted.
        server.Stop();
        std::error_code ec;
        fs::remove_all(work, ec);
    }
    void StartServer(bool tls)
    {
        std::string error;
        ASSERT_TRUE(server.Start(root, work, tls, &error)) << error;
    }
    // Builds a publication of the report for the local server. It reads the port at the time of
    // the call, so StartServer must come first, and it names no trusted certificate; a TLS test
    // adds that itself.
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
    // Lists only the folders directly under the root. Directory order is not defined, so comparing
    // the result with a list is reliable only for a single name or none.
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

// Blanks around the number are allowed, but signs, letters and inner blanks are not. The limits
// are tried on both sides: 1 and 65535 pass, 0 and 65536 do not, and 99999999999 would overflow a
// 32-bit int.
TEST(FtpPort, OnlyWholeNumbersOfThePortRange)
{
    struct Case {
        const char* text;
        std::optional<int> port;
    } cases[] = {
        {"21", 21}, {" 2121 ", 2121}, {"1", 1}, {"65535", 65535}, {"0", std::nullopt}, {"65536", std::nullopt},
        {"-21", std::nullopt}, {"21a", std::nullopt}, {"2 1", std::nullopt}, {"", std::nullopt},
        {"99999999999", std::nullopt}, {"+21", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FtpPortOfText(c.text), c.port) << "'" << c.text << "'";
}

// The two sides use different encodings: \xc1 is a capital A with acute accent in Windows-1252,
// and \xc3\xa1 is the small one in UTF-8. The result keeps the server's spelling, and a mere
// beginning such as "quen" is no match.
TEST(FtpFolderName, MatchedWithoutRegardToCase)
{
    const std::vector<std::string> listed{"index.htm", "QuenVarith", "Cl\xc3\xa1ssico"}; // UTF-8 from the server
    EXPECT_EQ(MatchingFolderName(listed, "quenvarith"), "QuenVarith");
    EXPECT_EQ(MatchingFolderName(listed, "CL\xc1SSICO"), "Cl\xc3\xa1ssico"); // Windows-1252 in the field
    EXPECT_EQ(MatchingFolderName(listed, "quen"), std::nullopt);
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
    // Still one folder: a case-sensitive server would otherwise hold quenvarith and QuenVarith
    // side by side.
    EXPECT_EQ(Folders(), std::vector<std::string>{"quenvarith"});
    EXPECT_EQ(Read(root / "quenvarith" / file.filename()), report + "second");
}

TEST_F(FtpFolder, EmptyFolderIsTheRootAndBlanksAroundTheNameAreTrimmed)
{
    StartServer(false);
    FtpOutcome atRoot = PublishByFtp(To(""));
    ASSERT_TRUE(atRoot.published) << atRoot.error;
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
    // 530 is FTP's reply to a refused login; 550 below is its reply to an action not carried out.
    EXPECT_TRUE(wrong.error.starts_with("530 ")) << wrong.error;

    // "reader" may store but not make folders.
    FtpOutcome noFolder = PublishByFtp(To("new", "reader", "reader"));
    EXPECT_FALSE(noFolder.published);
    EXPECT_TRUE(noFolder.error.starts_with("550 ")) << noFolder.error;
    EXPECT_TRUE(Folders().empty());
    // When the folder cannot be made, the report must not end up in the root instead.
    EXPECT_FALSE(fs::exists(root / file.filename()));

    // Nobody listening: what failed on the way, not a stale reply.
    const int port = server.Port();
    server.Stop();
    FtpPublication gone = To("quenvarith");
    gone.port = port;
    FtpOutcome none = PublishByFtp(gone);
    EXPECT_FALSE(none.published);
    // Leaving out the first letter accepts both "Connect" and "connect".
    EXPECT_NE(none.error.find("onnect"), std::string::npos) << none.error;
}

TEST_F(FtpFolder, NamesThatWouldChangeTheAddressOrTheCommandsAreRefused)
{
    StartServer(false);
    // These hosts carry a path, a user name, a blank, or nothing at all. Placed in an address,
    // they would change its meaning, so they must fail with an explanation.
    for (const char* host : {"127.0.0.1/evil", "user@127.0.0.1", "127.0.0.1 x", ""}) {
        FtpPublication p = To("quenvarith");
        p.host = host;
        FtpOutcome out = PublishByFtp(p);
        EXPECT_FALSE(out.published) << host;
        EXPECT_FALSE(out.error.empty()) << host;
    }
    // CR LF ends an FTP command, so this folder name would send DELE as a command of its own. The
    // server's log shows that it never arrived.
    FtpOutcome injected = PublishByFtp(To("a\r\nDELE x"));
    EXPECT_FALSE(injected.published);
    EXPECT_TRUE(Folders().empty());
    EXPECT_EQ(server.Log().find("DELE"), std::string::npos);
}

TEST_F(FtpFolder, ServerOfferingTlsGetsTheLoginAndTheFileOverIt)
{
    // This server refuses USER and any transfer before TLS is up.
    StartServer(true);
    FtpPublication p = To("quenvarith");
    // The server's own certificate is handed over as trusted, since the check of its identity
    // would fail without it.
    p.trustedCertificates = server.Certificate();
    FtpOutcome out = PublishByFtp(p);
    ASSERT_TRUE(out.published) << out.error << "\n" << server.Log();
    EXPECT_TRUE(out.overTls);
    EXPECT_EQ(Read(root / "quenvarith" / file.filename()), report);
    const std::string log = server.Log();
    EXPECT_NE(log.find("<- AUTH TLS"), std::string::npos);
    EXPECT_NE(log.find("<- PROT P"), std::string::npos);
    EXPECT_LT(log.find("<- AUTH TLS"), log.find("<- USER club"));

    // A certificate nobody vouches for ends it before the password is sent.
    fs::remove_all(root / "quenvarith");
    FtpOutcome untrusted = PublishByFtp(To("quenvarith"));
    EXPECT_FALSE(untrusted.published);
    EXPECT_NE(untrusted.error.find("certificate"), std::string::npos) << untrusted.error;
    EXPECT_TRUE(Folders().empty());
    // The search starts where the earlier log ended, so the password of the first, accepted login
    // is not counted.
    EXPECT_EQ(server.Log().find("<- PASS", log.size()), std::string::npos);
}

} // namespace
} // namespace quen
