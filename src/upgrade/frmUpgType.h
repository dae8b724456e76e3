// The choice of the upgrade type: "Instalacija", "Dodaci" or "Razvoj".
// Writes the main window's bytUpgradeType (handed to it) every time it
// closes; the two types with add-ons first ask for the service password
// (frmServis in mode 1), whose cancel turns the value into 255.
#pragma once

#include "run/Roads.h"
#include "shell/WindowContext.h"

#include <QDialog>

#include <memory>
#include <optional>

class QButtonGroup;
namespace Ui { class frmUpgType; }

class frmUpgType : public QDialog {
    Q_OBJECT
public:
    frmUpgType(const shell::WindowContext& ctx, quint8& bytUpgradeType, QWidget* owner = nullptr);
    ~frmUpgType() override;

    // What bytUpgradeType holds now as a type: nothing when the upgrade was
    // called off (255).
    std::optional<run::UpgradeType> chosen() const { return run::upgradeTypeOf(bytUpgradeType_); }

public slots:
    // "&OK": also Enter, Esc and the window manager's close.
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    shell::WindowContext ctx_;
    quint8& bytUpgradeType_;
    std::unique_ptr<Ui::frmUpgType> ui;
    QButtonGroup* group_ = nullptr;
    bool clicked_ = false;
    bool closing_ = false;
};
