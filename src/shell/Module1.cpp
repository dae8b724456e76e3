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

int ShowPoruka(shell::Messages& messages, QWidget* owner, const QString& text,
               const QString& caption, int icon, const QString& button1, const QString& button2,
               const QString& button3, int beep)
{
    return messages.ask(owner, text, caption, icon, button1, button2, button3, beep == -1);
}

bool AskYesNo(shell::Messages& messages, QWidget* owner, const QString& text)
{
    return ShowPoruka(messages, owner, text, QString(), 4, QStringLiteral("&Da"), QStringLiteral("&Ne"), QString(),
                      0) == 1;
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
