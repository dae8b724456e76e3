// The launcher's own message box: a text with an icon and up to three
// buttons; the result is the number of the button pressed. It cannot be
// dismissed any other way: no close box, Esc does nothing, no default button.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui { class frmPoruka; }
class QLabel;
class QPushButton;

class frmPoruka : public QDialog {
    Q_OBJECT
public:
    explicit frmPoruka(QWidget* owner = nullptr);
    ~frmPoruka() override;

    // Steps 1 to 4 of ShowPoruka: caption ("" becomes "~"), text, button
    // captions, icon (0 hides Image1; 1 information, 2 exclamation,
    // 3 error, 4 question).
    void prepare(const QString& text, const QString& caption, int icon, const QString& button1,
                 const QString& button2, const QString& button3);

    // The number (1 to 3) of the button pressed; 0 until one was.
    int pressed() const { return pressed_; }

    // The icon set, indexed 1 to 4; a null pixmap for any other index.
    static QPixmap iconPicture(int icon);

    // Design sizes in pixels (twips / 15).
    static constexpr int kClientWidth = 407;   // 6105 twips
    static constexpr int kClientHeight = 103;  // 1545 twips

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    // The box closes only through its buttons.
    void reject() override;
    void setVisible(bool visible) override;

private:
    void activate();
    void press(int number);
    void fitLabelHeight();
    void fitTitle(const QString& title);
    void applyOuterHeight();

    std::unique_ptr<Ui::frmPoruka> ui;
    QLabel* imgI[5] = {};
    int pressed_ = 0;
    bool activated_ = false;
    int wantedOuterHeight_ = 0;  // set when a tall text makes the box grow
};
