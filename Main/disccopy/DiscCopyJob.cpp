// The disc copy's worker and its copy functions.
#include "DiscCopyJob.h"

#include "ChunkWriter.h"

#include "EngineText.h"

#include "com/Com.h"
#include "core/ComPtr.h"
#include "core/Text.h"
#include "mediafilters/Wexbridge.h"
#include "mediagraph/FilterInterfaces.h"
#include "mediagraph/GraphInterfaces.h"
#include "system/KnownFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

namespace disccopy {
namespace fs = std::filesystem;
namespace text = discengines::text;
namespace {

std::string Upper(std::string name) {
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return name;
}

bool IsVob(const std::string& path) {
    return path.size() >= 4 && Upper(path.substr(path.size() - 4)) == ".VOB";
}

std::string Join(const std::string& folder, const std::string& name) { return folder.empty() ? name : folder + "/" + name; }

// The source of one file's bytes: the VOB reader or the disc file.
class ChunkSource {
public:
    virtual ~ChunkSource() = default;
    virtual std::uint64_t Size() const = 0;
    virtual bool Read(std::uint64_t offset, std::uint8_t* buffer, std::size_t count) = 0;
};

class VobSource : public ChunkSource {
public:
    HRESULT Open(const std::string& path) {
        HRESULT hr = CoCreateInstance(CLSID_VobReader, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                      filter_.GetVoidAddress());
        if (FAILED(hr))
            return hr;
        auto source = filter_.As<IFileSourceFilter>();
        reader_ = filter_.As<IVobReader>();
        if (!source || !reader_)
            return E_FAIL;
        const std::u16string name = core::Utf8ToUtf16(path);
        LONGLONG size = 0;
        if (FAILED(hr = source->Load(name.c_str(), nullptr)) || FAILED(hr = reader_->SetPointer(0)) ||
            FAILED(hr = reader_->GetSize(&size)))
            return hr;
        size_ = size < 0 ? 0 : std::uint64_t(size);
        return S_OK;
    }
    std::uint64_t Size() const override { return size_; }
    bool Read(std::uint64_t, std::uint8_t* buffer, std::size_t count) override {
        // The reader keeps its own position, which every read advances.
        return reader_->Read(buffer, long(count)) == S_OK;
    }

private:
    ComPtr<IBaseFilter> filter_;
    ComPtr<IVobReader> reader_;
    std::uint64_t size_ = 0;
};

class FileSource : public ChunkSource {
public:
    explicit FileSource(std::unique_ptr<discfiles::IDiscFile> file) : file_(std::move(file)) {}
    std::uint64_t Size() const override { return file_->Size(); }
    bool Read(std::uint64_t offset, std::uint8_t* buffer, std::size_t count) override {
        std::size_t done = 0;
        return file_->ReadAt(offset, buffer, count, &done) && done == count;
    }

private:
    std::unique_ptr<discfiles::IDiscFile> file_;
};

} // namespace

std::string StagingFolderOf(const std::string& burnFolder) { return (fs::path(burnFolder) / "Copia de disco").string(); }

std::string VideoDvdBurnFolder() {
    std::string appData;
    if (FAILED(sys::GetKnownFolder(CSIDL_APPDATA, appData)) || appData.empty())
        return {};
    const fs::path folder = fs::path(appData) / "Castrona" / "Sarvodan" / "DVD Video Burning";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec) ? folder.string() : std::string();
}

std::uint64_t GetFolderSize(discfiles::IDiscFileSystem& disc, const std::string& folder) {
    std::uint64_t total = 0;
    for (const discfiles::DirEntry& entry : disc.List(folder))
        total += entry.isFolder ? GetFolderSize(disc, Join(folder, entry.name)) : entry.size;
    return total;
}

