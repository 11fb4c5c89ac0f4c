// CSplashScreen in the cover program's form: the about box with the program's name, its version
// ("Versión %d.%d.%d (build %d)") and a link to the maker's site.
#pragma once

#include <QDialog>

class QLabel;

class CSplashScreen : public QDialog {
public:
    explicit CSplashScreen(QWidget* parent = nullptr);
    QLabel* VersionLabel() const { return m_pVersion; }

private:
    QLabel* m_pVersion;
};
