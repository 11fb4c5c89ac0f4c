// The chains of a project file's tracks, read from its records without importing any clip.
#include "EffectCommands.h"

#include "EffectChainValue.h"
#include "ProjectJson.h"
#include "SaveFile.h"

#include "core/Guid.h"
#include "core/Text.h"

#include <cstdio>

namespace fenmarrow::tool {

int Effects(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!ReadWholeFile(path, bytes, &reason)) {
        std::fprintf(stderr, "fenmarrow-tool: No se puede abrir %s: %s.\n", path.c_str(), reason.c_str());
        return 1;
    }
    ProjectRecord project;
    try {
        CArchive ar(bytes);
        project = ReadProject(ar);
    } catch (const CArchiveException& e) {
        std::fprintf(stderr, "fenmarrow-tool: %s: %s (%s)\n", path.c_str(),
                     e.m_cause == CArchiveException::endOfFile ? "Formato de archivo inesperado."
                                                               : "Error al abrir el documento.",
                     e.what());
        return 1;
    }
    std::string out = "[";
    for (std::size_t t = 0; t < project.tracks.size(); ++t) {
        const std::vector<std::uint8_t>& value = project.tracks[t].effects;
        ChainRead read = ReadEffectChainValue(value.data(), value.size(), CreateEffectByClass);
        if (!read.complete) {
            std::fprintf(stderr, "fenmarrow-tool: %s: %s\n", path.c_str(), ChainReadMessage(long(t), read).c_str());
            return 1;
        }
        out += std::string(t ? ", " : "") + "{\"track\": " + std::to_string(t) + ", \"effects\": [";
        for (std::size_t i = 0; i < read.entries.size(); ++i) {
            const EFFECTINFO& e = read.entries[i];
            const ChainEntryPlace& p = read.places[i];
            std::vector<std::uint8_t> settings(value.begin() + std::ptrdiff_t(p.settingsOffset),
                                               value.begin() + std::ptrdiff_t(p.settingsOffset + p.settingsSize));
            out += std::string(i ? ", " : "") + "{\"name\": " +
                   core::JsonQuoted(kAvailableEffects[std::size_t(e.index)].name) +
                   ", \"class\": " + core::JsonQuoted(core::GuidToString(e.clsid)) +
                   ", \"index\": " + std::to_string(e.index) + ", \"settings\": \"" + Hex(settings) + "\"}";
        }
        out += "]}";
    }
    out += "]\n";
    std::fputs(out.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace fenmarrow::tool
