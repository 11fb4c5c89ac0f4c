// Qt's own texts (message-box buttons, standard dialogs, context menus) in Spanish, like the rest
// of the program: Qt's translation catalogues from the system's translations folder.
#pragma once

class QCoreApplication;

// Loads and installs the Spanish catalogues of Qt's base module; false when they are not
// installed (Qt's English texts stay). The translators live as long as the process.
bool InstallQtSpanishTranslations(QCoreApplication& app);
