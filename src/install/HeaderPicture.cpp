/*
 * Paints a shaded band with a title from stored values. The setters only store and call update(),
 * so the change shows at the next paint event.
 */
#include "HeaderPicture.h"

#include <QLinearGradient>
#include <QPainter>

namespace install {

HeaderPicture::HeaderPicture(QWidget* parent) : QWidget(parent) {}

void HeaderPicture::setTitle(const QString& title, qreal pointSize, const QColor& colour,
                             const QColor& overColour)
{
    title_ = title;
    pointSize_ = pointSize;
    colour_ = colour;
    over_ = overColour;
    update();
}

void HeaderPicture::setBand(const QColor& left, const QColor& right)
{
    left_ = left;
    right_ = right;
    update();
}

QFont HeaderPicture::titleFont() const
{
    // Starts from the widget's own font, so the family follows it and only size and weight are
    // replaced.
    QFont f = font();
    f.setPointSizeF(pointSize_);
    f.setBold(true);
    return f;
}

void HeaderPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient band(rect().topLeft(), rect().topRight());
    band.setColorAt(0, left_);
    band.setColorAt(1, right_);
    p.fillRect(rect(), band);
    p.setPen(QColor(0, 0, 0, 60));
    p.drawLine(rect().bottomLeft(), rect().bottomRight());

    p.setFont(titleFont());
    // Leaves 12 pixels free on the left and 8 on the right: a strip 400 wide gives the title 380.
    const QRect text = rect().adjusted(12, 0, -8, 0);
    p.setPen(colour_);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, title_);
    // A default QColor is invalid, so a title set without overColour is drawn once.
    if (over_.isValid()) {
        p.setPen(over_);
        p.drawText(text.translated(-1, -1), Qt::AlignLeft | Qt::AlignVCenter, title_);
    }
}

}  // namespace install
