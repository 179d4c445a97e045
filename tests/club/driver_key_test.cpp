// One driver whatever the case, the accents and the blanks: the register's
// matching rule over Windows-1252 names.
#include "club/driver_key.h"

#include <gtest/gtest.h>

namespace quen::club {
namespace {

struct SameDriver {
    const char* a;
    const char* b;
    bool same;
};

TEST(DriverKey, MatchesIgnoringCaseAccentsAndBlanks)
{
    const SameDriver cases[] = {
        {"F\xE1"
         "bio",
         "FABIO ", true}, // Fábio / FABIO with a trailing blank
        {"F\xE1"
         "bio",
         "fabio", true},
        {"  Jo\xE3o   da  Silva ", "joao da silva", true}, // João, blanks around and between
        {"JO\xC3O", "jo\xE3o", true},                      // JOÃO / joão
        {"Fran\xE7ois", "FRANCOIS", true},                 // François
        {"M\xDCLLER", "muller", true},                     // MÜLLER
        {"Stra\xDF"
         "e",
         "strasse", true}, // ß
        {"\x8A"
         "imon",
         "simon", true},             // Š
        {"Ana\tLu", "ana lu", true}, // a tab is a blank
        {"Ana Lu", "Analu", false},  // a blank between words still parts them
        {"Fabio", "Fabia", false},
        {"O'Brien", "o'brien", true}, // quotes stay as they are
        {"Robert'); DROP TABLE drivers;--", "robert'); drop table drivers;--", true},
    };
    for (const SameDriver& c : cases)
        EXPECT_EQ(DriverKey(c.a) == DriverKey(c.b), c.same) << c.a << " / " << c.b;
}

TEST(DriverKey, BlanksOnlyIsNoDriver)
{
    EXPECT_EQ(DriverKey(""), "");
    EXPECT_EQ(DriverKey(" \t \xA0"), "");
    EXPECT_EQ(DriverKey(" Jo\xE3o "), "joao");
}

} // namespace
} // namespace quen::club
