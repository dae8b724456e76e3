// The finish window of the installation, with the offer to read the read-me.
#pragma once

#include "run/Installation.h"
#include "shell/WindowContext.h"

#include <memory>
#include <QDialog>

namespace Ui { class frmFinish; }

class frmFinish : public QDialog {
    Q_OBJECT
public:
    // ending: the run's last word, its first line in Label1 (how the
    // installation ended) and the rest in Label3 (the restart advice).
    explicit frmFinish(const shell::WindowContext& ctx, QWidget* owner = nullptr,
                       const run::Message& ending = run::installEnding(run::Outcome::Done));
    ~frmFinish() override;

public slots:
    // "&Izlaz" (also Enter and Esc): the read-me when ticked, then close.
    void Command1_Click();

protected:
    void reject() override;

private:
    shell::WindowContext ctx_;
    std::unique_ptr<Ui::frmFinish> ui;
};

namespace install {
// Opens aPath & "\ProcitajMe.txt" in Notepad, the path handed over whole as
// one argument; without Notepad (no Wine) in the desktop's default viewer. A
// missing file or a viewer that cannot be started is told in a message.
void openReadMe(const shell::WindowContext& ctx, QWidget* owner);
}  // namespace install
