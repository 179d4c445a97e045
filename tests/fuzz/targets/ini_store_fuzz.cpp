// The INI store on any bytes: parsing never fails, and what it writes back
// reads back to the same store (no write changes a file's structure).
#include "foundation/ini_store.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    quen::IniStore store;
    store.Parse(bytes);
    const std::string once = store.Serialize();
    quen::IniStore again;
    again.Parse(once);
    if (again.Serialize() != once)
        std::abort();

    // The bytes cut in three as a section, a key and a value written into
    // the store: the file keeps every other section and key as it was.
    const std::size_t a = size / 3, b = 2 * size / 3;
    const std::string_view section = bytes.substr(0, a), key = bytes.substr(a, b - a), value = bytes.substr(b);
    const auto sectionsBefore = again.Sections().size();
    again.Write(section, key, value);
    quen::IniStore reread;
    reread.Parse(again.Serialize());
    // The same sections with the same keys; values may lose blanks around them.
    const auto sections = again.Sections();
    if (sections.size() > sectionsBefore + 1 || reread.Sections() != sections)
        std::abort();
    for (const auto& name : sections)
        if (reread.Keys(name) != again.Keys(name))
            std::abort();
    return 0;
}
