// A colour picker button of the cover program's dialogs: shows its colour, offers the colour
// dialog under "Más" and, where allowed, "Ninguno" (-1: no outline or no fill).
#pragma once

#include <QWidget>

#include <cstdint>

class QPushButton;
class QToolButton;

namespace kelvory {

class CColourButton : public QWidget {
public:
    CColourButton(std::int32_t colour, bool allowNone, QWidget* parent = nullptr);
    std::int32_t Colour() const { return m_colour; }
    void SetColour(std::int32_t colour);
    QPushButton* MoreButton() const { return m_more; }
    QPushButton* NoneButton() const { return m_none; }

private:
    void ChooseMore();

    std::int32_t m_colour;
    QToolButton* m_swatch;
    QPushButton* m_more;
    QPushButton* m_none = nullptr;
};

} // namespace kelvory
