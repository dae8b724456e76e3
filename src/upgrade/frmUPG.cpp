#include "frmUPG.h"

#include "frmBB.h"
#include "engine/TreeLoops.h"
#include "shell/InstalledVersion.h"
#include "shell/Messages.h"
#include "shell/Module1.h"
#include "shell/Shortcut.h"
#include "shell/frmMain.h"
#include "ui_frmUPG.h"

#include <QCoreApplication>

using platform::FileError;

namespace {
const QString kDastel = QStringLiteral("c:\\tarvel\\prog\\security\\dastel.exe");
const QString kKeptTail = QStringLiteral("Originali su sacuvani u C:\\1tarvel.");
}  // namespace

const QString frmUPG::kNotCarriedHead =
    QStringLiteral("UPGRADE Tarvel-a 04 je zavrsen, ali nisu preneti svi podaci:");

frmUPG::frmUPG(frmMain& main)
    : GenerationWindow(main, upgrade::Run::Upgrade), ui(std::make_unique<Ui::frmUPG>())
{
    ui->setupUi(this);
    takeControls(ui->lblInf, ui->Picture1, ui->Label2, ui->Command1, ui->Image1, ui->Label1);
}

frmUPG::~frmUPG() = default;

QString frmUPG::prompt() const
{
    return QStringLiteral("Pritisnite 'OK' kako bi UPGRADE bio konacan !");
}

void frmUPG::tell(const QString& what, const QList<FileError>& failures, bool userData)
{
    if (failures.isEmpty())
        return;
    if (userData)
        missing_ << QStringLiteral("%1: %2").arg(what).arg(failures.size());
    notice(int(shell::Icon::Exclamation),
           upgrade::failureMessage(what, failures,
                                   userData ? kKeptTail
                                            : QStringLiteral("Fajlovi su ostali na mediju.")));
}

int frmUPG::restoreSettings()
{
    platform::Workstation& ws = main_.ws();
    QList<FileError> failures;
    for (const upgrade::SettingsRow& row : upgrade::settingsRows()) {
        if (!modFonts::FileExists(ws, row.backup)) {
            // The file setup installed stays as it is; unless the user's
            // folder cannot be read, which hides whether the file is there.
            if (upgrade::cannotList(*ws.files, row.backup.left(row.backup.lastIndexOf(QLatin1Char('\\')))))
                failures << FileError{row.backup, QStringLiteral("folder nije moguce procitati")};
            continue;
        }
        // The copy replaces the new package's file in one step, so a failing
        // copy leaves setup's file in place rather than no file at all.
        QString error;
        if (!ws.files->copyFile(row.backup, row.target, &error))
            failures << FileError{row.target, error};
    }
    tell(userWord(upgrade::step::kSettings), failures, true);
    return int(failures.size());
}

void frmUPG::KK(const QString& A, const QString& txt, const QString& txt2)
{
    upgrade::KK(*main_.ws().files, A, txt, txt2, List1, &listFailures_);
}

int frmUPG::copyPairs()
{
    platform::Workstation& ws = main_.ws();
    // A folder that could not be listed counts as bitmaps not carried.
    QList<FileError> failures = listFailures_;
    const int pairs = int(List1.size() / 2);
    Status(0);
    for (int k = 0; k < pairs; ++k) {
        QCoreApplication::processEvents();
        const QString& from = List1.at(2 * k);
        const QString& to = List1.at(2 * k + 1);
        lblInf->setText(from);
        QString error;
        if (!ws.files->copyFile(from, to, &error, engine::passWithinFile))
            failures << FileError{to, error};
        Status(engine::shownValue(k + 1, pairs));
    }
    Status(101);
    tell(userWord(upgrade::step::kBitmaps), failures, true);
    return int(failures.size());
}

void frmUPG::Copy_PlusFiles(const QString& strDirName)
{
    platform::Workstation& ws = main_.ws();
    const QString D = main_.APath + QLatin1Char('\\') + strDirName;

    // The names are kept as a list rather than joined at "|" and split
    // again: a name holding "|" stays whole.
    QStringList names;
    for (const platform::Entry& e : ws.files->list(D + QStringLiteral("\\*.*"), platform::ListWhat::Files))
        names << e.name;

    Status(0);
    if (names.isEmpty()) {
        Status(101);
        return;
    }
    const int m = int(names.size());
    for (int i = 0; i < m; ++i) {
        const QString& name = names.at(i);
        const QString target = upgrade::addOnFolder(name) + name;
        QCoreApplication::processEvents();
        // The copy replaces a file of that name in one step; nothing is
        // deleted beforehand, so a failing copy leaves the package's file.
        QString error;
        if (!ws.files->copyFile(D + QLatin1Char('\\') + name, target, &error,
                                engine::passWithinFile))
            addOnFailures_ << FileError{target, error};
        Status(engine::shownValue(i + 1, m));
    }
    Status(101);

    ws.files->setCurrentFolder(QStringLiteral("c:"));
    // The launcher's folder as the platform reports it: a drive root keeps its "\".
    ws.files->setCurrentFolder(main_.APath.endsWith(QLatin1Char(':')) ? main_.APath + QLatin1Char('\\')
                                                                       : main_.APath);
}

