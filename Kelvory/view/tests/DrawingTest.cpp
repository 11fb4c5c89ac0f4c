// Drawing of canvases and the view: the ring clip of the disc, pictures (mirrored, missing),
// texts in boxes dragged upward, the view's canvas choice, background and selection marks.
#include "CanvasRender.h"
#include "CoverDrawing.h"
#include "DiscCanvas.h"
#include "ImageObj.h"
#include "KelvoryDoc.h"
#include "KelvoryView.h"
#include "QtPicture.h"
#include "RectangleObj.h"
#include "TextObj.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace kelvory;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "kelvory_view_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        doc.CreateCdCover();
    }
    CCanvas& Canvas(int kind) { return *doc.GetCanvas(kind); }
    void AddRect(int kind, RECT r, std::int32_t fill, std::int32_t pen = -1) {
        auto o = std::make_unique<CRectangleObj>();
        o->m_rect = r;
        o->m_crFill = fill;
        o->m_crPen = pen;
        Canvas(kind).m_objects.push_back(std::move(o));
    }
    // 254 dpi: 10 pixels per millimetre, so pixel (x, y) is canvas point (x * 10, -y * 10).
    QImage Render(int kind, float zoom = 1.0f) { return RenderCanvas(doc, kind, zoom, 254); }

    CKelvoryDoc doc{CTemplateCatalog("", "")};
};

bool IsBlack(QRgb c) {
    return qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) < 40;
}
bool IsWhite(QRgb c) {
    return qRed(c) > 215 && qGreen(c) > 215 && qBlue(c) > 215;
}
int CountDark(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}

} // namespace

TEST_F(Drawing, DiscObjectsShowOnlyInTheRing) {
    AddRect(CANVAS_DISC, {0, 0, 11700, -11700}, 0);
    const QImage img = Render(CANVAS_DISC);
    ASSERT_EQ(img.size(), QSize(1170, 1170));
    struct Probe {
        int x, y;
        bool black;
    } probes[] = {{585, 585, false}, {585 + 100, 585, false}, {585 + 150, 585, true}, {585 + 400, 585, true},
                  {585 + 575, 585, true}, {30, 30, false}, {1140, 1140, false}, {1140, 30, false}};
    for (const Probe& p : probes)
        EXPECT_EQ(IsBlack(img.pixel(p.x, p.y)), p.black) << p.x << "," << p.y;
    const QRectF bounds = CanvasClipPath(Canvas(CANVAS_DISC), 1.0f).boundingRect();
    EXPECT_EQ(bounds, QRectF(0, -11700, 11700, 11700));
}

TEST_F(Drawing, ZoomScalesEverything) {
    AddRect(CANVAS_FRONT, {1000, -1000, 3000, -2000}, 0);
    const QImage one = Render(CANVAS_FRONT, 1.0f);
    const QImage big = Render(CANVAS_FRONT, 1.2f);
    EXPECT_EQ(one.size(), QSize(1210, 1210));
    EXPECT_EQ(big.size(), QSize(1452, 1452));
    EXPECT_NEAR(CountDark(big), CountDark(one) * 1.44, CountDark(one) * 0.01);
    EXPECT_TRUE(IsBlack(big.pixel(121, 121)));
    EXPECT_FALSE(IsBlack(big.pixel(119, 119)));
    EXPECT_TRUE(IsBlack(big.pixel(359, 239)));
    EXPECT_FALSE(IsBlack(big.pixel(362, 242)));
}

TEST_F(Drawing, TextInABoxDraggedUpwardIsVisible) {
    for (bool upward : {false, true}) {
        doc.ClearCover();
        doc.CreateCdCover();
        auto t = upward ? std::make_unique<CTextObj>(1000, -6000, 9000, -1000)
                        : std::make_unique<CTextObj>(1000, -1000, 9000, -6000);
        t->m_strText = u"Texto <disctitle>";
        t->m_font.lfHeight = 24;
        Canvas(CANVAS_FRONT).m_objects.push_back(std::move(t));
        doc.m_fields.Set(u"disctitle", u"Verano");
        const QImage img = Render(CANVAS_FRONT);
        int top = img.height(), left = img.width(), dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    top = std::min(top, y);
                    left = std::min(left, x);
                    ++dark;
                }
        EXPECT_GT(dark, 500) << upward;
        EXPECT_GE(top, 100) << upward;
        EXPECT_LT(top, 130) << upward; // the text's top line starts at the box's top edge
        EXPECT_GE(left, 100) << upward;
        EXPECT_LT(left, 115) << upward;
    }
}

TEST_F(Drawing, PicturesStretchAndMirror) {
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    struct Case {
        RECT rect;
        QRgb left;
    } cases[] = {{{1000, -1000, 5000, -3000}, qRgb(255, 0, 0)}, {{5000, -1000, 1000, -3000}, qRgb(0, 0, 255)}};
    for (const Case& c : cases) {
        doc.ClearCover();
        doc.CreateCdCover();
        auto o = std::make_unique<CImageObj>();
        o->m_rect = c.rect;
        o->m_picture = std::make_shared<QtPicture>(picture);
        Canvas(CANVAS_FRONT).m_objects.push_back(std::move(o));
        const QImage img = Render(CANVAS_FRONT);
        EXPECT_EQ(img.pixel(105, 200), c.left);
        EXPECT_NE(img.pixel(495, 200), c.left);
        EXPECT_TRUE(IsWhite(img.pixel(95, 200)));
        EXPECT_TRUE(IsWhite(img.pixel(300, 305)));
    }
}

