#include "frmREI.h"

#include "shell/InstalledVersion.h"
#include "shell/Messages.h"
#include "shell/Shortcut.h"
#include "shell/frmMain.h"
#include "ui_frmREI.h"

frmREI::frmREI(frmMain& main)
    : GenerationWindow(main, upgrade::Run::Reinstall), ui(std::make_unique<Ui::frmREI>())
{
    ui->setupUi(this);
    takeControls(ui->lblInf, ui->Picture1, ui->Label2, ui->Command1, ui->Image1, ui->Label1);
}

frmREI::~frmREI() = default;

QString frmREI::prompt() const
{
    return QStringLiteral("Pritisnite 'OK' kako bi reinstalacija bila konacna !");
}

void frmREI::wrk()
{
    Status(0);
    Status(101);
    scanOldestOrEnd(3);
}

void frmREI::ending()
{
    shell::makePackageShortcuts(main_.ws(), false);
    shell::installed::write(main_.ws(), main_.APath, QStringLiteral("reinstall"));
    notice(int(shell::Icon::Information), QStringLiteral("Tarvel 04 je uspesno reinstaliran !"));
    endJournal();
    finish();
}
