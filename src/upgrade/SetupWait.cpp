/*
 * Holds the user at a small modal window for as long as a caller's predicate says that something
 * is running. waitModally asks it once before opening the window, then poll asks it every 100 ms
 * until it turns false.
 */
#include "SetupWait.h"

#include "run/Catalogue.h"

#include <QLabel>
#include <QStyle>
#include <QTimer>

namespace upgrade {

const QString SetupWait::kCaption = run::part(run::Part::WaitTitle);
const QString SetupWait::kText = run::part(run::Part::WaitText);

SetupWait::SetupWait(QWidget* owner, std::function<bool()> running)
    : WorkingWindow(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      running_(std::move(running))
{
    setObjectName(QStringLiteral("SetupWait"));
    setWindowTitle(kCaption);
    setModal(true);
    setFixedSize(260, 56);
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(4, 12, 32, 32);
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    auto* label = new QLabel(kText, this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(40, 12, 216, 32);
    label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    timer_ = new QTimer(this);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &SetupWait::poll);
    timer_->start();
}

void SetupWait::poll()
{
    if (closing() || running_())
        return;
    // Stopped before finish, so that no further tick enters poll.
    timer_->stop();
    finish();
}

void waitModally(QWidget* owner, const std::function<bool()>& running)
{
    // Without this check, a wait that is already over would still show the window until the first
    // tick.
    if (!running())
        return;
    SetupWait w(owner, running);
    // Ticks arrive through the event loop that exec runs, so whatever the predicate refers to must
    // outlive this call.
    w.exec();
}

}  // namespace upgrade
