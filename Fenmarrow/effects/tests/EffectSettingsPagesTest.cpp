// The settings dialog hosting the effects' own property pages under the offscreen platform: the
// page each effect names, created by class from the registered effect server; the page lists
// (IAudioEffect's answer replacing ISpecifyPropertyPages', classes that cannot be made left
// out) and the tab strip switching pages; a slider moved on the page changing the live effect's
// settings block (decoded here from its saved bytes); Cancel giving the effect back its settings,
// OK keeping them for the next dialog of the class; a chosen preset shown on the page.
#include "TestServers.h"
#include "EffectsDlg.h"
#include "Effects.h"

#include "com/Com.h"
#include "com/PropertyPages.h"
#include "core/MemoryStream.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QSlider>
#include <QTabBar>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace fenmarrow;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "effect_settings_pages";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    static const bool registered = suitetest::RegisterServers({"libAudioEngineEffects.so"});
    EXPECT_TRUE(registered);
    return *app;
}

ComPtr<IUnknown> CreateEffect(const CLSID& clsid) {
    ComPtr<IUnknown> effect;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, effect.GetVoidAddress()), S_OK);
    return effect;
}

// The parameters in the effect's saved settings block (u32 count, u16 version, floats).
std::vector<float> SavedFloats(IUnknown* effect) {
    auto buffer = std::make_shared<core::CMemoryStream::Buffer>();
    ComPtr<IStream> stream = core::MakeCom<core::CMemoryStream>(buffer, 0);
    EXPECT_EQ(ComPtr<IUnknown>(effect).As<IAudioEffect>()->Save(stream.Get()), S_OK);
    const std::vector<BYTE>& b = buffer->bytes;
    std::uint32_t count = 0;
    if (b.size() < 6 || (std::memcpy(&count, b.data(), 4), count != b.size()) || (b.size() - 6) % 4)
        return {};
    std::vector<float> floats((b.size() - 6) / 4);
    std::memcpy(floats.data(), b.data() + 6, floats.size() * 4);
    return floats;
}

// The slider of a parameter on the page shown in the dialog (a page window on its way out is
// hidden and not counted).
QSlider* ShownSlider(const CApplyTransformDlg& dlg, long param) {
    for (QSlider* s : dlg.PageArea()->findChildren<QSlider*>(QString::number(1000 + param)))
        if (s->isVisibleTo(dlg.PageArea()))
            return s;
    return nullptr;
}

bool IsActive(IPropertyPage* page, const RECT& rect) {
    return page->Move(&rect) == S_OK; // refused while the page has no window
}

// An effect that names pages through both interfaces (different lists) and has no parameters.
class ListingEffect final : public core::ComObject<ISpecifyPropertyPages> {
public:
    std::vector<CLSID> specified, listed;
    bool listFails = false;

    // ISpecifyPropertyPages; IAudioEffect's list comes from the tear-off below.
    STDMETHODIMP GetPages(CAUUID* pages) override { return Hand(specified, pages); }
    HRESULT ListedPages(CAUUID* pages) { return listFails ? E_NOTIMPL : Hand(listed, pages); }

    static HRESULT Hand(const std::vector<CLSID>& list, CAUUID* pages) {
        pages->cElems = ULONG(list.size());
        pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID) * std::max<std::size_t>(1, list.size())));
        std::memcpy(pages->pElems, list.data(), sizeof(GUID) * list.size());
        return S_OK;
    }

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override {
        if (riid != IAudioEffect::kIID)
            return E_NOINTERFACE;
        *ppv = static_cast<IAudioEffect*>(&audio_);
        AddRef();
        return S_OK;
    }

