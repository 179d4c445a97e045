// The night's publishing on a real FTP server on 127.0.0.1 (pyftpdlib): the
// files handed over are sent in turn by the publisher's thread, the password
// from a netrc file only its owner can read.
#include "results/publishing/night_publisher.h"

#include "foundation/atomic_file.h"
#include "foundation/configuration.h"
#include "foundation/message_texts.h"
#include "loopback_ftp_server.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quen {
namespace {

namespace fs = std::filesystem;

// Gives each test its own work folder, a running server whose root lies inside it, and a publisher
// that records failures instead of showing them.
class NightFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        Config().OpenInMemory("[parameters]\nlanguage=language_us\n");
        Config().WriteAllDefaults();
        Config().LoadParameters();
        // mkdtemp writes the final name over the X's in place, so the pattern must be a writable
        // string.
        std::string pattern = (fs::temp_directory_path() / "quen-night-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        work = pattern;
        root = work / "root";
        fs::create_directories(root);
        std::string error;
        ASSERT_TRUE(server.Start(root, work, false, &error)) << error;
    }
    void TearDown() override
    {
        // The server stops before its root folder is deleted; the error_code overload keeps a
        // failed clean-up from throwing.
        server.Stop();
        std::error_code ec;
        fs::remove_all(work, ec);
    }
    fs::path File(const std::string& name, const std::string& text)
    {
        const fs::path f = work / name;
        EXPECT_TRUE(WriteFileAtomically(f, text, nullptr));
        return f;
    }
    // The mode is set with chmod after writing, so the umask cannot alter the permissions a test
    // asks for.
    fs::path Netrc(const std::string& name, const std::string& password, mode_t mode)
    {
        const fs::path f = File(name, "machine 127.0.0.1 login club password " + password + "\n");
        ::chmod(f.c_str(), mode);
        return f;
    }
    FtpPublication To(const fs::path& file, const fs::path& netrc) const
    {
        FtpPublication p{"127.0.0.1", server.Port(), "night", "club", "", file, {}, FtpTls::Off};
        p.netrc = netrc;
        return p;
    }

    fs::path work, root;
    test::LoopbackFtpServer server;
    std::vector<std::pair<std::string, std::string>> failures;
    // Declared after failures, so it is destroyed first and the vector its callback fills outlives
    // it.
    NightPublisher night{
        [this](const std::string& file, const std::string& error) { failures.emplace_back(file, error); }};
};

TEST_F(NightFolder, EachFileHandedOverIsPublishedInTurnWithTheNetrcPassword)
{
    // 0600 lets only the owner read and write the file.
    const fs::path netrc = Netrc("netrc", "secret", 0600);
    night.Publish(To(File("race.HTM", "<html>race</html>"), netrc));
    night.Publish(To(File("race_Graphic.HTM", "<html>chart</html>"), netrc));
    // Publish only hands a file over; both the failures and the server's folder may be read only
    // once the publisher is idle.
    night.WaitIdle();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(failures.empty()) << failures.front().second;
    std::string text;
    ASSERT_TRUE(ReadWholeFile(root / "night" / "race.HTM", text));
    EXPECT_EQ(text, "<html>race</html>");
    ASSERT_TRUE(ReadWholeFile(root / "night" / "race_Graphic.HTM", text));
    EXPECT_EQ(text, "<html>chart</html>");
}

TEST_F(NightFolder, WhatCannotBePublishedIsSaidInTheProgramsLanguage)
{
    const fs::path file = File("race.HTM", "<html>race</html>");
    struct Case {
        const char* what;
        fs::path netrc;
        std::string error;
    };
    // Building the rows already writes the netrc files: "open" gets 0644, which lets group and
    // others read it, and "none" is not created at all. The first two errors are the program's own
    // texts with the path filled in; the third is the server's 530 reply.
    const Case cases[] = {
        {"a netrc others can read", Netrc("open", "secret", 0644),
         MessageWith("frase_ftp_netrc_readable", (work / "open").string())},
        {"no netrc", work / "none", MessageWith("frase_ftp_netrc_missing", (work / "none").string())},
        {"a wrong password", Netrc("wrong", "wrong", 0600), "530 Authentication failed."},
    };
    for (const Case& c : cases) {
        // One publisher serves all the rows, so the list is emptied for the count below to be this
        // row's alone. It also shows that a failed file does not keep the next from being tried.
        failures.clear();
        night.Publish(To(file, c.netrc));
        night.WaitIdle();
        // Must be an ASSERT, as failures[0] is read next.
        ASSERT_EQ(failures.size(), 1u) << c.what;
        EXPECT_EQ(failures[0].first, "race.HTM");
        EXPECT_EQ(failures[0].second, c.error) << c.what;
    }
    // The rows share one destination name, so a single look after the loop covers all three.
    EXPECT_FALSE(fs::exists(root / "night" / "race.HTM"));
}

} // namespace
} // namespace quen
