#include "WorkingWindow.h"

#include <QCloseEvent>
#include <QScreen>

namespace engine {

WorkingWindow::WorkingWindow(QWidget* owner, Qt::WindowFlags f) : QDialog(owner, f) {}

void WorkingWindow::finish(int result)
{
    closing_ = true;
    done(result);
}

void WorkingWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (centred_)
        return;
    centred_ = true;
    if (QScreen* s = screen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

void WorkingWindow::closeEvent(QCloseEvent* e)
{
    // No close box: the window closes only by its own last step.
    if (closing_)
        QDialog::closeEvent(e);
    else
        e->ignore();
}

void WorkingWindow::reject()
{
    // Esc ends nothing while the window works.
    if (closing_)
        QDialog::reject();
}

}  // namespace engine
