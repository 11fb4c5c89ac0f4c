// The stock filters in graphs: File Source -> (a pull-to-push test filter) -> File Writer copies a
// file byte for byte (checked with cmp), also when the chunks arrive out of order; write failures
// (full disk, read-only folder) end in EC_ERRORABORT without EC_COMPLETE; the source's subtype
// comes from the content; null renderers complete.
#include "FileStream.h"
#include "StockFilters.h"
#include "com/Com.h"
#include "core/Text.h"
#include "mediagraph/MediaGraph.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr CLSID CLSID_TestPusher = MakeGuid("6F1D0020-0000-4000-8000-000000000020");
constexpr long kChunk = 64 * 1024;

class CPusher;

// Input pin pulling from an IAsyncReader.
class CPullPin : public mg::CBaseInputPin {
public:
    CPullPin(mg::CBaseFilter* f) : CBaseInputPin(f, u"Input", u"Input") {}
    HRESULT CheckMediaType(const mg::CMediaType& mt) override { return mt.majortype == MEDIATYPE_Stream ? S_OK : S_FALSE; }
    HRESULT CheckConnect(IPin* pin) override {
        HRESULT hr = CBaseInputPin::CheckConnect(pin);
        if (FAILED(hr))
            return hr;
        reader = ComPtr<IPin>(pin).As<IAsyncReader>();
        return reader ? S_OK : E_NOINTERFACE;
    }
    HRESULT BreakConnect() override {
        reader = nullptr;
        return CBaseInputPin::BreakConnect();
    }
    ComPtr<IAsyncReader> reader;
};

// Pushes the stream in chunks whose media times carry their byte offsets; `reverse` sends the
// last chunk first.
class CPushStream : public mg::CSourceStream {
public:
    CPushStream(mg::CSource* f, CPullPin* in, bool reverse) : CSourceStream(f, u"Output", u"Out"), in_(in), reverse_(reverse) {}
    HRESULT CheckMediaType(const mg::CMediaType& mt) override { return mt.majortype == MEDIATYPE_Stream ? S_OK : S_FALSE; }
    HRESULT GetMediaType(int position, mg::CMediaType* mt) override {
        if (position != 0)
            return VFW_S_NO_MORE_ITEMS;
        *mt = mg::CMediaType(MEDIATYPE_Stream);
        return S_OK;
    }
    HRESULT DecideBufferSize(IMemAllocator* a, ALLOCATOR_PROPERTIES*) override {
        ALLOCATOR_PROPERTIES want{4, kChunk, 1, 0}, got{};
        return a->SetProperties(&want, &got);
    }
    HRESULT OnThreadStartPlay() override {
        LONGLONG avail = 0;
        next_ = 0;
        return in_->reader ? in_->reader->Length(&total_, &avail) : VFW_E_NOT_CONNECTED;
    }
    HRESULT FillBuffer(IMediaSample* s) override {
        LONGLONG chunks = (total_ + kChunk - 1) / kChunk;
        if (next_ >= chunks)
            return S_FALSE;
        LONGLONG index = reverse_ ? chunks - 1 - next_ : next_;
        ++next_;
        LONGLONG pos = index * kChunk;
        LONG len = LONG(std::min<LONGLONG>(kChunk, total_ - pos));
        if (reverse_) {
            BYTE* p = nullptr;
            s->GetPointer(&p);
            HRESULT hr = in_->reader->SyncRead(pos, len, p);
            if (hr != S_OK)
                return FAILED(hr) ? hr : E_FAIL;
        } else {
            // Through the reader's worker: the request's times carry the byte range.
            REFERENCE_TIME t0 = pos * UNITS, t1 = (pos + len) * UNITS;
            s->SetTime(&t0, &t1);
            HRESULT hr = in_->reader->Request(s, DWORD_PTR(index));
            if (FAILED(hr))
                return hr;
            IMediaSample* done = nullptr;
            DWORD_PTR user = 0;
            hr = in_->reader->WaitForNext(5000, &done, &user);
            if (done)
                done->Release();
            if (FAILED(hr) || done != s || user != DWORD_PTR(index) || s->GetActualDataLength() != len)
                return FAILED(hr) ? hr : E_FAIL;
            s->SetTime(nullptr, nullptr);
        }
        s->SetActualDataLength(len);
        LONGLONG end = pos + len;
        s->SetMediaTime(&pos, &end);
        return S_OK;
    }

private:
    CPullPin* in_;
    bool reverse_;
    LONGLONG total_ = 0, next_ = 0;
};

class CPusher : public mg::CSource {
public:
    explicit CPusher(bool reverse) : CSource(u"Pusher", CLSID_TestPusher), in_(std::make_unique<CPullPin>(this)) {
        AddPin(std::make_unique<CPushStream>(this, in_.get(), reverse));
    }
    int GetPinCount() override { return 2; }
    mg::CBasePin* GetPin(int n) override { return n == 0 ? in_.get() : CSource::GetPin(n - 1); }

private:
    std::unique_ptr<CPullPin> in_;
};

