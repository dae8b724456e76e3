// Draws the launcher's artwork into a folder: the main window's background,
// the two bullets, the window icon and the four message icons.
//   make_artwork <output folder>
#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>

namespace {

const QColor kOrange(238, 132, 36);
const QColor kOrangeFrame(176, 84, 14);
const QColor kLinkBlue(57, 96, 155);
// If this family is not installed, Qt quietly substitutes another, and the lettering in the images
// changes with it.
const char* kFace = "Liberation Sans";

// Sizes are in pixels, not points, so the artwork does not depend on the screen's resolution. A
// spacing of 0 leaves the font's own letter spacing.
QFont face(int pixelSize, int weight = QFont::Bold, qreal spacing = 0)
{
    QFont f(QString::fromLatin1(kFace));
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(weight));
    if (spacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QImage background()
{
    // The layers are painted from back to front, so the order of the blocks matters. A new QImage
    // holds undefined pixels: the gradient down to footerTop and the footer band below it must
    // together cover the whole picture.
    const int W = 503, H = 347, footerTop = 300;
    QImage img(W, H, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Deep blue to teal, top left to bottom right.
    QLinearGradient g(0, 0, W, footerTop);
    g.setColorAt(0.0, QColor(9, 27, 61));
    g.setColorAt(0.55, QColor(10, 52, 86));
    g.setColorAt(1.0, QColor(6, 88, 100));
    p.fillRect(0, 0, W, footerTop, g);

    // A soft light from the upper right.
    QRadialGradient glow(QPointF(430, 40), 260);
    glow.setColorAt(0.0, QColor(80, 170, 200, 70));
    // The same colour with alpha 0, so the light fades out without a change of tint.
    glow.setColorAt(1.0, QColor(80, 170, 200, 0));
    p.fillRect(0, 0, W, footerTop, glow);

    // Fine diagonal hatching, barely visible.
    p.setPen(QPen(QColor(255, 255, 255, 9), 1));
    // Each line climbs at 45 degrees from the footer to the top edge. The one starting near x =
    // -300 ends by the top left corner, so beginning at -347 leaves no bare patch on the left.
    for (int x = -H; x < W; x += 7)
        p.drawLine(x, footerTop, x + footerTop, 0);

    // Ledger lines on the right: a quiet grid.
    p.setPen(QPen(QColor(170, 220, 235, 26), 1));
    // The steps fit the frame exactly: 118 + 6 * 25 = 268 and 232 + 6 * 41 = 478, so the outermost
    // lines meet at the corners.
    for (int y = 118; y <= 268; y += 25)
        p.drawLine(232, y, 478, y);
    for (int x = 232; x <= 478; x += 41)
        p.drawLine(x, 118, x, 268);

    // Bars of a chart, rising, and a line over them.
    const int base = 268;
    const int heights[] = {38, 56, 50, 78, 96, 122};
    for (int i = 0; i < 6; ++i) {
        // Bars are 22 wide and 38 apart. The last runs from 436 to 458, inside the grid's right
        // edge at 478.
        const int x = 246 + i * 38;
        QLinearGradient bar(0, base - heights[i], 0, base);
        bar.setColorAt(0.0, QColor(120, 210, 225, 95));
        bar.setColorAt(1.0, QColor(120, 210, 225, 18));
        p.fillRect(QRectF(x, base - heights[i], 22, heights[i]), bar);
    }
    QPainterPath line;
    // The x values are the bar centres: 246 + 11 = 257, then 38 more each time. The y values lie
    // 12 to 18 pixels above the bar tops, for example 214 over 268 - 38 = 230. Move the bars and
    // these points together.
    const QPointF pts[] = {{257, 214}, {295, 200}, {333, 206}, {371, 176}, {409, 160}, {447, 128}};
    line.moveTo(pts[0]);
    for (int i = 1; i < 6; ++i)
        line.lineTo(pts[i]);
    p.setPen(QPen(QColor(255, 170, 80, 200), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath fills even an open path when a brush is set.
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    p.setPen(Qt::NoPen);
    for (const QPointF& pt : pts) {
        p.setBrush(QColor(255, 190, 110));
        // The smaller dark dot drawn over this one turns it into a ring.
        p.drawEllipse(pt, 3.2, 3.2);
        p.setBrush(QColor(9, 40, 70));
        p.drawEllipse(pt, 1.4, 1.4);
    }

    // Title area.
    p.setPen(QColor(255, 255, 255));
    p.setFont(face(38, QFont::Black, -0.5));
    p.drawText(QPointF(30, 58), QStringLiteral("Tarvel"));
    // Measured with the trailing space, so "04" starts one space after the name. The font
    // arguments must match those used to draw the title, or the gap will be wrong.
    const qreal titleWidth = QFontMetricsF(face(38, QFont::Black, -0.5)).horizontalAdvance(QStringLiteral("Tarvel "));
    p.setPen(kOrange);
    p.drawText(QPointF(30 + titleWidth, 58), QStringLiteral("04"));
    p.setPen(QColor(170, 205, 230));
    p.setFont(face(12, QFont::DemiBold, 1.6));
    p.drawText(QPointF(32, 80), QStringLiteral("POSLOVNO KNJIGOVODSTVO"));

    // An orange rule under the title, fading out.
    QLinearGradient rule(30, 0, 300, 0);
    rule.setColorAt(0.0, kOrange);
    // kOrange's own components with alpha 0; change them along with that constant.
    rule.setColorAt(1.0, QColor(238, 132, 36, 0));
    p.fillRect(QRectF(30, 88, 270, 2), rule);

    // The footer: a light band that carries the blue web address.
    QLinearGradient foot(0, footerTop, 0, H);
    foot.setColorAt(0.0, QColor(240, 244, 249));
    foot.setColorAt(1.0, QColor(218, 227, 238));
    p.fillRect(0, footerTop, W, H - footerTop, foot);
    // Drawn after the band, whose top two rows it covers.
    p.fillRect(0, footerTop, W, 2, kOrange);
    p.setPen(QColor(120, 134, 152));
    p.setFont(face(11, QFont::Normal));
    // The box ends at x = 490, which leaves a margin of 13 pixels on the right.
    p.drawText(QRectF(200, footerTop + 12, 290, 18), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Instalacioni disk  \u00b7  AutoRun"));
    return img;
}

QImage bullet(bool highlighted)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    // The pixels start undefined, so the corners outside the rounded shape need this to be
    // transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is 1.6 wide and centred on the edge, so the outline reaches from 0.7 to 15.3 and is
    // not cut off by the 16-pixel image.
    const QRectF r(1.5, 1.5, 13, 13);
    if (highlighted) {
        QLinearGradient fill(0, 2, 0, 14);
        fill.setColorAt(0.0, QColor(255, 249, 236));
        fill.setColorAt(0.55, QColor(255, 220, 160));
        fill.setColorAt(1.0, QColor(246, 176, 92));
        p.setBrush(fill);
    } else {
        p.setBrush(kOrange);
    }
    p.setPen(QPen(kOrangeFrame, 1.6));
    p.drawRoundedRect(r, 2, 2);
    // A translucent strip over the upper part gives the shine. Without NoPen it would get the
    // frame's outline too.
    if (highlighted) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawRoundedRect(QRectF(3.5, 3.5, 9, 3), 1, 1);
    }
    return img;
}

QImage appIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The coordinates below are on a 64 by 64 grid whatever the size: a 32-pixel icon has
    // everything halved, pen and letter included.
    p.scale(size / 64.0, size / 64.0);
    QLinearGradient g(0, 0, 64, 64);
    g.setColorAt(0.0, QColor(18, 52, 104));
    g.setColorAt(1.0, QColor(8, 110, 124));
    p.setPen(QPen(QColor(6, 30, 60), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(3, 3, 58, 58), 12, 12);
    p.setPen(Qt::white);
    p.setFont(face(40, QFont::Black));
    // The box is centred at y = 25, above the tile's middle at 32, which leaves room for the
    // orange bar at 47.
    p.drawText(QRectF(3, 0, 58, 50), Qt::AlignCenter, QStringLiteral("T"));
    p.fillRect(QRectF(14, 47, 36, 5), kOrange);
    return img;
}

void bubble(QPainter& p)
{
    QPainterPath b;
    b.addEllipse(QRectF(2, 2, 28, 23));
    QPainterPath tail;
    tail.moveTo(9, 21);
    tail.lineTo(6, 30);
    tail.lineTo(16, 24);
    tail.closeSubpath();
    // Joining the shapes gives one outline; drawn separately, the ellipse's border would cut
    // across the tail. Two of the tail's corners lie inside the ellipse, so no gap opens between
    // them.
    b = b.united(tail);
    QLinearGradient g(0, 2, 0, 30);
    g.setColorAt(0.0, QColor(255, 255, 255));
    g.setColorAt(1.0, QColor(222, 230, 240));
    p.setBrush(g);
    // This pen and the brush stay set on the caller's painter, so messageIcon() picks its own pen
    // before it draws the letter.
    p.setPen(QPen(QColor(90, 110, 140), 1.2));
    p.drawPath(b);
}

// Kinds 1 to 4 have a drawing; another number gives a fully transparent icon.
QImage messageIcon(int kind)
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    switch (kind) {
    case 1:  // information: a blue i in a white speech bubble
    case 4:  // question: a blue question mark in a white speech bubble
        bubble(p);
        p.setPen(QColor(30, 70, 170));
        p.setFont(face(kind == 1 ? 19 : 20, QFont::Black));
        p.drawText(QRectF(2, 1, 28, 24), Qt::AlignCenter,
                   kind == 1 ? QStringLiteral("i") : QStringLiteral("?"));
        break;
    case 2: {  // exclamation: a black exclamation mark on a yellow triangle
        QPainterPath t;
        t.moveTo(16, 2.5);
        t.lineTo(30, 28.5);
        t.lineTo(2, 28.5);
        t.closeSubpath();
        QLinearGradient g(0, 2, 0, 29);
        g.setColorAt(0.0, QColor(255, 230, 90));
        g.setColorAt(1.0, QColor(245, 190, 20));
        p.setBrush(g);
        p.setPen(QPen(QColor(150, 110, 0), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(t);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // The bar spans 14.6 to 17.4, so it is centred on x = 16 like the dot and the triangle's
        // tip.
        p.drawRoundedRect(QRectF(14.6, 10, 2.8, 10.5), 1.2, 1.2);
        p.drawEllipse(QPointF(16, 24), 1.7, 1.7);
        break;
    }
    case 3: {  // error: a white cross on a red disc
        // The centre lies up and to the left of the disc's own at (16, 16), so the light seems to
        // fall from there.
        QRadialGradient g(QPointF(12, 10), 20);
        g.setColorAt(0.0, QColor(244, 96, 84));
        g.setColorAt(1.0, QColor(190, 24, 24));
        p.setBrush(g);
        p.setPen(QPen(QColor(130, 10, 10), 1.2));
        p.drawEllipse(QRectF(2, 2, 28, 28));
        p.setPen(QPen(Qt::white, 3.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 11), QPointF(21, 21));
        p.drawLine(QPointF(21, 11), QPointF(11, 21));
        break;
    }
    default:
        break;
    }
    return img;
}

// QImage::save does not create folders, so the output folder must already exist. Paths go to
// standard output only for files that were written.
bool save(const QImage& img, const QString& folder, const char* name)
{
    const QString path = folder + QLatin1Char('/') + QString::fromLatin1(name);
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before text can be drawn, even into an image. It also takes
    // Qt's own options out of argc, so the count below sees what is left.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_artwork <output folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    // With &= the later images are still drawn and saved after a failure, which && would skip; a
    // single failure makes the exit code 1.
    ok &= save(background(), out, "background.png");
    ok &= save(bullet(false), out, "bullet.png");
    ok &= save(bullet(true), out, "bullet_hot.png");
    ok &= save(appIcon(64), out, "icon.png");
    // The numbers are the case labels in messageIcon(), so the order there and the file names here
    // must agree.
    ok &= save(messageIcon(1), out, "msg_information.png");
    ok &= save(messageIcon(2), out, "msg_exclamation.png");
    ok &= save(messageIcon(3), out, "msg_critical.png");
    ok &= save(messageIcon(4), out, "msg_question.png");
    return ok ? 0 : 1;
}
