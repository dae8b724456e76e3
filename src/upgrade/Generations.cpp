/*
 * Does the folder work around an upgrade or reinstallation of c:\tarvel: testing that the folder
 * is free, shifting it and its backups back by one name, and restoring the former state after a
 * run that was cut off. The state lives on disk, in folder names, in the journal and in a note
 * file inside a backup. rotate writes its renames to the journal beforehand; findInterrupted reads
 * that journal at a later start, resumeForward picks the direction, and putBack walks the renames
 * backwards. The note marks a backup that still holds data the package lacks, and
 * notCarriedInTheWay looks for it before such a backup would be lost.
 */
#include "Generations.h"

#include "shell/Messages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QThread>

namespace upgrade {

using platform::FileError;
using platform::Files;

// The messages put this word after "pokrenite" or "za", hence the accusative "reinstalaciju". A
// sentence needing another case spells the word out itself, as putBackMessage does.
QString runWord(Run run)
{
    return run == Run::Upgrade ? QStringLiteral("UPGRADE") : QStringLiteral("reinstalaciju");
}

QString inUseMessage(Run run)
{
    return QStringLiteral("Molim zatvorite sve programe vezane za Tarvel04 pa onda pokrenite ") +
           runWord(run) + QStringLiteral(" !");
}

QString probeLeftMessage(Run run)
{
    return QStringLiteral("Folder C:\\tarvel4 vec postoji, verovatno kao ostatak prekinute provere.\n"
                          "Proverite sta je u njemu, pa ga obrisite ili preimenujte, a zatim pokrenite ") +
           runWord(run) + QStringLiteral(" !");
}

QString interruptedElsewhereMessage(Run run)
{
    return QStringLiteral("Prethodni UPGRADE ili reinstalacija nije zavrsen(a). Zatvorite program i "
                          "pokrenite ga ponovo: pri pokretanju ce biti dovrsen(a) ili vracen(a), a zatim "
                          "pokrenite ") +
           runWord(run) + QStringLiteral(" !");
}

QString renameAdvice(Run run)
{
    return QStringLiteral("Proverite da li je disk C zasticen od upisa i da li imate dozvolu za izmene "
                          "na njemu, pa ponovo pokrenite ") +
           runWord(run) + QStringLiteral(" !");
}

QString threeGenerationsMessage(Run run)
{
    return QStringLiteral("Postoje tri rezervne kopije (C:\\1tarvel, C:\\2tarvel, C:\\3tarvel). "
                          "Obrisite C:\\3tarvel pa ponovo pokrenite ") +
           runWord(run) + QStringLiteral(" !");
}

// Returns true when the run must not go on, and the user has then been told why. False means that
// the folder could be renamed to kProbe and is back under its own name.
bool ProveraDaLiJePokrenut(platform::Workstation& ws, shell::Messages& messages, QWidget* owner,
                           Run run)
{
    // A program of the package (under Wine or not) working in the folder.
    // Looked at first, so that nothing is renamed under a running program.
    const QString unixFolder = ws.paths->toUnix(kPackage);
    // An empty path means that the folder has no Unix counterpart to look for; the rename below is
    // then the only test.
    if (!unixFolder.isEmpty() && !ws.programs->processesUsing(unixFolder).isEmpty()) {
        messages.notice(owner, shell::Icon::Exclamation, inUseMessage(run));
        return true;
    }

    // No program uses it: a rename that fails has another reason, and the
    // user is told that one rather than sent after programs.
    if (ws.files->exists(kProbe) || ws.files->isFolder(kProbe)) {
        // The test needs this name free. What stands there may be the package itself from a test
        // that was cut off, so it is left for the user to look at.
        messages.notice(owner, shell::Icon::Exclamation, probeLeftMessage(run));
        return true;
    }
    QString error;
    // When this fails nothing has moved, so the user can simply try again once the cause is gone.
    if (!ws.files->rename(kPackage, kProbe, &error)) {
        messages.notice(owner, shell::Icon::Exclamation,
                        QStringLiteral("Folder C:\\tarvel nije moguce preimenovati:\n") + error +
                            QLatin1Char('\n') + renameAdvice(run));
        return true;
    }
    // The folder now stands as c:\tarvel4: bring it back before anything
    // else, trying again for a moment when something holds it.
    bool back = ws.files->rename(kProbe, kPackage);
    // Up to 20 more tries, 100 ms apart, so about two seconds of waiting. The calling thread is
    // blocked meanwhile.
    for (int attempt = 0; !back && attempt < 20; ++attempt) {
        QThread::msleep(100);
        back = ws.files->rename(kProbe, kPackage);
    }
    // The package is still there, under the name kProbe. Returning true keeps a run from starting
    // without it, and findInterrupted recognises this state at the next start.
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

// With all three present, rotate has no free name at the end of the chain to shift into, so the
// oldest must go first.
bool threeGenerations(const Files& files)
{
    return files.exists(kGen1) && files.exists(kGen2) && files.exists(kGen3);
}

// Goes from the oldest to the newest, so that each move frees the name the next one needs. With
// only the package and kGen1 present, moved2to3 is false, the old kGen1 becomes kGen2 and the
// package becomes kGen1. A missing backup is normal, so only the package's error is kept. If
// movedPackage is false the backups may have moved all the same; undoRotation takes them back.
Rotation rotate(Files& files, JournalKeeper* journal, QString* packageError)
{
    const auto move = [&](const QString& from, const QString& to, QString* error) {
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

// Reverses rotate, newest first, because each name must be free again before the next folder
// returns to it. It stops at the first failure: if the package cannot leave kGen1, kGen2 has
// nowhere to go. r is not updated with what was already undone.
bool undoRotation(Files& files, const Rotation& r)
{
    if (r.movedPackage && !files.rename(kGen1, kPackage))
        return false;
    if (r.moved1to2 && !files.rename(kGen2, kGen1))
        return false;
    if (r.moved2to3 && !files.rename(kGen3, kGen2))
        return false;
    return true;
}

// Each row gives a file's place in the newest backup, then two spellings of its place in the
// package; these differ only in the case of "Kasa". The table is built once, and the reference
// stays valid until the program ends.
const QList<SettingsRow>& settingsRows()
{
    static const QList<SettingsRow> rows = {
        {QStringLiteral("c:\\1tarvel\\prog\\user.ini"), QStringLiteral("c:\\tarvel\\prog\\user.ini"),
         QStringLiteral("c:\\tarvel\\prog\\user.ini")},
        {QStringLiteral("c:\\1tarvel\\prog\\tr99.ini"), QStringLiteral("c:\\tarvel\\prog\\tr99.ini"),
         QStringLiteral("c:\\tarvel\\prog\\tr99.ini")},
        {QStringLiteral("c:\\1tarvel\\prog\\kasa\\user.ini"),
         QStringLiteral("c:\\tarvel\\prog\\Kasa\\user.ini"),
         QStringLiteral("c:\\tarvel\\prog\\kasa\\user.ini")},
        {QStringLiteral("C:\\1tarvel\\prog\\security\\KOVRIN.ini"),
         QStringLiteral("C:\\tarvel\\prog\\security\\KOVRIN.ini"),
         QStringLiteral("C:\\tarvel\\prog\\security\\KOVRIN.ini")},
        {QStringLiteral("C:\\1tarvel\\prog\\security\\PFCSECAD.ini"),
         QStringLiteral("C:\\tarvel\\prog\\security\\PFCSECAD.ini"),
         QStringLiteral("C:\\tarvel\\prog\\security\\PFCSECAD.ini")},
        {QStringLiteral("C:\\1tarvel\\prog\\security\\dastel.ini"),
         QStringLiteral("C:\\tarvel\\prog\\security\\dastel.ini"),
         QStringLiteral("C:\\tarvel\\prog\\security\\dastel.ini")},
    };
    return rows;
}

// Appends two entries per file, source then target, so whoever reads the list must step by two.
// txt "c:\1tarvel\x\" and txt2 "c:\tarvel\x\" with a file a.dat give "c:\1tarvel\x\a.dat" and
// "c:\tarvel\x\a.dat". Nothing is put between prefix and name, so a folder must bring its closing
// backslash.
void KK(const Files& files, const QString& A, const QString& txt, const QString& txt2,
        QStringList& list, QList<FileError>* failures)
{
    bool listed = false;
    const QList<platform::Entry> entries = files.list(A, platform::ListWhat::Files, false, &listed);
    if (!listed && failures) {
        // A is a search pattern; what stands before its last backslash is the folder. A folder
        // that does not exist counts as empty, while one that exists but cannot be read is a
        // failure, as its files would otherwise be missed silently.
        const QString folder = A.left(A.lastIndexOf(QLatin1Char('\\')));
        if (cannotList(files, folder))
            failures->append({folder, QStringLiteral("sadrzaj foldera nije moguce procitati")});
    }
    for (const platform::Entry& e : entries) {
        const QString trimmed = e.name.trimmed();
        if (e.name.isEmpty() || trimmed == QLatin1String(".") || trimmed == QLatin1String(".."))
            continue;
        // The trimmed name served only for the test; the file is listed under its exact name, or
        // it would not be found again.
        list << txt + e.name << txt2 + e.name;
    }
}

// The last three letters decide, in either case: "NEW.SQL" goes to security, "new.exe" to prog.
// Both results end in a backslash, so the name can follow directly.
QString addOnFolder(const QString& name)
{
    if (name.right(3).toLower() == QLatin1String("sql"))
        return QStringLiteral("c:\\tarvel\\prog\\security\\");
    return QStringLiteral("c:\\tarvel\\prog\\");
}

// The heading gives the full number, while the list stops at ten to keep the box on the screen: 13
// failures give ten lines and "... i jos 3.".
QString failureMessage(const QString& what, const QList<FileError>& failures, const QString& tail)
{
    constexpr int kShown = 10;
    QStringList lines;
    lines << QStringLiteral("Nije moguce preneti %1 (%2):").arg(failures.size()).arg(what);
    for (int i = 0; i < failures.size() && i < kShown; ++i) {
        const FileError& f = failures.at(i);
        lines << (f.reason.isEmpty() ? f.path : f.path + QStringLiteral(" - ") + f.reason);
    }
    if (failures.size() > kShown)
        lines << QStringLiteral("... i jos %1.").arg(failures.size() - kShown);
    if (!tail.isEmpty())
        lines << tail;
    return lines.join(QLatin1Char('\n'));
}

// Depth first, a folder before its contents.
static void collect(const Files& files, const QString& folder, QStringList& out)
{
    const QList<platform::Entry> entries = files.list(folder, platform::ListWhat::Both, true);
    for (const platform::Entry& e : entries) {
        const QString path = folder + QLatin1Char('\\') + e.name;
        out << path;
        // A link is listed but not entered: it could lead out of the folder, or back to a parent
        // and never end.
        if (e.isDir && !e.isSymLink)
            collect(files, path, out);
    }
}

QStringList remainingEntries(const Files& files, const QString& folder)
{
    QStringList out;
    collect(files, folder, out);
    return out;
}

// True only for a folder that exists but refuses to be listed. A missing folder gives false, so
// callers can tell "nothing there" from "cannot be read".
bool cannotList(const Files& files, const QString& folder)
{
    if (!files.isFolder(folder))
        return false;
    bool listed = false;
    files.list(folder, platform::ListWhat::Files, true, &listed);
    return !listed;
}

// Looks for the entry in its parent's listing, ignoring case as Windows names do. A path without a
// backslash, or a name not listed there, gives false.
bool isSymLink(const Files& files, const QString& winPath)
{
    const int cut = winPath.lastIndexOf(QLatin1Char('\\'));
    if (cut < 0)
        return false;
    const QString parent = winPath.left(cut);
    const QString name = winPath.mid(cut + 1);
    // For "c:\tarvel" the parent is cut to "c:", which on Windows means the drive's current
    // folder; the backslash makes it the root again.
    const QList<platform::Entry> entries =
        files.list(parent.endsWith(QLatin1Char(':')) ? parent + QLatin1Char('\\') : parent,
                   platform::ListWhat::Both, true);
    for (const platform::Entry& e : entries)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return e.isSymLink;
    return false;
}

// Only the presence of this file counts for holdsNotCarried; its text is for the user, who
// releases the backup by deleting the file.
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

// Names the backup that a new run would delete although its note is still there; an empty result
// means that none is in the way. If kGen2 and kGen3 exist but kGen1 does not, kGen3 blocks the
// shift, so kGen2 stays put and its note does not matter.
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
    // Each arg call fills only the literal it is attached to, so the markers change meaning: here
    // %1 is the folder and %2 the note, in the last literal it is the other way round.
    return QStringLiteral("Rezervna kopija %1 cuva podatke koje jedan raniji UPGRADE nije preneo (vidi %2), a ")
               .arg(folder, note) +
           (run == Run::Upgrade ? QStringLiteral("ovaj UPGRADE bi je obrisao")
                                : QStringLiteral("ova reinstalacija bi je obrisala")) +
           QStringLiteral(" kao najstariju rezervnu kopiju.\nPrenesite podatke navedene u %1 iz %2 (na primer "
                          "u C:\\tarvel), obrisite %1 pa ponovo pokrenite ")
               .arg(note, folder) +
           runWord(run) + QStringLiteral(" !");
}

// Says nothing on success. On failure part of the folder may already be gone; the user has then
// been shown what is left.
bool removeOldestFolder(platform::Workstation& ws, shell::Messages& messages, QWidget* owner)
{
    QString error;
    if (ws.files->removeFolder(kGen3, &error))
        return true;
    constexpr int kShown = 10;
    const QStringList left = remainingEntries(*ws.files, kGen3);
    QStringList lines;
    lines << QStringLiteral("Najstariju rezervnu kopiju C:\\3tarvel nije moguce potpuno obrisati.");
    // No entries to show, so the reason of the failure takes the place of the list.
    if (left.isEmpty()) {
        if (!error.isEmpty())
            lines << error;
    } else {
        lines << QStringLiteral("U njoj je ostalo %1:").arg(left.size());
        for (int i = 0; i < left.size() && i < kShown; ++i)
            lines << left.at(i);
        if (left.size() > kShown)
            lines << QStringLiteral("... i jos %1.").arg(left.size() - kShown);
    }
    lines << QStringLiteral("Kopija je zadrzana; obrisite je kada zatvorite programe koji je koriste.");
    messages.notice(owner, shell::Icon::Exclamation, lines.join(QLatin1Char('\n')));
    return false;
}

// ------------------------------------------------- interrupted runs ---

Interrupted findInterrupted(platform::Workstation& ws)
{
    // Only looks and reports; moving folders is left to putBack and putBackWithoutJournal. A
    // readable journal outranks the other signs, and the folder names are judged by themselves
    // only when there is no journal at all.
    Interrupted found;
    bool damaged = false;
    found.journal = loadJournal(*ws.paths, &damaged);
    if (found.journal) {
        found.kind = Interrupted::Kind::Journal;
        // The journal may already exist while the package still bears the probe's name, so this is
        // noted here too; resumeMessage words that case differently.
        found.probeLeft = !ws.files->exists(kPackage) && ws.files->exists(kProbe);
        return found;
    }
    if (damaged) {
        // Without its contents neither the kind of run nor its progress is known, so the folder
        // names are not interpreted.
        found.kind = Interrupted::Kind::Damaged;
        return found;
    }
    const Files& files = *ws.files;
    found.probeLeft = !files.exists(kPackage) && files.exists(kProbe);
    if (found.probeLeft)
        found.kind = Interrupted::Kind::ProbeLeft;
    return found;
}

// The process number is checked together with its start, because the system may since have given
// the number to another program. The second test finds any process working in the package folder,
// such as one that setup started under a number of its own.
bool setupStillRunning(platform::Workstation& ws, const Journal& j)
{
    if (j.setupPid > 0 && ws.programs->stillRunning(j.setupPid, j.setupStart))
        return true;
    const QString unixFolder = ws.paths->toUnix(kPackage);
    return !unixFolder.isEmpty() && ws.files->exists(kPackage) &&
           !ws.programs->processesUsing(unixFolder).isEmpty();
}

// Going on needs all three: the folders shifted, setup recorded as finished, and no put-back
// begun. Once a put-back has begun, c:\tarvel may be the old installation again, and finishing the
// run on top of it would mix the two.
bool resumeForward(const Journal& j)
{
    return j.rotated && j.has(step::kSetup) && !j.putBack;
}

QString resumeMessage(const Interrupted& found, bool setupRunning)
{
    using Kind = Interrupted::Kind;
    switch (found.kind) {
    case Kind::None:
        return {};
    case Kind::Damaged:
        return QStringLiteral("Pronadjen je zapis prekinutog UPGRADE-a ili reinstalacije, ali ga nije "
                              "moguce procitati.\nNista nije promenjeno. Proverite C:\\tarvel i rezervne "
                              "kopije (C:\\1tarvel, C:\\2tarvel, C:\\3tarvel), pa obrisite zapis "
                              "(.tarvel04-journal u Wine prefiksu) i ponovo pokrenite program !");
    case Kind::ProbeLeft:
        // No journal names the run: a run of this launcher keeps its journal
        // while the folder stands under the probe's name.
        return QStringLiteral("Pronadjen je folder C:\\tarvel4, a C:\\tarvel ne postoji: provera pred "
                              "prethodni UPGRADE ili reinstalaciju je prekinuta.\nC:\\tarvel4 ce biti "
                              "vracen u C:\\tarvel.");
    case Kind::Journal:
        break;
    }
    // findInterrupted sets this kind only together with a journal, so the dereference holds for
    // what it returns.
    const Journal& j = *found.journal;
    const QString begun = QString(j.begun).replace(QLatin1Char('T'), QLatin1Char(' '));
    QString text = j.run == Run::Upgrade
                       ? QStringLiteral("Pronadjen je prekinut UPGRADE Tarvel-a 04 (zapocet %1).\n").arg(begun)
                       : QStringLiteral("Pronadjena je prekinuta reinstalacija Tarvel-a 04 (zapoceta %1).\n").arg(begun);
    // The run stopped before any rename of the rotation was written down, so restoring the one
    // name is all there is to do. Once renames are recorded, a missing c:\tarvel may be due to the
    // rotation, and the texts below apply.
    if (found.probeLeft && !j.rotated && j.renames.isEmpty())
        return text + QStringLiteral("Folder C:\\tarvel je ostao pod imenom C:\\tarvel4 posle provere "
                                     "na pocetku; bice vracen u C:\\tarvel.");
    if (setupRunning)
        text += QStringLiteral("Program za instalaciju iz tog pokretanja jos radi; bice sacekano da zavrsi.\n");
    // Asks the same function that defines when a run can go on, so that the announcement follows
    // the same rule.
    if (resumeForward(j)) {
        text += j.run == Run::Upgrade
                    ? QStringLiteral("Program za instalaciju je bio zavrsio; prenos podataka iz C:\\1tarvel "
                                     "ce sada biti dovrsen.")
                    : QStringLiteral("Program za instalaciju je bio zavrsio; reinstalacija ce sada biti dovrsena.");
    } else {
        text += QStringLiteral("Program za instalaciju nije zavrsio posao, pa ce prethodna instalacija "
                               "biti vracena u C:\\tarvel.");
    }
    return text;
}

namespace {

// A free name beside the package for what setup made: "C:\tarvel-nedovrseno",
// then "-2", "-3", ...
QString asideName(const Files& files)
{
    const QString base = QStringLiteral("C:\\tarvel-nedovrseno");
    QString name = base;
    // Takes the first free number: with the plain name and "-2" in use, the result ends in "-3".
    for (int n = 2; files.exists(name) || files.isFolder(name); ++n)
        name = base + QStringLiteral("-%1").arg(n);
    return name;
}

// True also when there is nothing to do: the package is in place, or no probe folder exists. An
// existing c:\tarvel is never overwritten. False means that the rename failed, with the reason in
// r.error.
bool probeBack(Files& files, PutBack& r)
{
    if (files.exists(kPackage) || !files.exists(kProbe))
        return true;
    QString error;
    if (files.rename(kProbe, kPackage, &error)) {
        r.moved = true;
        return true;
    }
    r.error = error;
    return false;
}

}  // namespace

// Can be repeated after being cut off or failing halfway: the journal stays until the last rename
// is back, and renames already undone are skipped. An early return leaves the journal as it is and
// gives the reason in error.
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
        QString error;
        if (!files.rename(kPackage, aside, &error)) {
            r.error = error;
            return r;
        }
        r.setupFolder = aside;
        r.moved = true;
    }
    // This mark has its exact place. Written before the move aside, a stop in between would make
    // the next call take setup's folder for the user's; written after the renames, the next call
    // would move the restored package aside.
    if (!j.putBack)
        journal.putBack();
    // Last rename first: after a full rotation kGen1 returns to the package, then kGen2 to kGen1,
    // then kGen3 to kGen2. In the recorded order the names would still be taken.
    for (qsizetype i = j.renames.size() - 1; i >= 0; --i) {
        const auto& [from, to] = j.renames.at(i);
        if (files.exists(from) || !files.exists(to))
            continue;  // never took place, or is back already
        QString error;
        if (!files.rename(to, from, &error)) {
            r.error = error;
            return r;
        }
        r.moved = true;
    }
    // Only now may the record go; ended earlier, a failed rename would leave the folders half
    // restored with nothing to continue from.
    r.ok = true;
    journal.end();
    return r;
}

// Only a folder left under the probe's name can be restored without a journal. Any other kind, a
// damaged journal included, comes back as ok without a folder having been moved.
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
    QString text;
    if (r.ok) {
        text = QStringLiteral("Prethodna instalacija je vracena u C:\\tarvel; prekinuti ") +
               (run == Run::Upgrade ? QStringLiteral("UPGRADE nije zavrsen.")
                                    : QStringLiteral("reinstalacija nije zavrsena."));
    } else {
        text = QStringLiteral("Prethodnu instalaciju nije moguce vratiti u C:\\tarvel:\n") + r.error +
               QStringLiteral("\nZapis o prekinutom pokretanju je zadrzan; otklonite uzrok pa ponovo "
                              "pokrenite program.");
    }
    // Said on failure as well, since setup's folder is moved aside before the renames and may be
    // there although one of them failed.
    if (!r.setupFolder.isEmpty())
        text += QStringLiteral("\nOno sto je program za instalaciju napravio premesteno je u ") +
                r.setupFolder + QStringLiteral("; mozete ga obrisati.");
    if (r.ok)
        text += QStringLiteral("\nPokrenite ") + runWord(run) + QStringLiteral(" ponovo.");
    return text;
}

