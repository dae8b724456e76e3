#include "Shortcut.h"

#include "platform/Platform.h"
#include "platform/Shortcuts.h"

#include <QRegularExpression>
#include <QStringList>

namespace run {

namespace {

bool isDriveSpec(const QString& s)
{
    return s.size() >= 2 && s.at(1) == u':' && s.at(0).isLetter() && s.at(0).unicode() < 128;
}

// base joined with rel ("..\..\Desktop") in Windows form, with "." and ".."
// components resolved; ".." never climbs above the drive's root. A rel that
// names a drive, or starts at a root, stands on its own.
QString joinWindowsPath(const QString& base, const QString& rel)
{
    QString whole;
    if (isDriveSpec(rel))
        whole = rel;
    else if (rel.startsWith(u'\\') || rel.startsWith(u'/'))
        whole = base.left(2) + rel;
    else
        whole = base + u'\\' + rel;

    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    const QStringList parts = whole.split(separators, Qt::SkipEmptyParts);
    if (parts.isEmpty() || !isDriveSpec(parts.first()) || parts.first().size() != 2)
        return {};
    QStringList out{parts.first()};
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& p = parts.at(i);
        if (p == u'.')
            continue;
        if (p == QLatin1String("..")) {
            if (out.size() > 1)
                out.removeLast();
            continue;
        }
        out.append(p);
    }
    return out.size() == 1 ? out.first() + u'\\' : out.join(u'\\');
}

// A link name becomes a file name: nothing that Windows refuses in one, no
// control characters, and not "." or "..".
bool validLinkName(const QString& name)
{
    if (name.trimmed().isEmpty() || name == u'.' || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f ||
            QStringLiteral("\\/:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

}  // namespace

int fCreateShellLink(platform::Workstation& ws, const QString& folder, const QString& name,
                     const QString& target, const QString& arguments)
{
    if (!validLinkName(name) || target.isEmpty())
        return 0;

    // Asking for the desktop also links the prefix's desktop to the user's
    // real one when the prefix has none yet.
    const QString desktop = ws.places->desktopFolder();
    QString where = joinWindowsPath(ws.places->programsFolder(), folder);
    if (where.isEmpty())
        return 0;
    if (where.compare(desktop, Qt::CaseInsensitive) == 0)
        where = desktop;
    if (!ws.files->isFolder(where))
        return 0;

    return platform::shortcuts::make(ws, where, name, target, arguments) ? 1 : 0;
}

namespace {

struct PackageShortcut {
    const char* name;
    const char* target;
};
constexpr PackageShortcut kPackageShortcuts[] = {
    {"Kovrin", "c:\\TR99\\Security\\Kovrin.exe"},
    {"Tarvel", "c:\\Tarvel\\Prog\\Tarvel.exe"},
    {"Omra", "c:\\TR99\\Uputstvo\\Omra\\Omra.chm"},
};
const QString kDesktopFolder = QStringLiteral("..\\..\\Desktop");

}  // namespace

void makePackageShortcuts(platform::Workstation& ws, bool withManual)
{
    for (const PackageShortcut& s : kPackageShortcuts)
        if (withManual || QLatin1String(s.name) != QLatin1String("Omra"))
            fCreateShellLink(ws, kDesktopFolder, QString::fromLatin1(s.name), QString::fromLatin1(s.target), {});
}

QStringList remakePackageShortcuts(platform::Workstation& ws)
{
    QStringList made;
    const QString desktop = ws.places->desktopFolder();
    for (const PackageShortcut& s : kPackageShortcuts) {
        const QString name = QString::fromLatin1(s.name);
        const QString file = platform::shortcuts::file(desktop, name);
        if (!ws.files->exists(file))
            continue;
        const std::optional<QByteArray> before = ws.files->readFile(file);
        if (fCreateShellLink(ws, kDesktopFolder, name, QString::fromLatin1(s.target), {}) &&
            ws.files->readFile(file) != before)
            made << name;
    }
    return made;
}

}  // namespace run