ComPtr<IGraphBuilder> NewGraph() {
    stock::RegisterStockFilters();
    ComPtr<IGraphBuilder> g;
    EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, g.GetVoidAddress()), S_OK);
    return g;
}

ComPtr<IBaseFilter> Create(REFCLSID clsid) {
    stock::RegisterStockFilters();
    ComPtr<IBaseFilter> f;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IBaseFilter, f.GetVoidAddress()), S_OK);
    return f;
}

ComPtr<IPin> Pin(IBaseFilter* f, const char16_t* id) {
    ComPtr<IPin> p;
    f->FindPin(id, &p);
    return p;
}

long RunToEvent(IGraphBuilder* g, LONG_PTR* param1 = nullptr) {
    ComPtr<IGraphBuilder> gb(g);
    gb.As<IMediaFilter>()->SetSyncSource(nullptr);
    EXPECT_EQ(gb.As<IMediaControl>()->Run(), S_OK);
    auto me = gb.As<IMediaEvent>();
    for (int i = 0; i < 200; ++i) {
        long code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        if (me->GetEvent(&code, &p1, &p2, 50) != S_OK)
            continue;
        me->FreeEventParams(code, p1, p2);
        if (code == EC_COMPLETE || code == EC_ERRORABORT) {
            if (param1)
                *param1 = p1;
            return code;
        }
    }
    return 0;
}

fs::path TempDir(const char* name) {
    fs::path d = fs::temp_directory_path() / (std::string("stock-") + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

void WriteRandomFile(const fs::path& p, std::size_t size) {
    std::mt19937 rng(42);
    std::ofstream o(p, std::ios::binary);
    for (std::size_t i = 0; i < size; ++i)
        o.put(char(rng() & 0xFF));
}

// Builds File Source -> pusher -> File Writer for `in` -> `out`.
ComPtr<IGraphBuilder> CopyGraph(const fs::path& in, const fs::path& out, bool reverse) {
    auto g = NewGraph();
    ComPtr<IBaseFilter> src;
    std::u16string inPath = core::Utf8ToUtf16(in.string()), outPath = core::Utf8ToUtf16(out.string());
    EXPECT_EQ(g->AddSourceFilter(inPath.c_str(), nullptr, &src), S_OK);
    auto pusher = core::MakeCom<CPusher>(reverse);
    g->AddFilter(pusher, u"Pusher");
    ComPtr<IBaseFilter> writer = Create(CLSID_FileWriter);
    EXPECT_EQ(writer.As<IFileSinkFilter>()->SetFileName(outPath.c_str(), nullptr), S_OK);
    g->AddFilter(writer, u"File Writer");
    EXPECT_EQ(g->ConnectDirect(Pin(src, u"Output"), Pin(pusher, u"Input"), nullptr), S_OK);
    EXPECT_EQ(g->ConnectDirect(Pin(pusher, u"Out"), Pin(writer, u"in"), nullptr), S_OK);
    return g;
}

} // namespace

class FileCopy : public ::testing::TestWithParam<bool> {};

TEST_P(FileCopy, SourceToWriterCopiesByteForByte) {
    fs::path d = TempDir(GetParam() ? "rev" : "fwd");
    WriteRandomFile(d / "in.bin", 3 * 1024 * 1024 + 12345);
    auto g = CopyGraph(d / "in.bin", d / "out.bin", GetParam());
    EXPECT_EQ(RunToEvent(g), EC_COMPLETE);
    EXPECT_EQ(g.As<IMediaControl>()->Stop(), S_OK);
    std::string cmd = "cmp -s '" + (d / "in.bin").string() + "' '" + (d / "out.bin").string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    fs::remove_all(d);
}

bool FileIsOpen(const fs::path& p) {
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (fs::read_symlink(e.path(), ec) == p)
            return true;
    }
    return false;
}

TEST(FileWriterStop, StopInMidStreamReturnsWithTheFileClosed) {
    fs::path d = TempDir("stop");
    WriteRandomFile(d / "in.bin", 8 * 1024 * 1024);
    for (int i = 0; i < 20; ++i) {
        auto g = CopyGraph(d / "in.bin", d / "out.bin", i % 2 == 1);
        g.As<IMediaFilter>()->SetSyncSource(nullptr);
        ASSERT_EQ(g.As<IMediaControl>()->Run(), S_OK);
        ASSERT_EQ(g.As<IMediaControl>()->Stop(), S_OK);
        EXPECT_FALSE(FileIsOpen(d / "out.bin"));
    }
    fs::remove_all(d);
}

