// The libsndfile decoder: sf_readf_float in blocks, the file's own frame count for progress.
#include "ImportDecoder.h"

#include "audioengine/AudioEngine.h"

#include <sndfile.h>

namespace audioengine {
namespace {

constexpr sf_count_t kBlockFrames = 16384;

short SampleTypeOf(int subtype) {
    switch (subtype) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return AUDIO_SAMPLE_8BIT;
    case SF_FORMAT_PCM_16:
        return AUDIO_SAMPLE_16BIT;
    case SF_FORMAT_PCM_24:
        return AUDIO_SAMPLE_24BIT;
    default:
        return AUDIO_SAMPLE_FLOAT; // 32-bit, float, double, Vorbis
    }
}

bool IsOurFormat(int format) {
    switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_AIFF:
    case SF_FORMAT_FLAC:
        return true;
    case SF_FORMAT_OGG:
        return (format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS;
    default:
        return false;
    }
}

class SndFileDecoder final : public ImportDecoder {
public:
    ~SndFileDecoder() override {
        if (file_)
            sf_close(file_);
    }

    HRESULT Open(const std::string& path) override {
        SF_INFO info{};
        file_ = sf_open(path.c_str(), SFM_READ, &info);
        if (!file_)
            return E_FAIL;
        if (!IsOurFormat(info.format) || info.samplerate <= 0 || info.channels <= 0 || info.channels > 32767)
            return E_FAIL;
        format_ = {long(info.samplerate), short(info.channels), SampleTypeOf(info.format & SF_FORMAT_SUBMASK)};
        frames_ = info.frames;
        return S_OK;
    }

    HRESULT Read(std::vector<float>& out) override {
        out.resize(std::size_t(kBlockFrames) * std::size_t(format_.channels));
        const sf_count_t got = sf_readf_float(file_, out.data(), kBlockFrames);
        if (got < 0 || sf_error(file_) != SF_ERR_NO_ERROR) {
            out.clear();
            return E_FAIL;
        }
        out.resize(std::size_t(got) * std::size_t(format_.channels));
        done_ += got;
        return got > 0 ? S_OK : S_FALSE;
    }

    float Progress() const override { return frames_ > 0 ? float(double(done_) / double(frames_)) : 0.0f; }

private:
    SNDFILE* file_ = nullptr;
    sf_count_t frames_ = 0;
    sf_count_t done_ = 0;
};

} // namespace

std::unique_ptr<ImportDecoder> MakeSndFileDecoder() {
    return std::make_unique<SndFileDecoder>();
}

} // namespace audioengine
