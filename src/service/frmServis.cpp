#include "frmServis.h"
#include "run/Catalogue.h"
#include "ui_frmServis.h"

#include "ServiceArt.h"
#include "run/PasswordCheck.h"
#include "platform/Platform.h"

#include <QEvent>
#include <QFocusEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

// Every character of the password box shows as "*", whatever the desktop style.
class StarPasswordStyle : public QProxyStyle {
public:
    // Two hints are answered here and the rest go to the base style. A mask delay of 0 hides each
    // character at once instead of showing it briefly as typed.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

}  // namespace

frmServis::frmServis(const shell::WindowContext& ctx, std::function<bool(const QString&)> accepts, QWidget* owner)
    : QDialog(owner ? owner : ctx.owner), ctx_(ctx), accepts_(std::move(accepts)), ui(std::make_unique<Ui::frmServis>())
{
    ui->setupUi(this);
    setWindowTitle(run::part(run::Part::ServiceTitle));
    ui->Label1->setText(run::part(run::Part::ServicePrompt));
    ui->Command1->setText(run::part(run::Part::ServiceOk));
    ui->Command2->setText(run::part(run::Part::ServiceCancel));
    // Fixed single border, no minimise, maximise or close box, no system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(273, 104);
    setWindowIcon(service::keyIcon());
    ui->Image1->setPixmap(service::keyPixmap(16));
    ui->Label1->adjustSize();

    auto* star = new StarPasswordStyle;
    star->setParent(this);
    ui->Text1->setStyle(star);
    ui->Text1->installEventFilter(this);

    ui->Command1->setDefault(true);
    connect(ui->Command1, &QPushButton::clicked, this, &frmServis::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &frmServis::reject);

    ui->Text1->setFocus(Qt::OtherFocusReason);
}

frmServis::~frmServis() = default;

std::optional<QByteArray> frmServis::GetPassword() const
{
    return run::GetPassword(ctx_.ws, ctx_.APath);
}

void frmServis::Command1_Click()
{
    // An empty box is ignored: the callback is not asked and the dialog stays open.
    if (ui->Text1->text().isEmpty())
        return;
    if (accepts_ && !accepts_(ui->Text1->text())) {
        ui->Text1->setFocus(Qt::OtherFocusReason);
        return;
    }
    accept();
}

void frmServis::reject() { QDialog::reject(); }

bool frmServis::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Text1 && event->type() == QEvent::FocusIn) {
        // The whole text is selected whenever the box gets the focus. A mouse
        // press places the cursor after the focus arrives, so select after it.
        ui->Text1->selectAll();
        // The zero timer fires once control is back in the event loop, after the press has placed
        // the cursor. With the box as context object, the call is dropped if the box is destroyed
        // first.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            QTimer::singleShot(0, ui->Text1, [le = ui->Text1] { le->selectAll(); });
    }
    // The filter only watches: the event goes on, so the box still handles its focus as usual.
    return QDialog::eventFilter(watched, event);
}
