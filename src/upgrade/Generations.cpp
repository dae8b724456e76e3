#include "Generations.h"

#include "shell/Messages.h"

#include <QThread>

namespace upgrade {

using platform::FileError;
using platform::Files;

QString runWord(Run run)
{
    return run == Run::Upgrade ? QStringLiteral("UPGRADE") : QStringLiteral("reinstalaciju");
}

QString inUseMessage(Run run)
{
    return QStringLiteral("Molim zatvorite sve programe vezane za Tarvel04 pa onda pokrenite ") +
           runWord(run) + QStringLiteral(" !");
}

QString threeGenerationsMessage(Run run)
{
    return QStringLiteral("Postoje tri rezervne kopije (C:\\1tarvel, C:\\2tarvel, C:\\3tarvel). "
                          "Obrisite C:\\3tarvel pa ponovo pokrenite ") +
           runWord(run) + QStringLiteral(" !");
}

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

    if (!ws.files->rename(kPackage, kProbe)) {
        messages.notice(owner, shell::Icon::Exclamation, inUseMessage(run));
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

bool threeGenerations(const Files& files)
{
    return files.exists(kGen1) && files.exists(kGen2) && files.exists(kGen3);
}

Rotation rotate(Files& files)
{
    Rotation r;
    r.moved2to3 = files.rename(kGen2, kGen3);
    r.moved1to2 = files.rename(kGen1, kGen2);
    r.movedPackage = files.rename(kPackage, kGen1);
    return r;
}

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

void KK(const Files& files, const QString& A, const QString& txt, const QString& txt2,
        QStringList& list)
{
    const QList<platform::Entry> entries = files.list(A, platform::ListWhat::Files);
    for (const platform::Entry& e : entries) {
        const QString trimmed = e.name.trimmed();
        if (e.name.isEmpty() || trimmed == QLatin1String(".") || trimmed == QLatin1String(".."))
            continue;
        list << txt + e.name << txt2 + e.name;
    }
}

QString addOnFolder(const QString& name)
{
    if (name.right(3).toLower() == QLatin1String("sql"))
        return QStringLiteral("c:\\tarvel\\prog\\security\\");
    return QStringLiteral("c:\\tarvel\\prog\\");
}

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

static void collect(const Files& files, const QString& folder, QStringList& out)
{
    const QList<platform::Entry> entries = files.list(folder, platform::ListWhat::Both, true);
    for (const platform::Entry& e : entries) {
        const QString path = folder + QLatin1Char('\\') + e.name;
        out << path;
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

bool isSymLink(const Files& files, const QString& winPath)
{
    const int cut = winPath.lastIndexOf(QLatin1Char('\\'));
    if (cut < 0)
        return false;
    const QString parent = winPath.left(cut);
    const QString name = winPath.mid(cut + 1);
    const QList<platform::Entry> entries =
        files.list(parent.endsWith(QLatin1Char(':')) ? parent + QLatin1Char('\\') : parent,
                   platform::ListWhat::Both, true);
    for (const platform::Entry& e : entries)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return e.isSymLink;
    return false;
}

bool removeOldestFolder(platform::Workstation& ws, shell::Messages& messages, QWidget* owner)
{
    QString error;
    if (ws.files->removeFolder(kGen3, &error))
        return true;
    constexpr int kShown = 10;
    const QStringList left = remainingEntries(*ws.files, kGen3);
    QStringList lines;
    lines << QStringLiteral("Najstariju rezervnu kopiju C:\\3tarvel nije moguce potpuno obrisati.");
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

}  // namespace upgrade
