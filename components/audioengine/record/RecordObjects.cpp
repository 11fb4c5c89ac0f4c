// The recorder over a capture source, and the writer over libsndfile.
#include "RecordObjects.h"

#include "registry/ProfileSettings.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace audioengine {

// ---- recorder ---------------------------------------------------------------------------------

STDMETHODIMP CAudioRecorder::SetFormat(long rate, short channels, short) {
    if (rate <= 0 || channels < 1 || channels > 2)
        return E_INVALIDARG;
    rate_ = rate;
    channels_ = channels;
    return S_OK;
}

STDMETHODIMP CAudioRecorder::SelectInput(long index) {
    if (index != 0)
        return E_INVALIDARG;
    if (input_.empty())
        input_ = registry::ProfileSettings("Pellix", "Fenmarrow")
                     .GetProfileString(kRecordSection, kRecordInputEntry, kDefaultRecordInput);
    return S_OK;
}

STDMETHODIMP CAudioRecorder::StartCapture() {
    if (input_.empty())
        SelectInput(0);
    source_ = CaptureSource::Open(input_, int(rate_), channels_, &error_);
    frames_ = 0;
    lost_ = 0;
    return source_ ? S_OK : E_FAIL;
}

STDMETHODIMP CAudioRecorder::StopCapture() {
    source_.reset();
    return S_OK;
}

STDMETHODIMP CAudioRecorder::ReadBlock(long, long, SAFEARRAY** block) {
    if (!block)
        return E_POINTER;
    if (!source_)
        return E_UNEXPECTED;
    std::vector<float> samples;
    if (!source_->Read(samples, kRecordBlockFloats)) {
        error_ = "la entrada de grabación ha fallado o no responde";
        return E_FAIL;
    }
    SAFEARRAY* array = *block;
    if (array) {
        SAFEARRAYBOUND bound{ULONG(samples.size()), 0};
        if (FAILED(SafeArrayRedim(array, &bound)))
            return E_FAIL;
    } else {
        array = SafeArrayCreateVector(VT_R4, 0, ULONG(samples.size()));
        if (!array)
            return E_OUTOFMEMORY;
        *block = array;
    }
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data)))
        return E_FAIL;
    std::memcpy(data, samples.data(), samples.size() * sizeof(float));
    SafeArrayUnaccessData(array);
    frames_ += LONGLONG(samples.size()) / channels_;
    lost_ = source_->LostBlocks();
    return S_OK;
}

STDMETHODIMP CAudioRecorder::GetFormat(long* rate, short* channels) {
    if (!rate || !channels)
        return E_POINTER;
    *rate = rate_;
    *channels = channels_;
    return S_OK;
}

STDMETHODIMP CAudioRecorder::GetLength(LONGLONG* length) {
    if (!length)
        return E_POINTER;
    *length = frames_.load();
    return S_OK;
}

// ---- writer -----------------------------------------------------------------------------------

STDMETHODIMP CAudioRecordWriter::SetDevice(IAudioDevice* device) {
    std::lock_guard lock(lock_);
    device_ = device;
    return S_OK;
}

STDMETHODIMP CAudioRecordWriter::SetBitsPerSample(short bits) {
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return E_INVALIDARG;
    std::lock_guard lock(lock_);
    bits_ = bits;
    return S_OK;
}

STDMETHODIMP CAudioRecordWriter::SetTargetFile(BSTR path) {
    std::lock_guard lock(lock_);
    target_ = core::BstrToUtf8(path);
    return target_.empty() ? E_INVALIDARG : S_OK;
}

STDMETHODIMP CAudioRecordWriter::SetFormat(long rate, short channels) {
    if (rate <= 0 || channels < 1 || channels > 2)
        return E_INVALIDARG;
    std::lock_guard lock(lock_);
    rate_ = rate;
    channels_ = channels;
    return device_ ? device_->SetFormat(rate, channels) : S_OK;
}

STDMETHODIMP CAudioRecordWriter::Start() {
    std::lock_guard lock(lock_);
    if (rate_ <= 0 || target_.empty())
        return E_UNEXPECTED;
    if (file_)
        return E_UNEXPECTED;
    const std::filesystem::path target(target_);
    partial_ = (target.parent_path() / ("." + target.filename().string() + ".partial")).string();
    SF_INFO info{};
    info.samplerate = int(rate_);
    info.channels = channels_;
    info.format = SF_FORMAT_WAV | (bits_ == 8    ? SF_FORMAT_PCM_U8
                                   : bits_ == 24 ? SF_FORMAT_PCM_24
                                   : bits_ == 32 ? SF_FORMAT_FLOAT
                                                 : SF_FORMAT_PCM_16);
    file_ = sf_open(partial_.c_str(), SFM_WRITE, &info);
    if (!file_)
        return STG_E_ACCESSDENIED;
    if (device_) {
        if (HRESULT hr = device_->Start(); FAILED(hr)) {
            CloseAndDiscard();
            return hr;
        }
    }
    return S_OK;
}

STDMETHODIMP CAudioRecordWriter::TakeBlock(SAFEARRAY* block) {
    std::lock_guard lock(lock_);
    if (!file_)
        return E_UNEXPECTED;
    if (!block || block->vt != VT_R4)
        return E_INVALIDARG;
    LONG lo = 0, hi = -1;
    SafeArrayGetLBound(block, 1, &lo);
    SafeArrayGetUBound(block, 1, &hi);
    const sf_count_t count = sf_count_t(hi - lo + 1);
    void* data = nullptr;
    if (count > 0) {
        if (FAILED(SafeArrayAccessData(block, &data)))
            return E_FAIL;
        const sf_count_t frames = count / channels_;
        const sf_count_t written = sf_writef_float(file_, static_cast<const float*>(data), frames);
        SafeArrayUnaccessData(block);
        if (written != frames)
            return STG_E_MEDIUMFULL;
    }
    return device_ ? device_->TakeBlock(block) : S_OK;
}

STDMETHODIMP CAudioRecordWriter::Stop() {
    std::lock_guard lock(lock_);
    if (!file_)
        return E_UNEXPECTED;
    sf_write_sync(file_);
    const bool closed = sf_close(file_) == 0;
    file_ = nullptr;
    std::error_code ec;
    if (!closed || (std::filesystem::rename(partial_, target_, ec), ec)) {
        ::unlink(partial_.c_str());
        return STG_E_WRITEFAULT;
    }
    return device_ ? device_->Stop() : S_OK;
}

STDMETHODIMP CAudioRecordWriter::Discard() {
    std::lock_guard lock(lock_);
    if (!file_)
        return S_FALSE;
    CloseAndDiscard(); // the engine keeps no recording either: its run is never stopped
    return S_OK;
}

void CAudioRecordWriter::CloseAndDiscard() {
    if (file_)
        sf_close(file_);
    file_ = nullptr;
    if (!partial_.empty())
        ::unlink(partial_.c_str());
}

void CAudioRecordWriter::OnFinalRelease() {
    std::lock_guard lock(lock_);
    CloseAndDiscard(); // a recording never stopped leaves no file
}

} // namespace audioengine