void frmUPG::wrk()
{
    platform::Workstation& ws = main_.ws();
    missing_.clear();
    addOnFailures_.clear();

    // A resumed run: what its steps done before the interruption could not
    // carry still counts.
    if (journal()) {
        const upgrade::Journal& j = journal()->journal();
        for (const QString& step : {upgrade::step::kSettings, upgrade::step::kDatabase, upgrade::step::kBitmaps})
            if (j.failures.value(step) > 0)
                missing_ << QStringLiteral("%1: %2").arg(userWord(step)).arg(j.failures.value(step));
    }

    // 1. The user's settings files.
    if (stepToDo(upgrade::step::kSettings))
        stepDone(upgrade::step::kSettings, restoreSettings());

    // 2. The bitmap pairs of the two folders.
    List1.clear();
    listFailures_.clear();
    KK(QStringLiteral("c:\\1tarvel\\prog\\*.bmp"), QStringLiteral("c:\\1tarvel\\prog\\"),
       QStringLiteral("c:\\tarvel\\prog\\"));
    KK(QStringLiteral("c:\\1tarvel\\prog\\trgovina\\*.bmp"),
       QStringLiteral("c:\\1tarvel\\prog\\trgovina\\"), QStringLiteral("c:\\tarvel\\prog\\trgovina\\"));

    // 3. The old database.
    if (stepToDo(upgrade::step::kDatabase)) {
        frmBB bb(main_, this);
        bb.exec();
        tell(userWord(upgrade::step::kDatabase), bb.failures(), true);
        // On disk before the journal says so.
        ws.files->sync(upgrade::kPackage);
        stepDone(upgrade::step::kDatabase, int(bb.failures().size()));
    }

    // 4. The bitmaps.
    if (stepToDo(upgrade::step::kBitmaps))
        stepDone(upgrade::step::kBitmaps, copyPairs());

    // 5. The add-ons from the medium.
    if (stepToDo(upgrade::step::kAddOns)) {
        if (main_.bytUpgradeType == 1)
            Copy_PlusFiles(QStringLiteral("Dodaci"));
        else if (main_.bytUpgradeType == 2)
            Copy_PlusFiles(QStringLiteral("Dodacirazvoj"));
        tell(QStringLiteral("dodaci"), addOnFailures_, false);
    }

    // Everything carried over is on disk before any generation is deleted.
    ws.files->sync(upgrade::kPackage);
    stepDone(upgrade::step::kAddOns, int(addOnFailures_.size()));

    // 6. The oldest generation. Not when the user's data was not fully
    // carried: the generations stay as they are until it is.
    if (!missing_.isEmpty()) {
        ending();
        return;
    }
    scanOldestOrEnd(2);
}

QString frmUPG::userWord(const QString& step)
{
    if (step == upgrade::step::kSettings)
        return QStringLiteral("podesavanja");
    if (step == upgrade::step::kBitmaps)
        return QStringLiteral("bitmape");
    return QStringLiteral("baza");
}

void frmUPG::ending()
{
    platform::Workstation& ws = main_.ws();
    shell::makePackageShortcuts(ws, false);
    // The new package is in place (setup ran): its version is the installed
    // one even when not everything was carried over, which the message names.
    shell::installed::write(ws, main_.APath, QStringLiteral("upgrade"));

    if (missing_.isEmpty()) {
        notice(int(shell::Icon::Information), QStringLiteral("Tarvel 04 je uspesno UPGRADE-ovan !"));
    } else {
        // The generation with the user's data says so itself, so that no
        // later run removes it as the oldest one.
        QString error;
        QString text = notCarriedMessage(missing_);
        if (upgrade::writeNotCarriedNote(*ws.files, upgrade::kGen1, missing_, &error))
            text += QStringLiteral("\nSta nije preneto, zapisano je u C:\\1tarvel\\") + upgrade::kNotCarriedNote +
                    QStringLiteral("; dok taj fajl postoji, C:\\1tarvel se ne brise kao najstarija kopija.");
        else
            text += QStringLiteral("\nBelesku C:\\1tarvel\\") + upgrade::kNotCarriedNote +
                    QStringLiteral(" nije moguce upisati (") + error +
                    QStringLiteral("); sacuvajte C:\\1tarvel sami pre sledeceg UPGRADE-a.");
        notice(int(shell::Icon::Exclamation), text);
    }
    endJournal();

    if (main_.bytUpgradeType != 0)
        ws.programs->start(kDastel, {});  // the database upgrade tool; not awaited

    finish();
}

QString frmUPG::notCarriedMessage(const QStringList& missing)
{
    QStringList lines;
    lines << kNotCarriedHead;
    for (const QString& m : missing)
        lines << QStringLiteral("- ") + m;
    lines << kKeptTail;
    lines << QStringLiteral("Najstarija rezervna kopija nije obrisana.");
    return lines.join(QLatin1Char('\n'));
}
