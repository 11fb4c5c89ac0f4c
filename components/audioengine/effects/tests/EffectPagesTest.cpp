// The four effects' property pages under the offscreen platform: each effect names its own page,
// the page's title and size, every control inside the page, the values shown on activation, a
// slider move changing the live effect's settings block (decoded here from the saved bytes), and
// a page given an object that is not one of our effects staying empty.
#include "EffectPages.h"
#include "Effects.h"

#include "core/MemoryStream.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSlider>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

using namespace audioengine;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "effect_pages";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct PageCase {
    const char* title;
    std::function<ComPtr<IUnknown>()> effect;
    std::function<ComPtr<IPropertyPage>()> page;
    CLSID pageClass;
    long params;
    bool vertical;
};

template <typename T> ComPtr<IUnknown> Make() {
    return ComPtr<IUnknown>(core::MakeCom<T>()->GetUnknown());
}
template <typename T> ComPtr<IPropertyPage> MakePage() {
    return ComPtr<IPropertyPage>(core::MakeCom<T>().Get());
}

const PageCase kPages[] = {
    {"Eco", Make<CEchoEffect>, MakePage<CEchoPage>, CLSID_EchoPage, 3, false},
    {"Reverberación", Make<CReverbEffect>, MakePage<CReverbPage>, CLSID_ReverbPage, 3, false},
    {"Ecualizador", Make<CEqualizerEffect>, MakePage<CEqualizerPage>, CLSID_EqualizerPage, 10, true},
    {"Optimizador", Make<COptimizerEffect>, MakePage<COptimizerPage>, CLSID_OptimizerPage, 5, false},
};

// The effect's settings block as its save operation writes it: u32 count, u16 version, floats.
std::vector<float> SavedFloats(IUnknown* effect) {
    auto buffer = std::make_shared<core::CMemoryStream::Buffer>();
    ComPtr<IStream> stream = core::MakeCom<core::CMemoryStream>(buffer, 0);
    ComPtr<IAudioEffect> fx = ComPtr<IUnknown>(effect).As<IAudioEffect>();
    EXPECT_EQ(fx->Save(stream.Get()), S_OK);
    const std::vector<std::uint8_t>& b = buffer->bytes;
    std::uint32_t count = 0;
    std::uint16_t version = 0;
    if (b.size() < 6)
        return {};
    std::memcpy(&count, b.data(), 4);
    std::memcpy(&version, b.data() + 4, 2);
    EXPECT_EQ(count, b.size());
    EXPECT_EQ(version, 1);
    std::vector<float> floats((b.size() - 6) / 4);
    std::memcpy(floats.data(), b.data() + 6, floats.size() * 4);
    return floats;
}

// A page activated in a parent of its own size over the given object.
struct Active {
    QWidget parent;
    ComPtr<IPropertyPage> page;
    SIZE size{};
    std::u16string title;
    Active(const ComPtr<IPropertyPage>& p, IUnknown* object) : page(p) {
        IUnknown* objects[] = {object};
        EXPECT_EQ(page->SetObjects(1, objects), S_OK);
        PROPPAGEINFO info;
        EXPECT_EQ(page->GetPageInfo(&info), S_OK);
        size = info.size;
        title = reinterpret_cast<const char16_t*>(info.pszTitle);
        CoTaskMemFree(info.pszTitle);
        parent.resize(size.cx, size.cy);
        const RECT rect{0, 0, size.cx, size.cy};
        EXPECT_EQ(page->Activate(&parent, &rect, FALSE), S_OK);
        EXPECT_EQ(page->Show(SW_SHOW), S_OK);
    }
    ~Active() {
        page->Deactivate();
        page->SetObjects(0, nullptr);
    }
    QSlider* Slider(long param) const {
        return parent.findChild<QSlider*>(QString::number(kPageSliderId + param));
    }
    QString Value(long param) const {
        QLabel* l = parent.findChild<QLabel*>(QStringLiteral("text-%1").arg(kPageValueId + param));
        return l ? l->text() : QString();
    }
};

} // namespace

