// The import filter list: which listed values count, which filter is chosen for a file, and the
// audio and video file-dialog texts.
#include "TestServers.h"
#include "ImportFilterList.h"

#include "AudioFixtures.h"

#include "com/Com.h"
#include "core/Automation.h"
#include "core/ComObject.h"
#include "registry/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace fenmarrow {
namespace {

// A filter whose answers the test sets per class identifier.
struct FakeSpec {
    bool accepts = true;
    short priority = 0;
    const char* description = "";
    const char* extensions = "";
};
std::map<GUID, FakeSpec>& Specs() {
    static std::map<GUID, FakeSpec> specs;
    return specs;
}

class FakeFilter final : public core::ComObject<IAudioImportFilter> {
public:
    explicit FakeFilter(GUID id) : id_(id) {}
    STDMETHODIMP TestFile(BSTR) override { return Specs()[id_].accepts ? S_OK : S_FALSE; }
    STDMETHODIMP Open(BSTR, IAudioDevice*) override { return E_NOTIMPL; }
    STDMETHODIMP GetFilterInfo(BSTR* d, BSTR* e) override {
        *d = core::AllocBstrUtf8(Specs()[id_].description);
        *e = core::AllocBstrUtf8(Specs()[id_].extensions);
        return S_OK;
    }
    STDMETHODIMP Close() override { return S_OK; }
    STDMETHODIMP GetPriority(short* p) override {
        *p = Specs()[id_].priority;
        return S_OK;
    }
    GUID id_;
};

constexpr GUID kA = MakeGuid("5C0B7D0A-1111-4A4A-8A8A-000000000001");
constexpr GUID kB = MakeGuid("5C0B7D0A-1111-4A4A-8A8A-000000000002");
constexpr GUID kC = MakeGuid("5C0B7D0A-1111-4A4A-8A8A-000000000003");
constexpr GUID kMissing = MakeGuid("5C0B7D0A-1111-4A4A-8A8A-0000000000FF"); // never registered

template <const GUID& Id> HRESULT CreateFake(REFIID riid, void** ppv) {
    return core::MakeCom<FakeFilter>(Id)->QueryInterface(riid, ppv);
}

class ImportFilterListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        com::RegisterLocalClass(kA, CreateFake<kA>);
        com::RegisterLocalClass(kB, CreateFake<kB>);
        com::RegisterLocalClass(kC, CreateFake<kC>);
    }
    void SetUp() override { RegDeleteTreeA(HKEY_LOCAL_MACHINE, kImportFilterKey); }
    void TearDown() override { RegDeleteTreeA(HKEY_LOCAL_MACHINE, kImportFilterKey); }

    // The list as the values (name, text) in this order.
    static void List(const std::vector<std::pair<std::string, std::string>>& values) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kImportFilterKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        for (const auto& [name, text] : values)
            RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           DWORD(text.size() + 1));
        RegCloseKey(key);
    }
    static GUID Chosen() {
        ComPtr<IAudioImportFilter> f = FindImportFilter("/media/x.snd");
        return f ? static_cast<FakeFilter*>(f.Get())->id_ : GUID_NULL;
    }
};

std::string Text(const GUID& g) {
    return core::GuidToString(g);
}

TEST_F(ImportFilterListTest, OnlyClassIdentifierTextsCountAndNamesOfAnyLength) {
    List({{"a", Text(kA)},
          {std::string(300, 'n'), Text(kB)}, // a name far over 100 characters
          {"text", "not a class"},
          {"unbraced", Text(kC).substr(1, 36)},
          {"trailing", Text(kC) + "x"},
          {"c", Text(kC)}});
    HKEY key = nullptr;
    RegOpenKeyExA(HKEY_LOCAL_MACHINE, kImportFilterKey, 0, KEY_ALL_ACCESS, &key);
    const DWORD number = 7;
    RegSetValueExA(key, "dword", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4);
    RegCloseKey(key);
    EXPECT_EQ(ListImportFilterClasses(), (std::vector<CLSID>{kA, kB, kC}));
}

