// CLAMEWriterFilter: chunks of 16-bit samples through the encoder into the file.
#include "LameWriterFilter.h"

#include "AudioFormat.h"
#include "SampleConvert.h"

#include <cstring>

namespace wexbridge {

CLAMEWriterFilter::CLAMEWriterFilter() : CFileSinkRenderer(u"LAME Writer", CLSID_LAMEWriterFilter) {
    config_.dwBitrate = 128;
    config_.nPreset = -1;
    config_.dwMpegVersion = MPEG_VERSION_AUTO; // 16, 22.05 and 24 kHz need MPEG-2
    config_.bOriginal = TRUE;
    config_.bWriteVBRHeader = TRUE;
}

HRESULT CLAMEWriterFilter::CheckMediaType(const mg::CMediaType& mt) {
    WAVEFORMATEX f{};
    HRESULT hr = CheckAudioType(mt, &f);
    if (FAILED(hr))
        return hr;
    return f.nChannels <= 2 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CLAMEWriterFilter::SetMediaType(const mg::CMediaType& mt) {
    HRESULT hr = CheckMediaType(mt);
    return FAILED(hr) ? hr : CheckAudioType(mt, &format_);
}

HRESULT CLAMEWriterFilter::OnStartStreaming() {
    if (FAILED(file_.Create(FileName())))
        return E_FAIL;
    config_.dwSampleRate = format_.nSamplesPerSec;
    config_.nMode = LONG(format_.nChannels == 1 ? BE_MP3_MODE_MONO : BE_MP3_MODE_STEREO);
    DWORD bufferSize = 0;
    if (beInitStream(&config_, &chunk_, &bufferSize, &stream_) != BE_ERR_SUCCESSFUL) {
        stream_ = nullptr;
        file_.Close();
        return kEncoderFailure;
    }
    mp3_.assign(bufferSize, 0);
    pcm_.assign(chunk_, 0);
    pending_ = 0;
    partialFrame_.clear();
    return S_OK;
}

void CLAMEWriterFilter::CloseStream() {
    if (stream_)
        beCloseStream(stream_);
    stream_ = nullptr;
}

HRESULT CLAMEWriterFilter::EncodePending() {
    DWORD bytes = 0;
    if (beEncodeChunk(stream_, DWORD(pending_), pcm_.data(), mp3_.data(), &bytes) != BE_ERR_SUCCESSFUL) {
        CloseStream();
        return kEncoderFailure;
    }
    pending_ = 0;
    return bytes ? file_.Write(mp3_.data(), bytes) : S_OK;
}

HRESULT CLAMEWriterFilter::DoRenderSample(IMediaSample* sample) {
    if (!file_.IsOpen() || !stream_)
        return S_OK;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    long length = sample->GetActualDataLength();
    if (!data || length <= 0)
        return S_OK;
    // Whole input frames only: keep a frame split across samples for the next one.
    std::vector<BYTE> joined;
    if (!partialFrame_.empty()) {
        joined = std::move(partialFrame_);
        joined.insert(joined.end(), data, data + length);
        data = joined.data();
        length = long(joined.size());
    }
    long whole = length - length % format_.nBlockAlign;
    partialFrame_.assign(data + whole, data + length);
    std::size_t values = SampleCount(format_, whole);
    const bool native16 =
        format_.wFormatTag == WAVE_FORMAT_PCM && PcmSampleBytes(format_.wBitsPerSample) == 2;
    if (!native16) {
        work_.resize(values);
        ToFloats(format_, data, work_.data(), values);
    }
    std::size_t done = 0;
    while (done < values) {
        std::size_t n = std::min(values - done, std::size_t(chunk_) - pending_);
        if (native16)
            std::memcpy(&pcm_[pending_], data + done * 2, n * 2);
        else
            FloatToPcm(&work_[done], &pcm_[pending_], n, 16);
        pending_ += n;
        done += n;
        if (pending_ == chunk_) {
            HRESULT hr = EncodePending();
            if (FAILED(hr))
                return hr;
        }
    }
    return S_OK;
}

HRESULT CLAMEWriterFilter::OnStopStreaming() {
    if (!file_.IsOpen()) {
        CloseStream();
        return S_OK;
    }
    HRESULT hr = S_OK;
    if (stream_ && pending_ > 0)
        hr = EncodePending(); // the last, partial chunk is encoded too
    if (SUCCEEDED(hr) && stream_) {
        DWORD bytes = 0;
        if (beDeinitStream(stream_, mp3_.data(), &bytes) != BE_ERR_SUCCESSFUL)
            hr = kEncoderFailure;
        else if (bytes)
            hr = file_.Write(mp3_.data(), bytes);
    }
    bool flushed = SUCCEEDED(hr) && stream_;
    CloseStream();
    HRESULT closed = file_.Close();
    if (SUCCEEDED(hr))
        hr = closed;
    if (SUCCEEDED(hr) && flushed && beWriteVBRHeader(file_.Path().c_str()) != BE_ERR_SUCCESSFUL)
        hr = STG_E_WRITEFAULT;
    mp3_.clear();
    pcm_.clear();
    if (FAILED(hr))
        NotifyEvent(EC_ERRORABORT, hr, 0);
    return hr;
}

} // namespace wexbridge
