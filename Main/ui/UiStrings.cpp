// Texts of the main program's windows; ids the windows alone use live here, the rest come from
// the engine's string table.
#include "UiStrings.h"

#include "engine/StringTable.h"

#include <unordered_map>

namespace {

const std::unordered_map<UINT, const char*>& Table() {
    static const std::unordered_map<UINT, const char*> table = {
        {217, "Barra de herramientas"},
        {222, "Nombre"},
        {230, "Versión %d.%d.%d (build %d)\nCopyright © Castrona.\nReservados todos los derechos."},
        {247, "Quibbin\nSeleccione este dispositivo si desea transferir archivos de vídeo desde y hacia una consola "
              "Sony Playstation Portable (PSP)."},
        {249, "Apple iPod\nSeleccione este dispositivo si desea transferir archivos de vídeo a un Apple iPod "
              "(mediante iTunes)."},
        {250, "Apple iPhone\nSeleccione este dispositivo si desea transferir archivos de vídeo a un Apple iPhone "
              "(mediante iTunes)."},
        {251, "Teléfono móvil\nSeleccione este dispositivo si desea transferir archivos de vídeo a un teléfono "
              "móvil."},
        {265, "Valor"},
        {279, "Artista desconocido"},
        {288, "Sony Playstation 3\nSeleccione este dispositivo si desea transferir archivos de vídeo a una Sony "
              "Playstation 3."},
        {403, "http://www.castrona.example/"},
    };
    return table;
}

} // namespace

QString UiText(UINT id) {
    const auto& t = Table();
    const auto it = t.find(id);
    return AppText(it != t.end() ? std::string(it->second) : LoadStringText(id));
}

QString AppText(const std::string& text) {
    return QString::fromStdString(ReplaceAppName(text));
}
