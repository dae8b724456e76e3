// The progress box Picture1 with its bar Label2 (filled with the highlight
// colour), used by frmIns1, frmUPG, frmREI and frmBB. The windows' .ui files
// hold a QFrame named Picture1 with a QLabel named Label2 inside; this class
// takes them over.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QFrame;
class QLabel;
class QTimer;

namespace engine {

class ProgressBox : public QObject {
    Q_OBJECT
public:
    // Takes over the box and its bar: the bar goes to the top left of the
    // box's inner area, as high as it, in the highlight colour, without text,
    // 15 twips (one pixel) wide.
    ProgressBox(QFrame* picture1, QLabel* label2);
    ~ProgressBox() override;

    // Bar width = (v x W) \ 100 of the box's outer width W (in twips),
    // clipped inside the box. The widget repaint is throttled to about every
    // 16 ms and always done for 0, 100 and 101.
    void Status(quint8 v);
    int barWidthTwips() const;  // what Status last set

    // The bar's width in pixels as drawn (clipped inside the box) once the
    // pending repaint is done.
    int barWidthPixels() const;
    // Brings the widget up to the last Status at once.
    void flush();

    // Minimum time between two widget updates (16 ms; 0 updates on every call).
    static void setPaintInterval(int ms);
    static int paintInterval();

private:
    void apply();

    QPointer<QFrame> picture1_;
    QPointer<QLabel> label2_;
    QTimer* pending_ = nullptr;
    QElapsedTimer lastApply_;
    int widthTwips_ = 15;
    bool dirty_ = false;
};

}  // namespace engine
