/*
 * Gives the chosen folder exactly one trailing backslash, however many the platform's path ends
 * with.
 */
#include "modDirs.h"

#include "platform/Platform.h"

namespace modDirs {

QString GetWinDir(platform::Workstation& ws, int which)
{
    QString dir = which == 1 ? ws.places->windowsFolder() : ws.places->systemFolder();
    while (dir.endsWith(QLatin1Char('\\')))
        dir.chop(1);
    return dir + QLatin1Char('\\');
}

}  // namespace modDirs
