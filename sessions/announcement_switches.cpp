/*
 * Sorts a session's parameters by key prefix into on/off flags and voice texts.
 */
#include "sessions/announcement_switches.h"

#include "foundation/text_codec.h"

namespace quen {

void AnnouncementSwitches::Load(const IniStore::Pairs& parameters)
{
    flags_.clear();
    texts_.clear();
    for (const auto& [key, value] : parameters) {
        // Stored keys are lower case and lookups compare exactly, so callers must ask with
        // lower-case names.
        std::string name = LowerCase(key);
        if (name.starts_with("enable_sound_") || name.starts_with("enable_voice_"))
            flags_[name] = value == "1";
        else if (name.starts_with("voice_text_"))
            texts_[name] = value;
    }
}

bool AnnouncementSwitches::Flag(std::string_view key) const
{
    auto it = flags_.find(key);
    // A switch that is missing counts as off.
    return it != flags_.end() && it->second;
}

std::string AnnouncementSwitches::Text(std::string_view key) const
{
    auto it = texts_.find(key);
    return it == texts_.end() ? std::string() : it->second;
}

} // namespace quen
