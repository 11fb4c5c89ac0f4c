// The player's messages.
#include "Messages.h"

#include "Strings.h"

#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace drennet {

std::function<void(const QString&)> g_messageHook;

void ShowMessage(QWidget* parent, const QString& text) {
    if (g_messageHook) {
        g_messageHook(text);
        return;
    }
    const char* batch = std::getenv("DRENNET_BATCH");
    if (batch && std::strcmp(batch, "1") == 0) {
        std::fprintf(stderr, "Drennet: %s\n", text.toUtf8().constData());
        return;
    }
    QMessageBox::warning(parent, LoadString(IDS_CAPTION), text);
}

} // namespace drennet
