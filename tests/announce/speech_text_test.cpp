// Lap times as the voice reads them, and the rate and volume markup text.
#include "announce/time_to_speech.h"
#include "foundation/configuration.h"

#include <gtest/gtest.h>

namespace quen {
namespace {

TEST(SpeechText, LapTimesAreReadAsWholeNumberPointAndSingleDigits)
{
    Config().OpenInMemory();
    Config().WriteAllDefaults();
    // The word between the numbers comes from the language texts, so the section is chosen before
    // they are loaded. The ASSERT below stops the test if another language is in force.
    Config().SetLanguageSection("language_us");
    Config().LoadLanguage();
    Config().LoadParameters();
    ASSERT_EQ(LanguageText("word_point"), "Point");

    struct Case {
        const char* lap;
        bool full;
        const char* spoken;
    };
    // The whole part loses its leading zero, while the digits after the point are read one by one
    // and keep theirs: "05.1234" gives 5, then 1 2 3 4, or just 1 2 when full is false.
    const Case cases[] = {
        {"05.1234", true, "5, Point, 1 2 3 4"},
        {"05.1234", false, "5, Point, 1 2"},
        {"12.3456", true, "12, Point, 3 4 5 6"},
        {"12.3456", false, "12, Point, 3 4"},
        {"00.0500", true, "0, Point, 0 5 0 0"},
        // Minutes and seconds: the tenth is never spoken.
        {"01:15.4", true, "1, Point, 1 5"},
        {"01:15.4", false, "1, Point, 1 5"},
        {"10:05.3", true, "10, Point, 0 5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeToSpeech(c.lap, c.full), c.spoken) << c.lap << (c.full ? " full" : "");
}

TEST(SpeechText, MarkupCarriesRateAndVolumeAsWritten)
{
    // Both settings go in as plain text; even a volume of 150 is not limited here.
    EXPECT_EQ(SpeechMarkup("Race started", "75", "-1"),
              "< VOLUME LEVEL = \"75\" >  < RATE SPEED = \"-1\" > Race started </RATE></VOLUME>");
    EXPECT_EQ(SpeechMarkup("Go", "150", "3"), "< VOLUME LEVEL = \"150\" >  < RATE SPEED = \"3\" > Go </RATE></VOLUME>");
}

} // namespace
} // namespace quen
