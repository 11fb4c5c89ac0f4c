// The player's German string table.
#include "Strings.h"

#include <map>

namespace drennet {

QString LoadString(int id) {
    static const std::map<int, QString> table = {
        {IDS_CAPTION, QStringLiteral("Drennet")},
        {IDS_CLIP_LIST, QStringLiteral("Liste der vorhandenen Filme")},
        {IDS_BACK, QStringLiteral("Zurück")},
        {IDS_NEXT, QStringLiteral("Weiter")},
        {IDS_CANNOT_PLAY, QStringLiteral("Die Datei %s kann nicht abgespielt werden.")},
        {IDS_NO_DECODERS, QStringLiteral("Die Decoder für H.264-Video, AAC-Audio oder MP4-Dateien fehlen.")},
        {IDS_NO_COMPONENTS, QStringLiteral("Die Komponenten des Programms konnten nicht gestartet werden.")},
        {IDS_APP_TITLE, QStringLiteral("Drennet")},
    };
    auto it = table.find(id);
    return it == table.end() ? QString() : it->second;
}

QString FormatString(int id, const QString& arg) {
    QString pattern = LoadString(id);
    const int at = pattern.indexOf(QStringLiteral("%s"));
    if (at >= 0)
        pattern.replace(at, 2, arg);
    return pattern;
}

} // namespace drennet
