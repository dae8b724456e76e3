#include "frmUPG.h"

#include "ui_frmUPG.h"

frmUPG::frmUPG(const shell::WindowContext& ctx, run::UpgradeType type)
    : GenerationWindow(ctx, upgrade::Run::Upgrade, type), ui(std::make_unique<Ui::frmUPG>())
{
    ui->setupUi(this);
    takeControls(ui->lblInf, ui->Picture1, ui->Label2, ui->Command1, ui->Image1, ui->Label1);
}

frmUPG::~frmUPG() = default;
