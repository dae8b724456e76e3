// The one seam through which every message box of the launcher goes, so that
// tests (and runs without a display) can answer them.
#pragma once

#include "run/Catalogue.h"

#include <QString>

class QWidget;
namespace platform { class Sound; }

namespace shell {

inline const QString kAppTitle = QStringLiteral("Tarvel04 - AutoRun");
// The package's web address (without "http://"), as the main menu and the
// about window show it.
inline const QString kWebAddress = QStringLiteral("www.tarvel.rs");

// Icons as the message boxes number them (the catalogue's).
using Icon = run::Icon;

// The client width a box needs for the window manager to show `title` whole
// in its title bar: the title in a bold face of the application's font, plus
// room for the bar's icon and buttons.
int widthForTitle(const QString& title);

class Messages {
public:
    virtual ~Messages() = default;

    // The launcher's own box frmPoruka (ShowPoruka): returns the number of the
    // button pressed, 1 to 3.
    virtual int ask(QWidget* owner, const QString& text, const QString& caption, int icon,
                    const QString& button1, const QString& button2, const QString& button3,
                    bool beep) = 0;

    // The platform's box: one OK button, titled kAppTitle.
    virtual void notice(QWidget* owner, Icon icon, const QString& text) = 0;
};

// The real boxes: frmPoruka for ask(), QMessageBox for notice().
class WindowMessages : public Messages {
public:
    // sound: where ask()'s beep goes; without one, the application's beep.
    explicit WindowMessages(platform::Sound* sound = nullptr) : sound_(sound) {}

    int ask(QWidget* owner, const QString& text, const QString& caption, int icon,
            const QString& button1, const QString& button2, const QString& button3,
            bool beep) override;
    void notice(QWidget* owner, Icon icon, const QString& text) override;

private:
    platform::Sound* sound_ = nullptr;
};

}  // namespace shell
