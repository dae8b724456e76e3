// The header strip of the installation windows: a shaded band with the
// window's title. With a shadow colour the title is drawn twice: first in its
// colour, then one pixel up and to the left in the shadow colour.
#pragma once

#include <QColor>
#include <QWidget>

namespace install {

class HeaderPicture : public QWidget {
    Q_OBJECT
public:
    explicit HeaderPicture(QWidget* parent = nullptr);

    void setTitle(const QString& title, qreal pointSize, const QColor& colour,
                  const QColor& overColour = QColor());
    void setBand(const QColor& left, const QColor& right);

    QString title() const { return title_; }
    QFont titleFont() const;
    QColor colour() const { return colour_; }
    QColor overColour() const { return over_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString title_;
    qreal pointSize_ = 13.5;
    QColor colour_ = Qt::white;
    QColor over_;
    QColor left_ = QColor(24, 48, 96);
    QColor right_ = QColor(57, 96, 155);
};

}  // namespace install
