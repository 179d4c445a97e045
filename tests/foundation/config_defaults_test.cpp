/*
 * Checks how a configuration is filled with built-in defaults, loaded, looked up, edited and
 * saved. Most tests start from an in-memory store that has just received the defaults. They
 * compare two layers: the stored text, reached through Store(), and the loaded list that
 * GetParameter answers from. A direct write to the store reaches that list only through a load, so
 * tests that change stored text load again before they look values up. Two tests use the shared
 * object behind Config() instead, because the free lookup functions read from it.
 */
#include "foundation/builtin_tables.h"
#include "foundation/configuration.h"
#include "foundation/text_codec.h"

#include <gtest/gtest.h>

namespace quen {
namespace {

class DefaultConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the defaults need an open store to go into, and the parameters are
        // loaded from what the defaults wrote.
        config.OpenInMemory();
        config.WriteAllDefaults();
        config.LoadParameters();
    }
    Configuration config;
};

TEST_F(DefaultConfig, FreshFileHasSectionsAndKeysInOrder)
{
    EXPECT_EQ(config.Store().Sections(),
              (std::vector<std::string>{"misc", "parameters", "language_pt", "language_us", "colors_values",
                                        "colors_names", "slots", "live_timing", "league"}));
    EXPECT_EQ(config.Store().Keys("live_timing"), (std::vector<std::string>{"enabled", "port", "address"}));
    EXPECT_EQ(config.Store().Read("live_timing", "port"), "8080");
    EXPECT_EQ(config.Store().Keys("league"), (std::vector<std::string>{"enabled", "broker", "track", "user", "password",
                                                                       "ca_file", "topic_prefix", "page_broker"}));
    EXPECT_EQ(config.Store().Read("league", "enabled"), "0");
    const auto keys = config.Store().Keys("parameters");
    // The original 161 parameters come first, in their order; new ones are appended after them.
    ASSERT_GE(keys.size(), 161u);
    // The stored keys must match the built-in table one for one, so a parameter added to the table
    // is covered here without editing the test. Index 160 below is the 161st key, which pins the
    // end of the original block.
    ASSERT_EQ(keys.size(), BuiltinParameters().size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(keys[i], BuiltinParameters()[i].key);
    EXPECT_EQ(keys.front(), "language");
    EXPECT_EQ(keys[160], "number_zones");
    for (const char* section : {"language_pt", "language_us"}) {
        const auto texts = config.Store().Keys(section);
        // The original 394 texts come first; texts of new parameters and new messages follow.
        ASSERT_GE(texts.size(), 394u) << section;
        // Both languages must hold the whole text table. The fixed indexes catch a text inserted
        // in the middle: one extra entry before index 233 would move parameter_language to 234.
        ASSERT_EQ(texts.size(), BuiltinLanguageTexts().size()) << section;
        EXPECT_EQ(texts.front(), "word_none");
        EXPECT_EQ(texts[169], "frase_text_owner");
        EXPECT_EQ(texts[233], "parameter_language");
        EXPECT_EQ(texts[393], "parameter_number_zones");
    }
    EXPECT_EQ(config.Store().Keys("slots").size(), 40u);
    EXPECT_EQ(config.Store().Read("misc", "password"), DefaultPasswordDigest());
    EXPECT_EQ(config.Store().Read("slots", "next_1"), "3");
    EXPECT_EQ(config.Store().Read("colors_values", "4"), "32495");
    // The expected text is single-byte: \xE7 and \xE3 are one character each, not UTF-8 sequences.
    EXPECT_EQ(config.Store().Read("language_pt", "word_qualifying"), "Qualifica\xE7\xE3o");
}

TEST_F(DefaultConfig, AFileWrittenBeforeLiveTimingOnlyGainsItsSectionsAtTheEnd)
{
    // Erasing the two sections gives the text of a file that lacks them, which a second
    // configuration then opens.
    config.Store().EraseSection("live_timing");
    config.Store().EraseSection("league");
    const std::string before = config.Store().Serialize();
    Configuration again;
    again.OpenInMemory(before);
    again.WriteAllDefaults();
    const std::string after = again.Store().Serialize();
    // The old text must come through byte for byte as a prefix. This is an ASSERT because substr
    // in the next check throws if the new text is shorter than the old one.
    ASSERT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(after.substr(before.size()), "[live_timing]\r\nenabled=1\r\nport=8080\r\naddress=0.0.0.0\r\n\r\n"
                                           "[league]\r\nenabled=0\r\nbroker=mqtt://127.0.0.1:1883\r\ntrack=\r\n"
                                           "user=\r\npassword=\r\nca_file=\r\ntopic_prefix=\r\npage_broker=\r\n\r\n");
}

TEST_F(DefaultConfig, SecondRunRefillsOnlyEmptiedValues)
{
    // Each pair sets one value to something else and empties another. The filled one must survive
    // the second run, while the emptied one gets its default back, in each language section on its
    // own.
    config.Store().Write("parameters", "time_session_race", "240");
    config.Store().Write("parameters", "time_session_warmup", "");
    config.Store().Write("language_pt", "word_race", "Prova");
    config.Store().Write("language_us", "word_race", "");
    config.WriteAllDefaults();
    EXPECT_EQ(config.Store().Read("parameters", "time_session_race"), "240");
    EXPECT_EQ(config.Store().Read("parameters", "time_session_warmup"), "120");
    EXPECT_EQ(config.Store().Read("language_pt", "word_race"), "Prova");
    EXPECT_EQ(config.Store().Read("language_us", "word_race"), "Race");
}

TEST_F(DefaultConfig, FlagsAreOnOnlyWhenOneAndPasswordsSkippedOnlyWhenZero)
{
    // The defaults are left out on purpose: they would refill the emptied key, and this test needs
    // one key empty and one absent. The two kinds of flag lean opposite ways: "yes" is not "1", so
    // the sound is off, but it is not "0" either, so the password is asked.
    Config().OpenInMemory("[parameters]\n"
                          "enable_sound_common=yes\n"
                          "enable_voice_common=1\n"
                          "enable_ask_password_race=yes\n"
                          "enable_ask_password_gp=0\n"
                          "enable_ask_password_system=\n");
    Config().LoadParameters();
    EXPECT_FALSE(FlagOn("enable_sound_common"));
    EXPECT_TRUE(FlagOn("enable_voice_common"));
    EXPECT_TRUE(PasswordAsked("enable_ask_password_race"));
    EXPECT_FALSE(PasswordAsked("enable_ask_password_gp"));
    EXPECT_TRUE(PasswordAsked("enable_ask_password_system"));
    EXPECT_TRUE(PasswordAsked("enable_ask_password_missing"));
}

TEST_F(DefaultConfig, LookupsIgnoreCase)
{
    EXPECT_EQ(config.GetParameter("TIME_SESSION_RACE"), "180");
    EXPECT_EQ(config.LanguageText("WORD_RACE"), "Corrida");
    EXPECT_EQ(config.GetParameter("no_such_key"), "");
    EXPECT_EQ(config.LanguageText("word_no_such"), "");
}

TEST_F(DefaultConfig, LangPrefixTakesTheFraseTextOfTheKeyName)
{
    // The language is changed in the stored parameter and in the object, so the two agree when the
    // texts are loaded again.
    config.Store().Write("parameters", "language", "language_us");
    config.SetLanguageSection("language_us");
    // The prefix is matched without case and the rest of the value is ignored. The text comes from
    // "frase_" plus the key name, here frase_voice_text_pause.
    config.Store().Write("parameters", "voice_text_pause", "%LANG%anything");
    config.Store().Write("parameters", "ftp_user", "%lang%frase_ftp_path"); // the key name decides
    config.LoadLanguage();
    config.LoadParameters();
    EXPECT_EQ(config.GetParameter("ftp_path"), "quenvarith");
    EXPECT_EQ(config.GetParameter("voice_text_pause"), "Attention, session interruped.");
    EXPECT_EQ(config.GetParameter("ftp_user"), "user");
    EXPECT_EQ(config.GetParameter("text_owner"), "Slot car club");
    EXPECT_EQ(config.LanguageText("frase_quit"), "Confirms quit ? [Y/N]");
    // The stored text keeps its prefix.
    EXPECT_EQ(config.Store().Read("parameters", "ftp_path"), "%lang%frase_ftp_path");
}

TEST_F(DefaultConfig, EditOfALangParameterChangesTheLanguageText)
{
    // The edit goes to the section selected here. A parameter whose stored value has the prefix
    // keeps that value and passes the new text to its frase_ entry, while a plain one such as
    // time_session_race is changed in place.
    config.SetLanguageSection("language_us");
    ASSERT_TRUE(config.EditParameter("ftp_path", "club"));
    ASSERT_TRUE(config.EditParameter("time_session_race", "300"));
    EXPECT_EQ(config.Store().Read("language_us", "frase_ftp_path"), "club");
    EXPECT_EQ(config.Store().Read("language_pt", "frase_ftp_path"), "quenvarith");
    EXPECT_EQ(config.Store().Read("parameters", "ftp_path"), "%lang%frase_ftp_path");
    EXPECT_EQ(config.Store().Read("parameters", "time_session_race"), "300");
    config.LoadLanguage();
    config.LoadParameters();
    EXPECT_EQ(config.GetParameter("ftp_path"), "club");
}

TEST_F(DefaultConfig, SetParameterWithEmptyValueDropsItFromTheListOnly)
{
    config.SetParameter("voice_selected", "ESPEAK VOICE");
    EXPECT_EQ(config.GetParameter("voice_selected"), "ESPEAK VOICE");
    config.SetParameter("voice_normal_rate", "");
    EXPECT_EQ(config.GetParameter("voice_normal_rate"), "");
    EXPECT_TRUE(config.Store().HasKey("parameters", "voice_normal_rate"));
    // The fallback "x" is not returned, which shows that the key is still stored with an empty
    // value. A missing key would have given "x".
    EXPECT_EQ(config.Store().Read("parameters", "voice_normal_rate", "x"), "");
}

TEST_F(DefaultConfig, ThirdLanguageSectionNamedByHand)
{
    // The parameter may name a section outside the built-in languages. That section is used as it
    // stands: the defaults do not fill it, and a missing text gives an empty string, not the text
    // of another language.
    Config().OpenInMemory("[parameters]\nlanguage=language_es\n[language_es]\nword_race=Carrera\n");
    Config().WriteAllDefaults();
    EXPECT_EQ(Config().LanguageSection(), "language_es");
    EXPECT_EQ(LanguageText("word_race"), "Carrera");
    EXPECT_EQ(LanguageText("word_lap"), "");
}

TEST(ConfigSave, FailureIsReportedAndMemoryKept)
{
    Configuration config;
    std::string error;
    ASSERT_TRUE(config.Open("/proc/version", &error)) << error; // readable, never writable
    std::string reported;
    config.SetSaveFailureHandler([&](const std::string& reason) { reported = reason; });
    config.Store().Write("parameters", "time_session_race", "99");
    // The value is accepted in memory even though the save fails. The caller learns of the failure
    // twice, through the false result and through the handler, whose reason names the file.
    EXPECT_FALSE(config.SetParameter("time_session_race", "99"));
    EXPECT_NE(reported.find("/proc/version"), std::string::npos);
    EXPECT_EQ(config.GetParameter("time_session_race"), "99");
}

} // namespace
} // namespace quen
