// The File Render Filter: the types it accepts, the bytes it writes (appended, or at the offset a
// sample's media times give) and the file it refuses to pretend to write.
#include "EventGraph.h"
#include "FileRenderFilter.h"
#include "FilterHarness.h"

#include "core/ComObject.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

using namespace wbtest;
using namespace wexbridge;

TEST(FileRenderFilter, AcceptedTypes) {
    struct Case {
        GUID major, sub;
        mg::CMediaType offered;
        HRESULT expected;
    } cases[] = {
        {GUID_NULL, GUID_NULL, mg::CMediaType(MEDIATYPE_Video, MEDIASUBTYPE_RGB24), S_OK},
        {GUID_NULL, MEDIASUBTYPE_MPEG2_PROGRAM, mg::CMediaType(MEDIATYPE_Audio, MEDIASUBTYPE_MPEG2_PROGRAM),
         S_OK},
        {GUID_NULL, MEDIASUBTYPE_MPEG2_PROGRAM, mg::CMediaType(MEDIATYPE_Stream, MEDIASUBTYPE_Avi), S_FALSE},
        {MEDIATYPE_Stream, GUID_NULL, mg::CMediaType(MEDIATYPE_Stream, MEDIASUBTYPE_Avi), S_OK},
        {MEDIATYPE_Stream, GUID_NULL, mg::CMediaType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM), S_FALSE},
        {MEDIATYPE_Stream, MEDIASUBTYPE_Avi, mg::CMediaType(MEDIATYPE_Stream, MEDIASUBTYPE_Avi), S_OK},
    };
    for (auto& c : cases) {
        auto f = core::MakeCom<CFileRenderFilter>();
        ComPtr<IFileRenderer> r;
        ASSERT_EQ(static_cast<IBaseFilter*>(f.Get())->QueryInterface(IID_IFileRenderer, r.GetVoidAddress()),
                  S_OK);
        r->SetMediaType(c.major, c.sub);
        EXPECT_EQ(f->CheckMediaType(c.offered), c.expected);
    }
}

TEST(FileRenderFilter, WritesTheBytesAppendedOrAtTheirOffset) {
    std::string dir = ScratchDir("render");
    std::vector<Chunk> chunks = {{{'a', 'b', 'c'}}, {{'d', 'e'}}, {{'f'}}, {{'X', 'Y'}, -1, -1, false, 1}};
    auto src =
        core::MakeCom<CChunkSource>(mg::CMediaType(MEDIATYPE_Stream, MEDIASUBTYPE_MPEG2_PROGRAM), chunks);
    auto f = core::MakeCom<CFileRenderFilter>();
    std::string path = dir + "/out.bin";
    f->SetFileName(std::u16string(path.begin(), path.end()).c_str(), nullptr);
    std::vector<IBaseFilter*> chain{src.Get(), f.Get()};
    ASSERT_EQ(ConnectChain(chain), S_OK);
    ASSERT_TRUE(RunChain(chain, f.Get()));
    Teardown(chain);
    auto bytes = ReadFile(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "aXYdef"); // the last one went back to offset 1
    std::filesystem::remove_all(dir);
}

TEST(FileRenderFilter, WithoutANameNothingIsWrittenAndAnUncreatableFileFailsTheStart) {
    auto src = core::MakeCom<CChunkSource>(mg::CMediaType(MEDIATYPE_Stream), std::vector<Chunk>{{{'x'}}});
    auto f = core::MakeCom<CFileRenderFilter>();
    std::vector<IBaseFilter*> chain{src.Get(), f.Get()};
    ASSERT_EQ(ConnectChain(chain), S_OK);
    EXPECT_TRUE(RunChain(chain, f.Get()));
    f->SetFileName(u"/nonexistent-folder/out.bin", nullptr);
    EXPECT_EQ(f->Pause(), E_FAIL);
    Teardown(chain);
}

TEST(FileRenderFilter, AFailedWriteAbortsTheStream) {
    std::string dir = ScratchDir("renderfull");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit{2500, saved.rlim_max}; // the soft limit only, so it can be raised again
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    struct Restore {
        rlimit r;
        ~Restore() { setrlimit(RLIMIT_FSIZE, &r); }
    } restore{saved};
    auto events = core::MakeCom<CEventGraph>();
    std::vector<Chunk> chunks(4, Chunk{std::vector<BYTE>(1000, 7)});
    auto src = core::MakeCom<CChunkSource>(mg::CMediaType(MEDIATYPE_Stream), chunks);
    auto f = core::MakeCom<CFileRenderFilter>();
    std::string path = dir + "/out.bin";
    f->SetFileName(std::u16string(path.begin(), path.end()).c_str(), nullptr);
    f->JoinFilterGraph(events, u"File Render Filter");
    std::vector<IBaseFilter*> chain{src.Get(), f.Get()};
    ASSERT_EQ(ConnectChain(chain), S_OK);
    EXPECT_FALSE(RunChain(chain, f.Get(), 10000, [&] { return events->Has(EC_ERRORABORT); }));
    EXPECT_TRUE(events->Has(EC_ERRORABORT));
    Teardown(chain);
    f->JoinFilterGraph(nullptr, nullptr);
    std::filesystem::remove_all(dir);
}
