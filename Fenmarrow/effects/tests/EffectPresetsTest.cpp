// User presets and last settings: inline up to 256 bytes and in a ".pre" file above, the
// overwrite question, files deleted on removal and on saving over a name (and never outside the
// presets folder), broken values ignored, factory and user presets listed in order.
#include "EffectPresets.h"
#include "Effects.h"

#include "common/RegistryUtf8.h"
#include "core/ComObject.h"
#include "core/Guid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

using namespace fenmarrow;
namespace fs = std::filesystem;

namespace {

// An effect whose settings are `size` bytes of one value (the first byte of the settings read
// back is kept, so a load can be seen).
class SizedEffect final : public core::ComObject<IAudioEffect> {
public:
    explicit SizedEffect(std::size_t size) : size_(size) {}
    STDMETHODIMP ProcessBlock(SAFEARRAY*, SAFEARRAY**) override { return E_NOTIMPL; }
    STDMETHODIMP Flush(SAFEARRAY**) override { return E_NOTIMPL; }
    STDMETHODIMP GetPages(CAUUID*) override { return E_NOTIMPL; }
    STDMETHODIMP StreamStart() override { return S_OK; }
    STDMETHODIMP SetFormat(long, long) override { return S_OK; }
    STDMETHODIMP Save(IStream* s) override {
        std::vector<BYTE> b(size_, value);
        ULONG w = 0;
        return s->Write(b.data(), ULONG(b.size()), &w);
    }
    STDMETHODIMP Load(IStream* s) override {
        std::vector<BYTE> b(size_);
        ULONG r = 0;
        if (FAILED(s->Read(b.data(), ULONG(b.size()), &r)) || r != b.size())
            return E_FAIL;
        value = b[0];
        return S_OK;
    }
    STDMETHODIMP GetSize(ULONG* n) override {
        *n = ULONG(size_);
        return S_OK;
    }
    BYTE value = 1;

private:
    std::size_t size_;
};

CLSID RandomClass() {
    std::random_device rd;
    GUID g{};
    g.Data1 = rd();
    g.Data2 = WORD(rd());
    g.Data3 = WORD(rd());
    for (auto& b : g.Data4)
        b = BYTE(rd());
    return g;
}

class EffectPresetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("fenmarrow-presets-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        clsid = RandomClass();
    }
    void TearDown() override { fs::remove_all(folder); }
    std::vector<fs::path> Files() {
        std::vector<fs::path> f;
        for (auto& e : fs::directory_iterator(folder))
            f.push_back(e.path());
        return f;
    }
    DWORD TypeOf(const std::string& base, const std::string& name) {
        CRegistry key;
        key.Open(HKEY_CURRENT_USER, (base + core::GuidToString(clsid)).c_str(), true);
        return key.GetValueType(name.c_str());
    }
    fs::path folder;
    CLSID clsid{};
};

} // namespace

TEST_F(EffectPresetsTest, InlineUpTo256BytesAndAFileAbove) {
    for (std::size_t size : {std::size_t(256), std::size_t(257)}) {
        SCOPED_TRACE(size);
        auto effect = core::MakeCom<SizedEffect>(size);
        CEffectPresets presets(effect.Get(), clsid, folder.string());
        const std::string name = "p" + std::to_string(size);
        ASSERT_EQ(presets.SaveSettings(kPresetsKey, name, false, {}), CEffectPresets::Saved::Yes);
        EXPECT_EQ(TypeOf(kPresetsKey, name), size == 256 ? DWORD(REG_BINARY) : DWORD(REG_SZ));
    }
    auto files = Files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".pre");
    EXPECT_EQ(fs::file_size(files[0]), 257u);
}

TEST_F(EffectPresetsTest, SavingOverANameAsksAndReusesNoStaleFile) {
    auto effect = core::MakeCom<SizedEffect>(300);
    CEffectPresets presets(effect.Get(), clsid, folder.string());
    int asked = 0;
    ASSERT_EQ(presets.SaveSettings(kPresetsKey, "grande", false, {}), CEffectPresets::Saved::Yes);
    effect->value = 7;
    EXPECT_EQ(presets.SaveSettings(kPresetsKey, "grande", false, [&] { return ++asked, false; }),
              CEffectPresets::Saved::Declined);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(presets.SaveSettings(kPresetsKey, "grande", false, [&] { return ++asked, true; }),
              CEffectPresets::Saved::Yes);
    for (int i = 0; i < 3; ++i) // the last settings never ask
        EXPECT_EQ(presets.SaveLastSettings(), CEffectPresets::Saved::Yes);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Files().size(), 2u); // one per name, however often saved
    effect->value = 0;
    ASSERT_EQ(presets.Choose(0), S_OK); // no factory presets: the first user preset
    EXPECT_EQ(effect->value, 7);
}

