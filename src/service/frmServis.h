// The service password window: asks a service technician for the password
// before setup is started from the main menu (bytMode 0) or before a
// protected upgrade type goes on (bytMode 1).
#pragma once

#include "shell/WindowContext.h"

#include <memory>
#include <QByteArray>
#include <QDialog>

#include <optional>

namespace Ui { class frmServis; }

class frmServis : public QDialog {
    Q_OBJECT
public:
    // owner: the window that opens it (ctx.owner, the main window, when
    // null). bytUpgradeType: the main window's byte, which a cancel in mode 1
    // sets to 255.
    frmServis(const shell::WindowContext& ctx, quint8& bytUpgradeType, QWidget* owner = nullptr);
    ~frmServis() override;

    // 0 = service entry, 1 = protected upgrade type. The opener sets it right
    // before it shows the window.
    quint8 bytMode = 0;

    // The expected password in code-page bytes, read afresh from the medium's
    // "Info.ini" at every call; the default password when the medium has no
    // such file. nullopt when the file is there but cannot be read or holds
    // nothing: then no password is accepted.
    std::optional<QByteArray> GetPassword() const;

    // Cancel ("O&dustani", Esc, and a close by the window manager).
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Command1_Click();
    void startSetup();

    shell::WindowContext ctx_;
    quint8& bytUpgradeType_;
    std::unique_ptr<Ui::frmServis> ui;
};
