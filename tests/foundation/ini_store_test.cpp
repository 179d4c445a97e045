/*
 * Tests the INI store that keeps sections, keys and comments in file order and finds names without
 * regard to case. Many tests write, serialize and parse the result in a second store, because what
 * counts is what the next read finds. Names and values are held to one line, so typed text cannot
 * add sections or keys. The later tests save to a temporary folder and check that a save replaces
 * the file as a whole or reports why it could not.
 */
#include "foundation/atomic_file.h"
#include "foundation/ini_store.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quen {
namespace {

TEST(IniStore, ReadsLfAndCrlfAndMatchesNamesWithoutCase)
{
    IniStore store;
    // Mixes both line endings in one text and puts blanks around an equals sign; the blanks are
    // not part of the key or the value.
    store.Parse("[Parameters]\nTime_Session_Race = 180\r\n[misc]\r\npassword=abc\n");
    EXPECT_EQ(store.Read("parameters", "TIME_SESSION_RACE"), "180");
    EXPECT_EQ(store.Read("MISC", "password"), "abc");
    EXPECT_EQ(store.Read("misc", "missing", "fallback"), "fallback");
    EXPECT_EQ(store.Read("nosection", "password"), "");
    EXPECT_TRUE(store.HasKey("PARAMETERS", "time_session_race"));
}

TEST(IniStore, WritesBackEverythingOfAHandEditedFileInOrder)
{
    const std::string edited = "; club notes\r\n"
                               "[zeta]\r\n"
                               "b=2\r\n"
                               "a=1\r\n"
                               "# kept comment\r\n"
                               "\r\n"
                               "[alpha]\r\n"
                               "x=\xE7\r\n";
    IniStore store;
    store.Parse(edited);
    store.Write("ZETA", "A", "one");  // existing key keeps its place and spelling
    store.Write("alpha", "y", "new"); // new key goes to the end of its section
    store.Write("omega", "k", "v");   // new section goes to the end
    // The output is put into a fixed layout: CRLF, and one empty line after the opening comments
    // and after each section. The empty line already present after [zeta] is not doubled, and y
    // goes before the one that closes [alpha].
    EXPECT_EQ(store.Serialize(), "; club notes\r\n"
                                 "\r\n"
                                 "[zeta]\r\n"
                                 "b=2\r\n"
                                 "a=one\r\n"
                                 "# kept comment\r\n"
                                 "\r\n"
                                 "[alpha]\r\n"
                                 "x=\xE7\r\n"
                                 "y=new\r\n"
                                 "\r\n"
                                 "[omega]\r\n"
                                 "k=v\r\n"
                                 "\r\n"); // the last section ends with its empty line too
    EXPECT_EQ(store.Keys("zeta"), (std::vector<std::string>{"b", "a"}));
}

TEST(IniStore, NoWrittenTextChangesTheFileStructure)
{
    // A driver name typed with line breaks would otherwise add a section
    // (and start a qualifying) at the next read.
    const struct {
        const char* value;
        // The value as it reads back. CR and LF each become one blank, so "\r\n" leaves two, and
        // blanks at the end are gone after the round trip.
        const char* stored;
    } cases[] = {
        {"ANA\r\n[config]\r\nqualifying_session_count=1", "ANA  [config]  qualifying_session_count=1"},
        {"A\nB", "A B"},
        {"A\rB", "A B"},
        {"tail\r\n", "tail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        IniStore store;
        store.Parse("[config]\r\nname=CUP\r\n");
        EXPECT_TRUE(store.Write("pilots", "1", c.value));
        // The length is given because the constructor from a plain literal would stop at the NUL
        // and store only "NUL".
        store.Write("pilots", "2", std::string("NUL\0IN", 6));
        IniStore again;
        again.Parse(store.Serialize());
        EXPECT_EQ(again.Sections(), (std::vector<std::string>{"config", "pilots"}));
        EXPECT_EQ(again.Read("pilots", "1"), c.stored);
        EXPECT_EQ(again.Read("pilots", "2"), "NUL IN");
        EXPECT_FALSE(again.HasKey("config", "qualifying_session_count"));
    }
    // Names are held to one line as well.
    IniStore store;
    store.Write("a\r\n[b]", "k\nx", "v");
    IniStore again;
    again.Parse(store.Serialize());
    // The header is saved as [a  [b]], so reading must take the name up to the last bracket, not
    // the first.
    EXPECT_EQ(again.Sections(), (std::vector<std::string>{"a  [b]"}));
    EXPECT_EQ(again.Read("a  [b]", "k x"), "v");
}

TEST(IniStore, KeysThatWouldNotReadBackAreRefused)
{
    IniStore store;
    // Each of these would change meaning at the next read: outer blanks are trimmed, an equals
    // sign would end the key early, and a leading semicolon, hash or bracket makes the line a
    // comment or a header. A blank inside a key is harmless, as "1 2" shows below.
    for (const char* key : {"", " ", " lead", "trail ", "a=b", ";note", "#note", "[x"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store.Write("pilots", key, "ANA"));
    }
    EXPECT_FALSE(store.HasSection("pilots")) << "a refused key adds no section";
    EXPECT_TRUE(store.Write("pilots", "1 2", "ANA"));
    IniStore again;
    again.Parse(store.Serialize());
    EXPECT_EQ(again.SectionPairs("pilots"), (IniStore::Pairs{{"1 2", "ANA"}}));
}

TEST(IniStore, AnEmptySectionHeaderSurvivesASave)
{
    std::string bytes;
    ASSERT_TRUE(
        ReadWholeFile(std::filesystem::path(QUEN_FOUNDATION_TEST_DATA) / "hostile" / "empty_section.ini", bytes));
    IniStore store;
    store.Parse(bytes);
    // The comparison is byte for byte, so the data file must keep its CRLF line endings and must
    // not end with an empty line.
    EXPECT_EQ(store.Serialize(), bytes + "\r\n"); // written with the last section's empty line
    EXPECT_FALSE(store.HasKey("config", "lost")) << "the keys of [] do not join the section before";
    EXPECT_EQ(store.Read("", "lost"), "no");
    EXPECT_EQ(store.Sections(), (std::vector<std::string>{"config", "", "pilots"}));
    store.EraseSection("");
    EXPECT_EQ(store.Sections(), (std::vector<std::string>{"config", "pilots"}));
}

TEST(IniStore, ValueMayHoldEqualsSigns)
{
    IniStore store;
    // Only the first equals sign separates, so the key is url and the rest is the value.
    store.Parse("[s]\nurl=a=b=c\n");
    EXPECT_EQ(store.Read("s", "url"), "a=b=c");
}

TEST(IniStore, EraseKeyAndSection)
{
    IniStore store;
    store.Parse("[a]\nk=1\nj=2\n[b]\nk=3\n");
    store.EraseKey("A", "K");
    store.EraseSection("B");
    EXPECT_EQ(store.Serialize(), "[a]\r\nj=2\r\n\r\n");
}

TEST(IniStore, RepeatedNamesOfAHandEditedFileKeepTheFirstAsTheOneReadAndWritten)
{
    IniStore store;
    store.Parse("[a]\nk=1\nK=2\n[A]\nk=3\nj=4\n");
    EXPECT_EQ(store.Read("a", "k"), "1");
    EXPECT_FALSE(store.HasKey("a", "j")); // the second [A] is kept, not read
    // Changes the first k line and keeps its spelling. The repeated K=2 and the second [A] stay in
    // the output although reads do not see them.
    store.Write("a", "K", "one");
    EXPECT_EQ(store.Serialize(), "[a]\r\nk=one\r\nK=2\r\n\r\n[A]\r\nk=3\r\nj=4\r\n\r\n");

    store.EraseKey("a", "k"); // every line of the name goes, then the index follows
    EXPECT_FALSE(store.HasKey("a", "k"));
    store.Write("a", "k", "new");
    // A single key proves that K=2 went as well; had only the first line been erased, K would
    // still be listed.
    EXPECT_EQ(store.Keys("a"), (std::vector<std::string>{"k"}));

    store.EraseSection("a"); // both sections of the name
    EXPECT_FALSE(store.HasSection("A"));
    store.Write("A", "j", "5");
    // No section of that name is left, so Write makes a new one with the spelling it was given.
    EXPECT_EQ(store.Serialize(), "[A]\r\nj=5\r\n\r\n");
}

TEST(IniStore, ManySectionsAndKeysStayFoundAfterErasingAndCopying)
{
    IniStore store;
    // The value s * 100 + k is different for every pair because k stays below 100, so a lookup
    // that lands on the wrong entry shows up as a wrong value.
    for (int s = 0; s < 300; ++s)
        for (int k = 0; k < 40; ++k)
            store.Write("race_" + std::to_string(s), "Slot_" + std::to_string(k), std::to_string(s * 100 + k));
    for (int s = 0; s < 300; s += 3)
        store.EraseSection("RACE_" + std::to_string(s));
    for (int k = 0; k < 40; k += 2)
        store.EraseKey("race_1", "slot_" + std::to_string(k));
    // The original is cleared right after the copy, so a copy whose lookup still pointed into the
    // original would fail below.
    const IniStore copy = store;
    store.Clear();
    int found = 0;
    for (int s = 0; s < 300; ++s)
        for (int k = 0; k < 40; ++k) {
            const bool kept = s % 3 != 0 && !(s == 1 && k % 2 == 0);
            // Spelled with other capitals than at the write, so each lookup also tests matching
            // without case.
            const std::string section = "Race_" + std::to_string(s), key = "SLOT_" + std::to_string(k);
            ASSERT_EQ(copy.HasKey(section, key), kept) << section << " " << key;
            if (kept) {
                ASSERT_EQ(copy.Read(section, key), std::to_string(s * 100 + k));
                ++found;
            }
        }
    // Every third section is gone, which leaves 200 of 300 with 40 keys each, less the 20 even
    // keys erased from race_1: 7980.
    EXPECT_EQ(found, 200 * 40 - 20);
    EXPECT_EQ(copy.Sections().front(), "race_1");
    EXPECT_FALSE(store.HasSection("race_1"));
}

// Gives each test its own folder on disk and removes it with its contents afterwards.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/quen-ini-XXXXXX";
        folder = ::mkdtemp(name);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(TempFolder, FailedSaveIsReportedWithTheFileName)
{
    // A folder that is a plain file cannot take the temporary file, root or not.
    const auto blocker = folder / "blocker";
    ASSERT_TRUE(WriteFileAtomically(blocker, "x", nullptr));
    IniStore store;
    store.Parse("[a]\nk=new\n");
    std::string error;
    EXPECT_FALSE(store.Save(blocker / "config.ini", &error));
    EXPECT_NE(error.find("config.ini"), std::string::npos);
    std::string bytes;
    // The failed save must leave the blocking file as it was.
    ASSERT_TRUE(ReadWholeFile(blocker, bytes));
    EXPECT_EQ(bytes, "x");
}

TEST_F(TempFolder, SaveReplacesWithoutLeavingTemporaryFiles)
{
    const auto file = folder / "gp.ini";
    IniStore store;
    store.Write("config", "name", "Winter cup");
    ASSERT_TRUE(store.Save(file, nullptr));
    store.Write("config", "name", "Summer cup");
    ASSERT_TRUE(store.Save(file, nullptr));
    IniStore again;
    ASSERT_TRUE(again.Load(file, nullptr));
    EXPECT_EQ(again.Read("config", "name"), "Summer cup");
    // Counts everything in the folder. After two saves only gp.ini may be there, so a second entry
    // would be a temporary file left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(TempFolder, NameAsLongAsTheFileSystemAllowsIsWritten)
{
    // 251 characters and ".HTM" make 255, the usual limit for one name on Linux file systems. A
    // temporary name built by adding to the target's name would be too long here and the write
    // would fail.
    const auto file = folder / (std::string(251, 'r') + ".HTM");
    ASSERT_TRUE(WriteFileAtomically(file, "<html>", nullptr));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes));
    EXPECT_EQ(bytes, "<html>");
}

} // namespace
} // namespace quen
