// Pictures from the desktop's icon theme: the places of the folder combo (desktop, home folder,
// "Equipo", volumes, folders) and the media list's generic folder, video and audio pictures.
// When the desktop names no theme, the installed Adwaita theme is searched, then hicolor; a
// name no theme has gives a null icon and the caller draws its own.
#pragma once

#include "shell/Location.h"

#include <QIcon>
#include <QImage>

// The theme's icon of a name ("folder", "video-x-generic", ...).
QIcon ThemeIcon(const char* name);
// The icon at exactly size x size pixels (ARGB32 premultiplied); null when the theme lacks it.
QImage ThemePicture(const char* name, int size);

// The theme name of a place of the namespace: "user-desktop", "user-home", "computer",
// "drive-harddisk" for the root volume, "drive-removable-media" for the other volumes, "folder"
// for everything else.
const char* LocationIconName(const shell::Location& location);
