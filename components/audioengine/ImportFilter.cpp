// Import filters: testing and opening a file, and the decoding task's worker.
#include "ImportFilter.h"

#include "core/Automation.h"

#include <cstring>

namespace audioengine {
namespace {

const ImportFilterKind kSndFile = {"Archivos de sonido (*.wav;*.aif;*.aiff;*.flac;*.ogg)",
                                   "*.wav;*.aif;*.aiff;*.flac;*.ogg", 10, MakeSndFileDecoder};
const ImportFilterKind kFFmpeg = {
    "Archivos de audio comprimido (*.mp3;*.m4a;*.aac;*.wma;*.mp2;*.ac3;*.opus;*.mka)",
    "*.mp3;*.m4a;*.aac;*.wma;*.mp2;*.ac3;*.opus;*.mka", 0, MakeFFmpegDecoder};

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

CSndFileImportFilter::CSndFileImportFilter() : CImportFilter(kSndFile) {}
CFFmpegImportFilter::CFFmpegImportFilter() : CImportFilter(kFFmpeg) {}

CImportFilter::~CImportFilter() {
    cancel_ = true;
    Join();
}

void CImportFilter::Join() {
    if (worker_.joinable())
        worker_.join();
}

STDMETHODIMP CImportFilter::TestFile(BSTR path) {
    if (!path)
        return E_POINTER;
    std::unique_ptr<ImportDecoder> probe = kind_.makeDecoder();
    return SUCCEEDED(probe->Open(core::BstrToUtf8(path))) ? S_OK : S_FALSE;
}

STDMETHODIMP CImportFilter::Open(BSTR path, IAudioDevice* device) {
    if (!path || !device)
        return E_POINTER;
    std::lock_guard<std::mutex> hold(lock_);
    if (running_)
        return E_UNEXPECTED;
    Join();
    std::unique_ptr<ImportDecoder> decoder = kind_.makeDecoder();
    const std::string utf8 = core::BstrToUtf8(path);
    if (HRESULT hr = decoder->Open(utf8); FAILED(hr))
        return hr;
    decoder_ = std::move(decoder);
    device_ = device;
    fileName_ = BaseName(utf8);
    started_ = false;
    cancel_ = false;
    progress_ = 0.0f;
    result_ = S_FALSE;
    return S_OK;
}

STDMETHODIMP CImportFilter::GetFilterInfo(BSTR* description, BSTR* extensions) {
    if (!description || !extensions)
        return E_POINTER;
    *description = core::AllocBstrUtf8(kind_.description);
    *extensions = core::AllocBstrUtf8(kind_.extensions);
    return S_OK;
}

STDMETHODIMP CImportFilter::Close() {
    std::lock_guard<std::mutex> hold(lock_);
    cancel_ = true;
    Join();
    decoder_.reset();
    device_ = nullptr;
    return S_OK;
}

STDMETHODIMP CImportFilter::GetPriority(short* priority) {
    if (!priority)
        return E_POINTER;
    *priority = kind_.priority;
    return S_OK;
}

STDMETHODIMP CImportFilter::GetFormat(long* rate, short* channels) {
    if (!rate || !channels)
        return E_POINTER;
    std::lock_guard<std::mutex> hold(lock_);
    if (!decoder_)
        return E_UNEXPECTED;
    *rate = decoder_->Format().rate;
    *channels = decoder_->Format().channels;
    return S_OK;
}

STDMETHODIMP CImportFilter::GetSampleType(short* sampleType) {
    if (!sampleType)
        return E_POINTER;
    std::lock_guard<std::mutex> hold(lock_);
    if (!decoder_)
        return E_UNEXPECTED;
    *sampleType = decoder_->Format().sampleType;
    return S_OK;
}

STDMETHODIMP CImportFilter::Start() {
    std::lock_guard<std::mutex> hold(lock_);
    if (!decoder_ || started_)
        return E_UNEXPECTED;
    started_ = true;
    running_ = true;
    try {
        worker_ = std::thread([this] { Work(); });
    } catch (const std::system_error&) {
        running_ = false;
        result_ = E_OUTOFMEMORY;
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

STDMETHODIMP CImportFilter::Cancel() {
    cancel_ = true;
    return S_OK;
}

STDMETHODIMP CImportFilter::IsRunning(VARIANT_BOOL* running) {
    if (!running)
        return E_POINTER;
    *running = running_ ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CImportFilter::GetProgress(float* progress) {
    if (!progress)
        return E_POINTER;
    *progress = progress_;
    return S_OK;
}

STDMETHODIMP CImportFilter::GetName(BSTR* name) {
    if (!name)
        return E_POINTER;
    std::lock_guard<std::mutex> hold(lock_);
    *name = core::AllocBstrUtf8("Importación de audio: " + fileName_);
    return S_OK;
}

STDMETHODIMP CImportFilter::GetResult(HRESULT* result) {
    if (!result)
        return E_POINTER;
    *result = running_ ? S_FALSE : result_.load();
    return S_OK;
}

void CImportFilter::Work() {
    HRESULT hr = E_FAIL;
    try {
        hr = Decode();
    } catch (const std::bad_alloc&) {
        hr = E_OUTOFMEMORY;
    }
    result_ = hr;
    running_ = false;
}

// Runs on the worker: every block into the device, Stop only when the whole file got there.
HRESULT CImportFilter::Decode() {
    const DecodedFormat format = decoder_->Format();
    if (HRESULT hr = device_->SetFormat(format.rate, format.channels); FAILED(hr))
        return hr;
    if (HRESULT hr = device_->Start(); FAILED(hr))
        return hr;
    std::vector<float> block;
    for (;;) {
        if (cancel_)
            return E_ABORT;
        HRESULT hr = decoder_->Read(block);
        if (FAILED(hr))
            return hr;
        if (hr == S_FALSE)
            break;
        SAFEARRAY* psa = SafeArrayCreateVector(VT_R4, 0, ULONG(block.size()));
        if (!psa)
            return E_OUTOFMEMORY;
        void* raw = nullptr;
        if (SUCCEEDED(SafeArrayAccessData(psa, &raw))) {
            std::memcpy(raw, block.data(), block.size() * sizeof(float));
            SafeArrayUnaccessData(psa);
        }
        hr = device_->TakeBlock(psa);
        SafeArrayDestroy(psa);
        if (FAILED(hr))
            return hr;
        progress_ = decoder_->Progress();
    }
    if (cancel_)
        return E_ABORT;
    progress_ = 1.0f;
    return device_->Stop();
}

} // namespace audioengine
