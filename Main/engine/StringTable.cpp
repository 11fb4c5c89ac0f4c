// The main program's string table: the Spanish texts by id.
#include "engine/StringTable.h"

#include <unordered_map>

namespace {

const std::unordered_map<UINT, std::string_view>& Table() {
    static const std::unordered_map<UINT, std::string_view> table = {
        {103, "Volumen sin título"},
        {197, "Mi PC"},
        {198, "DVD de vídeo"},
        {218, "Queda(n) %d transferencia(s)\n%s"},
        {219, "Se ha producido un error durante la transferencia. El elemento de origen no se ha transferido "
              "al destino."},
        {220, "Quibbin"},
        {229, "CD de audio"},
        {243, "YouTube"},
        {245, "Apple iPod"},
        {246, "Teléfono móvil"},
        {253, "Vídeo Blu-Ray"},
        {261, "Apple iPhone"},
        {280, "No se pueden enviar los archivos a %s."},
        {287, "Sony Playstation 3"},
        {289, "Presentación de diapositivas"},
        {294, "Transfiriendo %s"},
        {300, "El formato de %s no es compatible."},
        {404, "§APPNAME§ no ha podido localizar el codificador de vídeo DivX. Descargue el último paquete de "
              "códecs de DivX del sitio web de DivX."},
        {10000, "Reproducción por ordenador (AVC / codificador H.264)"},
        {10002, "Quibbin"},
        {10003, "Apple iPod"},
        {10004, "Apple iPhone"},
        {10005, "Sony Playstation 3"},
        {10006, "Codificador AAC (Advanced Audio Coding)"},
        {10007, "Codificador AVC (Advanced Video Coding / H.264)"},
        {10008, "Codificador MPEG-4 Part 2"},
        {10009, "Optimizado para Netbooks"},
        {10010, "Reproducción por ordenador"},
        {10011, "Apple iPad"},
        {10020, "DVD para sistemas de televisión europeos (PAL)"},
        {10021, "DVD para sistemas de televisión americanos (NTSC)"},
        {10022, "Blu-Ray para sistemas de televisión europeos (PAL)"},
        {10030, "Contenido web en baja resolución"},
        {10031, "Contenido web en alta resolución"},
        {10033, "Blu-Ray para sistemas de televisión americanos (NTSC)"},
        {10034, "Codificador de audio MPEG-1 Layer 2"},
        {10035, "Codificador de vídeo MPEG-2"},
        {10040, "Vídeo en baja resolución (AVC / codificador H.264 - 128 x 96)"},
        {10041, "Vídeo en resolución media (AVC / codificador H.264 - 176 x 144)"},
        {10042, "AVC en alta resolución / vídeo H.264 (AVC / codificador H.264 - 320 x 240)"},
        {10043, "Vídeo en baja resolución (codificador H.263 - 128 x 96)"},
        {10044, "Vídeo en resolución media (codificador H.263 - 176 x 144)"},
        {10045, "Vídeo en alta resolución (codificador H.263 - 352 x 288)"},
        {10050, "DivX"},
        {10060, "Vídeo digital (DV) para sistemas de televisión europeos (PAL)"},
        {10061, "Vídeo digital (DV) para sistemas de televisión americanos (NTSC)"},
        {10062, "Audio compatible con CD de audio"},
        {10063, "Codificador de audio MPEG-1 Layer 3"},
        {10064, "Audio PCM lineal (audio sin comprimir)"},
        {10065, "Codificador de DivX"},
        {10066, "Codificador de DV (Vídeo digital)"},
        {10070, "Mejor calidad (720 x 576)"},
        {10071, "Alta calidad (640 x 480)"},
        {10072, "Buena calidad (320 x 240)"},
        {10073, "Codificador de Windows Media Audio (WMA)"},
        {10074, "Codificador de Windows Media Video (WMV)"},
        {57344, "Sarvodan"},
    };
    return table;
}

} // namespace

std::string LoadStringText(UINT id) {
    auto it = Table().find(id);
    return it == Table().end() ? std::string() : std::string(it->second);
}

std::string FormatText(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c != '%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        std::string_view rest = pattern.substr(i + 1);
        std::size_t len = 0;
        if (rest[0] == '%') {
            out += '%';
            ++i;
            continue;
        }
        if (rest[0] == 's' || rest[0] == 'd')
            len = 1;
        else if (rest.substr(0, 3) == ".2d")
            len = 3;
        if (len == 0) {
            out += c;
            continue;
        }
        std::string arg = next < args.size() ? args[next] : std::string();
        ++next;
        if (len == 3 && arg.size() < 2)
            arg.insert(0, 2 - arg.size(), '0');
        out += arg;
        i += len;
    }
    return out;
}

std::string GetAppName() {
    return LoadStringText(57344);
}

std::string ReplaceAppName(std::string text) {
    static const std::string placeholder = "§APPNAME§";
    const std::string name = GetAppName();
    for (std::size_t pos = text.find(placeholder); pos != std::string::npos;
         pos = text.find(placeholder, pos + name.size()))
        text.replace(pos, placeholder.size(), name);
    return text;
}
