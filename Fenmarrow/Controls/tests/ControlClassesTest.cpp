// The control classes' own put rules and stream quirks, on the objects directly: the meter's
// Position, the scale's Duplicates, the knob's small mode, the button's picture puts, the
// ruler's doubled BeatsPerBar entry, the button's property pages.
#include "classes/AxisCtrl.h"
#include "classes/ExButton.h"
#include "classes/KnobCtrl.h"
#include "classes/LevelMeter.h"
#include "classes/TimeLineCtrl.h"

#include "core/Stream.h"
#include "ui/qt/Bitmaps.h"

#include <QGuiApplication>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

HRESULT Put(IDispatch* d, DISPID id, VARIANT v, WORD flags = DISPATCH_PROPERTYPUT) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS p{&v, &named, 1, 1};
    return d->Invoke(id, IID_NULL, 0, flags, &p, nullptr, nullptr, nullptr);
}

VARIANT Long(LONG n) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}

TEST(ControlClasses, MeterRedrawsOnlyForANewPosition) {
    auto m = core::MakeCom<CLevelMeter>();
    EXPECT_EQ(Put(m.Get(), 1, Long(50)), S_OK); // the default
    EXPECT_EQ(m->ViewChangesWithoutSite(), 0);
    EXPECT_EQ(Put(m.Get(), 1, Long(-3)), S_OK);
    EXPECT_EQ(m->ViewChangesWithoutSite(), 1);
    EXPECT_EQ(Put(m.Get(), 2, Long(70)), S_OK); // other puts always redraw
    EXPECT_EQ(m->ViewChangesWithoutSite(), 2);
}

