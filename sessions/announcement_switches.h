// The sound and voice switches and the voice texts of a session, read once
// when the session's setup is made. A sound plays when enable_sound_common and its
// own switch are "1"; a voice message is spoken when enable_voice_common and
// its own switch are "1".
#pragma once

#include "foundation/ini_store.h"

#include <map>
#include <string>
#include <string_view>

namespace quen {

class AnnouncementSwitches {
public:
    // From the parameter list: every enable_sound_ / enable_voice_ switch
    // and every voice_text_ text.
    void Load(const IniStore::Pairs& parameters);

    bool Flag(std::string_view key) const;
    bool Sound(std::string_view key) const { return Flag("enable_sound_common") && Flag(key); }
    bool Voice(std::string_view key) const { return Flag("enable_voice_common") && Flag(key); }
    std::string Text(std::string_view key) const;

private:
    std::map<std::string, bool, std::less<>> flags_;
    std::map<std::string, std::string, std::less<>> texts_;
};

} // namespace quen
