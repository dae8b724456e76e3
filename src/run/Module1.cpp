#include "Module1.h"

#include "platform/Platform.h"

namespace Module1 {

bool FolderExists(platform::Workstation& ws, const QString& path)
{
    // The directory query with folders included: a folder or a file of that
    // name counts; hidden and system entries are not seen.
    return ws.files->exists(path);
}

void PlayWave(platform::Workstation& ws, const QString& file)
{
    // Asynchronous; the platform beeps for a file it cannot play.
    if (ws.sound)
        ws.sound->play(file);
}

bool InitControls()
{
    // Qt needs no common-controls initialisation; nothing can fail here.
    return true;
}

}  // namespace Module1

namespace modFonts {

bool FileExists(platform::Workstation& ws, const QString& path)
{
    if (!ws.files || path.isEmpty())
        return false;
    try {
        return ws.files->fileDate(path).has_value();
    } catch (...) {
        return false;
    }
}

}  // namespace modFonts
