// Reading WAV files, and the settings' rate and volume in the engine's units.
#include "announce/live/espeak_voice.h"
#include "announce/live/pcm_sound.h"

#include <gtest/gtest.h>

#include <string>

namespace quen {
namespace {

// Appends the lowest bytes of v, lowest first: Le(22050, 4) gives 22 56 00 00 in hex. Zero bytes
// are kept, since each is added as a single character.
std::string Le(std::uint32_t v, int bytes)
{
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// A RIFF file with one fmt chunk and one data chunk of dataBytes bytes
// (declaredData, when given, is the size the data chunk claims).
std::string Wav(int tag, int channels, int rate, int bits, std::size_t dataBytes, long declaredData = -1,
                int fmtSize = 16)
{
    std::string fmt = Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * channels * bits / 8, 4) +
                      Le(channels * bits / 8, 2) + Le(bits, 2);
    // The longer fmt chunk adds a two-byte extension length and that many zeros: for 40 it is 16 +
    // 2 + 22.
    if (fmtSize > 16)
        fmt += Le(fmtSize - 18, 2) + std::string(fmtSize - 18, '\0');
    // The sub-format starts at offset 24, after the 16 basic bytes, the length field, the valid
    // bits and the channel mask. Tag 0xFFFE therefore needs fmtSize 40; with 16 the replace would
    // throw.
    if (tag == 0xFFFE) // the sub-format's first two bytes carry the real tag
        fmt.replace(24, 2, Le(1, 2));
    const std::string data(dataBytes, '\x10');
    // The LIST chunk between fmt and data makes the reader skip a chunk it has no use for instead
    // of expecting data at a fixed offset.
    std::string body = "WAVE" + std::string("fmt ") + Le(static_cast<std::uint32_t>(fmt.size()), 4) + fmt + "LIST" +
                       Le(4, 4) + "INFO" + "data" +
                       Le(static_cast<std::uint32_t>(declaredData < 0 ? dataBytes : declaredData), 4) + data;
    return "RIFF" + Le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

TEST(WavFile, ReadsTheFormatsItCanPlay)
{
    struct Case {
        const char* name;
        std::string file;
        PcmFormat::Sample sample;
        int channels, rate;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"16-bit mono", Wav(1, 1, 22050, 16, 2000), PcmFormat::Sample::S16, 1, 22050, 2000},
        {"8-bit stereo", Wav(1, 2, 8000, 8, 300), PcmFormat::Sample::U8, 2, 8000, 300},
        {"float", Wav(3, 1, 44100, 32, 400), PcmFormat::Sample::F32, 1, 44100, 400},
        {"extensible 24-bit", Wav(0xFFFE, 2, 48000, 24, 600, -1, 40), PcmFormat::Sample::S24, 2, 48000, 600},
        // A writer that never closed its file leaves the data size open.
        {"open-ended data", Wav(1, 1, 22050, 16, 1000, 0x7FFFFFFF), PcmFormat::Sample::S16, 1, 22050, 1000},
        {"odd tail dropped", Wav(1, 1, 22050, 16, 1001), PcmFormat::Sample::S16, 1, 22050, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sound = ParseWav(c.file);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->format.sample, c.sample);
        EXPECT_EQ(sound->format.channels, c.channels);
        EXPECT_EQ(sound->format.rate, c.rate);
        EXPECT_EQ(sound->bytes.size(), c.bytes);
    }
    // 44100 bytes are 22050 two-byte samples, one second at this rate.
    EXPECT_NEAR(ParseWav(Wav(1, 1, 22050, 16, 44100))->Seconds(), 1.0, 1e-9);
}

TEST(WavFile, RefusesWhatIsNoPlayableWav)
{
    // Cutting it to 20 bytes leaves the RIFF header, WAVE and the fmt chunk's name and length, but
    // none of its fields.
    const std::string good = Wav(1, 1, 22050, 16, 100);
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "this is not a sound file at all"},
        {"cut in the header", good.substr(0, 20)},
        {"compressed", Wav(2, 1, 22050, 4, 100)},
        {"12-bit", Wav(1, 1, 22050, 12, 100)},
        {"no channels", Wav(1, 0, 22050, 16, 100)},
        {"data before fmt", "RIFF" + Le(12, 4) + "WAVE" + "data" + Le(0, 4)},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ParseWav(file));
    }
}

TEST(VoiceSettings, RateAndVolumeInTheEnginesUnits)
{
    // The expected values rise by 9.5 words per minute a step up to 175 and by 27.5 above it, with
    // the offset cut toward zero: 3 steps are 82.5, so 257. Rates beyond -10 and 10 stay at 80 and
    // 450.
    const std::pair<int, int> rates[] = {{-10, 80}, {-1, 166}, {0, 175}, {3, 257}, {10, 450}, {25, 450}, {-99, 80}};
    for (auto [rate, wpm] : rates)
        EXPECT_EQ(RateToWordsPerMinute(rate), wpm) << rate;
    // Volumes pass through unchanged between 0 and 200, so 150 is louder than the normal 100;
    // values outside are held at the nearer end.
    const std::pair<int, int> volumes[] = {{0, 0}, {75, 75}, {100, 100}, {150, 150}, {500, 200}, {-3, 0}};
    for (auto [volume, amplitude] : volumes)
        EXPECT_EQ(VolumeToAmplitude(volume), amplitude) << volume;
}

} // namespace
} // namespace quen
