// The disc menu as it is authored: the background (a picture fitted into the frame keeping its
// aspect ratio over the background colour, or the colour alone), the heading and one entry per
// title, drawn with Qt Gui's QImage and QPainter (no display needed; fonts come from fontconfig,
// an unknown face falls back to the default sans face). Shared by the DVD and Blu-ray engines.
#pragma once

#include "MenuDesign.h"

#include <QImage>
#include <QRect>

#include <string>
#include <vector>

namespace discengines {

struct RenderedMenu {
    QImage picture;             // RGB32, the frame size
    std::vector<QRect> buttons; // one per entry, in entry order, inside the frame, even rows
};

// The most entries one menu page holds (a DVD menu has at most 36 buttons).
inline constexpr std::size_t kMaxMenuEntries = 36;

// Draws the menu into a frame of `size`. Entries beyond kMaxMenuEntries are not drawn.
RenderedMenu RenderMenu(const MenuDesign& design, const std::string& heading, const std::vector<std::string>& entries,
                        QSize size);
// The same over the design's background picture already read by LoadMenuBackground.
RenderedMenu RenderMenu(const MenuDesign& design, const QImage& background, const std::string& heading,
                        const std::vector<std::string>& entries, QSize size);

// The design's background picture; a null image when it has none, or when the picture is missing
// or cannot be decoded (the menu then shows the background colour).
QImage LoadMenuBackground(const MenuDesign& design);

// The highlight (or select) picture of the buttons: fully transparent except a marker bar beside
// and under each button in `color`; two colours in all, as a subpicture needs.
QImage ButtonPicture(const RenderedMenu& menu, QRgb color);

// Loads Qt's image format plugins, which a first EncodePng would otherwise load.
void LoadPictureWriters();

// The PNG bytes of a picture, empty when it cannot be encoded; `fast` spends little on
// compression (pictures that are read once and thrown away).
std::vector<std::uint8_t> EncodePng(const QImage& picture, bool fast = false);

// Whether texts can be drawn in this process: Qt's font database needs a QGuiApplication.
bool CanDrawText();

// The frame of a DVD menu: 720x576 for PAL, 720x480 for NTSC.
inline QSize DvdFrameSize(bool ntsc) { return ntsc ? QSize(720, 480) : QSize(720, 576); }
// The frame of a Blu-ray menu.
inline QSize BluRayFrameSize() { return QSize(1920, 1080); }

} // namespace discengines
