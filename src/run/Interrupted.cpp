/*
 * Finds what an unfinished run left behind, words it for the user and undoes its folder renames.
 * The journal is asked first and the folders second; a journal then decides between finishing
 * forward and putting back. The put-back checks the disk as well as the journal, so after a failed
 * rename it can be called again, and its result feeds the closing message.
 */
#include "Interrupted.h"

#include "Catalogue.h"
#include "FolderChecks.h"
#include "GenerationNames.h"
#include "RunMessages.h"

namespace run {

using platform::Files;

Interrupted findInterrupted(platform::Workstation& ws)
{
    Interrupted found;
    bool damaged = false;
    found.journal = loadJournal(*ws.paths, &damaged);
    // A readable journal outranks the folders: the probe's name is only noted beside it, since the
    // journal tells how far the run got.
    if (found.journal) {
        found.kind = Interrupted::Kind::Journal;
        found.probeLeft = !ws.files->exists(kPackage) && ws.files->exists(kProbe);
        return found;
    }
    if (damaged) {
        found.kind = Interrupted::Kind::Damaged;
        return found;
    }
    const Files& files = *ws.files;
    found.probeLeft = !files.exists(kPackage) && files.exists(kProbe);
    if (found.probeLeft)
        found.kind = Interrupted::Kind::ProbeLeft;
    return found;
}

bool setupStillRunning(platform::Workstation& ws, const Journal& j)
{
    // A pid can be given to a later program, so the recorded start time goes with it; pid 0 means
    // no setup was recorded.
    if (j.setupPid > 0 && ws.programs->stillRunning(j.setupPid, j.setupStart))
        return true;
    const QString unixFolder = ws.paths->toUnix(kPackage);
    return !unixFolder.isEmpty() && ws.files->exists(kPackage) &&
           !ws.programs->processesUsing(unixFolder).isEmpty();
}

bool resumeForward(const Journal& j)
{
    // All three must hold: without the setup step the new package may be incomplete, and a
    // put-back once begun has to be carried through.
    return j.rotated && j.has(step::kSetup) && !j.putBack;
}

QString resumeMessage(const Interrupted& found, bool setupRunning)
{
    using Kind = Interrupted::Kind;
    using run::Part;
    switch (found.kind) {
    case Kind::None:
        return {};
    case Kind::Damaged:
        return run::part(Part::ResumeDamaged);
    case Kind::ProbeLeft:
        // No journal names the run: a run of this launcher keeps its journal
        // while the folder stands under the probe's name.
        return run::part(Part::ResumeProbeLeft);
    case Kind::Journal:
        break;
    }
    if (!found.journal)
        return run::part(Part::ResumeDamaged);
    const Journal& j = *found.journal;
    const QString begun = QString(j.begun).replace(QLatin1Char('T'), QLatin1Char(' '));
    QString text = run::part(j.run == Run::Upgrade ? Part::ResumeUpgradeFound : Part::ResumeReinstallFound)
                       .arg(begun) +
                   QLatin1Char('\n');
    // Stopped before the first rename of the rotation: returning the probe is all there is to do,
    // so the text ends here.
    if (found.probeLeft && !j.rotated && j.renames.isEmpty())
        return text + run::part(Part::ResumeProbeAfterCheck);
    if (setupRunning)
        text += run::part(Part::ResumeSetupRunning) + QLatin1Char('\n');
    if (resumeForward(j))
        text += run::part(j.run == Run::Upgrade ? Part::ResumeUpgradeForward : Part::ResumeReinstallForward);
    else
        text += run::part(Part::ResumePutBack);
    return text;
}

namespace {

// A free name beside the package for what setup made: "C:\tarvel-nedovrseno",
// then "-2", "-3", ...
QString asideName(const Files& files)
{
    const QString base = QStringLiteral("C:\\tarvel-nedovrseno");
    QString name = base;
    for (int n = 2; files.exists(name) || files.isFolder(name); ++n)
        name = base + QStringLiteral("-%1").arg(n);
    return name;
}

bool probeBack(Files& files, PutBack& r)
{
    // True also when there is nothing to move, so the caller goes on; r.moved tells whether a
    // rename happened.
    if (files.exists(kPackage) || !files.exists(kProbe))
        return true;
    platform::Failure error;
    if (files.rename(kProbe, kPackage, &error)) {
        r.moved = true;
        return true;
    }
    r.error = error;
    return false;
}

}  // namespace

PutBack putBack(platform::Workstation& ws, JournalKeeper& journal)
{
    Files& files = *ws.files;
    PutBack r;
    const Journal& j = journal.journal();
    if (!probeBack(files, r))
        return r;
    // After the rotation, a "c:\tarvel" is setup's, never the user's: it
    // moves aside before anything goes back under that name. Once the
    // journal says the put-back has begun, "c:\tarvel" may be the user's
    // folder already back in place, and stays.
    if (j.rotated && !j.putBack && (files.exists(kPackage) || isSymLink(files, kPackage))) {
        const QString aside = asideName(files);
        platform::Failure error;
        if (!files.rename(kPackage, aside, &error)) {
            r.error = error;
            return r;
        }
        r.setupFolder = aside;
        r.moved = true;
    }
    // Marked between the two moves: earlier, a stop could leave setup's folder blocking the
    // package name; later, a restart could move the user's returned folder aside.
    if (!j.putBack)
        journal.putBack();
    // With c:\2tarvel to c:\3tarvel, c:\1tarvel to c:\2tarvel and c:\tarvel to c:\1tarvel, the
    // last goes back first and frees the name the one before it needs. Oldest first would find
    // c:\2tarvel taken and skip it.
    for (qsizetype i = j.renames.size() - 1; i >= 0; --i) {
        const auto& [from, to] = j.renames.at(i);
        if (files.exists(from) || !files.exists(to))
            continue;  // never took place, or is back already
        platform::Failure error;
        if (!files.rename(to, from, &error)) {
            r.error = error;
            return r;
        }
        r.moved = true;
    }
    r.ok = true;
    // Reached only after the whole loop; a failed rename returns earlier and keeps the journal for
    // another try.
    journal.end();
    return r;
}

PutBack putBackWithoutJournal(platform::Workstation& ws, Interrupted::Kind kind)
{
    Files& files = *ws.files;
    PutBack r;
    if (kind == Interrupted::Kind::ProbeLeft) {
        r.ok = probeBack(files, r);
        return r;
    }
    r.ok = true;
    return r;
}

QString putBackMessage(Run run, const PutBack& r)
{
    using run::Part;
    QString text = r.ok ? run::part(run == Run::Upgrade ? Part::PutBackUpgrade : Part::PutBackReinstall)
                        : run::part(Part::PutBackFailed).arg(run::failureText(r.error));
    // Told on failure too, since setup's folder moves before the renames are undone.
    if (!r.setupFolder.isEmpty())
        text += QLatin1Char('\n') + run::part(Part::SetupFolderAside).arg(r.setupFolder);
    if (r.ok)
        text += QLatin1Char('\n') + run::part(Part::RunAgain).arg(runWord(run));
    return text;
}

}  // namespace run
