// What a medium must carry for the launcher, and the files that let a
// desktop start it and show the disc by name.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace medium {

enum class Kind { File, Folder, Program };

// One thing the launcher relies on, with the medium's path of it ("\" between
// the components, as the launcher names it).
struct Required {
    QString path;
    Kind kind;
    QString purpose;  // what it is for, in the tool's table
};

// Everything the launcher and the package's setup need on a medium. The
// service password file is optional and not in the list.
QList<Required> requiredItems();

// The entries of `required` missing from the folder `root` (the launcher
// finds names without regard to letter case, and so does this check),
// each with the reason: missing, or of the wrong kind.
struct Missing {
    Required item;
    QString reason;
};
QList<Missing> check(const QString& root, const QList<Required>& required);

// The check's table, one row per missing entry, columns aligned.
QString table(const QList<Missing>& missing);

// Whether the folder `root` carries the Windows launcher _Start.exe at its
// root (in any letter case: Windows finds it so from autorun.inf's line).
bool hasWindowsLauncher(const QString& root);

// The autorun files, by their names at the medium's root: the freedesktop
// autorun script, autorun.inf for Windows, the volume-info file of the
// Linux desktops, and the icon in PNG and ICO form. `windowsLauncher` adds
// the "open" line of autorun.inf (a medium that carries _Start.exe).
struct AutorunFile {
    QString name;
    QByteArray data;
    bool executable = false;
};
QList<AutorunFile> autorunFiles(bool windowsLauncher);

// The name the desktop shows for the disc, and the disc's volume label.
inline const QString kLabel = QStringLiteral("Tarvel 04");

// Writes the autorun files into `folder`, each whole (written under a
// temporary name, then renamed). False with `error` set on the first failure.
bool writeAutorun(const QString& folder, bool windowsLauncher, QString* error);

}  // namespace medium
