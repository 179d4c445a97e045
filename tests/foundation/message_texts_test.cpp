// The failure messages' words and the system reasons in both languages.
#include "foundation/configuration.h"
#include "foundation/message_texts.h"
#include "foundation/text_codec.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace quen {
namespace {

// Config() is one object shared by the whole process, so these tests set it up through UseLanguage
// and leave it empty for whoever comes next.
class MessageTexts : public ::testing::Test {
protected:
    // Opens a new configuration naming the section, fills in the defaults and then loads.
    // LoadParameters has to come last, as it reads what the two calls before it put in place. The
    // section may be one the program has no texts for, such as language_fr.
    void UseLanguage(const char* section)
    {
        Config().OpenInMemory("[parameters]\r\nlanguage=" + std::string(section) + "\r\n");
        Config().WriteAllDefaults();
        Config().LoadParameters();
    }
    void TearDown() override { Config().OpenInMemory(); }
};

TEST_F(MessageTexts, ErrnoGivesTheCommonReasonsInTheProgramsLanguage)
{
    struct Case {
        int err;
        SystemReason reason;
        const char* portuguese;
    };
    // Several errno values share one reason and so one text: ENOTDIR is told like ENOENT, EPERM
    // and EROFS like EACCES, and EDQUOT like ENOSPC.
    const Case cases[] = {
        {ENOENT, SystemReason::kNoSuchFile, "Arquivo ou pasta inexistente"},
        {ENOTDIR, SystemReason::kNoSuchFile, "Arquivo ou pasta inexistente"},
        {EACCES, SystemReason::kPermissionDenied, "Permissão negada"},
        {EPERM, SystemReason::kPermissionDenied, "Permissão negada"},
        {EROFS, SystemReason::kPermissionDenied, "Permissão negada"},
        {ENOSPC, SystemReason::kNoSpace, "Não há espaço no disco"},
        {EDQUOT, SystemReason::kNoSpace, "Não há espaço no disco"},
        {EBUSY, SystemReason::kInUse, "Dispositivo ou recurso em uso"},
        {ETIMEDOUT, SystemReason::kTimedOut, "Tempo de conexão esgotado"},
        {ECONNREFUSED, SystemReason::kConnectionRefused, "Conexão recusada"},
        {EADDRINUSE, SystemReason::kAddressInUse, "O endereço já está em uso"},
    };
    UseLanguage("language_pt");
    for (const Case& c : cases) {
        EXPECT_EQ(ReasonOfErrno(c.err), c.reason) << c.err;
        // The table is written in UTF-8 while the program's texts are in code page 1252. "ã" is
        // two bytes in the first and one in the second, so the expected text is converted before
        // comparing.
        EXPECT_EQ(ErrnoText(c.err), Utf8ToCp1252(c.portuguese)) << c.err;
    }
    // Any other system text stays as the system words it.
    EXPECT_EQ(ReasonOfErrno(EIO), SystemReason::kOther);
    EXPECT_EQ(ErrnoText(EIO), std::strerror(EIO));
}

TEST_F(MessageTexts, EnglishReadsAsTheSystemSaysIt)
{
    UseLanguage("language_us");
    // Only values whose shared text equals their own system text can stand here. EPERM could not:
    // it is told with the words of EACCES, while strerror has different words for it.
    for (int err : {ENOENT, EACCES, ENOSPC, EBUSY, ETIMEDOUT, ECONNREFUSED})
        EXPECT_EQ(ErrnoText(err), std::strerror(err)) << err;
    // The second argument does not show up for a reason that has a text of its own.
    EXPECT_EQ(ReasonText(SystemReason::kNoAnswer, "x"), "no answer");
    EXPECT_EQ(MessageText("frase_server_inactive"), "Server inactive");
}

TEST_F(MessageTexts, EveryReasonHasATextInBothLanguages)
{
    for (const char* section : {"language_pt", "language_us"}) {
        UseLanguage(section);
        for (SystemReason r :
             {SystemReason::kNoSuchFile, SystemReason::kPermissionDenied, SystemReason::kNoSpace, SystemReason::kInUse,
              SystemReason::kNoAnswer, SystemReason::kTimedOut, SystemReason::kConnectionRefused,
              SystemReason::kCertificateNotTrusted, SystemReason::kAddressInUse}) {
            // An empty key would make the lookup on the next line meaningless, so the test stops
            // here. kOther is not in the list, since it stands for system texts kept as they are.
            ASSERT_FALSE(ReasonKey(r).empty());
            EXPECT_FALSE(LanguageText(ReasonKey(r)).empty()) << section << " " << ReasonKey(r);
        }
    }
}

TEST_F(MessageTexts, AFailureIsNeverToldInEmptyWords)
{
    // No configuration yet, or a language section made by hand without the key.
    Config().OpenInMemory();
    // With nothing loaded there is no text under the key, and the English words come back instead
    // of an empty message.
    EXPECT_EQ(MessageText("frase_file_cannot_write"), "cannot write");
    // Naming a language without texts must give the English reason too, not an empty one.
    UseLanguage("language_fr");
    EXPECT_EQ(ErrnoText(ENOSPC), "No space left on device");
    // A text edited by the club is used as it stands.
    Config().Store().Write("language_pt", "frase_usage_not_saved", "Uso perdido");
    // Writing to the store does not by itself change the language in use. The section is chosen
    // and LoadLanguage called before the edited text is asked for.
    Config().SetLanguageSection("language_pt");
    Config().LoadLanguage();
    EXPECT_EQ(MessageText("frase_usage_not_saved"), "Uso perdido");
    // MessageWith sets its second argument into the text, here between the quotes.
    EXPECT_EQ(MessageWith("frase_live_no_port", "80a"),
              Utf8ToCp1252("porta '80a' não é um número de porta (0 a 65535)"));
}

TEST(WithinProgramFolder, NamesFilesFromInsideTheFolder)
{
    const std::filesystem::path folder = "/home/club/quen";
    struct Case {
        const char* text;
        const char* shown;
    };
    // The folder and the slash after it are cut wherever they occur in a text, more than once if
    // need be and without regard to case; what follows keeps its own case. A match counts only if
    // it starts a path and ends at a slash, so /home/club/quenvarith/a stays whole although it
    // begins with the folder's letters.
    const Case cases[] = {
        {"/home/club/quen/gp_20240101120000.ini: cannot be read", "gp_20240101120000.ini: cannot be read"},
        {"\rGP : /HOME/CLUB/QUEN/HTML/RACE/X.HTM: CANNOT WRITE ! [ENTER]",
         "\rGP : HTML/RACE/X.HTM: CANNOT WRITE ! [ENTER]"},
        {"copy \"/home/club/quen/export/gp.dat\" and /home/club/quen/a", "copy \"export/gp.dat\" and a"},
        // Not the folder: another path that holds its name, or only its beginning.
        {"/mnt/home/club/quen/a: x", "/mnt/home/club/quen/a: x"},
        {"/home/club/quenvarith/a", "/home/club/quenvarith/a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithinProgramFolder(c.text, folder), c.shown) << c.text;
    // A slash at the end of the folder makes no difference, and an empty folder cuts nothing.
    EXPECT_EQ(WithinProgramFolder("/home/club/quen/a", "/home/club/quen/"), "a");
    EXPECT_EQ(WithinProgramFolder("/a/b", ""), "/a/b");
}

} // namespace
} // namespace quen
