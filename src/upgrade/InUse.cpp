#include "InUse.h"

#include "GenerationNames.h"
#include "RunMessages.h"
#include "shell/Messages.h"

#include <QThread>

namespace upgrade {

bool ProveraDaLiJePokrenut(platform::Workstation& ws, shell::Messages& messages, QWidget* owner,
                           Run run)
{
    // A program of the package (under Wine or not) working in the folder.
    // Looked at first, so that nothing is renamed under a running program.
    const QString unixFolder = ws.paths->toUnix(kPackage);
    if (!unixFolder.isEmpty() && !ws.programs->processesUsing(unixFolder).isEmpty()) {
        messages.notice(owner, shell::Icon::Exclamation, inUseMessage(run));
        return true;
    }

    // No program uses it: a rename that fails has another reason, and the
    // user is told that one rather than sent after programs.
    if (ws.files->exists(kProbe) || ws.files->isFolder(kProbe)) {
        messages.notice(owner, shell::Icon::Exclamation, probeLeftMessage(run));
        return true;
    }
    QString error;
    if (!ws.files->rename(kPackage, kProbe, &error)) {
        messages.notice(owner, shell::Icon::Exclamation,
                        QStringLiteral("Folder C:\\tarvel nije moguce preimenovati:\n") + error +
                            QLatin1Char('\n') + renameAdvice(run));
        return true;
    }
    // The folder now stands as c:\tarvel4: bring it back before anything
    // else, trying again for a moment when something holds it.
    bool back = ws.files->rename(kProbe, kPackage);
    for (int attempt = 0; !back && attempt < 20; ++attempt) {
        QThread::msleep(100);
        back = ws.files->rename(kProbe, kPackage);
    }
    if (!back) {
        messages.notice(owner, shell::Icon::Critical,
                        QStringLiteral("Folder C:\\tarvel je tokom provere ostao pod imenom C:\\tarvel4 "
                                       "i nije ga moguce vratiti !\n"
                                       "Molim zatvorite sve programe vezane za Tarvel04, preimenujte "
                                       "C:\\tarvel4 u C:\\tarvel pa onda pokrenite ") +
                            runWord(run) + QStringLiteral(" !"));
        return true;
    }
    return false;
}

}  // namespace upgrade