TEST(ControlClasses, MeterZonesOutOfOrderStayInsideTheBounds) {
    // Zone bounds far apart and out of order: the bars are cut at the bounds, nothing huge is made.
    for (bool horizontal : {true, false}) {
        auto m = core::MakeCom<CLevelMeter>();
        m->m_nMin = -2147483647 - 1, m->m_nGreenMax = 2147483647, m->m_nYellowMax = -5, m->m_nRedMax = 1;
        m->m_nPosition = 2147483647;
        m->m_bHorizontal = horizontal;
        m->SetSize(100, 40);
        QImage image(100, 40, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        m->Draw(painter);
        painter.end();
        EXPECT_FALSE(image.isNull());
    }
}

TEST(ControlClasses, ScaleDuplicatesAtLeastOne) {
    const std::pair<LONG, int16_t> cases[] = {{0, 1}, {-5, 1}, {1, 1}, {3, 3}};
    for (auto [in, stored] : cases) {
        auto a = core::MakeCom<CAxisCtrl>();
        EXPECT_EQ(Put(a.Get(), 13, Long(in)), S_OK);
        EXPECT_EQ(a->m_nDuplicates, stored) << in;
    }
}

TEST(ControlClasses, KnobSmallModeOnlyForTrue) {
    const std::pair<VARIANT_BOOL, int> cases[] = {{VARIANT_TRUE, 6}, {VARIANT_FALSE, 10}};
    for (auto [flag, radius] : cases) {
        auto k = core::MakeCom<CKnobCtrl>();
        VARIANT v;
        v.vt = VT_BOOL;
        v.boolVal = flag;
        DISPPARAMS p{&v, nullptr, 1, 0};
        ASSERT_EQ(k->Invoke(10, IID_NULL, 0, DISPATCH_METHOD, &p, nullptr, nullptr, nullptr), S_OK);
        EXPECT_EQ(k->m_nPointerRadius, radius);
        EXPECT_EQ(k->ViewChangesWithoutSite(), 0);
    }
}

TEST(ControlClasses, ButtonPicturePuts) {
    int argc = 0;
    QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, nullptr);
    QImage img(24, 24, QImage::Format_RGB32);
    img.fill(Qt::red);
    PICTDESC desc;
    desc.picType = PICTYPE_BITMAP;
    desc.bmp.hbitmap = ui::BitmapToDword(ui::CreateBitmap(img));
    desc.bmp.hpal = 0;
    ComPtr<IPicture> picture;
    ASSERT_EQ(OleCreatePictureIndirect(&desc, uuidof<IPicture>(), TRUE, picture.GetVoidAddress()), S_OK);
    VARIANT v;
    v.vt = VT_UNKNOWN;
    v.punkVal = picture.Get();
    auto b = core::MakeCom<CExButton>();
    // State pictures: a put stores a copy, a by-reference put the object; neither redraws.
    ASSERT_EQ(Put(b.Get(), 11, v), S_OK);
    ASSERT_TRUE(b->m_pNormalState);
    EXPECT_NE(b->m_pNormalState.Get(), picture.Get());
    ASSERT_EQ(Put(b.Get(), 13, v, DISPATCH_PROPERTYPUTREF), S_OK);
    EXPECT_EQ(b->m_pPushedState.Get(), picture.Get());
    EXPECT_EQ(b->ViewChangesWithoutSite(), 0);
    EXPECT_EQ(b->IsDirty(), S_FALSE);
    // The stock Picture marks the control dirty and redraws; LabelText redraws.
    ASSERT_EQ(Put(b.Get(), ax::DISPID_PICTURE, v), S_OK);
    EXPECT_EQ(b->IsDirty(), S_OK);
    EXPECT_EQ(b->ViewChangesWithoutSite(), 1);
    core::Bstr label(u"Grabar");
    VARIANT t;
    t.vt = VT_BSTR;
    t.bstrVal = label;
    ASSERT_EQ(Put(b.Get(), 10, t), S_OK);
    EXPECT_EQ(b->ViewChangesWithoutSite(), 2);
    // A get hands out the stored object.
    core::Variant got;
    ASSERT_EQ(b->Invoke(13, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, &got, nullptr, nullptr), S_OK);
    ComPtr<IPicture> back;
    ASSERT_TRUE(got.punkVal);
    got.punkVal->QueryInterface(uuidof<IPicture>(), back.GetVoidAddress());
    EXPECT_EQ(back.Get(), picture.Get());
    CAUUID pages{};
    ASSERT_EQ(b->GetPages(&pages), S_OK);
    EXPECT_EQ(pages.cElems, 2u);
    CoTaskMemFree(pages.pElems);
    EXPECT_EQ(b->InterfaceSupportsErrorInfo(MakeGuid("0DDCA256-DB90-454E-9E32-DBBBBF281AE9")), S_OK);
    b = nullptr;
    delete app;
}

TEST(ControlClasses, RulerStreamRestoresBeatsPerBarTwice) {
    // Begin, End, Transparent, UnitsPerSec, BeatsPerBar 3, "SamplesPerBeat" 7, Mode 2.
    std::vector<BYTE> s = {0x00, 0x09, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    auto i64 = [&](int64_t v) {
        for (int i = 0; i < 8; ++i)
            s.push_back(BYTE(uint64_t(v) >> (8 * i)));
    };
    i64(5), i64(500), s.push_back(0), s.push_back(0), i64(1000);
    s.insert(s.end(), {3, 0, 7, 0, 2, 0});
    auto r = core::MakeCom<CTimeLineCtrl>();
    ComPtr<IStream> in = core::CreateMemoryStream(s.data(), s.size());
    ASSERT_EQ(r->Load(in.Get()), S_OK);
    EXPECT_EQ(r->m_nBeatsPerBar, 7);
    EXPECT_EQ(r->m_nUnitsPerBeat, 367);
    EXPECT_EQ(r->m_nMode, 2);
    ComPtr<IStream> out = core::CreateMemoryStream();
    ASSERT_EQ(r->Save(out.Get(), TRUE), S_OK);
    std::vector<BYTE> saved = core::StreamContents(out.Get());
    EXPECT_EQ(std::vector<BYTE>(saved.end() - 6, saved.end()), (std::vector<BYTE>{7, 0, 7, 0, 2, 0}));
}

} // namespace
