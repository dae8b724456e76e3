#include "NotCarried.h"

#include "FolderChecks.h"
#include "GenerationNames.h"
#include "Rotation.h"
#include "RunMessages.h"

#include <QDateTime>

namespace run {

using platform::Files;

bool writeNotCarriedNote(Files& files, const QString& generation, const QStringList& missing, QString* error)
{
    QStringList lines;
    lines << run::part(run::Part::NoteHead).arg(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    for (const QString& m : missing)
        lines << QStringLiteral("- ") + m;
    lines << run::part(run::Part::NoteWhich) << run::part(run::Part::NoteKeeps) << run::part(run::Part::NoteRemove);
    platform::Failure why;
    // Windows line ends: the note is read with the workstation's own editor.
    return run::withWords(files.writeFile(generation + QLatin1Char('\\') + kNotCarriedNote,
                        (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1(), &why), why, error);
}

bool holdsNotCarried(const Files& files, const QString& generation)
{
    return files.exists(generation + QLatin1Char('\\') + kNotCarriedNote);
}

run::Message keptOldestMessage() { return run::say(run::Say::OldestKept, {kNotCarriedNote}); }

namespace {

// "C:\2tarvel", as the messages spell a generation.
QString shown(const QString& generation)
{
    return QStringLiteral("C:") + generation.mid(2);
}

bool noteOf(const Files& files, const QString& generation)
{
    // A generation that is only a link goes as a link: what it points to stays.
    return holdsNotCarried(files, generation) && !isSymLink(files, generation);
}

}  // namespace

QString notCarriedInTheWay(const Files& files)
{
    if (noteOf(files, kGen3))
        return kGen3;
    // "c:\2tarvel" becomes the oldest when the rotation can move it: there
    // is no "c:\3tarvel", or that one goes first (all three exist).
    const bool room = !files.exists(kGen3) || threeGenerations(files);
    if (room && noteOf(files, kGen2))
        return kGen2;
    return {};
}

run::Message notCarriedInTheWayMessage(Run run, const QString& generation)
{
    const QString folder = shown(generation);
    const QString note = folder + QLatin1Char('\\') + kNotCarriedNote;
    const QString wouldRemove =
        run::part(run == Run::Upgrade ? run::Part::WouldRemoveUpgrade : run::Part::WouldRemoveReinstall);
    return run::say(run::Say::NotCarriedInTheWay, {runWord(run), folder, note, wouldRemove});
}

}  // namespace run
