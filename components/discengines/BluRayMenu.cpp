// Drawing the Blu-ray engine's menu pictures.
#include "BluRayMenu.h"

#include "EngineText.h"
#include "MenuRenderer.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cerrno>

namespace discengines {
namespace {

constexpr QRgb kHighlight = qRgb(255, 255, 0);
constexpr int kFrame = 4;

bool SaveBmp(const QImage& picture, const std::string& path) {
    return picture.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(path), "BMP");
}

} // namespace

MenuDesign BluRayDesign(const MenuDesign& design) {
    MenuDesign scaled = design;
    for (MenuFont* font : {&scaled.heading, &scaled.entry})
        font->size = std::clamp(font->size * 1080 / 576, 1, 400);
    return scaled;
}

std::string WriteBluRayMenu(const MenuDesign& design, const std::string& heading,
                            const std::vector<std::string>& entries, const std::string& folder, BluRayMenuFiles& out) {
    if (!CanDrawText())
        return "este proceso no puede dibujar textos";
    const RenderedMenu menu = RenderMenu(BluRayDesign(design), heading, entries, BluRayFrameSize());
    out = {};
    out.background = folder + "/menu.bmp";
    if (!SaveBmp(menu.picture, out.background))
        return text::CannotWrite(out.background, text::SystemReason(errno));
    for (std::size_t i = 0; i < menu.buttons.size(); ++i) {
        // The picture's area of the button, a little larger so that the frame does not hide text.
        const QRect rect = menu.buttons[i].adjusted(-kFrame * 2, -kFrame, kFrame * 2, kFrame).intersected(menu.picture.rect());
        QImage plain = menu.picture.copy(rect);
        QImage selected = plain.copy();
        QPainter painter(&selected);
        painter.setPen(QPen(QColor(kHighlight), kFrame));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(selected.rect()).adjusted(kFrame / 2.0, kFrame / 2.0, -kFrame / 2.0, -kFrame / 2.0));
        painter.end();
        BluRayMenuFiles::Button button;
        button.rect = rect;
        button.normal = folder + "/button-" + std::to_string(i) + "-n.bmp";
        button.selected = folder + "/button-" + std::to_string(i) + "-s.bmp";
        if (!SaveBmp(plain, button.normal))
            return text::CannotWrite(button.normal, text::SystemReason(errno));
        if (!SaveBmp(selected, button.selected))
            return text::CannotWrite(button.selected, text::SystemReason(errno));
        out.buttons.push_back(button);
    }
    return {};
}

} // namespace discengines
