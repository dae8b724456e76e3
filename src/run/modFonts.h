// The fonts of the medium: listing them and installing them into the current
// user's fonts folder. FileExists lives with the common helpers.
#pragma once

#include "platform/Platform.h"
#include "Module1.h"

#include <QList>
#include <QString>

namespace modFonts {

// The key and value that name the current user's fonts folder.
inline const QString kShellFolders =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\");
inline const QString kFontsValue = QStringLiteral("Fonts");

// The names of the files of aPath & "\Fonts\*.*" (no hidden or system files,
// no folders) joined by "|", or an empty string. Afterwards the current folder
// is drive "c:", then the launcher's folder aPath, even when there are no fonts.
QString ListFontFiles(platform::Workstation& ws, const QString& aPath);

// The folder the fonts go to, with a trailing "\": the "Fonts" value of the
// Shell Folders key; when that is missing or not a string, the Fonts folder
// inside the Windows folder.
QString FontsFolder(platform::Workstation& ws);

// Copies every font of the medium that is not yet in the fonts folder (a name
// already there is skipped whole) and makes it available. A font that cannot
// be copied is skipped and appended to *failures; the rest go on.
void InstallFonts(platform::Workstation& ws, const QString& aPath,
                  QList<platform::FileError>* failures = nullptr);

}  // namespace modFonts
