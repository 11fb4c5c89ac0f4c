// The user-interface texts of the video DVD reader, with their string table numbers.
#pragma once

namespace dvd {

struct DvdString {
    int id;
    const char* text;
};

inline constexpr DvdString kStrUnknownAudioFormat{233, "Formato de audio desconocido"};
inline constexpr DvdString kStrSurround51{234, "5.1 Surround"};
inline constexpr DvdString kStrChannels{235, "%d canales"};
inline constexpr DvdString kStrStereo{236, "Estéreo"};
inline constexpr DvdString kStrNoAudio{237, "Sin audio"};
inline constexpr DvdString kStrNoSubtitles{240, "Sin subtítulos"};
inline constexpr DvdString kStrNoLanguage{2144, "Idioma no especificado"};
// The title list's caption and the task name of a title.
inline constexpr DvdString kStrTitleCaption{239, "Título %d\nDuración:\t%d:%.2d\nAudio:\t%s\nSubtítulos:\t%s"};
inline constexpr DvdString kStrTaskName{242, "%s - Título %d"};
// The preview's play button.
inline constexpr DvdString kStrStop{238, "Detener"};
inline constexpr DvdString kStrPlay{241, "Reproducir"};
// A drive without a readable disc; the drive's name stands where a drive letter stood.
inline constexpr DvdString kStrNoDisc{221, "%s (no hay disco)"};

} // namespace dvd
