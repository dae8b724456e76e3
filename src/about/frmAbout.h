// The about window: the package's name over a banner, the web link, the list
// of authorised distributors from the medium, and a credits box that only
// Shift+Ctrl+Alt+F1 brings up.
#pragma once

#include "shell/WindowContext.h"

#include <memory>
#include <QDialog>
#include <QStringList>

class QKeyEvent;
namespace Ui { class frmAbout; }

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // owner: the window that opens it (ctx.owner, the main window, when
    // null). The window wears the main window's icon.
    explicit frmAbout(const shell::WindowContext& ctx, QWidget* owner = nullptr);
    ~frmAbout() override;

    // Fills List1 from the medium's "Distributeri.txt" (cleared first). A
    // missing or unreadable file leaves the list empty, without a message.
    void LDD();

    // The lines of a text file as the list shows them: a line ends at a
    // carriage return, a carriage return and line feed, or a lone line feed;
    // empty lines are kept; a final line end adds no empty line.
    static QStringList splitLines(const QString& text);

    // The credits box: its title and its text.
    static const QString makerName;
    static QString creditsText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool Form_KeyUp(QKeyEvent* event);
    void Label3_Click();

    shell::WindowContext ctx_;
    std::unique_ptr<Ui::frmAbout> ui;
    bool centred_ = false;
};
