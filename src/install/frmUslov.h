// The terms window: the medium's warning document, the acceptance tick and
// the print menu.
#pragma once

#include "shell/WindowContext.h"

#include <memory>
#include <QDialog>
#include <QPrinter>

class QMenu;
class QAction;
namespace Ui { class frmUslov; }
namespace install { class TermsView; }

class frmUslov : public QDialog {
    Q_OBJECT
public:
    // acceptedBefore: the window's last answer, which "&Potvrdi" replaces and
    // a close by the close box keeps.
    frmUslov(const shell::WindowContext& ctx, bool acceptedBefore, QWidget* owner = nullptr);
    ~frmUslov() override;

    // The answer now: the terms are accepted.
    bool termsAccepted() const { return boolExept_; }

    // The pop-up print menu and its items (for tests).
    QMenu* mnuPrint() const { return mnuPrint_; }
    install::TermsView* wIE() const;

    // The one printer of the window: page setup changes it, printing and the
    // preview use it.
    QPrinter& printer() { return printer_; }

    // Prints the document as it is shown onto the given printer; the menu's
    // "Stampaj" and the preview go through here.
    void printDocument(QPrinter* printer);

public slots:
    void Command1_Click();  // "&Potvrdi": stores the acceptance and closes
    void Command2_Click();  // "&Stampaj...": shows the print menu under the button
    void mnu_pPRN_Click();
    void mnu_pPAG_Click();
    void mnu_pPVIEW_Click();

protected:
    void reject() override;  // Esc opens the print menu instead of closing
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();

    shell::WindowContext ctx_;
    bool boolExept_;
    std::unique_ptr<Ui::frmUslov> ui;
    QMenu* mnuPrint_ = nullptr;
    QPrinter printer_;
};