private:
    // IAudioEffect as a tear-off whose GetPages gives `listed`.
    struct Audio final : IAudioEffect {
        explicit Audio(ListingEffect* owner) : owner_(owner) {}
        ListingEffect* outer() const { return owner_; }
        ListingEffect* owner_;
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return outer()->QueryInterface(riid, ppv); }
        STDMETHODIMP_(ULONG) AddRef() override { return outer()->AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return outer()->Release(); }
        STDMETHODIMP ProcessBlock(SAFEARRAY*, SAFEARRAY**) override { return E_NOTIMPL; }
        STDMETHODIMP Flush(SAFEARRAY**) override { return E_NOTIMPL; }
        STDMETHODIMP GetPages(CAUUID* pages) override { return outer()->ListedPages(pages); }
        STDMETHODIMP StreamStart() override { return S_OK; }
        STDMETHODIMP SetFormat(long, long) override { return S_OK; }
        STDMETHODIMP Save(IStream*) override { return S_OK; }
        STDMETHODIMP Load(IStream*) override { return S_OK; }
        STDMETHODIMP GetSize(ULONG* n) override {
            *n = 0;
            return S_OK;
        }
    } audio_{this};
};

} // namespace

TEST(EffectSettingsPages, TheDialogShowsEachEffectsOwnPage) {
    App();
    const struct {
        CLSID effect;
        const char* title;
        long params;
    } cases[] = {
        {audioengine::CLSID_EchoEffect, "Eco", 3},
        {audioengine::CLSID_ReverbEffect, "Reverberación", 3},
        {audioengine::CLSID_EqualizerEffect, "Ecualizador", 10},
        {audioengine::CLSID_OptimizerEffect, "Optimizador", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ComPtr<IUnknown> effect = CreateEffect(c.effect);
        CApplyTransformDlg dlg(effect.Get(), c.effect, nullptr);
        ASSERT_EQ(dlg.PageCount(), 1u);
        EXPECT_EQ(QString::fromStdU16String(dlg.PageTitle(0)), QString::fromUtf8(c.title));
        ASSERT_EQ(dlg.Tabs()->count(), 1);
        EXPECT_EQ(dlg.Tabs()->tabText(0), QString::fromUtf8(c.title));
        EXPECT_EQ(dlg.ActivePage(), 0);
        EXPECT_TRUE(IsActive(dlg.Page(0), dlg.PageRect()));
        const RECT r = dlg.PageRect();
        EXPECT_TRUE(dlg.PageArea()->rect().contains(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1))));
        for (long p = 0; p < c.params; ++p)
            EXPECT_NE(ShownSlider(dlg, p), nullptr) << p;
        EXPECT_EQ(ShownSlider(dlg, c.params), nullptr);
    }
}

TEST(EffectSettingsPages, PagesComeFromTheEffectsListsAndTheTabsSwitchThem) {
    App();
    const CLSID missing = MakeGuid("6B1D0C55-0F4E-4C1B-9E52-3A7C2D9E8F10");
    auto effect = core::MakeCom<ListingEffect>();
    effect->specified = {audioengine::CLSID_ReverbPage};
    effect->listed = {audioengine::CLSID_EchoPage, missing, audioengine::CLSID_EqualizerPage};
    {
        CApplyTransformDlg dlg(effect->GetUnknown(), audioengine::CLSID_EchoEffect, nullptr);
        ASSERT_EQ(dlg.PageCount(), 2u); // IAudioEffect's list replaced the other; the missing class left out
        EXPECT_EQ(dlg.Tabs()->tabText(0), QStringLiteral("Eco"));
        EXPECT_EQ(dlg.Tabs()->tabText(1), QStringLiteral("Ecualizador"));
        EXPECT_TRUE(IsActive(dlg.Page(0), dlg.PageRect()));
        EXPECT_FALSE(IsActive(dlg.Page(1), dlg.PageRect()));
        dlg.Tabs()->setCurrentIndex(1);
        EXPECT_EQ(dlg.ActivePage(), 1);
        EXPECT_FALSE(IsActive(dlg.Page(0), dlg.PageRect()));
        EXPECT_TRUE(IsActive(dlg.Page(1), dlg.PageRect()));
        dlg.reject();
    }
    effect->listFails = true;
    CApplyTransformDlg dlg(effect->GetUnknown(), audioengine::CLSID_EchoEffect, nullptr);
    ASSERT_EQ(dlg.PageCount(), 1u);
    EXPECT_EQ(dlg.Tabs()->tabText(0), QStringLiteral("Reverberación"));
    effect->specified.clear();
    effect->listed.clear();
    effect->listFails = false;
    CApplyTransformDlg none(effect->GetUnknown(), audioengine::CLSID_EchoEffect, nullptr);
    EXPECT_EQ(none.PageCount(), 0u); // an empty tab strip; presets are still offered
    EXPECT_EQ(none.Tabs()->count(), 0);
    EXPECT_EQ(none.ActivePage(), -1);
}

