// The update check and download against a python3 server on 127.0.0.1 (http, and https with a
// certificate of its own), with descriptions and setups signed by openssl: descriptions
// (cross-checked with xmllint), newer and equal builds, languages, unsigned and wrongly signed
// descriptions, a genuine setup offered under another build, redirects, missing length, short
// body, 404, bad signature and a dead server; nothing is kept unless it verifies.
#include "update/HttpFetch.h"
#include "update/SetupSignature.h"
#include "update/UpdateCheck.h"
#include "update/UpdateDescription.h"
#include "update/UpdateDownload.h"

#include <gtest/gtest.h>

#include "UpdateServerHelper.h"

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace update {

namespace {

namespace fs = std::filesystem;

std::string DataDir(const std::string& name) {
    const char* base = std::getenv("SUITE_TEST_DATA");
    std::string dir = std::string(base ? base : "/tmp") + "/update-" + name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void WriteFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

using updatetest::ReadFile;
using updatetest::Sh;

// The server, the maker's key pair and a signed setup.
class UpdateServer : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = DataDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        root_ = dir_ + "/www";
        fs::create_directories(root_);
        ASSERT_TRUE(updatetest::MakeKeyPair(dir_));
        publicKey_ = ReadFile(dir_ + "/pub.pem");
        std::string setup(10000, '\0');
        for (std::size_t i = 0; i < setup.size(); ++i)
            setup[i] = char(i * 7 + 3);
        WriteFile(root_ + "/setup.bin", setup);
        SignSetup("setup.bin");
        base_ = updatetest::StartServer(UPDATE_SERVER_SCRIPT, dir_, root_);
        ASSERT_FALSE(base_.empty());
    }
    void TearDown() override { updatetest::StopServer(dir_); }
    void Sign(const std::string& file) { ASSERT_TRUE(updatetest::SignFile(dir_, file)); }
    void SignSetup(const std::string& name, int build = updatetest::kSignedBuild) {
        ASSERT_TRUE(updatetest::SignSetup(dir_, root_ + "/" + name, build));
    }
    // A description under ROOT/NAME/, signed unless told otherwise.
    void Describe(const std::string& name, const std::string& xml, bool sign = true) {
        WriteFile(root_ + "/" + name + "/sarvodan1.xml", xml);
        if (sign)
            Sign(root_ + "/" + name + "/sarvodan1.xml");
    }
    UpdateCheckResult Check(const std::string& server, UpdateOffer* offer, std::string* error = nullptr) {
        return CheckForUpdate(server, 100, "US", publicKey_, offer, error, FetchLimits{5, 20, 1 << 20, caFile_});
    }
    UpdateDownload::Options Options() {
        UpdateDownload::Options o;
        o.publicKeyPem = publicKey_;
        o.tempFolder = dir_ + "/tmp";
        fs::create_directories(o.tempFolder);
        o.limits = FetchLimits{5, 20, 1 << 20, caFile_};
        return o;
    }
    // The https server over the same folder, trusted through its own certificate.
    std::string StartTls() {
        EXPECT_TRUE(updatetest::MakeCertificate(dir_));
        caFile_ = dir_ + "/cert.pem";
        return updatetest::StartServer(UPDATE_SERVER_SCRIPT, dir_, root_, true);
    }
    // Runs a download to its end.
    UpdateDownload::State Download(const std::string& url, UpdateDownload& d, int build = updatetest::kSignedBuild) {
        EXPECT_TRUE(d.Start(url, build, Options()));
        d.Wait();
        return d.GetState();
    }
    bool TempIsEmpty() { return fs::is_empty(dir_ + "/tmp"); }

    std::string dir_, root_, base_, publicKey_, caFile_;
};

} // namespace

