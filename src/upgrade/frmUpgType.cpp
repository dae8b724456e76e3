/*
 * Asks for one of three upgrade types and offers the selection to the take callback before
 * closing. The button, Esc and a close event all lead to Command1_Click, which keeps the type only
 * when the callback agrees and then accepts the dialog. Two flags guard that path: clicked_ stops
 * a second run, closing_ lets the dialog's own closing through.
 */
#include "frmUpgType.h"
#include "run/Catalogue.h"

#include "Art.h"
#include "run/Roads.h"
#include "ui_frmUpgType.h"

#include <QButtonGroup>
#include <QCloseEvent>

frmUpgType::frmUpgType(const shell::WindowContext& ctx, std::function<bool(run::UpgradeType)> take, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      ctx_(ctx),
      take_(std::move(take)),
      ui(std::make_unique<Ui::frmUpgType>())
{
    ui->setupUi(this);
    setWindowTitle(run::part(run::Part::UpgradeTypeTitle));
    ui->Frame1->setTitle(run::part(run::Part::UpgradeTypeFrame));
    ui->Option1_0->setText(run::part(run::Part::UpgradeTypePlain));
    ui->Option1_1->setText(run::part(run::Part::UpgradeTypeAddOns));
    ui->Option1_2->setText(run::part(run::Part::UpgradeTypeDevelopment));
    ui->Command1->setText(run::part(run::Part::ServiceOk));
    setFixedSize(313, 218);
    setWindowIcon(upgrade::art::windowIcon());

    // The three options form one group: exactly one is selected at any time.
    group_ = new QButtonGroup(this);
    group_->addButton(ui->Option1_0, 0);
    group_->addButton(ui->Option1_1, 1);
    group_->addButton(ui->Option1_2, 2);
    group_->setExclusive(true);

    ui->Image1->setPixmap(upgrade::art::typePicture(0));
    ui->Image2->setPixmap(upgrade::art::typePicture(1));
    ui->Image3->setPixmap(upgrade::art::typePicture(2));

    // Etched separator: a shadow line with a light line under it.
    ui->Line1->setBackgroundRole(QPalette::Mid);
    ui->Line2->setBackgroundRole(QPalette::Light);

    ui->Command1->setDefault(true);
    connect(ui->Command1, &QPushButton::clicked, this, &frmUpgType::Command1_Click);
}

frmUpgType::~frmUpgType() = default;

void frmUpgType::Command1_Click()
{
    // take_ may show another window with its own event loop, so a second click, Esc or close can
    // arrive while the first is still inside it.
    if (clicked_)
        return;
    clicked_ = true;

    run::UpgradeType t = run::UpgradeType::Plain;
    if (ui->Option1_1->isChecked())
        t = run::UpgradeType::AddOns;
    if (ui->Option1_2->isChecked())
        t = run::UpgradeType::Development;
    // Without a callback the type counts as taken. A refusal leaves chosen_ empty, yet the window
    // closes all the same.
    if (!take_ || take_(t))
        chosen_ = t;

    // Set before accept(), so that a close event or reject from here on goes to QDialog and not
    // back to Command1_Click.
    closing_ = true;
    accept();
}

void frmUpgType::closeEvent(QCloseEvent* e)
{
    if (closing_) {
        QDialog::closeEvent(e);
        return;
    }
    // No close box; a close from elsewhere chooses like "&OK".
    e->ignore();
    Command1_Click();
}

void frmUpgType::reject()
{
    // Esc presses "&OK", the cancel button.
    if (closing_) {
        QDialog::reject();
        return;
    }
    Command1_Click();
}
