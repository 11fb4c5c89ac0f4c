// Memory and file streams: growth, seeking past the end, clone independence, copy, read-only refusal.
#include "core/Stream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

LARGE_INTEGER Li(LONGLONG v) {
    return LARGE_INTEGER{v};
}
ULARGE_INTEGER Uli(ULONGLONG v) {
    return ULARGE_INTEGER{v};
}

ULONGLONG Position(IStream* s) {
    ULARGE_INTEGER pos{0};
    EXPECT_EQ(s->Seek(Li(0), STREAM_SEEK_CUR, &pos), S_OK);
    return pos.QuadPart;
}

ULONGLONG SizeOf(IStream* s) {
    STATSTG st;
    EXPECT_EQ(s->Stat(&st, STATFLAG_NONAME), S_OK);
    return st.cbSize.QuadPart;
}

std::string ReadAll(IStream* s) {
    std::vector<BYTE> bytes = core::StreamContents(s);
    return std::string(bytes.begin(), bytes.end());
}

void WriteText(IStream* s, const std::string& text) {
    ULONG written = 0;
    ASSERT_EQ(s->Write(text.data(), ULONG(text.size()), &written), S_OK);
    ASSERT_EQ(written, text.size());
}

// A fresh folder under the test's temporary directory.
fs::path TempFolder() {
    std::string pattern = (fs::path(testing::TempDir()) / "streamtest-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    return fs::path(pattern);
}

// Both stream kinds, created empty and writable.
struct Kind {
    const char* name;
    ComPtr<IStream> (*make)(const fs::path& folder);
};
void PrintTo(const Kind& k, std::ostream* os) {
    *os << k.name;
}
const Kind kKinds[] = {
    {"memory",
     [](const fs::path&) {
         ComPtr<IStream> s;
         EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &s), S_OK);
         return s;
     }},
    {"file",
     [](const fs::path& folder) {
         ComPtr<IStream> s;
         EXPECT_EQ(core::CreateFileStream((folder / "data.bin").string(), true, true, &s), S_OK);
         return s;
     }},
};

class StreamKinds : public testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        folder_ = TempFolder();
        stream_ = GetParam().make(folder_);
        ASSERT_TRUE(stream_);
    }
    void TearDown() override {
        stream_ = nullptr;
        fs::remove_all(folder_);
    }
    fs::path folder_;
    ComPtr<IStream> stream_;
};

TEST_P(StreamKinds, GrowsAndReadsBack) {
    std::string big;
    for (int i = 0; i < 20000; ++i)
        big += char('a' + i % 26);
    for (int i = 0; i < 10; ++i)
        WriteText(stream_, big);
    EXPECT_EQ(SizeOf(stream_), 200000u);
    EXPECT_EQ(Position(stream_), 200000u);
    EXPECT_EQ(ReadAll(stream_).substr(199990), big.substr(19990));
    EXPECT_EQ(Position(stream_), 200000u) << "StreamContents restores the position";
}

