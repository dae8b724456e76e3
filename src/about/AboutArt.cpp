#include "AboutArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace about {

QPixmap bannerPixmap(const QSize& size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();

    QLinearGradient base(0, h, w, 0);
    base.setColorAt(0.0, QColor(16, 30, 58));
    base.setColorAt(0.55, QColor(34, 62, 108));
    base.setColorAt(1.0, QColor(70, 108, 160));
    p.fillRect(QRectF(0, 0, w, h), base);

    // soft ledger lines, the package's trade
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    for (qreal y = 12; y < h; y += 12)
        p.drawLine(QPointF(0, y), QPointF(w, y));

    // a warm glow behind the name
    QRadialGradient glow(QPointF(w * 0.18, h * 0.22), w * 0.35);
    glow.setColorAt(0.0, QColor(241, 179, 97, 70));
    glow.setColorAt(1.0, QColor(241, 179, 97, 0));
    p.fillRect(QRectF(0, 0, w, h), glow);

    // a pale band in the top right that carries the web link
    QPainterPath band;
    band.moveTo(w * 0.58, 0);
    band.lineTo(w, 0);
    band.lineTo(w, h * 0.26);
    band.lineTo(w * 0.62, h * 0.26);
    band.quadTo(w * 0.57, h * 0.26, w * 0.58, 0);
    QLinearGradient bandFill(w * 0.58, 0, w, 0);
    bandFill.setColorAt(0.0, QColor(236, 241, 248, 0));
    bandFill.setColorAt(0.12, QColor(236, 241, 248, 235));
    bandFill.setColorAt(1.0, QColor(250, 252, 255, 245));
    p.fillPath(band, bandFill);

    // an orange rule under the description
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(241, 179, 97));
    p.drawRect(QRectF(0, h - 4, w, 4));
    return pm;
}

}  // namespace about