TEST_F(EffectPresetsTest, RemovingDeletesTheFileButNothingOutsideTheFolder) {
    auto effect = core::MakeCom<SizedEffect>(400);
    CEffectPresets presets(effect.Get(), clsid, folder.string());
    ASSERT_EQ(presets.SaveSettings(kPresetsKey, "a", false, {}), CEffectPresets::Saved::Yes);
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_TRUE(presets.RemovePreset("a"));
    EXPECT_TRUE(Files().empty());
    EXPECT_FALSE(presets.RemovePreset("a"));

    // A value naming a file elsewhere: the value goes, the file stays.
    const fs::path outside = folder.parent_path() / ("outside-" + std::to_string(::getpid()) + ".pre");
    std::ofstream(outside) << "x";
    {
        CRegistry key;
        ASSERT_EQ(key.Open(HKEY_CURRENT_USER, (std::string(kPresetsKey) + core::GuidToString(clsid)).c_str(), false),
                  ERROR_SUCCESS);
        key.WriteString("fuera", outside.string());
    }
    EXPECT_TRUE(presets.RemovePreset("fuera"));
    EXPECT_TRUE(fs::exists(outside));
    fs::remove(outside);
}

TEST_F(EffectPresetsTest, BrokenOrMissingLastSettingsAreIgnored) {
    auto effect = core::MakeCom<SizedEffect>(300);
    CEffectPresets presets(effect.Get(), clsid, folder.string());
    effect->value = 9;
    presets.LoadLastSettings(); // nothing stored yet
    EXPECT_EQ(effect->value, 9);
    ASSERT_EQ(presets.SaveLastSettings(), CEffectPresets::Saved::Yes);
    for (const fs::path& f : Files())
        fs::remove(f); // the file the value names is gone
    effect->value = 3;
    EXPECT_EQ(presets.LoadSettings(kLastSettingsKey, 0), S_FALSE);
    EXPECT_EQ(effect->value, 3);
    {
        CRegistry key;
        key.Open(HKEY_CURRENT_USER, (std::string(kLastSettingsKey) + core::GuidToString(clsid)).c_str(), false);
        const BYTE shortBytes[3] = {1, 2, 3};
        key.WriteBinary(kLastSettingsName, shortBytes, 3);
    }
    EXPECT_EQ(presets.LoadSettings(kLastSettingsKey, 0), S_FALSE);
    EXPECT_EQ(effect->value, 3);
}

TEST_F(EffectPresetsTest, FactoryPresetsFirstThenUserPresets) {
    auto echo = core::MakeCom<audioengine::CEchoEffect>();
    CEffectPresets presets(echo->GetUnknown(), audioengine::CLSID_EchoEffect == clsid ? RandomClass() : clsid,
                           folder.string());
    echo->SetValue(0, 333.0f);
    ASSERT_EQ(presets.SaveSettings(kPresetsKey, "Mío", false, {}), CEffectPresets::Saved::Yes);
    const auto entries = presets.ListEntries();
    const int factory = presets.FactoryCount();
    ASSERT_EQ(entries.size(), std::size_t(factory) + 1);
    EXPECT_EQ(entries.front(), "Eco corto [ROM]");
    EXPECT_EQ(entries.back(), "Mío [Usuario]");
    ASSERT_EQ(presets.Choose(0), S_OK);
    EXPECT_FLOAT_EQ(echo->Value(0), 120.0f);
    ASSERT_EQ(presets.Choose(factory), S_OK);
    EXPECT_FLOAT_EQ(echo->Value(0), 333.0f);
    // Our effects answer both persistence interfaces: the block is stored twice.
    std::vector<BYTE> bytes;
    ASSERT_EQ(presets.SettingsBytes(bytes), S_OK);
    EXPECT_EQ(bytes.size(), 36u);
}
