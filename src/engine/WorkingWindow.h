// What every working window shares: it centres itself on the screen the
// first time it is shown, and it has no way out by Esc or the window
// manager's close. Only the window's own last step closes it (finish).
#pragma once

#include <QDialog>

namespace engine {

class WorkingWindow : public QDialog {
    Q_OBJECT
public:
    explicit WorkingWindow(QWidget* owner = nullptr, Qt::WindowFlags f = {});

protected:
    // The window's last step: lets the window close and closes it with
    // `result`, which ends a modal show.
    void finish(int result = QDialog::Accepted);
    // finish has run.
    bool closing() const { return closing_; }

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool closing_ = false;
    bool centred_ = false;
};

}  // namespace engine
