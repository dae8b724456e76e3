/*
 * Draws a gold key with a dark edge on a transparent square, and builds the icon from that drawing
 * at three sizes.
 */
#include "ServiceArt.h"

#include <QPainter>
#include <QPainterPath>

namespace service {

QPixmap keyPixmap(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The key is laid out on a grid of 16 units: at size 32 each unit covers 2 pixels.
    p.scale(size / 16.0, size / 16.0);
    const QColor gold(214, 168, 46);
    const QColor edge(120, 84, 10);
    p.setPen(QPen(edge, 1.0));
    p.setBrush(gold);
    // the bow: a ring
    QPainterPath bow;
    bow.addEllipse(QPointF(4.5, 4.5), 3.8, 3.8);
    bow.addEllipse(QPointF(4.5, 4.5), 1.4, 1.4);
    // The inner circle lies inside both outlines, so odd-even filling leaves it open as the hole.
    bow.setFillRule(Qt::OddEvenFill);
    p.drawPath(bow);
    // the shank with two bits, running down to the right
    p.translate(7.2, 7.2);
    p.rotate(45);
    p.drawRect(QRectF(0, -1.1, 10.0, 2.2));
    p.drawRect(QRectF(6.0, 1.1, 1.6, 2.4));
    p.drawRect(QRectF(8.4, 1.1, 1.6, 1.8));
    return pm;
}

QIcon keyIcon()
{
    QIcon icon;
    for (int s : {16, 32, 48})
        icon.addPixmap(keyPixmap(s));
    return icon;
}

}  // namespace service
