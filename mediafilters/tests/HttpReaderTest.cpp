// The HTTP reader against a loopback server (http_test_server.py): whole files byte for byte
// (SHA-256 by Python's hashlib) with and without length or ranges and after a redirect, 64-bit
// lengths and positions, refused addresses, a stalled server timing out, Stop not waiting, https
// certificate checks, and an AC-3 program stream decoded through the reader in a graph.
#include "HttpReader.h"
#include "Ac3Decoder.h"

#include "../../ac3/tests/Ac3Fixtures.h"

#include "DemultiplexerFilter.h"
#include "FilterHarness.h"
#include "mediagraph/FilterGraph.h"

#include "core/ComObject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace wbtest;
using namespace wexbridge;

namespace {

const std::string kServerDir = WEXBRIDGE_TEST_DIR;

// Starts the server; it ends when its standard input closes (TearDown).
class HttpReaderTest : public ::testing::Test {
protected:
    void SetUp() override { Start({}); }
    // Starts the server with extra arguments (after stopping a running one).
    void Start(const std::vector<std::string>& extra) {
        TearDown();
        std::signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        ASSERT_EQ(::pipe(in), 0);
        ASSERT_EQ(::pipe(out), 0);
        pid_ = ::fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            std::string script = kServerDir + "/http_test_server.py";
            std::vector<char*> argv{const_cast<char*>("python3"), script.data()};
            for (const auto& a : extra)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execvp("python3", argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        stdin_ = in[1];
        FILE* f = ::fdopen(out[0], "r");
        char line[64] = {};
        ASSERT_TRUE(std::fgets(line, sizeof line, f));
        std::fclose(f);
        ASSERT_EQ(std::sscanf(line, "PORT %d", &port_), 1);
    }
    void TearDown() override {
        if (stdin_ >= 0)
            ::close(stdin_);
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
        stdin_ = -1;
        pid_ = -1;
    }
    std::string Url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    static std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

    ComPtr<IAsyncReader> Reader(CHTTPReader* r) {
        ComPtr<IPin> pin;
        EXPECT_EQ(r->FindPin(u"Output", &pin), S_OK);
        return pin ? pin.As<IAsyncReader>() : nullptr;
    }
    // Everything the reader gives, in pieces of 65,536 bytes.
    std::vector<BYTE> ReadAll(IAsyncReader* r) {
        LONGLONG total = 0, available = 0;
        r->Length(&total, &available);
        std::vector<BYTE> all(static_cast<std::size_t>(total));
        for (LONGLONG pos = 0; pos < total; pos += 65536) {
            LONG n = LONG(std::min<LONGLONG>(65536, total - pos));
            EXPECT_EQ(r->SyncRead(pos, n, all.data() + pos), S_OK) << pos;
        }
        return all;
    }
    std::string Sha256(const std::vector<BYTE>& bytes) {
        std::string path = ScratchDir("sha") + "/bytes";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::string out;
        RunCommand("sha256sum '" + path + "'", &out);
        return out.substr(0, 64);
    }
    std::string Python(const std::string& expression) {
        std::string out;
        RunCommand("cd '" + kServerDir +
                       "' && env -u http_proxy -u HTTP_PROXY python3 -c \"import hashlib, urllib.request, "
                       "http_test_server as s; print(" +
                       expression + ")\"",
                   &out);
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }

    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
};

} // namespace

TEST_F(HttpReaderTest, WholeFilesReadByteForByte) {
    const int n = 300001;
    std::string expected =
        Python("urllib.request.urlopen('" + Url("/sha/" + std::to_string(n)) + "').read().decode()");
    ASSERT_EQ(expected.size(), 64u);
    for (const char* kind : {"/file/", "/nolength/", "/norange/", "/redirect/"}) {
        auto reader = core::MakeCom<CHTTPReader>();
        ASSERT_EQ(reader->Load(U16(Url(kind + std::to_string(n))).c_str(), nullptr), S_OK) << kind;
        auto r = Reader(reader.Get());
        ASSERT_TRUE(r);
        LONGLONG total = 0, available = 0;
        r->Length(&total, &available);
        EXPECT_EQ(total, n);
        EXPECT_EQ(available, n);
        EXPECT_EQ(Sha256(ReadAll(r.Get())), expected) << kind;
        // A read at another position and one that runs past the end.
        BYTE a[10] = {}, b[10] = {};
        EXPECT_EQ(r->SyncRead(123456, 10, a), S_OK);
        EXPECT_EQ(r->SyncRead(n - 4, 10, b), S_FALSE);
        auto all = ReadAll(r.Get());
        EXPECT_TRUE(std::equal(a, a + 10, all.begin() + 123456));
        EXPECT_TRUE(std::equal(b, b + 4, all.end() - 4));
    }
}

TEST_F(HttpReaderTest, LengthsAndPositionsBeyondFourGigabytesOfAClaimedFiveGigabyteFile) {
    auto reader = core::MakeCom<CHTTPReader>();
    ASSERT_EQ(reader->Load(U16(Url("/big")).c_str(), nullptr), S_OK);
    auto r = Reader(reader.Get());
    LONGLONG total = 0, available = 0;
    r->Length(&total, &available);
    EXPECT_EQ(total, 5000000000LL);
    std::vector<BYTE> tail(1000);
    ASSERT_EQ(r->SyncRead(4999999000LL, 1000, tail.data()), S_OK);
    EXPECT_EQ(Sha256(tail), Python("hashlib.sha256(s.data(4999999000, 1000)).hexdigest()"));
    std::vector<BYTE> past(1000);
    EXPECT_EQ(r->SyncRead(4999999500LL, 1000, past.data()), S_FALSE);
    EXPECT_TRUE(std::equal(past.begin(), past.begin() + 500, tail.begin() + 500));
}

TEST_F(HttpReaderTest, OnlyWebAddressesAreLoaded) {
    for (const std::string& address :
         {std::string("file:///etc/passwd"), Url("/tofile"), std::string("ftp://127.0.0.1/x"),
          Url("/missing"), std::string("/etc/passwd"), std::string("http://127.0.0.1:1/file/10")}) {
        auto reader = core::MakeCom<CHTTPReader>();
        EXPECT_EQ(reader->Load(U16(address).c_str(), nullptr), E_FAIL) << address;
        EXPECT_EQ(reader->GetPinCount(), 0) << address;
    }
}

TEST_F(HttpReaderTest, StalledServerTimesOut) {
    auto reader = core::MakeCom<CHTTPReader>();
    reader->Stream().SetStallTimeout(1);
    ASSERT_EQ(reader->Load(U16(Url("/stall")).c_str(), nullptr), S_OK);
    auto r = Reader(reader.Get());
    std::vector<BYTE> buf(65536);
    EXPECT_EQ(r->SyncRead(0, 1000, buf.data()), S_OK); // what the server did send
    EXPECT_TRUE(FAILED(r->SyncRead(0, 65536, buf.data())));
}

TEST_F(HttpReaderTest, StopDoesNotWaitForAStalledServer) {
    auto reader = core::MakeCom<CHTTPReader>();
    reader->Stream().SetStallTimeout(120);
    ASSERT_EQ(reader->Load(U16(Url("/stall")).c_str(), nullptr), S_OK);
    auto r = Reader(reader.Get());
    ASSERT_EQ(reader->Pause(), S_OK);
    auto read = std::async(std::launch::async, [&] {
        std::vector<BYTE> buf(65536);
        return r->SyncRead(0, 65536, buf.data());
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(reader->Stop(), S_OK);
    // A guard against a hang, not a speed check: the read ends long before the stall would.
    ASSERT_EQ(read.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_TRUE(FAILED(read.get()));
}

TEST_F(HttpReaderTest, GetCurFileGivesTheAddressAndTheStreamType) {
    auto reader = core::MakeCom<CHTTPReader>();
    std::u16string address = U16(Url("/file/1000"));
    ASSERT_EQ(reader->Load(address.c_str(), nullptr), S_OK);
    LPOLESTR name = nullptr;
    AM_MEDIA_TYPE mt{};
    ASSERT_EQ(reader->GetCurFile(&name, &mt), S_OK);
    EXPECT_EQ(std::u16string(name), address);
    EXPECT_EQ(mt.majortype, MEDIATYPE_Stream);
    EXPECT_EQ(mt.subtype, GUID_NULL);
    EXPECT_TRUE(mt.bTemporalCompression);
    EXPECT_EQ(mt.lSampleSize, 1u);
    CoTaskMemFree(name);
    FreeMediaType(mt);
    EXPECT_EQ(reader->GetCurFile(nullptr, nullptr), E_POINTER);
}

TEST_F(HttpReaderTest, HttpsChecksTheServersCertificate) {
    std::string dir = ScratchDir("tls");
    ASSERT_EQ(
        RunCommand("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "
                   "/CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                   dir + "/key.pem' -out '" + dir + "/cert.pem' 2>&1"),
        0);
    Start({"--tls", dir + "/cert.pem", dir + "/key.pem"});
    std::string url = "https://127.0.0.1:" + std::to_string(port_) + "/file/100000";
    // A certificate nobody vouches for is refused.
    auto untrusted = core::MakeCom<CHTTPReader>();
    EXPECT_EQ(untrusted->Load(U16(url).c_str(), nullptr), E_FAIL);
    // Trusted, the same server is read byte for byte.
    auto trusted = core::MakeCom<CHTTPReader>();
    trusted->Stream().SetCertificateAuthority(dir + "/cert.pem");
    ASSERT_EQ(trusted->Load(U16(url).c_str(), nullptr), S_OK);
    auto r = Reader(trusted.Get());
    EXPECT_EQ(Sha256(ReadAll(r.Get())), Python("hashlib.sha256(s.data(0, 100000)).hexdigest()"));
    std::filesystem::remove_all(dir);
}

TEST_F(HttpReaderTest, AnAc3ProgramStreamIsDecodedWhileItDownloads) {
    std::string ac3 = ac3test::Ac3File({48000, 2, 192});
    std::string vob =
        ac3test::Fixture("tone_48000_2.vob", "ffmpeg -nostdin -y -i '" + ac3 + "' -c:a copy -f vob \"$OUT\"");
    std::string root = std::filesystem::path(vob).parent_path().string();
    Start({"--root", root});
    ComPtr<IGraphBuilder> graph;
    ASSERT_EQ(mg::CreateFilterGraph(IID_IGraphBuilder, graph.GetVoidAddress()), S_OK);
    auto reader = core::MakeCom<CHTTPReader>();
    ASSERT_EQ(reader->Load(U16(Url("/static/tone_48000_2.vob")).c_str(), nullptr), S_OK);
    auto demux = core::MakeCom<codecs::CDemultiplexerFilter>(codecs::DemuxFamily::ProgramStream);
    auto decoder = core::MakeCom<CAC3Decoder>();
    auto sink = core::MakeCom<CCaptureRenderer>();
    graph->AddFilter(reader.Get(), u"HTTP Reader");
    graph->AddFilter(demux.Get(), u"MPEG Demultiplexer");
    graph->AddFilter(decoder.Get(), u"AC3 Decoder");
    graph->AddFilter(sink.Get(), u"Capture");
    auto pin = [](IBaseFilter* f, const char16_t* id) {
        ComPtr<IPin> p;
        f->FindPin(id, &p);
        return p;
    };
    ASSERT_EQ(graph->ConnectDirect(pin(reader.Get(), u"Output"), pin(demux.Get(), u"Input"), nullptr), S_OK);
    ASSERT_EQ(graph->ConnectDirect(pin(demux.Get(), u"Audio"), pin(decoder.Get(), u"In"), nullptr), S_OK);
    ASSERT_EQ(graph->ConnectDirect(pin(decoder.Get(), u"Out"), pin(sink.Get(), u"In"), nullptr), S_OK);
    auto control = graph.As<IMediaControl>();
    auto events = graph.As<IMediaEvent>();
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    long code = 0;
    ASSERT_EQ(events->WaitForCompletion(20000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    control->Stop();
    auto bytes = sink->AllBytes();
    std::vector<short> ours(bytes.size() / 2);
    for (std::size_t i = 0; i < ours.size(); ++i)
        ours[i] = short(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    auto ref = ac3test::FfmpegStereoDecode(ac3);
    EXPECT_EQ(ours.size(), ref.size());
    EXPECT_GT(ac3test::SnrDb(ref, ours), 60.0);
}
