/*
 * Builds the form first, since setupUi creates the controls, then hands them with the
 * reinstallation's texts to the GenerationWindow base.
 */
#include "frmREI.h"
#include "run/Catalogue.h"

#include "ui_frmREI.h"

frmREI::frmREI(const shell::WindowContext& ctx)
    : GenerationWindow(ctx), ui(std::make_unique<Ui::frmREI>())
{
    ui->setupUi(this);
    takeControls(ui->lblInf, ui->Picture1, ui->Label2, ui->Command1, ui->Image1, ui->Label1,
                 run::part(run::Part::ReinstallTitle), run::part(run::Part::ReinstallHeader));
}

frmREI::~frmREI() = default;
