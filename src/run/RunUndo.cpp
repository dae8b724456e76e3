#include "RunUndo.h"

#include "platform/Platform.h"

#include <algorithm>

namespace run {

QStringList removeMadeByRun(platform::Workstation& ws, const MadeByRun& made)
{
    for (const QString& file : made.files) {
        if (ws.files->exists(file) && !ws.files->isFolder(file))
            ws.files->deleteFile(file);
    }
    QStringList remaining;
    for (auto it = made.folders.crbegin(); it != made.folders.crend(); ++it) {
        // removeFolder takes only an empty folder, so whatever is not ours stays.
        if (ws.files->isFolder(*it) && !ws.files->removeFolder(*it))
            remaining.prepend(*it);
    }
    return remaining;
}

}  // namespace run
