#include "announce/live/audio_output.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <vector>

namespace quen {
namespace {

pa_sample_format_t PulseSample(PcmFormat::Sample sample)
{
    switch (sample) {
    case PcmFormat::Sample::U8: return PA_SAMPLE_U8;
    case PcmFormat::Sample::S16: return PA_SAMPLE_S16LE;
    case PcmFormat::Sample::S24: return PA_SAMPLE_S24LE;
    case PcmFormat::Sample::S32: return PA_SAMPLE_S32LE;
    case PcmFormat::Sample::F32: return PA_SAMPLE_FLOAT32LE;
    }
    return PA_SAMPLE_S16LE;
}

class PulseOutput final : public AudioOutput {
public:
    explicit PulseOutput(std::string name) : name_(std::move(name)) {}
    ~PulseOutput() override { Close(); }

    bool Open(const PcmFormat& format, std::string* error) override
    {
        Close();
        pa_sample_spec spec{};
        spec.format = PulseSample(format.sample);
        spec.rate = static_cast<std::uint32_t>(format.rate);
        spec.channels = static_cast<std::uint8_t>(format.channels);
        // A short target buffer keeps a cut-off quick. The server's own start
        // threshold stays: without it, sound written after an underrun lands
        // behind the play position and is skipped.
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(60 * 1000, &spec));
        attr.prebuf = static_cast<std::uint32_t>(-1);
        attr.minreq = static_cast<std::uint32_t>(-1);
        attr.fragsize = static_cast<std::uint32_t>(-1);
        int code = 0;
        spec_ = spec;
        stream_ = pa_simple_new(nullptr, "quenvarith", PA_STREAM_PLAYBACK, nullptr, name_.c_str(), &spec, nullptr,
                                &attr, &code);
        if (!stream_ && error)
            *error = pa_strerror(code);
        return stream_ != nullptr;
    }

    bool Write(const std::uint8_t* data, std::size_t bytes) override
    {
        int code = 0;
        return stream_ && pa_simple_write(stream_, data, bytes, &code) == 0;
    }

    void Drain() override
    {
        int code = 0;
        if (stream_)
            pa_simple_drain(stream_, &code);
    }

    void Prime() override
    {
        // A new stream takes its time to start playing (over a second on some
        // servers); a few milliseconds of silence pay that at start-up.
        if (!stream_)
            return;
        const std::vector<std::uint8_t> silence(pa_usec_to_bytes(10 * 1000, &spec_), 0);
        int code = 0;
        if (pa_simple_write(stream_, silence.data(), silence.size(), &code) == 0)
            pa_simple_drain(stream_, &code);
    }

    void Flush() override
    {
        int code = 0;
        if (stream_)
            pa_simple_flush(stream_, &code);
    }

private:
    void Close()
    {
        if (stream_)
            pa_simple_free(stream_);
        stream_ = nullptr;
    }

    std::string name_;
    pa_sample_spec spec_{};
    pa_simple* stream_ = nullptr;
};

} // namespace

std::unique_ptr<AudioOutput> MakePulseOutput(std::string streamName)
{
    return std::make_unique<PulseOutput>(std::move(streamName));
}

} // namespace quen
