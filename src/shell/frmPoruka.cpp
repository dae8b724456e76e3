#include "frmPoruka.h"

#include "Messages.h"
#include "ui_frmPoruka.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace {

// Twips to pixels at 96 dpi.
constexpr int px(int twips) { return twips / 15; }

constexpr int kTallLabel = px(1395);      // a taller label makes the window grow
constexpr int kBelowLabel = px(600);      // outer height = label + this
constexpr int kIconShift = px(600);       // without an icon the text moves left and widens

}  // namespace

frmPoruka::frmPoruka(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::frmPoruka>())
{
    ui->setupUi(this);
    setFixedSize(kClientWidth, kClientHeight);
    setSizeGripEnabled(false);
    setWindowIcon(QIcon(QStringLiteral(":/art/icon.png")));

    // The icon set: pictures that are never shown themselves.
    for (int i = 1; i <= 4; ++i) {
        imgI[i] = new QLabel(this);
        imgI[i]->setObjectName(QStringLiteral("imgI_%1").arg(i));
        imgI[i]->setGeometry(8 + (i - 1) * 40, kClientHeight + 8, 32, 32);
        imgI[i]->setPixmap(iconPicture(i));
        imgI[i]->hide();
    }
    ui->Image1->setPixmap(iconPicture(1));

    QPushButton* buttons[] = {ui->Command1, ui->Command2, ui->Command3};
    for (int i = 0; i < 3; ++i) {
        buttons[i]->setAutoDefault(false);
        buttons[i]->setDefault(false);
        buttons[i]->setFocusPolicy(Qt::StrongFocus);
        connect(buttons[i], &QPushButton::clicked, this, [this, i] { press(i + 1); });
    }
}

frmPoruka::~frmPoruka() = default;

QPixmap frmPoruka::iconPicture(int icon)
{
    static const char* const art[] = {nullptr, ":/art/msg_information.png",
                                      ":/art/msg_exclamation.png", ":/art/msg_critical.png",
                                      ":/art/msg_question.png"};
    static const QStyle::StandardPixmap standard[] = {
        QStyle::SP_CustomBase, QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
        QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion};
    if (icon < 1 || icon > 4)
        return {};
    QPixmap own(QString::fromLatin1(art[icon]));
    if (!own.isNull())
        return own;
    return QApplication::style()->standardIcon(standard[icon]).pixmap(32, 32);
}

void frmPoruka::prepare(const QString& text, const QString& caption, int icon,
                        const QString& button1, const QString& button2, const QString& button3)
{
    setWindowTitle(caption.isEmpty() ? QStringLiteral("~") : caption);
    fitTitle(caption.isEmpty() || caption == QStringLiteral("~") ? shell::kAppTitle : caption);
    ui->Label1->setText(text);
    fitLabelHeight();
    ui->Command1->setText(button1);
    ui->Command2->setText(button2);
    ui->Command3->setText(button3);
    if (icon == 0)
        ui->Image1->hide();
    else
        ui->Image1->setPixmap(iconPicture(icon));
}

void frmPoruka::fitTitle(const QString& title)
{
    // A title longer than the design width allows widens the box: the text
    // grows by as much, and the buttons keep their place at the right edge.
    const int extra = shell::widthForTitle(title) - width();
    if (extra <= 0)
        return;
    setFixedSize(width() + extra, height());
    QLabel* l = ui->Label1;
    l->resize(l->width() + extra, l->height());
    for (QPushButton* b : {ui->Command1, ui->Command2, ui->Command3})
        b->move(b->x() + extra, b->y());
}

void frmPoruka::fitLabelHeight()
{
    // The label keeps its width, wraps words and grows in height to fit.
    QLabel* l = ui->Label1;
    const int h = l->heightForWidth(l->width());
    l->resize(l->width(), std::max(h, px(195)));
}

void frmPoruka::activate()
{
    // 1. A tall text makes the window taller: outer height (title bar and
    //    borders included) = label + 600 twips. It never shrinks.
    if (ui->Label1->height() > kTallLabel) {
        wantedOuterHeight_ = ui->Label1->height() + kBelowLabel;
        applyOuterHeight();
    }
    // 2. Empty captions hide their buttons; the others keep their places.
    for (QPushButton* b : {ui->Command1, ui->Command2, ui->Command3})
        b->setVisible(!b->text().isEmpty());
    // 3. Without an icon the text starts where the icon was, 600 twips wider.
    if (ui->Image1->isHidden()) {
        QLabel* l = ui->Label1;
        l->setGeometry(l->x() - kIconShift, l->y(), l->width() + kIconShift, l->height());
        fitLabelHeight();
    }
    // 4. The placeholder caption becomes the application title.
    if (windowTitle() == QStringLiteral("~"))
        setWindowTitle(shell::kAppTitle);
}

void frmPoruka::setVisible(bool visible)
{
    if (visible && !activated_) {
        // Activation, once, as the box is shown; then centred on the screen.
        activated_ = true;
        create();  // the native window, so its frame is known where it can be
        activate();
        QScreen* s = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (s) {
            QRect r(QPoint(0, 0), size());
            r.moveCenter(s->availableGeometry().center());
            move(r.topLeft());
        }
    }
    QDialog::setVisible(visible);
    if (visible && wantedOuterHeight_ > 0) {
        // The window manager tells the title bar's height only once the box
        // is on the screen: apply the outer height again when it is known.
        QTimer::singleShot(100, this, [this] { applyOuterHeight(); });
    }
}

void frmPoruka::applyOuterHeight()
{
    int decoration = 0;
    if (QWindow* w = windowHandle()) {
        const QMargins m = w->frameMargins();
        decoration = m.top() + m.bottom();
    }
    const int client = std::max(kClientHeight, wantedOuterHeight_ - decoration);
    if (client != height())
        setFixedSize(width(), client);
}

void frmPoruka::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The focus goes to the first visible button in tab order.
    for (QPushButton* b : {ui->Command1, ui->Command2, ui->Command3}) {
        if (!b->isHidden()) {
            b->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

void frmPoruka::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // No cancel button: Esc does nothing.
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // No default button: Enter presses the button that has the focus.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b->isVisible())
            b->click();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void frmPoruka::closeEvent(QCloseEvent* event)
{
    // No close box; only a button ends the box.
    event->ignore();
}

void frmPoruka::reject()
{
    // Nothing: the box has no cancel role.
}

void frmPoruka::press(int number)
{
    pressed_ = number;
    done(number);
}
