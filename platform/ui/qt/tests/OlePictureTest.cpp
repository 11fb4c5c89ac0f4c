// The bitmap handle table and the OLE picture object: creation from a description, sizes in
// HIMETRIC, drawing (upright, flipped, stretched), the ownership flag and the saved form.
#include "ui/qt/OlePicture.h"

#include "com/Com.h"
#include "com/Persist.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>

namespace {

QGuiApplication& GuiApp() {
    static int argc = 1;
    static char name[] = "platform_ui_qt_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

// 4 x 4 picture: top half red, bottom half blue, the top-left pixel green.
QImage Sample() {
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 0));
    for (int y = 2; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            img.setPixel(x, y, qRgb(0, 0, 255));
    img.setPixel(0, 0, qRgb(0, 255, 0));
    return img;
}

PICTDESC BitmapDesc(HBITMAP h) {
    PICTDESC d{};
    d.cbSizeofstruct = sizeof(PICTDESC);
    d.picType = PICTYPE_BITMAP;
    d.bmp.hbitmap = ui::BitmapToDword(h);
    d.bmp.hpal = 0;
    return d;
}

ComPtr<IPicture> MakePicture(HBITMAP h, BOOL own) {
    PICTDESC d = BitmapDesc(h);
    ComPtr<IPicture> pic;
    EXPECT_EQ(OleCreatePictureIndirect(&d, IID_IPicture, own, pic.GetVoidAddress()), S_OK);
    return pic;
}

QImage RenderUpright(IPicture* pic, int w, int h) {
    QImage out(w, h, QImage::Format_RGB32);
    out.fill(Qt::white);
    LONG hmW = 0, hmH = 0;
    pic->get_Width(&hmW);
    pic->get_Height(&hmH);
    QPainter p(&out);
    ui::Canvas c(p);
    EXPECT_EQ(pic->Render(&c, 0, 0, w, h, 0, hmH, hmW, -hmH, nullptr), S_OK);
    p.end();
    return out;
}

DWORD Dword(const std::vector<BYTE>& b, size_t at) {
    return DWORD(b[at]) | DWORD(b[at + 1]) << 8 | DWORD(b[at + 2]) << 16 | DWORD(b[at + 3]) << 24;
}

TEST(BitmapTable, HandlesNameSharedPicturesUntilDeleted) {
    HBITMAP a = ui::CreateBitmap(Sample());
    HBITMAP b = ui::CreateBitmap(Sample());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a, b);
    EXPECT_LE(reinterpret_cast<std::uintptr_t>(a), 0xFFFFFFFFu);
    auto held = ui::BitmapImage(a);
    ASSERT_TRUE(held);
    EXPECT_EQ(ui::DeleteBitmap(a), TRUE);
    EXPECT_EQ(ui::DeleteBitmap(a), FALSE);
    EXPECT_FALSE(ui::BitmapImage(a));
    EXPECT_EQ(held->pixel(0, 0), qRgb(0, 255, 0)); // the holder keeps the pixels
    EXPECT_EQ(ui::CreateBitmap(QImage()), nullptr);
    ui::DeleteBitmap(b);
}

TEST(OlePicture, HimetricConversions) {
    struct Case {
        LONG pixels, himetric;
    };
    for (Case c : {Case{0, 0}, Case{1, 26}, Case{96, 2540}, Case{58, 1535}, Case{400, 10583}}) {
        EXPECT_EQ(ui::PixelsToHimetric(c.pixels), c.himetric) << c.pixels;
        EXPECT_EQ(ui::HimetricToPixels(c.himetric), c.pixels) << c.pixels;
    }
}

TEST(OlePicture, CreationFromDescription) {
    HBITMAP h = ui::CreateBitmap(Sample());
    struct Case {
        const char* what;
        UINT size, type;
        DWORD handle;
        HRESULT want;
    };
    const Case cases[] = {
        {"bitmap", sizeof(PICTDESC), UINT(PICTYPE_BITMAP), ui::BitmapToDword(h), S_OK},
        {"none", sizeof(PICTDESC), UINT(PICTYPE_NONE), 0, S_OK},
        {"wrong size", 24, UINT(PICTYPE_BITMAP), ui::BitmapToDword(h), E_INVALIDARG},
        {"unknown handle", sizeof(PICTDESC), UINT(PICTYPE_BITMAP), 0xFFFFFFF0u, E_INVALIDARG},
        {"icon", sizeof(PICTDESC), UINT(PICTYPE_ICON), ui::BitmapToDword(h), E_INVALIDARG},
    };
    for (const Case& c : cases) {
        PICTDESC d{};
        d.cbSizeofstruct = c.size;
        d.picType = c.type;
        d.bmp.hbitmap = c.handle;
        ComPtr<IPicture> pic;
        EXPECT_EQ(OleCreatePictureIndirect(&d, IID_IPicture, FALSE, pic.GetVoidAddress()), c.want) << c.what;
        EXPECT_EQ(bool(pic), c.want == S_OK) << c.what;
    }
    ComPtr<IPicture> pic = MakePicture(h, FALSE);
    OLE_HANDLE got = 0;
    SHORT type = 0;
    LONG w = 0, hh = 0;
    EXPECT_EQ(pic->get_Handle(&got), S_OK);
    EXPECT_EQ(got, ui::BitmapToDword(h));
    pic->get_Type(&type);
    EXPECT_EQ(type, PICTYPE_BITMAP);
    pic->get_Width(&w);
    pic->get_Height(&hh);
    EXPECT_EQ(w, ui::PixelsToHimetric(4));
    EXPECT_EQ(hh, ui::PixelsToHimetric(4));
    ui::DeleteBitmap(h);
}

