// Qt's own texts come in Spanish once the catalogues are installed: the message-box buttons.
#include "QtTranslations.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

TEST(QtTranslations, MessageBoxButtonsAreSpanish) {
    int argc = 1;
    char name[] = "qt-translations-test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    ASSERT_TRUE(InstallQtSpanishTranslations(app));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Cancelar");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Close").toStdString(), "Cerrar");
}
