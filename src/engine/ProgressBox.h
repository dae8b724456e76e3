// The progress box Picture1 with its bar Label2 (filled with the highlight
// colour), used by frmIns1, frmUPG, frmREI and frmBB. The windows' .ui files
// hold a QFrame named Picture1 with a QLabel named Label2 inside; this class
// takes them over.
#pragma once

#include <QObject>

class QFrame;
class QLabel;

namespace engine {

class ProgressBox : public QObject {
    Q_OBJECT
public:
    ProgressBox(QFrame* picture1, QLabel* label2);

    // Bar width = (v x W) \ 100 of the box's outer width W (in twips),
    // clipped inside the box. The widget repaint is throttled to about every
    // 16 ms and always done for 0, 100 and 101.
    void Status(quint8 v);
    int barWidthTwips() const;  // what Status last set
    // ... implementation details belong to the engine
};

}  // namespace engine
