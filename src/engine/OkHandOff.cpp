#include "OkHandOff.h"

#include "StepTimer.h"

#include <QLabel>
#include <QWidget>

namespace engine {

void offerOk(QWidget* picture1, QWidget* command1, QLabel* lblInf, const QString& prompt)
{
    // The button lies over the bar's row: the box is hidden whenever it shows.
    if (picture1)
        picture1->hide();
    if (lblInf) {
        lblInf->setText(prompt);
        lblInf->adjustSize();
    }
    if (command1) {
        command1->show();
        command1->setFocus();
    }
}

void takeOk(QWidget* picture1, QWidget* command1, QLabel* lblInf, StepTimer* next)
{
    if (command1)
        command1->hide();
    if (lblInf) {
        lblInf->clear();
        lblInf->adjustSize();
    }
    if (picture1)
        picture1->show();
    if (next)
        next->arm();
}

}  // namespace engine