INSTANTIATE_TEST_SUITE_P(Order, FileCopy, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Reverse" : "Forward"); });

struct WriteFailCase {
    const char* name;
    bool fullDisk; // else a read-only folder
};
void PrintTo(const WriteFailCase& c, std::ostream* os) { *os << c.name; }

class WriteFailure : public ::testing::TestWithParam<WriteFailCase> {};

TEST_P(WriteFailure, EndsInErrorAbortAndNoCompletion) {
    fs::path d = TempDir(GetParam().name);
    WriteRandomFile(d / "in.bin", 300000);
    fs::path target;
    if (GetParam().fullDisk) {
        target = "/dev/full";
    } else {
        fs::path ro = d / "ro";
        fs::create_directories(ro);
        ::chmod(ro.c_str(), 0555);
        // Permissions do not stop root; sysfs refuses new files to everyone.
        target = (::geteuid() == 0 ? fs::path("/sys") : ro) / "out.bin";
    }
    auto g = CopyGraph(d / "in.bin", target, false);
    LONG_PTR hr = 0;
    EXPECT_EQ(RunToEvent(g, &hr), EC_ERRORABORT);
    EXPECT_EQ(HRESULT(hr), GetParam().fullDisk ? STG_E_MEDIUMFULL : E_ACCESSDENIED);
    long code = 0;
    LONG_PTR p1, p2;
    EXPECT_EQ(g.As<IMediaEvent>()->GetEvent(&code, &p1, &p2, 100), E_ABORT);
    EXPECT_EQ(g.As<IMediaControl>()->Stop(), S_OK);
    if (!GetParam().fullDisk) {
        EXPECT_FALSE(fs::exists(target));
    }
    ::chmod((d / "ro").c_str(), 0755);
    fs::remove_all(d);
}

INSTANTIATE_TEST_SUITE_P(Where, WriteFailure,
                         ::testing::Values(WriteFailCase{"FullDisk", true}, WriteFailCase{"ReadOnlyFolder", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileSource, SubtypeComesFromTheContentAndMissingFilesFail) {
    fs::path d = TempDir("probe");
    struct Case {
        const char* file;
        const char* ffmpegArgs;
        GUID subtype;
    } cases[] = {
        {"a.mp4", "-f lavfi -i testsrc=size=64x48:rate=5:duration=0.4 -c:v mpeg4", MEDIASUBTYPE_MP4},
        {"a.mpg", "-f lavfi -i testsrc=size=64x48:rate=25:duration=0.4 -c:v mpeg2video -f vob", MEDIASUBTYPE_MPEG2_PROGRAM},
        {"a.avi", "-f lavfi -i testsrc=size=64x48:rate=5:duration=0.4 -c:v mpeg4", MEDIASUBTYPE_Avi},
        {"a.ts", "-f lavfi -i testsrc=size=64x48:rate=25:duration=0.4 -c:v mpeg2video", MEDIASUBTYPE_MPEG2_TRANSPORT},
    };
    for (const Case& c : cases) {
        std::string cmd = std::string("ffmpeg -v quiet -y ") + c.ffmpegArgs + " '" + (d / c.file).string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        // A misleading extension must not matter.
        fs::rename(d / c.file, d / (std::string(c.file) + ".dat"));
        auto g = NewGraph();
        ComPtr<IBaseFilter> src;
        std::u16string p = core::Utf8ToUtf16((d / (std::string(c.file) + ".dat")).string());
        ASSERT_EQ(g->AddSourceFilter(p.c_str(), nullptr, &src), S_OK);
        AM_MEDIA_TYPE mt{};
        LPOLESTR name = nullptr;
        ASSERT_EQ(src.As<IFileSourceFilter>()->GetCurFile(&name, &mt), S_OK);
        EXPECT_EQ(std::u16string(name), p);
        CoTaskMemFree(name);
        EXPECT_EQ(mt.majortype, MEDIATYPE_Stream);
        EXPECT_EQ(mt.subtype, c.subtype) << c.file;
        FreeMediaType(mt);
        LONGLONG total = 0, avail = 0;
        EXPECT_EQ(Pin(src, u"Output").As<IAsyncReader>()->Length(&total, &avail), S_OK);
        EXPECT_EQ(total, LONGLONG(fs::file_size(d / (std::string(c.file) + ".dat"))));
    }
    auto g = NewGraph();
    ComPtr<IBaseFilter> src;
    EXPECT_EQ(g->AddSourceFilter(u"/nonexistent/file.mp4", nullptr, &src), STG_E_FILENOTFOUND);
    fs::remove_all(d);
}

TEST(NullRenderer, AcceptsAnyTypeOrOnlyAudio) {
    ComPtr<IBaseFilter> any = Create(CLSID_NullRenderer), audio = Create(CLSID_NullAudioRenderer);
    auto video = mg::MakeVideoInfoType(MEDIASUBTYPE_RGB32, 8, 8, 32, 400000);
    auto pcm = mg::MakePcmAudioType(44100, 2, 16);
    EXPECT_EQ(Pin(any, u"In")->QueryAccept(&video), S_OK);
    EXPECT_EQ(Pin(audio, u"In")->QueryAccept(&video), S_FALSE);
    EXPECT_EQ(Pin(audio, u"In")->QueryAccept(&pcm), S_OK);
}