TEST(OlePicture, OwnershipFlagDecidesWhoDeletesTheHandle) {
    for (BOOL own : {FALSE, TRUE}) {
        HBITMAP h = ui::CreateBitmap(Sample());
        MakePicture(h, own); // released at once
        EXPECT_EQ(bool(ui::BitmapImage(h)), own == FALSE) << own;
        ui::DeleteBitmap(h);
    }
}

TEST(OlePicture, PictureOutlivesItsDeletedHandle) {
    GuiApp();
    HBITMAP h = ui::CreateBitmap(Sample());
    ComPtr<IPicture> pic = MakePicture(h, FALSE);
    ui::DeleteBitmap(h);
    QImage out = RenderUpright(pic.Get(), 4, 4);
    EXPECT_EQ(out.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(ui::PictureImage(pic.Get())->size(), QSize(4, 4));
}

TEST(OlePicture, RenderUprightFlippedAndStretched) {
    GuiApp();
    HBITMAP h = ui::CreateBitmap(Sample());
    ComPtr<IPicture> pic = MakePicture(h, TRUE);
    LONG hmW = 0, hmH = 0;
    pic->get_Width(&hmW);
    pic->get_Height(&hmH);

    QImage up = RenderUpright(pic.Get(), 4, 4);
    EXPECT_EQ(up.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(up.pixel(3, 1), qRgb(255, 0, 0));
    EXPECT_EQ(up.pixel(3, 3), qRgb(0, 0, 255));

    // A positive source height reads the picture from its bottom edge upwards: upside down.
    QImage down(4, 4, QImage::Format_RGB32);
    down.fill(Qt::white);
    {
        QPainter p(&down);
        ui::Canvas c(p);
        EXPECT_EQ(pic->Render(&c, 0, 0, 4, 4, 0, 0, hmW, hmH, nullptr), S_OK);
    }
    EXPECT_EQ(down.pixel(0, 3), qRgb(0, 255, 0));
    EXPECT_EQ(down.pixel(3, 0), qRgb(0, 0, 255));

    // Into a larger rectangle at an offset; the rest of the canvas is untouched.
    QImage big(20, 20, QImage::Format_RGB32);
    big.fill(Qt::white);
    {
        QPainter p(&big);
        ui::Canvas c(p);
        EXPECT_EQ(pic->Render(&c, 4, 4, 8, 8, 0, hmH, hmW, -hmH, nullptr), S_OK);
    }
    EXPECT_EQ(big.pixel(3, 3), qRgb(255, 255, 255));
    EXPECT_EQ(big.pixel(12, 12), qRgb(255, 255, 255));
    EXPECT_EQ(QColor(big.pixel(10, 5)).red(), 255);
    EXPECT_EQ(QColor(big.pixel(10, 10)).blue(), 255);
    EXPECT_EQ(pic->Render(nullptr, 0, 0, 4, 4, 0, hmH, hmW, -hmH, nullptr), E_INVALIDARG);
}

TEST(OlePicture, SavedFormIsTagCountAndBitmapFile) {
    GuiApp();
    HBITMAP h = ui::CreateBitmap(Sample());
    ComPtr<IPicture> pic = MakePicture(h, TRUE);
    ComPtr<IPersistStream> persist;
    ASSERT_EQ(pic->QueryInterface(IID_IPersistStream, persist.GetVoidAddress()), S_OK);
    CLSID clsid{};
    persist->GetClassID(&clsid);
    EXPECT_EQ(clsid, CLSID_StdPicture);
    ComPtr<IStream> stream = core::CreateMemoryStream();
    ASSERT_EQ(persist->Save(stream.Get(), TRUE), S_OK);
    std::vector<BYTE> bytes = core::StreamContents(stream.Get());
    ASSERT_GE(bytes.size(), 8u + 54u);
    EXPECT_EQ(Dword(bytes, 0), 0x0000746Cu);
    EXPECT_EQ(Dword(bytes, 4), bytes.size() - 8);
    // The bitmap file: "BM", its own size, a 4 x 4 information header.
    EXPECT_EQ(bytes[8], 'B');
    EXPECT_EQ(bytes[9], 'M');
    EXPECT_EQ(Dword(bytes, 8 + 2), bytes.size() - 8);
    EXPECT_EQ(Dword(bytes, 8 + 18), 4u);
    EXPECT_EQ(Dword(bytes, 8 + 22), 4u);
    ULARGE_INTEGER max{};
    persist->GetSizeMax(&max);
    EXPECT_EQ(max.QuadPart, bytes.size());

    // Loaded into a standard picture made by class identifier.
    ComPtr<IPersistStream> loaded;
    ASSERT_EQ(CoCreateInstance(CLSID_StdPicture, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistStream,
                               loaded.GetVoidAddress()),
              S_OK);
    ComPtr<IStream> in = core::CreateMemoryStream(bytes.data(), bytes.size());
    ASSERT_EQ(loaded->Load(in.Get()), S_OK);
    ComPtr<IPicture> back;
    ASSERT_EQ(loaded->QueryInterface(IID_IPicture, back.GetVoidAddress()), S_OK);
    OLE_HANDLE handle = 0;
    back->get_Handle(&handle);
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(*ui::BitmapImage(ui::BitmapFromDword(handle)), Sample().convertToFormat(ui::BitmapImage(ui::BitmapFromDword(handle))->format()));
    QImage drawn = RenderUpright(back.Get(), 4, 4);
    EXPECT_EQ(drawn.pixel(0, 0), qRgb(0, 255, 0));
    back.Reset();
    loaded.Reset();
    EXPECT_FALSE(ui::BitmapImage(ui::BitmapFromDword(handle))); // the loaded picture owned its handle
}

TEST(OlePicture, EmptyPictureSavesZeroCount) {
    ComPtr<IPersistStream> persist;
    ASSERT_EQ(OleCreatePictureIndirect(nullptr, IID_IPersistStream, FALSE, persist.GetVoidAddress()), S_OK);
    ComPtr<IStream> stream = core::CreateMemoryStream();
    ASSERT_EQ(persist->Save(stream.Get(), TRUE), S_OK);
    std::vector<BYTE> bytes = core::StreamContents(stream.Get());
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_EQ(Dword(bytes, 0), 0x0000746Cu);
    EXPECT_EQ(Dword(bytes, 4), 0u);
    ComPtr<IStream> in = core::CreateMemoryStream(bytes.data(), bytes.size());
    EXPECT_EQ(persist->Load(in.Get()), S_OK);
    ComPtr<IPicture> pic;
    persist->QueryInterface(IID_IPicture, pic.GetVoidAddress());
    SHORT type = 1;
    pic->get_Type(&type);
    EXPECT_EQ(type, PICTYPE_NONE);
}

TEST(OlePicture, DamagedSavedFormsAreRefusedAndChangeNothing) {
    GuiApp();
    QByteArray bmp;
    {
        QBuffer b(&bmp);
        b.open(QIODevice::WriteOnly);
        Sample().save(&b, "BMP");
    }
    auto form = [](DWORD tag, DWORD count, const QByteArray& body) {
        std::vector<BYTE> v(8);
        for (int i = 0; i < 4; ++i) {
            v[i] = BYTE(tag >> (8 * i));
            v[4 + i] = BYTE(count >> (8 * i));
        }
        v.insert(v.end(), body.begin(), body.end());
        return v;
    };
    const DWORD n = DWORD(bmp.size());
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    };
    const Case cases[] = {
        {"short head", {0x6C, 0x74, 0}},
        {"wrong tag", form(0x12345678, n, bmp)},
        {"count past the end", form(0x746C, n + 10, bmp)},
        {"huge count", form(0x746C, 0xFFFFFFF0u, bmp)},
        {"not a bitmap file", form(0x746C, 4, QByteArray("GIF8"))},
        {"truncated bitmap file", form(0x746C, 30, bmp.left(30))},
    };
    HBITMAP h = ui::CreateBitmap(Sample());
    ComPtr<IPicture> pic = MakePicture(h, FALSE);
    ComPtr<IPersistStream> persist;
    pic->QueryInterface(IID_IPersistStream, persist.GetVoidAddress());
    for (const Case& c : cases) {
        ComPtr<IStream> in = core::CreateMemoryStream(c.bytes.data(), c.bytes.size());
        EXPECT_TRUE(FAILED(persist->Load(in.Get()))) << c.what;
        OLE_HANDLE handle = 0;
        pic->get_Handle(&handle);
        EXPECT_EQ(handle, ui::BitmapToDword(h)) << c.what;
    }
    ui::DeleteBitmap(h);
}

} // namespace
