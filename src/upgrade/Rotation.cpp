/*
 * Moves the package folder and its backups back by one generation, and clears the oldest backup to
 * make room. removeOldestFolder belongs before rotate when threeGenerations holds, since otherwise
 * no backup name is free to move into. The Rotation that rotate returns records what really moved.
 */
#include "Rotation.h"

#include "FolderChecks.h"
#include "GenerationNames.h"
#include "shell/Messages.h"

namespace upgrade {

using platform::Files;

bool threeGenerations(const Files& files)
{
    return files.exists(kGen1) && files.exists(kGen2) && files.exists(kGen3);
}

Rotation rotate(Files& files, JournalKeeper* journal, QString* packageError)
{
    const auto move = [&](const QString& from, const QString& to, QString* error) {
        // Written down before it is tried, when it can take place at all:
        // a resume undoes it only where the source is gone and the target there.
        if (journal && files.exists(from) && !files.exists(to))
            journal->intendRename(from, to);
        // Tried even when nothing was journalled; this result, not the journal entry, sets the
        // flag.
        return files.rename(from, to, error);
    };
    Rotation r;
    // Oldest first, as each move frees the name the next one needs. With only c:\1tarvel there,
    // the first move fails and the other two still run.
    r.moved2to3 = move(kGen2, kGen3, nullptr);
    r.moved1to2 = move(kGen1, kGen2, nullptr);
    r.movedPackage = move(kPackage, kGen1, packageError);
    return r;
}

bool removeOldestFolder(platform::Workstation& ws, shell::Messages& messages, QWidget* owner)
{
    QString error;
    if (ws.files->removeFolder(kGen3, &error))
        return true;
    constexpr int kShown = 10;
    // Listed after the failed removal, so it shows what is still there now.
    const QStringList left = remainingEntries(*ws.files, kGen3);
    QStringList lines;
    lines << QStringLiteral("Najstariju rezervnu kopiju C:\\3tarvel nije moguce potpuno obrisati.");
    if (left.isEmpty()) {
        if (!error.isEmpty())
            lines << error;
    } else {
        lines << QStringLiteral("U njoj je ostalo %1:").arg(left.size());
        // With 12 entries left, ten are named and the closing line counts 2 more.
        for (int i = 0; i < left.size() && i < kShown; ++i)
            lines << left.at(i);
        if (left.size() > kShown)
            lines << QStringLiteral("... i jos %1.").arg(left.size() - kShown);
    }
    lines << QStringLiteral("Kopija je zadrzana; obrisite je kada zatvorite programe koji je koriste.");
    messages.notice(owner, shell::Icon::Exclamation, lines.join(QLatin1Char('\n')));
    return false;
}

}  // namespace upgrade
