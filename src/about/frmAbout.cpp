#include "frmAbout.h"
#include "ui_frmAbout.h"

#include "AboutArt.h"
#include "platform/Platform.h"
#include "run/Catalogue.h"
#include "shell/ClickLabel.h"
#include "shell/Messages.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>

#include <utility>

namespace {

const QColor kOrange(241, 179, 97);
const QColor kLinkBlue(57, 96, 155);

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

}  // namespace

const QString frmAbout::makerName = run::part(run::Part::AboutMaker);

QString frmAbout::creditsText()
{
    // What the maker's team made, one line each.
    const QString lf(QChar(10));
    QString text = makerName + lf + lf + lf;
    for (const QString& line : run::part(run::Part::AboutCredits).split(lf))
        text += line + lf + lf;
    return text;
}

QStringList frmAbout::splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QChar(13) && c != QChar(10))
            continue;
        lines << text.mid(start, i - start);
        if (c == QChar(13) && i + 1 < n && text.at(i + 1) == QChar(10))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);  // a last line without a line end
    return lines;
}

frmAbout::frmAbout(const shell::WindowContext& ctx, QWidget* owner)
    : QDialog(owner ? owner : ctx.owner), ctx_(ctx), ui(std::make_unique<Ui::frmAbout>())
{
    ui->setupUi(this);
    // Fixed single border with a close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(434, 273);
    if (ctx.owner)
        setWindowIcon(ctx.owner->windowIcon());

    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    ui->Image1->setPixmap(about::bannerPixmap(ui->Image1->size()));

    // Sizes of a quarter point that the form file cannot carry.
    for (auto [label, size] : {std::pair{ui->Label2, 8.25}, {ui->Label3, 9.75}, {ui->Label9, 8.25}}) {
        QFont f = label->font();
        f.setPointSizeF(size);
        label->setFont(f);
    }

    setTextColour(ui->Label1, Qt::black);
    setTextColour(ui->Label10, kOrange);
    setTextColour(ui->Label2, Qt::white);
    setTextColour(ui->Label3, kLinkBlue);
    setTextColour(ui->Label9, kLinkBlue);

    setWindowTitle(run::part(run::Part::AboutTitle));
    ui->Label1->setText(run::part(run::Part::ProductName));
    ui->Label10->setText(run::part(run::Part::ProductName));
    ui->Label2->setText(run::part(run::Part::AboutLine));
    ui->Label9->setText(run::part(run::Part::AboutDistributors));
    ui->Label3->setText(shell::kWebAddress);
    for (QLabel* l : std::initializer_list<QLabel*>{ui->Label1, ui->Label10, ui->Label3, ui->Label9}) {
        l->adjustSize();
        l->setFocusPolicy(Qt::NoFocus);
    }
    ui->Label2->setFocusPolicy(Qt::NoFocus);
    connect(ui->Label3, &shell::ClickLabel::clicked, this, [this] { Label3_Click(); });

    // A distributor's line longer than the list is wide wraps within it
    // instead of running off under a horizontal scroll bar.
    ui->List1->setWordWrap(true);
    ui->List1->setTextElideMode(Qt::ElideNone);
    ui->List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->List1->setResizeMode(QListView::Adjust);

    // The window sees the keys before the list, the only control with focus.
    ui->List1->installEventFilter(this);
    ui->List1->setFocus(Qt::OtherFocusReason);

    LDD();
}

frmAbout::~frmAbout() = default;

void frmAbout::LDD()
{
    ui->List1->clear();
    const std::optional<QByteArray> data =
        ctx_.ws.files->readFile(ctx_.APath + QStringLiteral("\\Distributeri.txt"));
    if (!data)
        return;
    ui->List1->addItems(splitLines(platform::codepage::decode(*data)));
    // A long entry wraps; its whole text is also its tooltip.
    for (int i = 0; i < ui->List1->count(); ++i)
        ui->List1->item(i)->setToolTip(ui->List1->item(i)->text());
}

bool frmAbout::Form_KeyUp(QKeyEvent* event)
{
    // F1 released with Shift, Ctrl and Alt held, and nothing else.
    constexpr Qt::KeyboardModifiers kExact = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    constexpr Qt::KeyboardModifiers kConsidered = kExact | Qt::MetaModifier;
    if (event->key() != Qt::Key_F1 || event->isAutoRepeat())
        return false;
    if ((event->modifiers() & kConsidered) != kExact)
        return false;
    ctx_.messages.ask(this, creditsText(), makerName, int(shell::Icon::Information),
                      run::part(run::Part::AboutOk), QString(), QString(), false);
    return true;
}

void frmAbout::keyReleaseEvent(QKeyEvent* event)
{
    if (!Form_KeyUp(event))
        QDialog::keyReleaseEvent(event);
}

void frmAbout::Label3_Click()
{
    // Failures are ignored: the link simply does nothing then.
    ctx_.ws.programs->openUrl(QStringLiteral("http://") + ui->Label3->text());
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->List1 && event->type() == QEvent::KeyRelease && Form_KeyUp(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void frmAbout::showEvent(QShowEvent* event)
{
    // Centred on the screen, not on the owner.
    if (!centred_) {
        centred_ = true;
        if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(s->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(event);
}
