// CTextDlg: "Propiedades del texto": font, size, style, colour, alignment, orientation and the
// text of a text object, with the "Insertar campo" menu of placeholders. OK writes everything
// into the object; the size is kept within 1-1638 points.
#pragma once

#include <QDialog>

class CTextObj;
class QComboBox;
class QFontComboBox;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace kelvory {
class CColourButton;
}

class CTextDlg : public QDialog {
public:
    explicit CTextDlg(CTextObj& object, QWidget* parent = nullptr);
    void accept() override;

    QFontComboBox* FontList() const { return m_font; }
    QComboBox* SizeCombo() const { return m_size; }
    QComboBox* StyleList() const { return m_style; }
    QComboBox* AlignList() const { return m_align; }
    QComboBox* OrientationList() const { return m_orientation; }
    QPlainTextEdit* TextEdit() const { return m_text; }
    QToolButton* FieldButton() const { return m_fields; }
    kelvory::CColourButton* ColourButton() const { return m_colour; }
    QMenu* FieldMenu() const { return m_menu; }

    static constexpr int kMinPoints = 1;
    static constexpr int kMaxPoints = 1638;

private:
    CTextObj& m_object;
    QFontComboBox* m_font;
    QComboBox* m_size;
    QComboBox* m_style;
    kelvory::CColourButton* m_colour;
    QComboBox* m_align;
    QComboBox* m_orientation;
    QPlainTextEdit* m_text;
    QToolButton* m_fields;
    QMenu* m_menu;
};