TEST(UpdateDescription, BuildElementsAndTheLastMatch) {
    const struct {
        const char* what;
        std::string xml;
        bool parsed;
        int build;
        std::string url;
    } cases[] = {
        {"case ignored", R"(<u><build language="DE" number="9"><setupurl>http://d</setupurl></build>
            <build language="us" number="12" date="2026-01-02"><setupurl>http://s</setupurl></build></u>)",
         true, 12, "http://s"},
        {"last match wins, even when smaller", R"(<u><build language="US" number="20"><setupurl>http://a</setupurl></build>
            <build language="US" number="15"><setupurl>http://b</setupurl></build></u>)",
         true, 15, "http://b"},
        {"address of an earlier match kept", R"(<u><build language="US" number="3"><setupurl>http://a</setupurl></build>
            <build language="US" number="4"/></u>)",
         true, 4, "http://a"},
        {"any later sibling counts", R"(<u><other language="US" number="1"/><build language="FR" number="2"/>
            <release language="US" number="7"><setupurl>http://r</setupurl></release></u>)",
         true, 7, "http://r"},
        {"leading digits", R"(<u><build language="US" number="42b"/></u>)", true, 42, ""},
        {"no digits", R"(<u><build language="US" number="x1"/></u>)", true, 0, ""},
        {"no number", R"(<u><build language="US"/></u>)", true, 0, ""},
        {"overflow clamped", R"(<u><build language="US" number="99999999999999"/></u>)", true, INT_MAX, ""},
        {"no match", R"(<u><build language="DE" number="5"/></u>)", true, -1, ""},
        {"no root", "just text", false, -1, ""},
        {"empty", "", false, -1, ""},
    };
    for (const auto& c : cases) {
        UpdateOffer offer;
        EXPECT_EQ(ParseUpdateDescription(c.xml, "US", &offer), c.parsed) << c.what;
        EXPECT_EQ(offer.build, c.build) << c.what;
        EXPECT_EQ(offer.setupUrl, c.url) << c.what;
    }
    // The first case's chosen element as xmllint finds it.
    const std::string dir = DataDir("xmllint");
    WriteFile(dir + "/d.xml", cases[0].xml);
    FILE* p = popen(("xmllint --xpath \"string(//*[translate(@language,'us','US')='US'][last()]/@number)\" '" + dir +
                     "/d.xml'")
                        .c_str(),
                    "r");
    char buf[64] = {};
    ASSERT_TRUE(p);
    ASSERT_TRUE(fgets(buf, sizeof buf, p));
    pclose(p);
    EXPECT_EQ(std::atoi(buf), 12);
}

TEST(UpdateProgress, PercentWithoutOverflow) {
    EXPECT_EQ(ProgressPercent(0, 0), 0);
    EXPECT_EQ(ProgressPercent(1000, 4096), 24);
    EXPECT_EQ(ProgressPercent(4096, 4096), 100);
    EXPECT_EQ(ProgressPercent(5000, 4096), 100);
    EXPECT_EQ(ProgressPercent(std::uint64_t(3) << 61, std::uint64_t(1) << 63), 75);
    EXPECT_EQ(ProgressPercent(UINT64_MAX - 1, UINT64_MAX), 99);
}

TEST(UpdateWeb, OnlyHttpsOrLoopback) {
    for (const char* ok : {"https://x", "HTTPS://updates.example/y", "http://127.0.0.1:8080/a", "http://127.1.2.3/",
                           "http://localhost/x", "http://[::1]:99/x", "http://user@127.0.0.1/x"})
        EXPECT_TRUE(IsTrustedTransport(ok)) << ok;
    for (const char* bad : {"http://updates.example/setup", "http://128.0.0.1/", "http://127.0.0.1.evil.example/",
                            "http://10.0.0.1/", "http://127.0.0/", "http://127.0.0.1@evil.example/", "file:///bin/sh",
                            "/usr/bin/setup", "\\\\server\\share\\setup.exe", "ftp://x", "http://", "https://",
                            "javascript:alert(1)", ""})
        EXPECT_FALSE(IsTrustedTransport(bad)) << bad;
    EXPECT_EQ(SetupFileName("http://h/d/setup-1.2.run?x=1"), "setup-1.2.run");
    EXPECT_EQ(SetupFileName("http://h/d/"), "QuenlixUpdate");
    EXPECT_EQ(SetupFileName("http://h/..%2f.."), "QuenlixUpdate");
    EXPECT_EQ(SetupFileName("http://h/.profile"), "QuenlixUpdate");
}

