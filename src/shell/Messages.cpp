#include "Messages.h"

#include "frmPoruka.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace shell {

int widthForTitle(const QString& title)
{
    // Title bars commonly use a bold face a little larger than the text of
    // the windows; the bar's own icon and its buttons take about 120 pixels.
    constexpr int kBarRoom = 120;
    QFont f = QApplication::font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.1);
    return QFontMetrics(f).horizontalAdvance(title) + kBarRoom;
}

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
    // As a system message box: a title and a close button, never a
    // minimise or maximise button (window managers add them to dialogs
    // that do not say otherwise), and a fixed border.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint);
    // A short text would make the box narrower than its title: a spacer
    // across the box's grid keeps it at least as wide as the title needs.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(widthForTitle(kAppTitle), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

}  // namespace shell
