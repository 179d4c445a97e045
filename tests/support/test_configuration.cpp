/*
 * Changes go into the store behind Config() first and are loaded afterwards, so the load can see
 * them.
 */
#include "tests/support/test_configuration.h"

#include "foundation/configuration.h"

namespace quen {

void OpenDefaultConfiguration(std::string_view bytes)
{
    // The defaults are written before the load, so it finds them in the store.
    Config().OpenInMemory(bytes);
    Config().WriteAllDefaults();
    Config().LoadParameters();
}

// A write through this reference reloads nothing by itself.
IniStore& ConfigurationStore() { return Config().Store(); }

void StoreParameter(std::string_view key, std::string_view value)
{
    Config().Store().Write("parameters", key, value);
    Config().LoadParameters();
}

void StoreLanguageText(std::string_view key, std::string_view text)
{
    // The section is asked for on each call, so it follows the current language.
    Config().Store().Write(Config().LanguageSection(), key, text);
    Config().LoadLanguage();
}

} // namespace quen