TEST_F(UpdateServer, CheckAnswers) {
    Describe("newer", R"(<updates><build language="US" number="101" date="2026-12-01"><setupurl>)" + base_ +
                          "/setup.bin</setupurl></build></updates>");
    Describe("equal", R"(<updates><build language="US" number="100"/></updates>)");
    Describe("lang", R"(<updates><build language="DE" number="500"/></updates>)");
    Describe("noroot", "no document here");
    Describe("unsigned", R"(<updates><build language="US" number="500"/></updates>)", false);
    Describe("badsig", R"(<updates><build language="US" number="500"/></updates>)", false);
    WriteFile(root_ + "/badsig/sarvodan1.xml.sig", std::string(64, 'x'));
    // A genuine description of another server, its signature kept, its build number changed.
    Describe("edited", R"(<updates><build language="US" number="101"/></updates>)");
    WriteFile(root_ + "/edited/sarvodan1.xml", R"(<updates><build language="US" number="901"/></updates>)");
    const struct {
        std::string server;
        UpdateCheckResult result;
    } cases[] = {
        {base_ + "/newer", UpdateCheckResult::Newer},
        {base_ + "/newer/", UpdateCheckResult::Newer},
        {base_ + "/equal", UpdateCheckResult::NotNewer},
        {base_ + "/lang", UpdateCheckResult::NotNewer},
        {base_ + "/noroot", UpdateCheckResult::NotNewer},
        {base_ + "/unsigned", UpdateCheckResult::Untrusted},
        {base_ + "/badsig", UpdateCheckResult::Untrusted},
        {base_ + "/edited", UpdateCheckResult::Untrusted},
        {base_ + "/missing", UpdateCheckResult::ConnectionFailed}, // 404
        {"http://127.0.0.1:1", UpdateCheckResult::ConnectionFailed}, // nobody listens
        {"file://" + root_ + "/newer", UpdateCheckResult::ConnectionFailed},
        {"http://updates.example/newer", UpdateCheckResult::ConnectionFailed}, // plain http off the machine
    };
    for (const auto& c : cases) {
        UpdateOffer offer;
        EXPECT_EQ(Check(c.server, &offer), c.result) << c.server;
        if (c.result == UpdateCheckResult::Newer) {
            EXPECT_EQ(offer.build, 101);
            EXPECT_EQ(offer.setupUrl, base_ + "/setup.bin");
            EXPECT_EQ(offer.date, "2026-12-01");
        } else {
            EXPECT_EQ(offer.build, -1) << c.server;
        }
    }
    // A description beyond the cap is refused.
    Describe("huge", "<u>" + std::string(2 << 20, ' ') + "</u>");
    UpdateOffer offer;
    EXPECT_EQ(Check(base_ + "/huge", &offer), UpdateCheckResult::ConnectionFailed);
}

TEST_F(UpdateServer, RedirectsAreFollowedOnlyToHttps) {
    const std::string tls = StartTls();
    ASSERT_FALSE(tls.empty());
    Describe("newer", R"(<updates><build language="US" number="101"><setupurl>)" + tls +
                          "/setup.bin</setupurl></build></updates>");
    WriteFile(root_ + "/moved.bin.redirect", tls + "/setup.bin");
    WriteFile(root_ + "/moved.bin.sig.redirect", tls + "/setup.bin.sig");
    WriteFile(root_ + "/downgraded.bin.redirect", "http://updates.example/setup.bin");
    WriteFile(root_ + "/loop.bin.redirect", tls + "/loop.bin");
    // Over https, the check and the download work as over the loopback http.
    UpdateOffer offer;
    std::string error;
    EXPECT_EQ(Check(tls + "/newer", &offer, &error), UpdateCheckResult::Newer) << error;
    const struct {
        std::string url;
        UpdateDownload::State state;
        const char* why;
    } cases[] = {
        {tls + "/setup.bin", UpdateDownload::State::Finished, ""},
        {tls + "/moved.bin", UpdateDownload::State::Finished, ""},
        {base_ + "/moved.bin", UpdateDownload::State::Finished, ""},
        {tls + "/downgraded.bin", UpdateDownload::State::Failed,
         "redirected to an address that is not https: http://updates.example/setup.bin"},
        {tls + "/loop.bin", UpdateDownload::State::Failed, "too many redirects"},
    };
    for (const auto& c : cases) {
        UpdateDownload d;
        EXPECT_EQ(Download(c.url, d), c.state) << c.url << ": " << d.Error();
        EXPECT_EQ(d.Error(), c.why) << c.url;
        if (c.state == UpdateDownload::State::Finished) {
            EXPECT_TRUE(ReadFile(d.SetupPath()) == ReadFile(root_ + "/setup.bin"));
        }
    }
    // Without its certificate the https server is not trusted.
    caFile_.clear();
    UpdateDownload d;
    EXPECT_EQ(Download(tls + "/setup.bin", d), UpdateDownload::State::Failed);
}

