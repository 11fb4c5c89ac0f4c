// Icon theme lookup with a fallback theme for sessions that name none.
#include "ThemeIcons.h"

#include <QDir>
#include <QPainter>

namespace {

// The freedesktop icon folders: ~/.icons, $XDG_DATA_HOME/icons, each $XDG_DATA_DIRS/icons.
QStringList XdgIconFolders() {
    QStringList folders;
    const QString home = QDir::homePath();
    folders << home + QStringLiteral("/.icons");
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    folders << dataHome + QStringLiteral("/icons");
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << dir + QStringLiteral("/icons");
    return folders;
}

void ChooseThemeOnce() {
    static const bool chosen = [] {
        // Platforms without desktop integration (offscreen, bare X) search only the resources.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& folder : XdgIconFolders())
            if (!paths.contains(folder) && QDir(folder).exists())
                paths << folder;
        QIcon::setThemeSearchPaths(paths);
        // A desktop session names its theme; the offscreen and bare X platforms do not.
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
            for (const QString& dir : QIcon::themeSearchPaths()) {
                if (QDir(dir + QStringLiteral("/Adwaita")).exists()) {
                    QIcon::setThemeName(QStringLiteral("Adwaita"));
                    break;
                }
            }
        }
        QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
        return true;
    }();
    (void)chosen;
}

} // namespace

QIcon ThemeIcon(const char* name) {
    ChooseThemeOnce();
    return QIcon::fromTheme(QString::fromLatin1(name));
}

QImage ThemePicture(const char* name, int size) {
    const QIcon icon = ThemeIcon(name);
    if (icon.isNull())
        return {};
    const QPixmap pixmap = icon.pixmap(size, size);
    if (pixmap.isNull())
        return {};
    // Centred on a transparent square when the theme's nearest size is smaller.
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QImage src = pixmap.toImage().scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawImage((size - src.width()) / 2, (size - src.height()) / 2, src);
    return img;
}

const char* LocationIconName(const shell::Location& location) {
    const auto& steps = location.Steps();
    if (steps.empty())
        return "user-desktop";
    if (steps.size() == 1) {
        if (steps[0] == shell::Location::kHome)
            return "user-home";
        if (steps[0] == shell::Location::kComputer)
            return "computer";
        return "folder";
    }
    if (steps.size() == 2 && steps[0] == shell::Location::kComputer)
        return steps[1] == "/" ? "drive-harddisk" : "drive-removable-media";
    return "folder";
}
