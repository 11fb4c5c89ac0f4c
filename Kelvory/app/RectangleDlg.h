// CRectangleDlg: "Propiedades del rectángulo": the pen and fill colours of a rectangle, each
// with "Más" and "Ninguno" (-1). OK writes both into the object.
#pragma once

#include <QDialog>

class CRectangleObj;

namespace kelvory {
class CColourButton;
}

class CRectangleDlg : public QDialog {
public:
    explicit CRectangleDlg(CRectangleObj& object, QWidget* parent = nullptr);
    kelvory::CColourButton* PenButton() const { return m_pen; }
    kelvory::CColourButton* FillButton() const { return m_fill; }
    void accept() override;

private:
    CRectangleObj& m_object;
    kelvory::CColourButton* m_pen;
    kelvory::CColourButton* m_fill;
};
