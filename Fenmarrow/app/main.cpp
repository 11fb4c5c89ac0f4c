// Fenmarrow: the multitrack video editor.
#include "FenmarrowApp.h"

#include "com/Com.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fenmarrow"));
    std::vector<std::string> args(argv + 1, argv + argc);
    fenmarrow::CFenmarrowApp program;
    if (int status = program.InitInstance(args); status != 0 || program.HandedOver())
        return status;
    const int status = app.exec();
    CoUninitialize();
    return status;
}
