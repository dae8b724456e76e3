/*
 * Swaps the bar's box for a button with a prompt, and back again. offerOk ends a step by showing
 * the button; takeOk undoes that and arms the timer of the next step. Both skip a widget that is
 * null.
 */
#include "OkHandOff.h"

#include "StepTimer.h"

#include <QLabel>
#include <QWidget>

namespace engine {

void offerOk(QWidget* picture1, QWidget* command1, QLabel* lblInf, const QString& prompt,
             const OkOffer& how)
{
    // The button lies over the bar's row: the box is hidden whenever it shows.
    if (picture1)
        picture1->hide();
    if (lblInf) {
        switch (how.fit) {
        case InfoFit::ToText:
            lblInf->setText(prompt);
            lblInf->adjustSize();
            break;
        case InfoFit::AsLaidOut:
            lblInf->setText(prompt);
            break;
        case InfoFit::Wrapped:
            // Wrap and text are set before the height is asked for, since heightForWidth works
            // from both.
            lblInf->setWordWrap(true);
            lblInf->setText(prompt);
            lblInf->resize(how.wrapWidth, lblInf->heightForWidth(how.wrapWidth));
            break;
        }
    }
    if (command1) {
        command1->show();
        if (how.focusOk)
            command1->setFocus();
    }
}

void takeOk(QWidget* picture1, QWidget* command1, QLabel* lblInf, StepTimer* next, InfoFit fit)
{
    if (command1)
        command1->hide();
    if (lblInf) {
        lblInf->clear();
        switch (fit) {
        case InfoFit::ToText:
            lblInf->adjustSize();
            break;
        case InfoFit::AsLaidOut:
            break;
        case InfoFit::Wrapped:
            lblInf->setWordWrap(false);
            break;
        }
    }
    if (picture1)
        picture1->show();
    // Armed last, once the button is gone and the box is back.
    if (next)
        next->arm();
}

}  // namespace engine
