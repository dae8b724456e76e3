#include "ProgressBox.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QTimer>

#include <algorithm>

namespace engine {

namespace {
constexpr int kTwipsPerPixel = 15;
int g_paintInterval = 16;
}  // namespace

ProgressBox::ProgressBox(QFrame* picture1, QLabel* label2)
    : QObject(picture1), picture1_(picture1), label2_(label2), pending_(new QTimer(this))
{
    pending_->setSingleShot(true);
    connect(pending_, &QTimer::timeout, this, [this] { apply(); });
    if (label2_ && picture1_ && label2_->parentWidget() != picture1_) {
        label2_->setParent(picture1_);
        label2_->show();
    }
    if (label2_) {
        label2_->setText(QString());
        label2_->setAutoFillBackground(true);
        label2_->setBackgroundRole(QPalette::Highlight);
        label2_->setForegroundRole(QPalette::HighlightedText);
    }
    apply();
}

ProgressBox::~ProgressBox() = default;

void ProgressBox::setPaintInterval(int ms) { g_paintInterval = std::max(0, ms); }

int ProgressBox::paintInterval() { return g_paintInterval; }

void ProgressBox::Status(quint8 v)
{
    const int w = picture1_ ? picture1_->width() * kTwipsPerPixel : 0;
    widthTwips_ = (int(v) * w) / 100;
    dirty_ = true;

    // The ends of the bar are always drawn at once, so the bar never rests
    // on a stale value; everything between is drawn at most every interval.
    const bool end = v == 0 || v >= 100;
    if (end || !lastApply_.isValid() || lastApply_.elapsed() >= g_paintInterval) {
        apply();
        return;
    }
    if (!pending_->isActive())
        pending_->start(int(std::max<qint64>(0, g_paintInterval - lastApply_.elapsed())));
}

int ProgressBox::barWidthTwips() const { return widthTwips_; }

int ProgressBox::barWidthPixels() const
{
    if (!picture1_)
        return 0;
    const int inner = picture1_->contentsRect().width();
    return std::clamp(widthTwips_ / kTwipsPerPixel, 0, inner);
}

void ProgressBox::flush()
{
    if (dirty_)
        apply();
}

void ProgressBox::apply()
{
    pending_->stop();
    dirty_ = false;
    lastApply_.start();
    if (!picture1_ || !label2_)
        return;
    // The label sits in the box's inner area, which clips it: 100 and 101
    // both fill the box and never reach past it.
    const QRect inner = picture1_->contentsRect();
    const int px = barWidthPixels();
    label2_->setGeometry(inner.left(), inner.top(), px, inner.height());
}

}  // namespace engine
