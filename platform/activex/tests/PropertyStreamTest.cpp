// Property streams: the exact layout written, versions read alike up to 0x0900, refusals that
// leave the entries not yet read at their defaults, bounds of counts taken from the stream, and
// pictures kept byte for byte.
#include "TestControl.h"

#include "core/Stream.h"
#include "ui/qt/Bitmaps.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <vector>

namespace {

using axtest::CTestControl;
using Bytes = std::vector<BYTE>;

const Bytes kDefaults = {
    0x00, 0x09, 0x00, 0x00, 0xD8, 0x13, 0x00, 0x00, 0xD8, 0x13, 0x00, 0x00, // version, _cx, _cy
    0x07, 0x00, 0x00, 0x00,                                                 // Value
    0xFE, 0xFF,                                                             // Short
    0xFF, 0xFF,                                                             // Flag2
    0x00, 0x00, 0x00, 0x00,                                                 // Flag4
    0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,                         // Wide
    0x01, 0x00, 0x00, 0x00,                                                 // Count
    0x63, 0x00,                                                             // After
    0x08, 0x00, 0x08, 0x00, 0x00, 0x00, 'a', 0, 'b', 0, 'c', 0, 0, 0,       // Name
    0x13, 0x00, 0x30, 0x20, 0x10, 0x00,                                     // BackColor
    0x09, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,             // Picture: none
};
constexpr std::size_t kNameAt = 38, kColourAt = 52, kPictureAt = 58;

Bytes SaveBytes(CTestControl* c) {
    ComPtr<IStream> s = core::CreateMemoryStream();
    EXPECT_EQ(c->Save(s.Get(), TRUE), S_OK);
    return core::StreamContents(s.Get());
}

HRESULT LoadBytes(CTestControl* c, const Bytes& b) {
    ComPtr<IStream> s = core::CreateMemoryStream(b.data(), b.size());
    return c->Load(s.Get());
}

Bytes Changed() {
    Bytes b = kDefaults;
    b[12] = 0x2A;             // Value 42
    b[16] = 0x05, b[17] = 0;  // Short 5
    b[20] = 0xFF, b[21] = 0xFF, b[22] = 0xFF, b[23] = 0xFF; // Flag4 TRUE
    b[36] = 0x10;             // After 16
    b[kNameAt + 6] = 'x';     // Name "xbc"
    return b;
}

TEST(AxPropertyStream, WritesTheMapInOrder) {
    auto c = core::MakeCom<CTestControl>();
    EXPECT_EQ(SaveBytes(c.Get()), kDefaults);
    ULARGE_INTEGER size{0};
    EXPECT_EQ(c->GetSizeMax(&size), S_OK);
    EXPECT_EQ(size.QuadPart, kDefaults.size());
}

TEST(AxPropertyStream, VersionsUpToTheCurrentOneReadAlike) {
    for (uint16_t version : {0x0900, 0x0710, 0x0001, 0x0000}) {
        Bytes b = Changed();
        b[0] = BYTE(version), b[1] = BYTE(version >> 8);
        auto c = core::MakeCom<CTestControl>();
        ASSERT_EQ(LoadBytes(c.Get(), b), S_OK) << version;
        EXPECT_EQ(c->m_nValue, 42);
        EXPECT_EQ(c->m_nShort, 5);
        EXPECT_TRUE(c->m_bFlag4);
        EXPECT_EQ(c->m_strName, "xbc");
        EXPECT_EQ(SaveBytes(c.Get()), Changed()) << version; // written back as 0x0900
    }
    for (uint32_t version : {0x0901u, 0x10000u, 0xFFFFFFFFu}) {
        Bytes b = Changed();
        for (int i = 0; i < 4; ++i)
            b[i] = BYTE(version >> (8 * i));
        auto c = core::MakeCom<CTestControl>();
        EXPECT_EQ(LoadBytes(c.Get(), b), E_FAIL);
        EXPECT_EQ(SaveBytes(c.Get()), kDefaults) << "nothing read for " << version;
    }
}

TEST(AxPropertyStream, CutStreamsKeepTheRestAtDefaults) {
    const Bytes full = Changed();
    // Every cut inside an entry: the entries before it are loaded, the rest keep their defaults.
    struct Cut {
        std::size_t length;
        bool value, shortSet, flag4, after, name;
    } cuts[] = {
        {2, false, false, false, false, false},      {14, false, false, false, false, false},
        {17, true, false, false, false, false},      {22, true, true, false, false, false},
        {37, true, true, true, false, false},        {kNameAt + 4, true, true, true, true, false},
        {kNameAt + 9, true, true, true, true, false}, {kColourAt + 3, true, true, true, true, true},
        {kPictureAt + 10, true, true, true, true, true},
    };
    for (const auto& k : cuts) {
        auto c = core::MakeCom<CTestControl>();
        Bytes b(full.begin(), full.begin() + long(k.length));
        EXPECT_EQ(LoadBytes(c.Get(), b), E_FAIL) << k.length;
        EXPECT_EQ(c->m_nValue, k.value ? 42 : 7) << k.length;
        EXPECT_EQ(c->m_nShort, k.shortSet ? 5 : -2) << k.length;
        EXPECT_EQ(c->m_bFlag4, k.flag4) << k.length;
        EXPECT_EQ(c->m_nAfter, k.after ? 16 : 99) << k.length;
        EXPECT_EQ(c->m_strName, k.name ? "xbc" : "abc") << k.length;
    }
}

TEST(AxPropertyStream, StringCountsAreChecked) {
    struct Case {
        uint32_t count;
        HRESULT hr;
    } cases[] = {{8, S_OK}, {7, E_FAIL}, {0, E_FAIL}, {1, E_FAIL}, {0x7FFFFFF0u, E_FAIL}, {100, E_FAIL}};
    for (const auto& k : cases) {
        Bytes b = Changed();
        for (int i = 0; i < 4; ++i)
            b[kNameAt + 2 + i] = BYTE(k.count >> (8 * i));
        auto c = core::MakeCom<CTestControl>();
        EXPECT_EQ(LoadBytes(c.Get(), b), k.hr) << k.count;
        if (FAILED(k.hr)) {
            EXPECT_EQ(c->m_clrBack, 0x00102030u) << "later entries keep their defaults";
        }
    }
    // Count 2 is the empty string; the bytes after it are then read as the next entry.
    const Bytes full = Changed();
    Bytes empty(full.begin(), full.begin() + kNameAt);
    Bytes tail = {0x08, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00};
    empty.insert(empty.end(), tail.begin(), tail.end());
    empty.insert(empty.end(), full.begin() + kColourAt, full.end());
    auto c = core::MakeCom<CTestControl>();
    EXPECT_EQ(LoadBytes(c.Get(), empty), S_OK);
    EXPECT_EQ(c->m_strName, "");
}

TEST(AxPropertyStream, NarrowMembersClampAndLeaveTheirNeighbour) {
    struct Case {
        uint32_t stored;
        int16_t member;
    } cases[] = {{65538, 32767}, {0xFFFF0000u, -32768}, {5, 5}, {0xFFFFFFFFu, -1}};
    for (const auto& k : cases) {
        Bytes b = Changed();
        for (int i = 0; i < 4; ++i)
            b[32 + i] = BYTE(k.stored >> (8 * i));
        auto c = core::MakeCom<CTestControl>();
        ASSERT_EQ(LoadBytes(c.Get(), b), S_OK);
        EXPECT_EQ(c->m_nCount, k.member);
        EXPECT_EQ(c->m_nAfter, 16);
    }
}

TEST(AxPropertyStream, VariantTypesOfDispatchEntries) {
    struct Case {
        std::size_t at;
        uint16_t vt;
        HRESULT hr;
    } cases[] = {
        {kColourAt, VT_UI4, S_OK}, {kColourAt, VT_I4, S_OK},      {kColourAt, VT_BSTR, E_FAIL},
        {kColourAt, VT_I2, E_FAIL}, {kPictureAt, VT_UNKNOWN, S_OK}, {kPictureAt, VT_I4, E_FAIL},
        {kNameAt, VT_I4, E_FAIL},
    };
    for (const auto& k : cases) {
        Bytes b = Changed();
        b[k.at] = BYTE(k.vt), b[k.at + 1] = BYTE(k.vt >> 8);
        auto c = core::MakeCom<CTestControl>();
        EXPECT_EQ(LoadBytes(c.Get(), b), k.hr) << k.at << " " << k.vt;
    }
}

TEST(AxPropertyStream, PicturesKeepTheirBytes) {
    int argc = 0;
    QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, nullptr);
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(QColor(10, 20, 30));
    HBITMAP bmp = ui::CreateBitmap(img);
    PICTDESC desc;
    desc.picType = PICTYPE_BITMAP;
    desc.bmp.hbitmap = ui::BitmapToDword(bmp);
    desc.bmp.hpal = 0;
    ComPtr<IPicture> picture;
    ASSERT_EQ(OleCreatePictureIndirect(&desc, uuidof<IPicture>(), TRUE, picture.GetVoidAddress()), S_OK);
    auto c = core::MakeCom<CTestControl>();
    VARIANT v;
    v.vt = VT_UNKNOWN;
    v.punkVal = picture.Get();
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS p{&v, &named, 1, 1};
    ASSERT_EQ(c->Invoke(ax::DISPID_PICTURE, IID_NULL, 0, DISPATCH_PROPERTYPUT, &p, nullptr, nullptr, nullptr), S_OK);
    Bytes saved = SaveBytes(c.Get());
    ASSERT_GT(saved.size(), kDefaults.size());
    GUID clsid = core::GuidFromBytes(saved.data() + kPictureAt + 2);
    EXPECT_EQ(clsid, CLSID_StdPicture);
    const BYTE* tag = saved.data() + kPictureAt + 18;
    EXPECT_EQ(tag[0] | tag[1] << 8, 0x746C);
    const uint32_t size = tag[4] | tag[5] << 8 | tag[6] << 16 | tag[7] << 24;
    EXPECT_EQ(saved.size(), kPictureAt + 26 + size);
    EXPECT_EQ(saved[kPictureAt + 26], 'B');
    EXPECT_EQ(saved[kPictureAt + 27], 'M');
    // Loaded and saved again: the same bytes.
    auto d = core::MakeCom<CTestControl>();
    ASSERT_EQ(LoadBytes(d.Get(), saved), S_OK);
    ASSERT_TRUE(d->m_pPicture);
    EXPECT_EQ(SaveBytes(d.Get()), saved);
    // A byte count beyond the stream is refused before anything is read.
    Bytes bad = saved;
    bad[kPictureAt + 22 + 3] = 0x7F;
    auto e = core::MakeCom<CTestControl>();
    EXPECT_EQ(LoadBytes(e.Get(), bad), E_FAIL);
    EXPECT_FALSE(e->m_pPicture);
    delete app;
}

} // namespace