// Takes the names at the root of C; one list from before and one from after are what newTopLevel
// compares.
QStringList topLevelOfC(const Files& files)
{
    QStringList names;
    for (const platform::Entry& e : files.list(QStringLiteral("c:\\"), platform::ListWhat::Both, true))
        names << e.name;
    return names;
}

// Case is ignored, and the package folder is left out because it is expected to appear. Before
// "Windows", after "WINDOWS", "tarvel" and "Temp", the result is "C:\Temp".
QStringList newTopLevel(const QStringList& before, const QStringList& after)
{
    QStringList added;
    for (const QString& name : after)
        if (!before.contains(name, Qt::CaseInsensitive) &&
            name.compare(QLatin1String("tarvel"), Qt::CaseInsensitive) != 0)
            added << QStringLiteral("C:\\") + name;
    return added;
}

// ------------------------------------------------------- free space ---

quint64 bytesNeeded(const Files& files, const QString& aPath, Run run)
{
    // An estimate from below, since a folder that cannot be measured counts as 0. For an upgrade
    // the database and settings are added, because the copies in the backup stay and the data then
    // takes its space twice.
    quint64 need = files.treeBytes(aPath + QStringLiteral("\\Tarvel")).value_or(0);
    if (run == Run::Upgrade) {
        need += files.treeBytes(QStringLiteral("c:\\tarvel\\baza")).value_or(0);
        for (const SettingsRow& row : settingsRows()) {
            QString current = row.backup;
            current.replace(QStringLiteral("1tarvel"), QStringLiteral("tarvel"), Qt::CaseInsensitive);
            need += files.treeBytes(current).value_or(0);
        }
    }
    return need;
}

// One decimal below 10 MB, none from there on: 5767168 bytes give "5.5 MB", 157286400 give "150
// MB". The C locale keeps the decimal point whatever the user's settings.
QString sizeText(quint64 bytes)
{
    const double mb = double(bytes) / (1024.0 * 1024.0);
    return QLocale::c().toString(mb, 'f', mb < 10 ? 1 : 0) + QStringLiteral(" MB");
}

// An empty result means go on, and that includes free space that cannot be found out: a failed
// query does not stop the run. Exactly as much as needed is enough.
QString shortOfSpace(const Files& files, const QString& aPath, Run run)
{
    const std::optional<quint64> free = files.freeBytes(QStringLiteral("c:\\"));
    if (!free)
        return {};
    const quint64 need = bytesNeeded(files, aPath, run);
    if (*free >= need)
        return {};
    return QStringLiteral("Na disku C nema dovoljno prostora za ") + runWord(run) +
           QStringLiteral(": potrebno je oko %1, a slobodno je %2.\n").arg(sizeText(need), sizeText(*free)) +
           QStringLiteral("Oslobodite prostor na disku C pa ponovo pokrenite ") + runWord(run) +
           QStringLiteral(" !");
}

}  // namespace upgrade