TEST_F(UpdateServer, VerifiedDownloadIsKeptInAPrivateFolder) {
    UpdateDownload d;
    ASSERT_EQ(Download(base_ + "/setup.bin", d), UpdateDownload::State::Finished) << d.Error();
    const std::string path = d.SetupPath();
    EXPECT_TRUE(ReadFile(path) == ReadFile(root_ + "/setup.bin"));
    EXPECT_EQ(d.Received(), 10000u);
    EXPECT_EQ(d.Percent(), 100);
    struct stat st{};
    ASSERT_EQ(stat(fs::path(path).parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(fs::path(path).filename(), "setup.bin");
    // The same check by openssl itself, over the build line and the kept file.
    WriteFile(dir_ + "/form", std::to_string(updatetest::kSignedBuild) + "\n" + ReadFile(path));
    EXPECT_EQ(Sh("openssl pkeyutl -verify -rawin -pubin -inkey '" + dir_ + "/pub.pem' -in '" + dir_ + "/form' -sigfile '" +
                 root_ + "/setup.bin.sig' >/dev/null"),
              0);
    UpdateDownload again;
    EXPECT_FALSE(again.Start("file://" + root_ + "/setup.bin", updatetest::kSignedBuild, Options()));
    UpdateDownload plain;
    EXPECT_FALSE(plain.Start("http://updates.example/setup.bin", updatetest::kSignedBuild, Options()));
}

TEST_F(UpdateServer, NothingIsKeptUnlessComplete200AndVerified) {
    WriteFile(root_ + "/unsigned.bin", "payload");
    WriteFile(root_ + "/badsig.bin", "payload");
    WriteFile(root_ + "/badsig.bin.sig", std::string(64, 'x'));
    WriteFile(root_ + "/other.bin", "another payload");
    SignSetup("other.bin");
    fs::copy_file(root_ + "/other.bin.sig", root_ + "/swapped.bin.sig");
    WriteFile(root_ + "/swapped.bin", "payload");
    const struct {
        std::string url;
        const char* why;
    } cases[] = {
        {base_ + "/nolength/setup.bin", "no Content-Length"},
        {base_ + "/truncated/setup.bin", ""},
        {base_ + "/absent.bin", "HTTP status 404"},
        {base_ + "/unsigned.bin", ""},
        {base_ + "/badsig.bin", "the signature does not match"},
        {base_ + "/swapped.bin", "the signature does not match"},
        {"http://127.0.0.1:1/setup.bin", ""},
    };
    for (const auto& c : cases) {
        UpdateDownload d;
        EXPECT_EQ(Download(c.url, d), UpdateDownload::State::Failed) << c.url;
        if (*c.why) {
            EXPECT_EQ(d.Error(), c.why) << c.url;
        }
        EXPECT_TRUE(d.SetupPath().empty());
        EXPECT_TRUE(TempIsEmpty()) << c.url << ": partial files are deleted";
    }
    // A genuine setup signed for build 99, offered as a newer build, and a file signed the old
    // way (its bytes alone).
    {
        UpdateDownload d;
        EXPECT_EQ(Download(base_ + "/setup.bin", d, 120), UpdateDownload::State::Failed);
        EXPECT_EQ(d.Error(), "the signature does not match");
        EXPECT_TRUE(TempIsEmpty());
    }
    WriteFile(root_ + "/bytesonly.bin", "payload");
    Sign(root_ + "/bytesonly.bin");
    {
        UpdateDownload d;
        EXPECT_EQ(Download(base_ + "/bytesonly.bin", d), UpdateDownload::State::Failed);
        EXPECT_EQ(d.Error(), "the signature does not match");
    }
    // A wrong key.
    UpdateDownload d;
    auto o = Options();
    o.publicKeyPem = "not a key";
    ASSERT_TRUE(d.Start(base_ + "/setup.bin", updatetest::kSignedBuild, o));
    d.Wait();
    EXPECT_EQ(d.GetState(), UpdateDownload::State::Failed);
    EXPECT_TRUE(TempIsEmpty());
}

TEST_F(UpdateServer, CancelStopsTheDownloadAndDeletesIt) {
    WriteFile(root_ + "/big.bin", std::string(std::size_t(64) << 20, 'b'));
    UpdateDownload d;
    auto o = Options();
    o.limits.maxBytes = std::uint64_t(512) << 20;
    o.limits.totalTimeoutSeconds = 60;
    ASSERT_TRUE(d.Start(base_ + "/big.bin", updatetest::kSignedBuild, o));
    while (d.Received() == 0 && d.GetState() == UpdateDownload::State::Downloading)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    d.Cancel();
    d.Wait();
    EXPECT_EQ(d.GetState(), UpdateDownload::State::Cancelled);
    EXPECT_TRUE(TempIsEmpty());
    fs::remove(root_ + "/big.bin");
}

TEST(SetupSignature, RefusesWrongInputs) {
    const std::string dir = DataDir("sig");
    WriteFile(dir + "/f", "data");
    std::string error;
    EXPECT_FALSE(VerifySetupSignature(dir + "/f", 7, std::string(64, 'x'), "garbage", &error));
    EXPECT_EQ(error, "the update key is not an Ed25519 public key");
    ASSERT_TRUE(updatetest::MakeKeyPair(dir));
    const std::string pub = ReadFile(dir + "/pub.pem");
    EXPECT_FALSE(VerifySetupSignature(dir + "/f", 7, "short", pub, &error));
    EXPECT_FALSE(VerifySetupSignature(dir + "/missing", 7, std::string(64, 'x'), pub, &error));
    EXPECT_EQ(error, "the setup cannot be read");
    ASSERT_TRUE(updatetest::SignSetup(dir, dir + "/f", 7));
    EXPECT_TRUE(VerifySetupSignature(dir + "/f", 7, ReadFile(dir + "/f.sig"), pub, &error)) << error;
    EXPECT_FALSE(VerifySetupSignature(dir + "/f", 8, ReadFile(dir + "/f.sig"), pub, &error));
    EXPECT_FALSE(VerifySetupSignature(dir + "/f", 70, ReadFile(dir + "/f.sig"), pub, &error));
    // The signed form is exactly the build line and the bytes: openssl verifies it as such.
    WriteFile(dir + "/form", "7\ndata");
    EXPECT_EQ(Sh("openssl pkeyutl -verify -rawin -pubin -inkey '" + dir + "/pub.pem' -in '" + dir + "/form' -sigfile '" +
                 dir + "/f.sig' >/dev/null"),
              0);
    // An RSA key is refused even with a valid-looking signature length.
    ASSERT_EQ(Sh("openssl genpkey -algorithm rsa -pkeyopt rsa_keygen_bits:1024 -out '" + dir + "/r.pem' 2>/dev/null && "
                 "openssl pkey -in '" + dir + "/r.pem' -pubout -out '" + dir + "/rp.pem'"),
              0);
    EXPECT_FALSE(VerifySetupSignature(dir + "/f", 7, ReadFile(dir + "/f.sig"), ReadFile(dir + "/rp.pem"), &error));
}

} // namespace update
