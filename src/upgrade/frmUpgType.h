// The choice of the upgrade type: "Instalacija", "Dodaci" or "Razvoj".
// Writes frmMain's bytUpgradeType every time it closes; the two types with
// add-ons first ask for the service password (frmServis in mode 1), whose
// cancel turns the value into 255.
#pragma once

#include <QDialog>

#include <memory>

class frmMain;
class QButtonGroup;
namespace Ui { class frmUpgType; }

class frmUpgType : public QDialog {
    Q_OBJECT
public:
    explicit frmUpgType(frmMain& main, QWidget* owner = nullptr);
    ~frmUpgType() override;

public slots:
    // "&OK": also Enter, Esc and the window manager's close.
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    frmMain& main_;
    std::unique_ptr<Ui::frmUpgType> ui;
    QButtonGroup* group_ = nullptr;
    bool clicked_ = false;
    bool closing_ = false;
};
