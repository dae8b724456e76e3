// The main menu. It holds the values that the other windows share (APath,
// boolExept, bytUpgradeType) and lends them the workstation and the message
// seam; every other window reaches it by reference.
#pragma once

#include <QWidget>

namespace platform { struct Workstation; }
namespace shell { class Messages; class Flows; }
namespace Ui { class frmMain; }

class frmMain : public QWidget {
    Q_OBJECT
public:
    // programDir: the folder of the launcher's own program file (Unix path);
    // empty means QCoreApplication::applicationDirPath(). Tests pass their own.
    frmMain(platform::Workstation& ws, shell::Messages& messages, shell::Flows& flows,
            const QString& programDir = {}, QWidget* parent = nullptr);
    ~frmMain() override;

    // The folder the launcher runs from, Windows form, never with a trailing
    // backslash ("D:" for a drive root).
    QString APath;
    // The terms were accepted (written only by the terms window).
    bool boolExept = false;
    // 0 Instalacija, 1 Dodaci, 2 Razvoj, 255 upgrade called off.
    quint8 bytUpgradeType = 0;

    platform::Workstation& ws() const { return ws_; }
    shell::Messages& messages() const { return messages_; }

    // Members of the menu (public for the flows' tests).
    void Ucitavanje();
    void Install();
    void UPGRADE();

private:
    platform::Workstation& ws_;
    shell::Messages& messages_;
    shell::Flows& flows_;
    // ... the rest belongs to the window's implementation
};