TEST_P(StreamKinds, ReadsFewerAtTheEndAndNothingPastIt) {
    WriteText(stream_, "0123456789");
    ASSERT_EQ(stream_->Seek(Li(-4), STREAM_SEEK_END, nullptr), S_OK);
    char buf[16] = {};
    ULONG got = 99;
    EXPECT_EQ(stream_->Read(buf, sizeof buf, &got), S_OK);
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(std::string(buf, got), "6789");
    EXPECT_EQ(stream_->Read(buf, sizeof buf, &got), S_FALSE);
    EXPECT_EQ(got, 0u);
    ASSERT_EQ(stream_->Seek(Li(100), STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(stream_->Read(buf, sizeof buf, &got), S_FALSE);
    EXPECT_EQ(stream_->Read(buf, 0, &got), S_OK);
}

TEST_P(StreamKinds, SeekRules) {
    WriteText(stream_, "abcdef");
    struct Case {
        LONGLONG move;
        DWORD origin;
        HRESULT hr;
        ULONGLONG position; // after the call
    };
    const Case cases[] = {
        {2, STREAM_SEEK_SET, S_OK, 2},
        {3, STREAM_SEEK_CUR, S_OK, 5},
        {-1, STREAM_SEEK_END, S_OK, 5},
        {10, STREAM_SEEK_END, S_OK, 16},                  // past the end is allowed
        {-1, STREAM_SEEK_SET, STG_E_INVALIDFUNCTION, 16}, // before 0 is not, and moves nothing
        {-17, STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION, 16},
        {0, 7, STG_E_INVALIDFUNCTION, 16}, // unknown origin
        {LONGLONG(1) << 40, STREAM_SEEK_SET, S_OK, ULONGLONG(1) << 40},
        {std::numeric_limits<LONGLONG>::max(), STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION, ULONGLONG(1) << 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        EXPECT_EQ(stream_->Seek(Li(c.move), c.origin, nullptr), c.hr);
        EXPECT_EQ(Position(stream_), c.position);
    }
    EXPECT_EQ(SizeOf(stream_), 6u) << "seeking never changes the size";
}

TEST_P(StreamKinds, WritingPastTheEndFillsTheGapWithZeros) {
    WriteText(stream_, "ab");
    ASSERT_EQ(stream_->Seek(Li(3), STREAM_SEEK_END, nullptr), S_OK);
    WriteText(stream_, "z");
    EXPECT_EQ(ReadAll(stream_), std::string("ab\0\0\0z", 6));
}

TEST_P(StreamKinds, SetSizeKeepsThePosition) {
    WriteText(stream_, "abcdef");
    ASSERT_EQ(stream_->SetSize(Uli(3)), S_OK);
    EXPECT_EQ(Position(stream_), 6u);
    EXPECT_EQ(ReadAll(stream_), "abc");
    ASSERT_EQ(stream_->SetSize(Uli(5)), S_OK);
    EXPECT_EQ(ReadAll(stream_), std::string("abc\0\0", 5));
}

TEST_P(StreamKinds, ClonesShareBytesButNotPositions) {
    WriteText(stream_, "abcdef");
    ASSERT_EQ(stream_->Seek(Li(2), STREAM_SEEK_SET, nullptr), S_OK);
    ComPtr<IStream> clone;
    ASSERT_EQ(stream_->Clone(&clone), S_OK);
    EXPECT_EQ(Position(clone), 2u) << "a clone starts where its source is";
    ASSERT_EQ(clone->Seek(Li(0), STREAM_SEEK_END, nullptr), S_OK);
    WriteText(clone, "XY");
    EXPECT_EQ(Position(stream_), 2u);
    char buf[2];
    ULONG got = 0;
    ASSERT_EQ(stream_->Read(buf, 2, &got), S_OK);
    EXPECT_EQ(std::string(buf, got), "cd");
    stream_ = nullptr; // the clone keeps the bytes alive
    EXPECT_EQ(ReadAll(clone), "abcdefXY");
}

TEST_P(StreamKinds, CopyToMovesAtMostTheCount) {
    WriteText(stream_, "0123456789");
    ASSERT_EQ(stream_->Seek(Li(3), STREAM_SEEK_SET, nullptr), S_OK);
    ComPtr<IStream> dest = core::CreateMemoryStream("ab", 2);
    ASSERT_EQ(dest->Seek(Li(0), STREAM_SEEK_END, nullptr), S_OK);
    ULARGE_INTEGER read{0}, written{0};
    ASSERT_EQ(stream_->CopyTo(dest, Uli(4), &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 4u);
    EXPECT_EQ(written.QuadPart, 4u);
    EXPECT_EQ(ReadAll(dest), "ab3456");
    ASSERT_EQ(stream_->CopyTo(dest, Uli(~0ull), &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 3u) << "stops at the end";
    EXPECT_EQ(ReadAll(dest), "ab3456789");
}

TEST_P(StreamKinds, AnswersSequentialStreamAndRefusesRegionLocks) {
    ComPtr<ISequentialStream> seq = stream_.As<ISequentialStream>();
    ASSERT_TRUE(seq);
    EXPECT_EQ(seq.As<IStream>().Get(), stream_.Get());
    EXPECT_EQ(stream_->LockRegion(Uli(0), Uli(1), 0), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream_->Commit(0), S_OK);
}

INSTANTIATE_TEST_SUITE_P(Both, StreamKinds, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& info) {
                             return std::string(info.param.name);
                         });

TEST(MemoryStream, StartsFromACopyAndRefusesGlobalMemory) {
    std::string source = "bytes";
    ComPtr<IStream> s = core::CreateMemoryStream(source.data(), source.size());
    source[0] = 'X';
    EXPECT_EQ(ReadAll(s), "bytes");
    EXPECT_EQ(Position(s), 0u);
    STATSTG st;
    ASSERT_EQ(s->Stat(&st, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(st.pwcsName, nullptr);
    EXPECT_EQ(st.type, STGTY_STREAM);
    IStream* raw = nullptr;
    int fake = 0;
    EXPECT_EQ(CreateStreamOnHGlobal(&fake, TRUE, &raw), E_INVALIDARG);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, nullptr), E_POINTER);
}

class FileStream : public testing::Test {
protected:
    void SetUp() override { folder_ = TempFolder(); }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(FileStream, ReadOnlyStreamRefusesWrites) {
    fs::path path = folder_ / "ro.bin";
    std::ofstream(path, std::ios::binary) << "content";
    ComPtr<IStream> s;
    ASSERT_EQ(core::CreateFileStream(path.string(), false, false, &s), S_OK);
    ULONG written = 99;
    EXPECT_EQ(s->Write("x", 1, &written), STG_E_ACCESSDENIED);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(s->SetSize(Uli(1)), STG_E_ACCESSDENIED);
    EXPECT_EQ(ReadAll(s), "content");
    EXPECT_EQ(fs::file_size(path), 7u);
    STATSTG st;
    ASSERT_EQ(s->Stat(&st, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(st.grfMode, STGM_READ);
    ASSERT_NE(st.pwcsName, nullptr);
    EXPECT_EQ(std::u16string(st.pwcsName), fs::path(path).u16string());
    CoTaskMemFree(st.pwcsName);
}

TEST_F(FileStream, OpenErrors) {
    struct Case {
        const char* name;
        fs::path path;
        bool write;
        bool create;
        HRESULT hr;
    };
    fs::create_directory(folder_ / "sub");
    const Case cases[] = {
        {"missing", folder_ / "missing.bin", false, false, STG_E_FILENOTFOUND},
        {"missing for writing", folder_ / "missing.bin", true, false, STG_E_FILENOTFOUND},
        {"missing folder", folder_ / "nofolder" / "x.bin", true, true, STG_E_FILENOTFOUND},
        {"folder", folder_ / "sub", false, false, STG_E_ACCESSDENIED},
        {"empty path", fs::path(), false, false, STG_E_FILENOTFOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IStream* s = reinterpret_cast<IStream*>(1);
        EXPECT_EQ(core::CreateFileStream(c.path.string(), c.write, c.create, &s), c.hr);
        EXPECT_EQ(s, nullptr);
    }
}

TEST_F(FileStream, CreateTruncatesAndWritesReachTheFile) {
    fs::path path = folder_ / "out.bin";
    std::ofstream(path, std::ios::binary) << "old old old";
    {
        ComPtr<IStream> s;
        ASSERT_EQ(core::CreateFileStream(path.string(), true, true, &s), S_OK);
        WriteText(s, "new");
        EXPECT_EQ(s->Commit(0), S_OK);
    }
    std::ifstream in(path, std::ios::binary);
    std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(back, "new");
}

TEST_F(FileStream, OffsetsBeyondFourGigabytes) {
    fs::path path = folder_ / "sparse.bin";
    ComPtr<IStream> s;
    ASSERT_EQ(core::CreateFileStream(path.string(), true, true, &s), S_OK);
    const LONGLONG far = (LONGLONG(5) << 30) + 3;
    ASSERT_EQ(s->Seek(Li(far), STREAM_SEEK_SET, nullptr), S_OK);
    WriteText(s, "E");
    EXPECT_EQ(fs::file_size(path), ULONGLONG(far) + 1);
    ASSERT_EQ(s->Seek(Li(-1), STREAM_SEEK_END, nullptr), S_OK);
    EXPECT_EQ(Position(s), ULONGLONG(far));
    char c = 0;
    ULONG got = 0;
    ASSERT_EQ(s->Read(&c, 1, &got), S_OK);
    EXPECT_EQ(c, 'E');
}

} // namespace
