/*
 * Holds three rules for carrying data into a new installation: a fixed table of settings files,
 * the source and target pairs for the files of a folder, and the target folder for an add-on name.
 * Nothing here copies or deletes; the functions only yield paths, and KK reads a folder through
 * the Files it is given.
 */
#include "CarryOver.h"

#include "Catalogue.h"
#include "FolderChecks.h"

namespace run {

using platform::FileError;
using platform::Files;

const QList<SettingsRow>& settingsRows()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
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
        QStringList& list, QList<FileError>* failures)
{
    bool listed = false;
    const QList<platform::Entry> entries = files.list(A, platform::ListWhat::Files, false, &listed);
    if (!listed && failures) {
        // Cuts the pattern off: "c:\1tarvel\prog\*.bmp" gives "c:\1tarvel\prog". The failed
        // listing alone is not reported; cannotList() must confirm it for the folder.
        const QString folder = A.left(A.lastIndexOf(QLatin1Char('\\')));
        if (cannotList(files, folder))
            failures->append({folder, {}, run::part(run::Part::FolderContentsUnreadable)});
    }
    for (const platform::Entry& e : entries) {
        const QString trimmed = e.name.trimmed();
        if (e.name.isEmpty() || trimmed == QLatin1String(".") || trimmed == QLatin1String(".."))
            continue;
        // The untrimmed name goes into both paths, since a trimmed one could name another file.
        list << txt + e.name << txt2 + e.name;
    }
}

QString addOnFolder(const QString& name)
{
    // No dot is required: "DATA.SQL" and "mysql" both match.
    if (name.right(3).toLower() == QLatin1String("sql"))
        return QStringLiteral("c:\\tarvel\\prog\\security\\");
    return QStringLiteral("c:\\tarvel\\prog\\");
}

}  // namespace run
