#include "Messages.h"

#include "frmPoruka.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QMessageBox>

namespace shell {

int WindowMessages::ask(QWidget* owner, const QString& text, const QString& caption, int icon,
                        const QString& button1, const QString& button2, const QString& button3,
                        bool beep)
{
    // A fresh box for every call, so each starts from the design layout.
    frmPoruka box(owner);
    box.prepare(text, caption, icon, button1, button2, button3);
    if (beep) {
        if (sound_)
            sound_->beep();
        else
            QApplication::beep();
    }
    box.exec();
    return box.pressed();
}

void WindowMessages::notice(QWidget* owner, Icon icon, const QString& text)
{
    QMessageBox::Icon i = QMessageBox::NoIcon;
    switch (icon) {
    case Icon::Information: i = QMessageBox::Information; break;
    case Icon::Exclamation: i = QMessageBox::Warning; break;
    case Icon::Critical: i = QMessageBox::Critical; break;
    case Icon::Question: i = QMessageBox::Question; break;
    case Icon::None: break;
    }
    QMessageBox box(i, kAppTitle, text, QMessageBox::Ok, owner);
    box.exec();
}

}  // namespace shell
