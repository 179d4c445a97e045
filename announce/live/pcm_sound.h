// Sound as the audio channels play it: raw interleaved samples and their format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quen {

struct PcmFormat {
    enum class Sample { U8, S16, S24, S32, F32 };
    Sample sample = Sample::S16;
    int rate = 22050;
    int channels = 1;

    int BytesPerFrame() const;
    bool operator==(const PcmFormat&) const = default;
};

struct PcmSound {
    PcmFormat format;
    std::vector<std::uint8_t> bytes;

    double Seconds() const;
    bool Empty() const { return bytes.empty(); }
};

// A RIFF/WAVE file of PCM (8, 16, 24, 32 bit) or 32-bit float samples.
// Anything else, or a damaged file, gives nothing.
std::optional<PcmSound> ParseWav(std::string_view file);

} // namespace quen
