// The choice of the upgrade type: "Instalacija", "Dodaci" or "Razvoj". At
// its "&OK" the type chosen is handed to the road's `take` before the window
// closes (for the types with add-ons the road asks the service password
// then, in the password window over this one); a type it does not take
// means the upgrade is called off.
#pragma once

#include "run/Roads.h"
#include "shell/WindowContext.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
namespace Ui { class frmUpgType; }

class frmUpgType : public QDialog {
    Q_OBJECT
public:
    frmUpgType(const shell::WindowContext& ctx, std::function<bool(run::UpgradeType)> take,
               QWidget* owner = nullptr);
    ~frmUpgType() override;

    // The type chosen and taken, once the window has closed: nothing when the
    // upgrade was called off.
    std::optional<run::UpgradeType> chosen() const { return chosen_; }

public slots:
    // "&OK": also Enter, Esc and the window manager's close.
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    shell::WindowContext ctx_;
    std::function<bool(run::UpgradeType)> take_;
    std::optional<run::UpgradeType> chosen_;
    std::unique_ptr<Ui::frmUpgType> ui;
    QButtonGroup* group_ = nullptr;
    bool clicked_ = false;
    bool closing_ = false;
};
