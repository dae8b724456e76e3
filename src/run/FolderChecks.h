// What the runs ask of a folder beyond the platform's own calls: what is
// still in it, whether it is a link, whether it can be listed.
#pragma once

#include "platform/Platform.h"

#include <QString>
#include <QStringList>

namespace run {

// Everything still inside a folder (hidden entries included), as Windows
// paths, parents before their contents; symbolic links are not followed.
QStringList remainingEntries(const platform::Files& files, const QString& folder);

// True when the entry itself is a symbolic link (not what it points to).
bool isSymLink(const platform::Files& files, const QString& winPath);

// True when the folder exists but cannot be listed: what is in it cannot be
// found, which is not the same as nothing there.
bool cannotList(const platform::Files& files, const QString& folder);

}  // namespace run
