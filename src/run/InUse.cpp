#include "InUse.h"

#include "GenerationNames.h"
#include "RunMessages.h"

#include <QThread>

namespace run {

using Verdict = InUseCheck::Verdict;

InUseCheck ProveraDaLiJePokrenut(platform::Workstation& ws)
{
    // A program of the package (under Wine or not) working in the folder.
    // Looked at first, so that nothing is renamed under a running program.
    const QString unixFolder = ws.paths->toUnix(kPackage);
    if (!unixFolder.isEmpty() && !ws.programs->processesUsing(unixFolder).isEmpty())
        return {Verdict::InUse, {}};

    // No program uses it: a rename that fails has another reason, and the
    // user is told that one rather than sent after programs.
    if (ws.files->exists(kProbe) || ws.files->isFolder(kProbe))
        return {Verdict::ProbeLeft, {}};
    platform::Failure error;
    if (!ws.files->rename(kPackage, kProbe, &error))
        return {Verdict::RenameRefused, error};
    // The folder now stands as c:\tarvel4: bring it back before anything
    // else, trying again for a moment when something holds it.
    bool back = ws.files->rename(kProbe, kPackage);
    for (int attempt = 0; !back && attempt < 20; ++attempt) {
        QThread::msleep(100);
        back = ws.files->rename(kProbe, kPackage);
    }
    return {back ? Verdict::Free : Verdict::ProbeNotBack, {}};
}

run::Message inUseCheckMessage(const InUseCheck& check, Run run)
{
    switch (check.verdict) {
    case Verdict::InUse: return inUseMessage(run);
    case Verdict::ProbeLeft: return probeLeftMessage(run);
    case Verdict::RenameRefused: return renameRefusedMessage(run, run::failureText(check.error));
    case Verdict::ProbeNotBack: return run::say(run::Say::ProbeNotBack, {runWord(run)});
    case Verdict::Free: break;
    }
    return {};
}

}  // namespace run
