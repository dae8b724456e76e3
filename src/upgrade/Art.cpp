/*
 * Paints the small pictures of the windows with QPainter, each into a pixmap of its own that is
 * returned by value, so the functions share no state. The square pictures are laid out on a 32 by
 * 32 grid, which a painter scale maps to the side asked for; their coordinates are grid units. The
 * banner works in real pixels instead. As these are pixmaps, the GUI application object has to
 * exist before a call.
 */
#include "Art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace upgrade::art {

QPixmap banner(QSize size)
{
    // A new pixmap's contents are undefined. The gradient below covers the whole area, so no
    // clearing is needed first.
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0.0, QColor(10, 36, 106));
    g.setColorAt(0.6, QColor(36, 84, 160));
    g.setColorAt(1.0, QColor(120, 160, 215));
    p.fillRect(pm.rect(), g);
    // A few soft arcs on the right, the package's waves.
    p.setPen(QPen(QColor(255, 255, 255, 40), 6));
    for (int i = 0; i < 4; ++i) {
        // Radii of 40, 62, 84 and 106 around a centre just below the bottom edge, so that only the
        // upper parts of the circles show.
        const int r = 40 + i * 22;
        p.drawEllipse(QPoint(size.width() - 40, size.height() + 10), r, r);
    }
    return pm;
}

// Leaves its own brush and pen set on p; the caller sets others before drawing further.
static void box(QPainter& p, const QRectF& r, const QColor& c)
{
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, c.lighter(150));
    g.setColorAt(1, c.darker(120));
    p.setBrush(g);
    p.setPen(QPen(c.darker(170), 1));
    p.drawRoundedRect(r, 2, 2);
}

QPixmap typePicture(int type, int side)
{
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A side of 16 gives 0.5: the 24-unit disk then covers 12 pixels, and the pen widths shrink
    // with it.
    const qreal s = side / 32.0;
    p.scale(s, s);
    switch (type) {
    case 0:  // a disk: the package as it is installed
        box(p, QRectF(4, 4, 24, 24), QColor(50, 90, 170));
        p.setBrush(QColor(235, 235, 235));
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(9, 4.5, 14, 9));
        p.setBrush(QColor(40, 40, 40));
        p.drawRect(QRectF(10, 19, 12, 8));
        break;
    case 1:  // a parcel with a plus: the add-ons
        box(p, QRectF(3, 9, 22, 19), QColor(190, 140, 70));
        p.setPen(QPen(QColor(120, 80, 30), 1.5));
        p.drawLine(QPointF(14, 9), QPointF(14, 28));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 150, 50));
        p.drawEllipse(QRectF(17, 2, 13, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(22.5, 4.5, 2, 8));
        p.drawRect(QRectF(19.5, 7.5, 8, 2));
        break;
    // Takes type 2 and also any number without a case above.
    default: {  // a cog: the development add-ons
        QPainterPath cog;
        const QPointF c(16, 16);
        for (int i = 0; i < 8; ++i) {
            // The tooth reaches from 14 to 8 units off the centre, so its inner end lies within
            // the hub of radius 10.
            QRectF tooth(-2.5, -14, 5, 6);
            QTransform t;
            t.translate(c.x(), c.y());
            t.rotate(i * 45);
            cog.addPolygon(t.map(QPolygonF(tooth)));
        }
        cog.addEllipse(c, 10, 10);
        // Teeth and hub overlap; the default odd-even rule would leave holes there. simplified()
        // then merges them, so the pen follows the outer outline only.
        cog.setFillRule(Qt::WindingFill);
        p.setBrush(QColor(120, 120, 130));
        p.setPen(QPen(QColor(60, 60, 70), 1));
        p.drawPath(cog.simplified());
        p.setBrush(QColor(230, 230, 235));
        p.drawEllipse(c, 4, 4);
        break;
    }
    }
    return pm;
}

QPixmap database(int side)
{
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = side / 32.0;
    p.scale(s, s);
    const QColor body(60, 120, 190);
    // Drawn from the bottom up, at y 20, 13 and 6, so that each section covers the upper edge of
    // the one below.
    for (int i = 2; i >= 0; --i) {
        const qreal y = 6 + i * 7;
        QLinearGradient g(4, 0, 28, 0);
        g.setColorAt(0, body.darker(130));
        g.setColorAt(0.5, body.lighter(140));
        g.setColorAt(1, body.darker(130));
        p.setBrush(g);
        p.setPen(QPen(body.darker(180), 1));
        p.drawRect(QRectF(4, y, 24, 7));
        p.drawEllipse(QRectF(4, y + 3.5, 24, 7));
        // Paints over the lines inside the section and leaves its sides and lower curve.
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(4.5, y + 1, 23, 6.5));
    }
    p.setBrush(body.lighter(160));
    p.setPen(QPen(body.darker(180), 1));
    p.drawEllipse(QRectF(4, 2.5, 24, 7));
    return pm;
}

QIcon windowIcon()
{
    QIcon icon;
    icon.addPixmap(typePicture(0, 16));
    icon.addPixmap(typePicture(0, 32));
    return icon;
}

}  // namespace upgrade::art
