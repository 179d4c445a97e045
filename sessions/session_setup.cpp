#include "sessions/session_setup.h"

#include "foundation/text_codec.h"

namespace quen {

int SessionLanes::OfKey(int code) const
{
    for (std::size_t n = 0; n < lanes.size(); ++n)
        if (lanes[n].key == code)
            return static_cast<int>(n + 1);
    return 0;
}

void SessionTexts::Add(std::string_view key, std::string text) { texts_.emplace(LowerCase(key), std::move(text)); }

std::string SessionTexts::Word(std::string_view key) const
{
    // The engines ask in lower case: found without a copy of the key.
    auto it = texts_.find(key);
    if (it == texts_.end())
        it = texts_.find(LowerCase(key));
    return it == texts_.end() ? std::string() : it->second;
}

} // namespace quen