HRESULT CopyDiscFile(discfiles::IDiscFileSystem& disc, const std::string& source, const std::string& destination,
                     CopyCounters& counters, std::string& reason) {
    std::unique_ptr<ChunkSource> input;
    if (IsVob(source)) {
        auto vob = std::make_unique<VobSource>();
        if (FAILED(vob->Open(discfiles::JoinDiscPath(disc.Id(), source)))) {
            reason = text::CannotRead(source, "el lector de VOB no lo abre");
            return E_FAIL;
        }
        input = std::move(vob);
    } else {
        auto file = disc.Open(source);
        if (!file) {
            reason = text::CannotRead(source, "no se puede abrir");
            return E_FAIL;
        }
        input = std::make_unique<FileSource>(std::move(file));
    }
    const int fd = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = text::CannotWrite(destination, text::SystemReason(errno));
        return E_FAIL;
    }
    const std::uint64_t size = input->Size();
    HRESULT hr = S_OK;
    CChunkWriter writer(fd, counters.copied);
    for (std::uint64_t at = 0; at < size && !counters.cancel.load();) {
        std::vector<std::uint8_t>* chunk = writer.Take();
        if (!chunk)
            break; // a write failed; Finish says why
        const std::size_t n = std::size_t(std::min<std::uint64_t>(CChunkWriter::kChunk, size - at));
        if (!input->Read(at, chunk->data(), n)) {
            writer.Return(chunk);
            reason = text::CannotRead(source, "el disco está dañado o incompleto");
            hr = E_FAIL;
            break;
        }
        writer.Push(chunk, n);
        at += n;
    }
    if (const int error = writer.Finish(); error != 0 && SUCCEEDED(hr)) {
        reason = text::CannotWrite(destination, text::SystemReason(error));
        hr = E_FAIL;
    }
    if (::close(fd) != 0 && SUCCEEDED(hr)) {
        reason = text::CannotWrite(destination, text::SystemReason(errno));
        hr = E_FAIL;
    }
    return hr;
}

HRESULT CopyFolder(discfiles::IDiscFileSystem& disc, const std::string& source, const std::string& destination,
                   CopyCounters& counters, std::string& reason) {
    std::error_code ec;
    fs::create_directories(destination, ec);
    if (ec) {
        reason = text::CannotWrite(destination, text::SystemReason(ec.value()));
        return E_FAIL;
    }
    for (const discfiles::DirEntry& entry : disc.List(source)) {
        if (counters.cancel.load())
            return S_FALSE;
        const std::string from = Join(source, entry.name);
        const std::string to = (fs::path(destination) / Upper(entry.name)).string();
        const HRESULT hr = entry.isFolder ? CopyFolder(disc, from, to, counters, reason)
                                          : CopyDiscFile(disc, from, to, counters, reason);
        if (hr != S_OK)
            return hr;
    }
    return counters.cancel.load() ? S_FALSE : S_OK;
}

CDiscCopyJob::~CDiscCopyJob() {
    Cancel();
    Wait();
}

void CDiscCopyJob::Wait() {
    if (worker_.joinable())
        worker_.join();
}

CDiscCopyJob::StartResult CDiscCopyJob::Start(std::unique_ptr<discfiles::IDiscFileSystem> disc,
                                              const std::string& staging, std::string& reason) {
    Wait();
    bool video = false;
    if (disc)
        for (const discfiles::DirEntry& entry : disc->List(""))
            video = video || (entry.isFolder && discfiles::SameName(entry.name, "VIDEO_TS"));
    if (!video) {
        reason = disc ? disc->Id() : std::string();
        return StartResult::NotVideoDisc;
    }
    // A copy of its own: what an earlier copy left goes first.
    std::error_code ec;
    fs::remove_all(staging, ec);
    for (const char* sub : {"VIDEO_TS", "AUDIO_TS"}) {
        fs::create_directories(fs::path(staging) / sub, ec);
        if (ec) {
            reason = text::CannotWrite(staging, text::SystemReason(ec.value()));
            return StartResult::CannotStage;
        }
    }
    label_ = disc->Label();
    counters_.copied.store(0);
    counters_.cancel.store(false);
    total_.store(0);
    result_.store(S_OK);
    reason_.clear();
    done_.store(false);
    worker_ = std::thread(&CDiscCopyJob::Run, this, std::move(disc), staging);
    return StartResult::Started;
}

void CDiscCopyJob::Run(std::unique_ptr<discfiles::IDiscFileSystem> disc, std::string staging) {
    CoInitialize(nullptr);
    // Only the disc's video and audio folders are copied (and later burnt).
    std::vector<std::pair<std::string, std::string>> folders;
    for (const discfiles::DirEntry& entry : disc->List(""))
        for (const char* name : {"VIDEO_TS", "AUDIO_TS"})
            if (entry.isFolder && discfiles::SameName(entry.name, name))
                folders.emplace_back(entry.name, (fs::path(staging) / name).string());
    std::uint64_t total = 0;
    for (const auto& folder : folders)
        total += GetFolderSize(*disc, folder.first);
    total_.store(total);
    HRESULT hr = E_FAIL;
    if (total == 0) {
        reason_ = text::CannotRead(disc->Id(), "el disco no contiene datos");
    } else {
        hr = S_OK;
        for (const auto& [from, to] : folders)
            if (hr == S_OK)
                hr = CopyFolder(*disc, from, to, counters_, reason_);
    }
    disc.reset();
    CoUninitialize();
    result_.store(hr);
    done_.store(true, std::memory_order_release);
}

} // namespace disccopy
