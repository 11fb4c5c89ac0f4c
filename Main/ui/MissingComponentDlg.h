// The notice that a needed encoder is missing, with the address to get it from.
#pragma once

#include <QDialog>

#include <string>

class CHyperLink;

class CMissingComponentDlg : public QDialog {
public:
    CMissingComponentDlg(const std::string& message, const std::string& link, QWidget* parent);
    CHyperLink* Link() const { return m_pLink; }

private:
    CHyperLink* m_pLink;
};
