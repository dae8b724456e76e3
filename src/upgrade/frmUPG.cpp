/*
 * Builds the form first, since setupUi creates the controls, then hands them with the upgrade's
 * texts to the GenerationWindow base.
 */
#include "frmUPG.h"
#include "run/Catalogue.h"

#include "ui_frmUPG.h"

frmUPG::frmUPG(const shell::WindowContext& ctx)
    : GenerationWindow(ctx), ui(std::make_unique<Ui::frmUPG>())
{
    ui->setupUi(this);
    takeControls(ui->lblInf, ui->Picture1, ui->Label2, ui->Command1, ui->Image1, ui->Label1,
                 run::part(run::Part::UpgradeTitle), run::part(run::Part::UpgradeHeader));
}

frmUPG::~frmUPG() = default;
