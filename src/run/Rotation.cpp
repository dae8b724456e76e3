#include "Rotation.h"

#include "Catalogue.h"

#include "FolderChecks.h"
#include "GenerationNames.h"

namespace run {

using platform::Files;

bool threeGenerations(const Files& files)
{
    return files.exists(kGen1) && files.exists(kGen2) && files.exists(kGen3);
}

Rotation rotate(Files& files, JournalKeeper* journal, platform::Failure* packageError)
{
    const auto move = [&](const QString& from, const QString& to, platform::Failure* error) {
        // Written down before it is tried, when it can take place at all:
        // a resume undoes it only where the source is gone and the target there.
        if (journal && files.exists(from) && !files.exists(to))
            journal->intendRename(from, to);
        return files.rename(from, to, error);
    };
    Rotation r;
    r.moved2to3 = move(kGen2, kGen3, nullptr);
    r.moved1to2 = move(kGen1, kGen2, nullptr);
    r.movedPackage = move(kPackage, kGen1, packageError);
    return r;
}

OldestRemoval removeOldestFolder(platform::Workstation& ws)
{
    OldestRemoval r;
    r.gone = ws.files->removeFolder(kGen3, &r.error);
    if (r.gone)
        return r;
    r.left = remainingEntries(*ws.files, kGen3);
    const QString unixFolder = ws.paths->toUnix(kGen3);
    r.inUse = !unixFolder.isEmpty() && !ws.programs->processesUsing(unixFolder).isEmpty();
    for (const QString& entry : r.left) {
        const platform::Attributes a = ws.files->attributes(entry);
        r.hidden = r.hidden || a.hidden || a.system;
    }
    return r;
}

run::Message oldestLeftMessage(const OldestRemoval& r)
{
    using run::Part;
    constexpr int kShown = 10;
    QStringList lines;
    lines << run::part(Part::OldestLeftHead);
    if (r.left.isEmpty()) {
        if (r.error.failed())
            lines << run::failureText(r.error);
    } else {
        lines << run::part(Part::OldestLeftCount).arg(r.left.size());
        for (int i = 0; i < r.left.size() && i < kShown; ++i)
            lines << r.left.at(i);
        if (r.left.size() > kShown)
            lines << run::part(Part::AndMore).arg(r.left.size() - kShown);
    }
    // What kept it, and so what the user can do: close the programs, look at
    // the hidden entries, or delete it with the right to.
    lines << run::part(r.inUse    ? Part::OldestLeftInUse
                       : r.hidden ? Part::OldestLeftHidden
                                  : Part::OldestLeftNoPermission);
    return run::say(run::Say::OldestLeft, {run::lines(lines)});
}

}  // namespace run