TEST_F(ImportFilterListTest, TheAcceptingFilterOfHighestPriorityFirstListedOnATie) {
    struct Case {
        const char* what;
        FakeSpec a, b, c;
        std::vector<GUID> order;
        GUID chosen;
    } cases[] = {
        {"higher priority wins", {true, 0}, {true, 10}, {false, 99}, {kA, kB, kC}, kB},
        {"a tie keeps the first listed", {true, 5}, {true, 5}, {true, 1}, {kA, kB, kC}, kA},
        {"a tie keeps the first listed (other order)", {true, 5}, {true, 5}, {true, 1}, {kB, kA, kC}, kB},
        {"only accepting filters count", {false, 50}, {true, 0}, {false, 9}, {kA, kB, kC}, kB},
        {"a negative priority is never chosen", {true, -1}, {false, 3}, {true, -5}, {kA, kB, kC}, GUID_NULL},
        {"none accepts", {false, 1}, {false, 2}, {false, 3}, {kA, kB, kC}, GUID_NULL},
        {"a class that cannot be created is skipped", {true, 1}, {true, 2}, {true, 3}, {kA, kMissing, kB}, kB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Specs()[kA] = c.a;
        Specs()[kB] = c.b;
        Specs()[kC] = c.c;
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kImportFilterKey);
        std::vector<std::pair<std::string, std::string>> values;
        for (std::size_t i = 0; i < c.order.size(); ++i)
            values.emplace_back("f" + std::to_string(i), Text(c.order[i]));
        List(values);
        EXPECT_EQ(Chosen(), c.chosen);
    }
}

TEST_F(ImportFilterListTest, AudioDialogTextFromTheCreatableFilters) {
    Specs()[kA] = {true, 0, "Sonido A (*.a)", "*.a"};
    Specs()[kB] = {true, 0, "Sonido B (*.b;*.bb)", "*.b;*.bb"};
    List({{"1", Text(kA)}, {"2", Text(kMissing)}, {"3", Text(kB)}});
    EXPECT_EQ(BuildAudioImportFilter(), "Todos los archivos conocidos (*.a;*.b;*.bb)|*.a;*.b;*.bb|"
                                        "Sonido A (*.a)|*.a|Sonido B (*.b;*.bb)|*.b;*.bb|"
                                        "Todos los archivos (*.*)|*.*|");
    EXPECT_TRUE(HasAudioExtension("/m/x.BB"));
    EXPECT_FALSE(HasAudioExtension("/m.b/x"));
    // No filter listed: only the two fixed entries.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kImportFilterKey);
    EXPECT_EQ(BuildAudioImportFilter(), "Todos los archivos conocidos ()||Todos los archivos (*.*)|*.*|");
}

TEST_F(ImportFilterListTest, VideoDialogTextIsString133) {
    EXPECT_EQ(JoinFilterText(VideoImportFilterEntries()),
              "Todos los archivos conocidos (*.wmv;*.mpg;*.mpeg;*.mpv;*.mp4;*.m4v;*.flv;*.avi;*.qt;*.mov;*.jpg;*.bmp)|"
              "*.wmv;*.mpg;*.mpeg;*.mpv;*.mp4;*.m4v;*.flv;*.avi;*.qt;*.mov;*.jpg;*.bmp|"
              "Archivos de Windows Media Video (*.wmv)|*.wmv|"
              "Archivos de vídeo MPEG (*.mpeg;*.mpg;*.mpv)|*.mpeg;*.mpg;*.mpv|"
              "Archivo de vídeo y audio entrelazado (*.avi)|*.avi|"
              "Archivos de vídeo MPEG-4 (*.mp4;*.m4v)|*.mp4;*.m4v|"
              "Archivos de vídeo de Flash (*.flv;*.f4v)|*.flv;*.f4v|"
              "Película de Apple Quicktime (*.qt;*.mov)|*.qt;*.mov|"
              "Imagen JPEG (*.jpg)|*.jpg|"
              "Imagen de mapa de bits (*.bmp)|*.bmp|"
              "Todos los archivos (*.*)|*.*|");
}

TEST_F(ImportFilterListTest, TheRegisteredEngineChoosesByPriorityOnFilesBothRead) {
    // Registered here (again): the other cases empty the list.
    ASSERT_TRUE(suitetest::RegisterServers({"libSuiteAudioEngine.so"}));
    const struct {
        const char* fixture;
        CLSID chosen;
    } cases[] = {
        {"tone.wav", CLSID_SndFileImportFilter},  // both read it: priority 10 over 0
        {"tone.flac", CLSID_SndFileImportFilter},
        {"stereo.mp3", CLSID_FFmpegImportFilter}, // only FFmpeg reads it
    };
    for (const auto& c : cases) {
        ComPtr<IAudioImportFilter> f = FindImportFilter(audioengine::test::Fixture(c.fixture));
        ASSERT_TRUE(f) << c.fixture;
        short priority = -1;
        f->GetPriority(&priority);
        EXPECT_EQ(priority, c.chosen == CLSID_SndFileImportFilter ? 10 : 0) << c.fixture;
    }
    EXPECT_FALSE(FindImportFilter(audioengine::test::Fixture("text.mp3")));
    const std::string text = BuildAudioImportFilter();
    EXPECT_EQ(text.rfind("Todos los archivos conocidos (*.wav;", 0), 0u) << text;
    EXPECT_NE(text.find("*.mp3"), std::string::npos);
}

} // namespace
} // namespace fenmarrow