TEST(EffectPages, EachEffectNamesItsOwnPageAndEveryControlFitsIt) {
    App();
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.title);
        ComPtr<IUnknown> effect = c.effect();
        for (int through = 0; through < 2; ++through) {
            CAUUID pages{};
            if (through == 0)
                ASSERT_EQ(effect.As<IAudioEffect>()->GetPages(&pages), S_OK);
            else
                ASSERT_EQ(effect.As<ISpecifyPropertyPages>()->GetPages(&pages), S_OK);
            ASSERT_EQ(pages.cElems, 1u);
            EXPECT_EQ(pages.pElems[0], c.pageClass);
            CoTaskMemFree(pages.pElems);
        }
        Active a(c.page(), effect.Get());
        EXPECT_EQ(a.title, std::u16string(reinterpret_cast<const char16_t*>(QString::fromUtf8(c.title).utf16())));
        const QRect inside(0, 0, a.size.cx, a.size.cy);
        QWidget* dialog = a.parent.findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->isHidden()); // shown by Show(SW_SHOW)
        for (QWidget* w : dialog->findChildren<QWidget*>())
            EXPECT_TRUE(inside.contains(w->geometry())) << w->objectName().toStdString();
        for (long p = 0; p < c.params; ++p) {
            QSlider* s = a.Slider(p);
            ASSERT_NE(s, nullptr) << p;
            EXPECT_EQ(s->orientation() == Qt::Vertical, c.vertical);
        }
        EXPECT_EQ(a.Slider(c.params), nullptr);
    }
}

TEST(EffectPages, ActivationShowsTheEffectsValues) {
    App();
    auto echo = core::MakeCom<CEchoEffect>();
    echo->SetValue(0, 480.0f);
    Active a(MakePage<CEchoPage>(), echo->GetUnknown());
    EXPECT_EQ(a.Value(0), QStringLiteral("480 ms"));
    EXPECT_EQ(a.Value(1), QStringLiteral("0,40"));
    EXPECT_EQ(a.Slider(0)->value(), 479); // 1 ms to 2000 ms in steps of 1
    auto eq = core::MakeCom<CEqualizerEffect>();
    eq->SetValue(9, -12.0f);
    eq->SetValue(0, 12.0f);
    Active b(MakePage<CEqualizerPage>(), eq->GetUnknown());
    EXPECT_EQ(b.Slider(0)->value(), b.Slider(0)->maximum());
    EXPECT_EQ(b.Slider(9)->value(), 0);
    EXPECT_EQ(b.Value(5), QStringLiteral("0,0"));
}

TEST(EffectPages, MovingASliderChangesTheLiveSettingsBlock) {
    App();
    struct Move {
        int page;
        long param;
        int position;
        float expected;
        const char* shown;
    };
    const Move moves[] = {
        {0, 0, 499, 500.0f, "500 ms"},   // echo delay
        {0, 1, 70, 0.7f, "0,70"},        // echo feedback
        {1, 0, 90, 0.9f, "0,90"},        // reverb room size
        {1, 2, 0, 0.0f, "0,00"},         // reverb level
        {2, 3, 30, 3.0f, "3,0"},         // 250 Hz band: -12 + 30 x 0.5
        {2, 9, 0, -12.0f, "-12,0"},      // 16 kHz band
        {3, 0, 40, -20.0f, "-20,0 dB"},  // optimiser threshold: -40 + 40 x 0.5
        {3, 1, 190, 20.0f, "20,0 : 1"},  // ratio at its top
        {3, 3, 3, 20.0f, "20 ms"},       // release: 5 + 3 x 5
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(std::string(kPages[m.page].title) + " " + std::to_string(m.param));
        ComPtr<IUnknown> effect = kPages[m.page].effect();
        const std::vector<float> before = SavedFloats(effect.Get());
        Active a(kPages[m.page].page(), effect.Get());
        a.Slider(m.param)->setValue(m.position);
        const std::vector<float> after = SavedFloats(effect.Get());
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            if (long(i) == m.param)
                EXPECT_NEAR(after[i], m.expected, 1e-4);
            else
                EXPECT_EQ(after[i], before[i]) << i;
        EXPECT_EQ(a.Value(m.param), QString::fromUtf8(m.shown));
        EXPECT_EQ(a.page->IsPageDirty(), S_FALSE); // nothing waits for Apply
    }
}

TEST(EffectPages, AnObjectThatIsNoEffectLeavesThePageEmpty) {
    App();
    auto page = core::MakeCom<CEchoPage>();
    auto other = core::MakeCom<core::CMemoryStream>(std::make_shared<core::CMemoryStream::Buffer>(), 0);
    {
        Active a(ComPtr<IPropertyPage>(page.Get()), other.Get());
        EXPECT_EQ(a.Slider(0), nullptr);
        EXPECT_EQ(page->Slider(0), nullptr);
    }
    EXPECT_EQ(page->Dialog(), nullptr);
}
