// The older generation of CAlphaBitmap: plain loading, opaque and key-coloured drawing, halftone
// resizing in place, and the bitmap of a picture object.
#include "AlphaBitmap.h"

#include "ui/qt/Bitmaps.h"
#include "ui/qt/OlePicture.h"

#include <QGuiApplication>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage TwoColours() {
    QImage img(4, 2, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    img.setPixelColor(0, 0, QColor(10, 20, 30));
    img.setPixelColor(3, 1, QColor(200, 100, 50));
    return img;
}

TEST(AlphaBitmapOlder, PlainOpaqueAndTransparent) {
    CAlphaBitmap empty;
    EXPECT_FALSE(empty.LoadPlain(QImage()));
    EXPECT_TRUE(empty.IsEmpty());
    CAlphaBitmap b;
    ASSERT_TRUE(b.LoadPlain(TwoColours()));
    EXPECT_EQ(b.GetWidth(), 4);
    EXPECT_EQ(b.GetHeight(), 2);
    EXPECT_FALSE(b.HasAlpha());
    struct Case {
        bool transparent;
        QColor at00, at10, at31;
    } cases[] = {
        {false, QColor(10, 20, 30), QColor(255, 0, 255), QColor(200, 100, 50)},
        {true, QColor(10, 20, 30), QColor(0, 128, 0), QColor(200, 100, 50)},
    };
    for (const auto& c : cases) {
        QImage target(6, 4, QImage::Format_RGB32);
        target.fill(QColor(0, 128, 0));
        QPainter p(&target);
        if (c.transparent)
            b.DrawTransparent(p, 1, 1, QColor(255, 0, 255));
        else
            b.DrawOpaque(p, 1, 1);
        p.end();
        EXPECT_EQ(target.pixelColor(1, 1), c.at00);
        EXPECT_EQ(target.pixelColor(2, 1), c.at10);
        EXPECT_EQ(target.pixelColor(4, 2), c.at31);
        EXPECT_EQ(target.pixelColor(0, 0), QColor(0, 128, 0));
    }
    EXPECT_EQ(b.Image().pixelColor(1, 0), QColor(255, 0, 255)) << "the bitmap itself is unchanged";
}

TEST(AlphaBitmapOlder, StretchReplacesTheBitmap) {
    struct Case {
        int cx, cy;
        bool empty;
    } cases[] = {{40, 2, false}, {4, 9, false}, {4, 2, false}, {0, 2, true}, {3, -1, true}};
    for (const auto& c : cases) {
        CAlphaBitmap b;
        ASSERT_TRUE(b.LoadPlain(TwoColours()));
        b.Stretch(c.cx, c.cy);
        EXPECT_EQ(b.IsEmpty(), c.empty);
        if (!c.empty) {
            EXPECT_EQ(b.GetWidth(), c.cx);
            EXPECT_EQ(b.GetHeight(), c.cy);
        }
    }
}

TEST(AlphaBitmapOlder, LoadFromPicture) {
    int argc = 0;
    QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, nullptr);
    PICTDESC desc;
    desc.picType = PICTYPE_BITMAP;
    desc.bmp.hbitmap = ui::BitmapToDword(ui::CreateBitmap(TwoColours()));
    desc.bmp.hpal = 0;
    ComPtr<IUnknown> picture;
    ASSERT_EQ(OleCreatePictureIndirect(&desc, IID_IUnknown, TRUE, picture.GetVoidAddress()), S_OK);
    CAlphaBitmap b;
    ASSERT_TRUE(b.LoadFromPicture(picture.Get()));
    EXPECT_EQ(b.GetWidth(), 4);
    EXPECT_EQ(b.Image().pixelColor(3, 1), QColor(200, 100, 50));
    ComPtr<IStream> notAPicture = core::CreateMemoryStream();
    EXPECT_FALSE(b.LoadFromPicture(notAPicture.Get()));
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_FALSE(b.LoadFromPicture(nullptr));
    delete app;
}

} // namespace

namespace {

// A resource table of one 32-bit icon with straight (not premultiplied) colours.
QImage Icon(int id) {
    if (id != 7)
        return QImage();
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(200, 100, 50, 128));
    img.setPixel(1, 0, qRgba(10, 20, 30, 255));
    return img;
}
bool NoAlpha(int) { return false; }
const BitmapResources kIcons{Icon, NoAlpha};

} // namespace

TEST(AlphaBitmapOlder, PremultipliedIconsBlendWithTheirAlpha) {
    CAlphaBitmap missing;
    EXPECT_FALSE(missing.LoadPremultiplied(kIcons, 8));
    EXPECT_TRUE(missing.IsEmpty());
    CAlphaBitmap icon;
    ASSERT_TRUE(icon.LoadPremultiplied(kIcons, 7));
    EXPECT_FALSE(icon.HasAlpha());
    // colour x alpha / 255, truncated.
    const QRgb* raw = reinterpret_cast<const QRgb*>(icon.Image().constScanLine(0));
    EXPECT_EQ(raw[0], qRgba(100, 50, 25, 128));
    EXPECT_EQ(raw[1], qRgba(10, 20, 30, 255));
    QImage target(4, 2, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter p(&target);
        icon.DrawAlpha(p, 1, 1);
    }
    // Source over white: premultiplied colour + 255 x (1 - 128/255).
    const QColor blended = target.pixelColor(1, 1);
    EXPECT_NEAR(blended.red(), 227, 1);
    EXPECT_NEAR(blended.green(), 177, 1);
    EXPECT_NEAR(blended.blue(), 152, 1);
    EXPECT_EQ(target.pixelColor(2, 1), QColor(10, 20, 30));
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::white));
}

TEST(AlphaBitmapOlder, ToPictureMakesABitmapPicture) {
    CAlphaBitmap empty;
    EXPECT_EQ(empty.ToPicture(), nullptr);
    CAlphaBitmap b;
    ASSERT_TRUE(b.LoadPlain(TwoColours()));
    IPicture* picture = b.ToPicture();
    ASSERT_NE(picture, nullptr);
    SHORT type = 0;
    EXPECT_EQ(picture->get_Type(&type), S_OK);
    EXPECT_EQ(type, PICTYPE_BITMAP);
    OLE_HANDLE palette = 1;
    EXPECT_EQ(picture->get_hPal(&palette), S_OK);
    EXPECT_EQ(palette, 0u);
    LONG w = 0, h = 0;
    picture->get_Width(&w);
    picture->get_Height(&h);
    EXPECT_EQ(w, ui::PixelsToHimetric(4));
    EXPECT_EQ(h, ui::PixelsToHimetric(2));
    auto shown = ui::PictureImage(picture);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->pixelColor(0, 0), QColor(10, 20, 30));
    EXPECT_EQ(shown->pixelColor(3, 1), QColor(200, 100, 50));
    // The bitmap stays the caller's: freeing it leaves the picture showing its pixels.
    b.Free();
    EXPECT_EQ(ui::PictureImage(picture)->pixelColor(0, 0), QColor(10, 20, 30));
    EXPECT_EQ(picture->Release(), 0u);
}
