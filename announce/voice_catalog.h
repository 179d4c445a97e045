// The installed voices, for the page where the operator picks one.
#pragma once

#include <string>
#include <vector>

namespace quen {

class VoiceCatalog {
public:
    virtual ~VoiceCatalog() = default;
    // Descriptions (Windows-1252) in the engine's order.
    virtual std::vector<std::string> VoiceDescriptions() = 0;
    // Makes entry index current (index < 0 keeps the current voice).
    virtual void SelectVoice(int index) = 0;
};

} // namespace quen
