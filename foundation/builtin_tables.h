// The built-in defaults that start-up writes into config.ini when a key is
// missing or empty. Texts are UTF-8 literals here.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace quen {

struct ParameterDefault {
    std::string key;
    std::string value;
    std::string english; // description shown on the parameters screen
    std::string portuguese;
};

struct LanguageDefault {
    std::string key;
    std::string portuguese;
    std::string english;
};

struct ColorDefault {
    const char* value; // decimal 0x00BBGGRR, "-1" for no colour
    const char* name;  // "%lang%" + word key
};

// The parameters in table order, "language" first: the original 161, then
// those added since.
const std::vector<ParameterDefault>& BuiltinParameters();
// The language keys in table order: word_, frase_, then parameter_ (the
// original 394), then the texts added since.
const std::vector<LanguageDefault>& BuiltinLanguageTexts();

inline constexpr std::array<ColorDefault, 9> kBuiltinColors = {{
    {"-1", "%lang%word_none"},
    {"255", "%lang%word_red"},
    {"16777215", "%lang%word_white"},
    {"65280", "%lang%word_green"},
    {"32495", "%lang%word_orange"},
    {"16744448", "%lang%word_blue"},
    {"65535", "%lang%word_yellow"},
    {"16711878", "%lang%word_purple"},
    {"8355711", "%lang%word_black"},
}};

// Default next lane of lanes 1..8: the rotation 1, 3, 5, 7, 8, 6, 4, 2.
inline constexpr std::array<int, 8> kBuiltinNextLane = {3, 1, 5, 2, 7, 4, 8, 6};

// Digest of the operator password a fresh installation starts with; the
// build may set another (QUEN_DEFAULT_PASSWORD_DIGEST, see README).
const char* DefaultPasswordDigest();

} // namespace quen