TEST(EffectSettingsPages, APageChangesTheLiveEffectCancelRestoresAndOkKeeps) {
    App();
    ComPtr<IUnknown> echo = CreateEffect(audioengine::CLSID_EchoEffect);
    const std::vector<float> opening = SavedFloats(echo.Get());
    ASSERT_EQ(opening, (std::vector<float>{250.0f, 0.4f, 0.5f}));
    {
        CApplyTransformDlg dlg(echo.Get(), audioengine::CLSID_EchoEffect, nullptr);
        ShownSlider(dlg, 0)->setValue(499); // 1 ms + 499 steps of 1 ms
        ShownSlider(dlg, 2)->setValue(20);  // level 0.20
        const std::vector<float> moved = SavedFloats(echo.Get());
        ASSERT_EQ(moved.size(), 3u);
        EXPECT_FLOAT_EQ(moved[0], 500.0f);
        EXPECT_FLOAT_EQ(moved[1], 0.4f);
        EXPECT_NEAR(moved[2], 0.2f, 1e-6);
        dlg.reject();
    }
    EXPECT_EQ(SavedFloats(echo.Get()), opening); // Cancel gave the effect its settings back
    {
        CApplyTransformDlg dlg(echo.Get(), audioengine::CLSID_EchoEffect, nullptr);
        EXPECT_EQ(ShownSlider(dlg, 0)->value(), 249); // the page shows the restored delay
        ShownSlider(dlg, 0)->setValue(99);
        dlg.accept();
    }
    EXPECT_FLOAT_EQ(SavedFloats(echo.Get())[0], 100.0f);
    ComPtr<IUnknown> second = CreateEffect(audioengine::CLSID_EchoEffect);
    {
        CApplyTransformDlg dlg(second.Get(), audioengine::CLSID_EchoEffect, nullptr);
        EXPECT_FLOAT_EQ(SavedFloats(second.Get())[0], 100.0f); // the class's confirmed settings
        EXPECT_EQ(ShownSlider(dlg, 0)->value(), 99);
        ShownSlider(dlg, 1)->setValue(90);
        dlg.reject();
    }
    EXPECT_EQ(SavedFloats(second.Get()), opening); // back to what it had before the dialog opened
}

TEST(EffectSettingsPages, AChosenPresetIsShownOnThePage) {
    App();
    ComPtr<IUnknown> eq = CreateEffect(audioengine::CLSID_EqualizerEffect);
    CApplyTransformDlg dlg(eq.Get(), audioengine::CLSID_EqualizerEffect, nullptr);
    ASSERT_EQ(dlg.PresetList()->itemText(1), QStringLiteral("Graves realzados [ROM]"));
    dlg.PresetList()->setCurrentIndex(1);
    emit dlg.PresetList()->activated(1);
    const std::vector<float> bands = SavedFloats(eq.Get());
    ASSERT_EQ(bands.size(), 10u);
    EXPECT_FLOAT_EQ(bands[0], 9.0f);
    ASSERT_NE(ShownSlider(dlg, 0), nullptr);
    EXPECT_EQ(ShownSlider(dlg, 0)->value(), 42); // (9 + 12) / 0.5
    EXPECT_EQ(ShownSlider(dlg, 9)->value(), 24); // 0 dB
    EXPECT_EQ(dlg.ActivePage(), 0);
    dlg.reject();
    EXPECT_FLOAT_EQ(SavedFloats(eq.Get())[0], 0.0f);
}
