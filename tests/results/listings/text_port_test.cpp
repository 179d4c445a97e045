/*
 * Prints lines of text to a port and compares the bytes that arrive with the printer's form: a
 * reset code, lines ended with CR LF, and page feeds. A port name is first turned into a path,
 * where a bare name lies under /dev/ and an absolute path stays as it is. The remaining tests hold
 * the rule that follows from this: an ordinary path may be created or replaced, while a path under
 * /dev/ must exist already.
 */
#include "results/listings/text_port.h"

#include "foundation/atomic_file.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quen {
namespace {

TEST(TextPortName, DeviceOfEachKindOfName)
{
    // LPT ports count from 1 and the lp devices from 0, so the number drops by one; LPT without a
    // number is an ordinary device name.
    EXPECT_EQ(TextPortPath("LPT1"), "/dev/lp0");
    EXPECT_EQ(TextPortPath("lpt2"), "/dev/lp1");
    EXPECT_EQ(TextPortPath("usb/lp0"), "/dev/usb/lp0");
    EXPECT_EQ(TextPortPath("ttyS0"), "/dev/ttyS0");
    EXPECT_EQ(TextPortPath("LPT"), "/dev/LPT");
    EXPECT_EQ(TextPortPath("/tmp/print.txt"), "/tmp/print.txt");
}

class TextPort : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quen-port-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
};

TEST_F(TextPort, PageFeedAfterEverySixtiethLineAndAtTheEnd)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= 130; ++i)
        lines.push_back("line " + std::to_string(i));
    // An absolute path outside /dev/, so the print creates the file itself.
    std::filesystem::path out = folder / "port.out";
    std::string error;
    ASSERT_TRUE(PrintToTextPort(lines, out.string(), &error)) << error;

    std::string expected = "\x1b@";
    for (int i = 1; i <= 130; ++i) {
        expected += "line " + std::to_string(i) + "\r\n";
        if (i == 60 || i == 120)
            expected += '\f';
    }
    // 130 lines give feeds after 60 and 120, and this third one ends the page holding the last 10.
    expected += '\f';
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(out, bytes));
    EXPECT_EQ(bytes, expected);

    // A second print replaces the first.
    ASSERT_TRUE(PrintToTextPort({"x"}, out.string(), &error));
    ASSERT_TRUE(ReadWholeFile(out, bytes));
    EXPECT_EQ(bytes, "\x1b@x\r\n\f");
}

TEST_F(TextPort, RealDeviceTakesTheBytes)
{
    std::string error;
    EXPECT_TRUE(PrintToTextPort({"to nowhere"}, "null", &error)) << error; // /dev/null
}

TEST_F(TextPort, FileStandingForADeviceHoldsOnlyTheLastPrint)
{
    // A plain file under /dev/ is opened, never created, and still replaced whole.
    std::string pattern = "/dev/shm/quen-port-XXXXXX";
    // mkstemp creates the file, which the print needs to find; only its name is used after that.
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        GTEST_SKIP() << "no writable /dev/shm";
    ::close(fd);
    std::filesystem::path spool = pattern;
    std::string error;
    // The first print is much longer than the second, so bytes left over from it would show in the
    // comparison.
    EXPECT_TRUE(PrintToTextPort({std::string(200, 'o')}, spool.string(), &error)) << error;
    EXPECT_TRUE(PrintToTextPort({"x"}, spool.string(), &error)) << error;
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(spool, bytes));
    EXPECT_EQ(bytes, "\x1b@x\r\n\f");
    std::filesystem::remove(spool);
}

TEST_F(TextPort, BareNameClimbingOutOfDevLeavesAnExistingFileAlone)
{
    std::filesystem::path kept = folder / "kept.txt";
    ASSERT_TRUE(WriteFileAtomically(kept, "precious", nullptr));
    std::string error;
    // The name resolves through /dev/../ to the existing kept.txt, so the refusal cannot come from
    // a missing file.
    EXPECT_FALSE(PrintToTextPort({"a"}, "../" + kept.relative_path().string(), &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(kept, bytes));
    EXPECT_EQ(bytes, "precious");
}

TEST_F(TextPort, MissingDeviceIsAnErrorAndNoFileIsMade)
{
    // mustNotExist is the place the port name resolves to, where a file would appear if the open
    // created one.
    struct Case {
        std::string port;
        std::filesystem::path mustNotExist;
    } cases[] = {
        {"quen-no-such-printer", "/dev/quen-no-such-printer"},
        {"/dev/quen-no-such-printer", "/dev/quen-no-such-printer"},
        {"/dev/../dev/quen-no-such-printer", "/dev/quen-no-such-printer"},
        // A relative name that climbs out of /dev/ is still only looked up.
        {"../" + (folder / "escaped.txt").relative_path().string(), folder / "escaped.txt"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(PrintToTextPort({"a"}, c.port, &error)) << c.port;
        EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(c.mustNotExist)) << c.mustNotExist;
    }
    std::string error;
    // Outside /dev/ a file may be created, but not the folder it would lie in.
    EXPECT_FALSE(PrintToTextPort({"a"}, (folder / "no-folder" / "x.txt").string(), &error));
}

} // namespace
} // namespace quen
