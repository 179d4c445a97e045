/*
 * Checks the conversions between UTF-8 and Windows-1252, the casing that works on Windows-1252
 * bytes, and percent encoding.
 */
#include "foundation/text_codec.h"

#include <gtest/gtest.h>

namespace quen {
namespace {

TEST(TextCodec, Utf8AndWindows1252RoundTrip)
{
    const std::string utf8 = "Qualificação – €5 Œuvre";
    const std::string cp = Utf8ToCp1252(utf8);
    // The literal is split because a hex escape takes every hex digit that follows: "\x805" would
    // be read as one escape.
    EXPECT_EQ(cp, "Qualifica\xE7\xE3o \x96 \x80"
                  "5 \x8Cuvre");
    EXPECT_EQ(Cp1252ToUtf8(cp), utf8);
    // Every byte survives the way out and back.
    std::string all;
    // Includes the byte values to which Windows-1252 assigns no character; they must survive as
    // well.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(TextCodec, CharactersWithoutWindows1252FormBecomeQuestionMarks)
{
    EXPECT_EQ(Utf8ToCp1252("a\xE2\x88\x9E"
                           "b"),
              "a?b"); // infinity sign
    // FF can never occur in valid UTF-8.
    EXPECT_EQ(Utf8ToCp1252("\xFF"), "?");
}

TEST(TextCodec, CasingCoversAccentedLetters)
{
    EXPECT_EQ(UpperCase(Utf8ToCp1252("Qualificação")), Utf8ToCp1252("QUALIFICAÇÃO"));
    EXPECT_EQ(LowerCase(Utf8ToCp1252("ÉÇÃ Š Ÿ")), Utf8ToCp1252("éçã š ÿ"));
    // The division sign F7 lies among the lower-case letters, 20 hex above the multiplication sign
    // D7, so casing by a plain offset would change it.
    EXPECT_EQ(UpperCase(Utf8ToCp1252("ß÷")), Utf8ToCp1252("ß÷"));
    EXPECT_TRUE(EqualsNoCase("WORD_RACE", "word_race"));
    EXPECT_FALSE(EqualsNoCase("word_race", "word_races"));
}

TEST(TextCodec, PercentEncodingKeepsOnlyUnreservedBytes)
{
    const struct {
        const char* bytes;
        const char* encoded;
    } cases[] = {
        {"Race_2026-12-21.HTM~", "Race_2026-12-21.HTM~"},
        {"a b/c;d", "a%20b%2Fc%3Bd"},
        {"Corrida Sess\xC3\xA3o", "Corrida%20Sess%C3%A3o"}, // UTF-8 bytes, upper-case hex
        {"%", "%25"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentEncode(c.bytes), c.encoded) << c.bytes;
}

} // namespace
} // namespace quen
