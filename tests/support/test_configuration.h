// The program-wide configuration store as tests and benchmarks set it up.
// Fixtures include this rather than the store's class, so that a change to
// the store rebuilds the tests of the store, not every test with a fixture.
#pragma once

#include "foundation/ini_store.h"

#include <string_view>

namespace quen {

// An in-memory store holding bytes, with every default written and the
// parameters loaded, as start-up leaves it.
void OpenDefaultConfiguration(std::string_view bytes = {});

// The store itself, for the sections a fixture writes (lanes, colours).
IniStore& ConfigurationStore();

// A parameter written to the store (not to disk) and the parameters reloaded.
void StoreParameter(std::string_view key, std::string_view value);

// A text written to the current language's section and the texts reloaded.
void StoreLanguageText(std::string_view key, std::string_view text);

} // namespace quen
