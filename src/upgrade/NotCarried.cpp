#include "NotCarried.h"

#include "FolderChecks.h"
#include "GenerationNames.h"
#include "Rotation.h"
#include "RunMessages.h"

#include <QDateTime>

namespace upgrade {

using platform::Files;

bool writeNotCarriedNote(Files& files, const QString& generation, const QStringList& missing, QString* error)
{
    QStringList lines;
    lines << QStringLiteral("UPGRADE Tarvel-a 04 od %1 nije preneo sve podatke iz ovog foldera u C:\\tarvel:")
                 .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    for (const QString& m : missing)
        lines << QStringLiteral("- ") + m;
    lines << QStringLiteral("Koji su to fajlovi, pise u dnevniku rada (launcher.log).");
    lines << QStringLiteral("Dok ovaj fajl postoji, ovaj folder se ne brise kao najstarija rezervna kopija.");
    lines << QStringLiteral("Kada podatke prenesete u C:\\tarvel, obrisite ovaj fajl.");
    // Windows line ends: the note is read with the workstation's own editor.
    return files.writeFile(generation + QLatin1Char('\\') + kNotCarriedNote,
                           (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1(), error);
}

bool holdsNotCarried(const Files& files, const QString& generation)
{
    return files.exists(generation + QLatin1Char('\\') + kNotCarriedNote);
}

QString keptOldestMessage()
{
    return QStringLiteral("Najstarija rezervna kopija C:\\3tarvel nije obrisana: u njoj su podaci koje jedan "
                          "raniji UPGRADE nije preneo (vidi C:\\3tarvel\\") +
           kNotCarriedNote +
           QStringLiteral("). Kada ih prenesete u C:\\tarvel, obrisite taj fajl ili C:\\3tarvel.");
}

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

QString notCarriedInTheWayMessage(Run run, const QString& generation)
{
    const QString folder = shown(generation);
    const QString note = folder + QLatin1Char('\\') + kNotCarriedNote;
    return QStringLiteral("Rezervna kopija %1 cuva podatke koje jedan raniji UPGRADE nije preneo (vidi %2), a ")
               .arg(folder, note) +
           (run == Run::Upgrade ? QStringLiteral("ovaj UPGRADE bi je obrisao")
                                : QStringLiteral("ova reinstalacija bi je obrisala")) +
           QStringLiteral(" kao najstariju rezervnu kopiju.\nPrenesite podatke navedene u %1 iz %2 (na primer "
                          "u C:\\tarvel), obrisite %1 pa ponovo pokrenite ")
               .arg(note, folder) +
           runWord(run) + QStringLiteral(" !");
}

}  // namespace upgrade
