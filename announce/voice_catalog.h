// The installed voices, for the page where the operator picks one.
#pragma once

#include <string>
#include <vector>

namespace quen {

struct VoiceDescription {
    // As the engine describes the voice (UTF-8): what the screen shows. It
    // may hold letters Windows-1252 has not ("Māori").
    std::string shownUtf8;
    // The text voice_selected holds for this voice (Windows-1252, trimmed,
    // upper-cased): what the page stores and start-up looks the voice up by.
    std::string selection;
};

class VoiceCatalog {
public:
    virtual ~VoiceCatalog() = default;
    // In the engine's order.
    virtual std::vector<VoiceDescription> VoiceDescriptions() = 0;
    // Makes entry index current (index < 0 keeps the current voice).
    virtual void SelectVoice(int index) = 0;
};

} // namespace quen