TEST_F(Drawing, MissingPictureShowsThePlaceholder) {
    auto o = std::make_unique<CImageObj>();
    o->m_rect = {0, 0, 12100, -3000};
    o->m_strPath = u"/fotos/perdida.jpg";
    Canvas(CANVAS_FRONT).m_objects.push_back(std::move(o));
    const QImage img = Render(CANVAS_FRONT);
    int red = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            red += qRed(c) > 180 && qGreen(c) < 100 && qBlue(c) < 100;
        }
    EXPECT_GT(red, 200);
    EXPECT_EQ(MissingPictureText(u"/fotos/perdida.jpg"),
              QStringLiteral("Archivo de imagen de origen que falta: /fotos/perdida.jpg"));
}

TEST_F(Drawing, ViewChoosesItsCanvasAndCoversTheClientArea) {
    CKelvoryView view;
    view.resize(400, 300);
    CKelvoryDoc empty{CTemplateCatalog("", "")};
    view.SetDocument(&empty);
    EXPECT_EQ(view.m_nCurrentKind, 4);
    QImage shot(view.viewport()->size(), QImage::Format_RGB32);
    shot.fill(Qt::white);
    {
        QPainter p(&shot);
        view.OnDraw(p);
    }
    EXPECT_FALSE(IsWhite(shot.pixel(10, 10))); // only the background picture

    view.SetDocument(&doc);
    EXPECT_EQ(view.m_nCurrentKind, 0); // the lowest kind there is
    view.SetCurrentKind(CANVAS_DISC);
    view.OnUpdate();
    EXPECT_EQ(view.m_nCurrentKind, 3); // kept while the document has it
    doc.m_canvases.remove_if([](const auto& c) { return c->m_nKind == CANVAS_DISC || c->m_nKind == CANVAS_FRONT; });
    view.OnUpdate();
    EXPECT_EQ(view.m_nCurrentKind, 1);

    view.SetZoom(3.0f);
    const int range = view.verticalScrollBar()->maximum();
    EXPECT_GT(range, 0);
    view.SetZoom(3.6f);
    EXPECT_GT(view.verticalScrollBar()->maximum(), range);
    view.SetZoom(1e9f);
    EXPECT_FLOAT_EQ(view.Zoom(), 20.0f);
    view.SetZoom(3.0f);
    AddRect(CANVAS_BACK, {0, 0, 500, -500}, 0); // black in the canvas's top-left corner
    auto paint = [&] {
        shot.fill(Qt::white);
        QPainter p(&shot);
        view.OnDraw(p);
    };
    paint();
    EXPECT_TRUE(IsBlack(shot.pixel(5, 5)));
    view.verticalScrollBar()->setValue(range);
    paint();
    EXPECT_TRUE(IsWhite(shot.pixel(5, 5))); // the whole picture moved up
}

TEST_F(Drawing, SelectionMarksAreSevenPixelSquares) {
    CKelvoryView view;
    view.resize(600, 600);
    view.SetDocument(&doc);
    view.SetCurrentKind(CANVAS_FRONT);
    AddRect(CANVAS_FRONT, {2540, -2540, 5080, -5080}, -1, -1); // 96 to 192 pixels at 96 dpi
    Canvas(CANVAS_FRONT).m_objects.back()->m_bSelected = true;
    const int dpi = view.viewport()->logicalDpiX();
    QImage shot(view.viewport()->size(), QImage::Format_RGB32);
    {
        QPainter p(&shot);
        view.OnDraw(p);
    }
    const int a = dpi, b = 2 * dpi; // handle 0 at (a, a), handle 7 at (b - 1, b - 1)
    EXPECT_EQ(shot.pixel(a - 3, a - 3), qRgb(192, 192, 192));
    EXPECT_EQ(shot.pixel(a + 3, a + 3), qRgb(192, 192, 192));
    EXPECT_NE(shot.pixel(a - 4, a - 4), qRgb(192, 192, 192));
    EXPECT_EQ(shot.pixel(b - 1 + 3, b - 1 + 3), qRgb(192, 192, 192));
    EXPECT_EQ(shot.pixel((a + b) / 2, b - 1), qRgb(192, 192, 192));

    // The rubber band of a drag, in client pixels, only while dragging one.
    view.m_ptBandStart = QPoint(300, 400);
    view.m_ptBandEnd = QPoint(500, 450);
    for (int mode : {0, 1}) {
        view.m_nDragMode = mode;
        {
            QPainter p(&shot);
            view.OnDraw(p);
        }
        int dots = 0; // along the band's top edge: every other pixel of the dotted pen
        for (int x = 300; x <= 500; ++x)
            dots += shot.pixel(x, 400) == qRgb(192, 192, 192);
        if (mode == 1)
            EXPECT_NEAR(dots, 100, 3);
        else
            EXPECT_EQ(dots, 0);
        EXPECT_NE(shot.pixel(400, 425), qRgb(192, 192, 192)) << mode; // no fill
    }
}
