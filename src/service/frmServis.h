// The service password window: asks a service technician for the password
// when a road asks it (the service entry before setup is started, a
// protected upgrade type before it goes on). What was typed goes to the
// road's `accepts`, which checks it and says why it refuses it; the window
// stays open until it takes one or the user cancels.
#pragma once

#include "shell/WindowContext.h"

#include <memory>
#include <QByteArray>
#include <QDialog>

#include <functional>
#include <optional>

namespace Ui { class frmServis; }

class frmServis : public QDialog {
    Q_OBJECT
public:
    // owner: the window that opens it (ctx.owner, the main window, when null).
    frmServis(const shell::WindowContext& ctx, std::function<bool(const QString&)> accepts,
              QWidget* owner = nullptr);
    ~frmServis() override;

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

    shell::WindowContext ctx_;
    std::function<bool(const QString&)> accepts_;
    std::unique_ptr<Ui::frmServis> ui;
};
