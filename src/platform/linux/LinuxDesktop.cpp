/*
 * Names the user's folders inside the Windows prefix and keeps the desktop colour in the registry.
 * The user folders are Windows paths built from the login name, which is read once when
 * LinuxPlaces is made. desktopFolder() does more than answer: it may create folders and links on
 * disk so that the prefix's desktop leads to the XDG desktop. The colour is stored as text of
 * three numbers, which background() checks strictly and setBackground() writes.
 */
#include "LinuxDesktop.h"

#include "BoundedRead.h"

#include "LinuxPaths.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

QString homeFolder()
{
    const QString h = qEnvironmentVariable("HOME");
    if (!h.isEmpty())
        return h;
    if (const passwd* pw = ::getpwuid(::getuid()))
        return QFile::decodeName(pw->pw_dir);
    return QDir::homePath();
}

}  // namespace

QString loginName()
{
    const QString user = qEnvironmentVariable("USER");
    if (!user.isEmpty() && !user.contains('/') && !user.contains('\\') && user != QLatin1String("..") &&
        user != QLatin1String("."))
        return user;
    if (const passwd* pw = ::getpwuid(::getuid()))
        return QFile::decodeName(pw->pw_name);
    return QStringLiteral("user");
}

QString xdgDesktopFolder()
{
    const QString home = homeFolder();
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, just like an empty one.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = home + "/.config";
    QFile f(config + "/user-dirs.dirs");
    if (f.open(QIODevice::ReadOnly)) {
        // Lines of the form XDG_DESKTOP_DIR="$HOME/Desktop"; "$HOME/" or an
        // absolute path are the only forms the file allows.
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QByteArray line = raw.trimmed();
            if (!line.startsWith("XDG_DESKTOP_DIR="))
                continue;
            // 16 is the length of "XDG_DESKTOP_DIR=".
            QString v = QString::fromUtf8(line.mid(16)).trimmed();
            if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
                v = v.mid(1, v.size() - 2);
            v.replace(QLatin1String("\\\""), QLatin1String("\""));
            if (v == QLatin1String("$HOME") || v == QLatin1String("$HOME/"))
                break;  // the home folder itself is no desktop
            // mid(5) drops "$HOME" but keeps the slash: with the home /home/u, "$HOME/Desk" gives
            // /home/u/Desk. A value in any other relative form is skipped and the search goes on.
            if (v.startsWith(QLatin1String("$HOME/")))
                return QDir::cleanPath(home + v.mid(5));
            if (QDir::isAbsolutePath(v))
                return QDir::cleanPath(v);
        }
    }
    return home + "/Desktop";
}

// ---------------------------------------------------------------- places ---

LinuxPlaces::LinuxPlaces(LinuxPaths& paths) : paths_(paths), login_(loginName()) {}

QString LinuxPlaces::windowsFolder() const { return QStringLiteral("C:\\windows"); }

QString LinuxPlaces::systemFolder() const { return QStringLiteral("C:\\windows\\system32"); }

// Returns the same Windows path whatever becomes of the links; a failure to create them is not
// reported.
QString LinuxPlaces::desktopFolder() const
{
    const QString win = "c:\\users\\" + login_ + "\\Desktop";
    const QString unixPath = paths_.toUnix(win);
    struct stat st;
    // lstat() looks at the entry itself, so a link whose target is gone counts as present and is
    // not made again.
    if (!unixPath.isEmpty() && ::lstat(QFile::encodeName(unixPath).constData(), &st) != 0) {
        // As Wine does: the prefix's desktop is a link to the user's own.
        const QString xdg = xdgDesktopFolder();
        QDir().mkpath(xdg);
        QDir().mkpath(QFileInfo(unixPath).path());
        ::symlink(QFile::encodeName(xdg).constData(), QFile::encodeName(unixPath).constData());
    } else if (!unixPath.isEmpty() && S_ISLNK(st.st_mode) &&
               QFileInfo(unixPath).canonicalFilePath() == QFileInfo(homeFolder()).canonicalFilePath()) {
        // Wine links the desktop to the home folder itself where no desktop
        // folder existed when it set the prefix up; shortcuts belong on the
        // XDG desktop, as Wine would have linked had it been there.
        const QString xdg = xdgDesktopFolder();
        // The folder has to exist before the comparison, because canonicalFilePath() is empty for
        // a missing path.
        QDir().mkpath(xdg);
        // When the XDG desktop is the home folder too, a new link would lead to the same place, so
        // the old one stays. It must be unlinked first, as symlink() does not replace an existing
        // name.
        if (QFileInfo(xdg).canonicalFilePath() != QFileInfo(homeFolder()).canonicalFilePath() &&
            ::unlink(QFile::encodeName(unixPath).constData()) == 0)
            ::symlink(QFile::encodeName(xdg).constData(), QFile::encodeName(unixPath).constData());
    }
    return win;
}

QString LinuxPlaces::programsFolder() const { return "c:\\users\\" + login_ + "\\Start Menu\\Programs"; }

QString LinuxPlaces::localAppData() const { return "c:\\users\\" + login_ + "\\AppData\\Local"; }

bool LinuxPlaces::addFontResource(const QString& winPath)
{
    const QString u = paths_.toUnix(winPath);
    if (u.isEmpty() || !fontAdder_)
        return false;
    return fontAdder_(u);
}

// --------------------------------------------------------------- colours ---

namespace {
const QString kColors = QStringLiteral("Control Panel\\Colors");
constexpr Rgb kDefaultBackground{58, 110, 165};
}  // namespace

LinuxColors::LinuxColors(Registry& registry) : registry_(registry) {}

// Anything but three whole numbers from 0 to 255 gives the default colour: "58 110" and "58 110
// 300" both do.
Rgb LinuxColors::background() const
{
    const auto v = registry_.queryValue(kColors, QStringLiteral("Background"));
    if (!v || v->type != REG_SZ)
        return kDefaultBackground;
    QByteArray text = v->data;
    // A string value may end in a NUL, which must not become part of the last number.
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    const QList<QByteArray> parts = text.simplified().split(' ');
    if (parts.size() != 3)
        return kDefaultBackground;
    int c[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        c[i] = parts[i].toInt(&ok);
        if (!ok || c[i] < 0 || c[i] > 255)
            return kDefaultBackground;
    }
    return {c[0], c[1], c[2]};
}

// Parts out of range are clamped, so {300, -5, 10} is stored as "255 0 10" and background() can
// read it back.
bool LinuxColors::setBackground(const Rgb& c)
{
    const auto clamp = [](int v) { return qBound(0, v, 255); };
    RegValue v;
    v.type = REG_SZ;
    v.data = QByteArray::number(clamp(c.r)) + ' ' + QByteArray::number(clamp(c.g)) + ' ' +
             QByteArray::number(clamp(c.b));
    return registry_.setValue(kColors, QStringLiteral("Background"), v);
}

}  // namespace platform
