/*
 * Answers the launcher's modal windows from a timer and prints how far the run has come. Each tick
 * takes the active modal window, resets the per-window state if it differs from the last one,
 * reports its info line and then lets act() answer it by its object name. stage_ records how far
 * that answer has got, so later ticks don't repeat it. Bar percentages take a separate path: an
 * event filter on the bar's label hands them to ProgressPrinter as the label is resized.
 */
#include "AutoDriver.h"

#include "platform/Platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

#include <cmath>

namespace app {
namespace {

// The object name decides how act() answers a window; the class name stands in only when no object
// name is set.
QString kindOf(const QWidget* w)
{
    const QString name = w->objectName();
    return name.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : name;
}

bool isWorkingWindow(const QString& kind)
{
    return kind == QLatin1String("frmIns1") || kind == QLatin1String("frmUPG") ||
           kind == QLatin1String("frmREI");
}

// Windows listed here are exempt from the timeout at the end of act(), however long they stay
// open. A new launcher window missing from the list is closed as unknown once it has been on top
// that long.
bool isKnown(const QString& kind)
{
    // SetupWait: the wait for an interrupted run's setup, which closes itself.
    static const char* const known[] = {"frmUslov", "frmUpgType", "frmServis", "frmIns1", "frmUPG",
                                        "frmREI",   "frmFinish",  "frmSearch", "frmBB",   "SetupWait"};
    for (const char* k : known)
        if (kind == QLatin1String(k))
            return true;
    return false;
}

}  // namespace

// ------------------------------------------------------------- progress ---

ProgressPrinter::ProgressPrinter(std::function<void(const QString&)> print,
                                 std::function<void(const QString&)> overwrite)
    : print_(std::move(print)), overwrite_(std::move(overwrite))
{
}

void ProgressPrinter::clearLine()
{
    if (lineShown_ && overwrite_)
        overwrite_(QString());
    lineShown_ = false;
}

void ProgressPrinter::step(const QString& text)
{
    // The updating line has no line end, so it must be cleared first or the step would be printed
    // onto it.
    clearLine();
    print_(QStringLiteral("korak: ") + text);
}

void ProgressPrinter::endLoop()
{
    clearLine();
    // Reset to -1, not 0, so that the next loop still prints its 0% line.
    lastTen_ = -1;
    lastValue_ = -1;
}

void ProgressPrinter::percent(int value, const QString& path)
{
    value = qBound(0, value, 100);
    // The bar going back (0 after a full bar) starts the next loop.
    if (lastValue_ >= 0 && value < lastValue_)
        endLoop();
    lastValue_ = value;
    if (overwrite_) {
        overwrite_(QStringLiteral("%1%  %2").arg(value, 3).arg(path));
        lineShown_ = true;
        return;
    }
    // Integer division drops the units: 37 gives 30, and a following 38 prints nothing. A jump
    // from 12 to 57 prints 50% alone, without the tens between.
    const int ten = value / 10 * 10;
    if (ten > lastTen_) {
        lastTen_ = ten;
        print_(QStringLiteral("napredak: %1%").arg(ten));
    }
}

// --------------------------------------------------------------- driver ---

AutoDriver::AutoDriver(Options options, platform::Files& files, ProgressPrinter* progress, QObject* parent)
    : QObject(parent), options_(std::move(options)), files_(files), progress_(progress)
{
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &AutoDriver::tick);
}

AutoDriver::~AutoDriver()
{
    // The password is not left in memory longer than the run.
    options_.password.fill(QLatin1Char(' '));
    options_.password.clear();
}

void AutoDriver::setSetupHandle(std::shared_ptr<platform::ProgramHandle> handle)
{
    setup_ = std::move(handle);
}

void AutoDriver::start(int intervalMs)
{
    timer_->start(intervalMs);
}

void AutoDriver::stop()
{
    timer_->stop();
    // Clears a percentage still showing on the terminal, so that later output starts on an empty
    // line.
    if (progress_)
        progress_->endLoop();
}

void AutoDriver::say(const QString& text)
{
    if (progress_)
        progress_->step(text);
}

bool AutoDriver::setupDone() const
{
    // While a setup process runs, the folder isn't looked at, so one created midway doesn't count
    // as the end. Without a started setup program, the folder alone decides.
    if (setup_ && setup_->started() && setup_->anyRunning())
        return false;
    return files_.exists(QStringLiteral("c:\\tarvel"));
}

void AutoDriver::press(QWidget* w, const char* button)
{
    auto* b = w->findChild<QAbstractButton*>(QLatin1String(button));
    if (!b)
        return;
    // Queued: the window it opens runs its own modal loop outside this tick.
    QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
}

void AutoDriver::tick()
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w)
        return;
    // current_ is a QPointer and turns null when its window is destroyed, so a new window at the
    // same address still counts as a change. A window that comes back after another covered it
    // starts again at stage 0.
    if (w != current_) {
        current_ = w;
        stage_ = 0;
        waitSaid_ = false;
        lastInfo_.clear();
        since_.start();
        // Each window's title is a step, said once (the scanner's window
        // comes and goes over the working window).
        if (!announced_.contains(QPointer<QWidget>(w))) {
            announced_.append(w);
            if (!w->windowTitle().isEmpty())
                say(w->windowTitle());
        }
    }
    // Runs before act(), so the window's last info line is printed ahead of any step that
    // answering it prints.
    progressOf(w);
    act(w);
}

void AutoDriver::act(QWidget* w)
{
    const QString kind = kindOf(w);

    if (kind == QLatin1String("frmUslov")) {
        if (stage_ == 0) {
            if (auto* c = w->findChild<QCheckBox*>(QStringLiteral("Check1")))
                c->setChecked(options_.acceptTerms);
            say(options_.acceptTerms ? QStringLiteral("uslovi koriscenja prihvaceni")
                                     : QStringLiteral("uslovi koriscenja nisu prihvaceni (nedostaje --accept-terms)"));
            press(w, "Command1");
            stage_ = 1;
        }
        return;
    }

    if (kind == QLatin1String("frmUpgType")) {
        if (stage_ == 0) {
            const QString name = QStringLiteral("Option1_%1").arg(options_.type);
            if (auto* o = w->findChild<QAbstractButton*>(name))
                o->setChecked(true);
            press(w, "Command1");
            stage_ = 1;
        }
        return;
    }

    if (kind == QLatin1String("frmServis")) {
        if (stage_ == 0) {
            if (auto* t = w->findChild<QLineEdit*>(QStringLiteral("Text1")))
                t->setText(options_.password);
            press(w, "Command1");
            stage_ = 1;
            // Restarted so that the 100 ms count from the press and not from the window's
            // appearance. The press is only queued here, and an accepted password needs time to
            // close the window.
            since_.start();
        } else if (stage_ == 1 && since_.elapsed() >= 100) {
            // Still open after OK: the password was refused. Cancel, so the
            // upgrade is called off.
            passwordRefused_ = true;
            if (auto* t = w->findChild<QLineEdit*>(QStringLiteral("Text1")))
                t->clear();
            press(w, "Command2");
            stage_ = 2;
        }
        return;
    }

    if (isWorkingWindow(kind)) {
        auto* ok = w->findChild<QAbstractButton*>(QStringLiteral("Command1"));
        if (!ok)
            return;
        // Already pressed. The button has to be seen hidden before the stage returns to 0 and a
        // later showing can be answered; otherwise each tick until then would press it again.
        if (stage_ == 1) {
            if (!ok->isVisible())
                stage_ = 0;
            return;
        }
        if (!ok->isVisible() || !ok->isEnabled())
            return;
        if (!setupDone()) {
            if (!waitSaid_)
                say(QStringLiteral("ceka se kraj programa za instalaciju"));
            waitSaid_ = true;
            return;
        }
        say(QStringLiteral("program za instalaciju je zavrsen: &Ok"));
        press(w, "Command1");
        stage_ = 1;
        return;
    }

    if (kind == QLatin1String("frmFinish")) {
        if (stage_ == 0) {
            finishReached_ = true;
            if (auto* c = w->findChild<QCheckBox*>(QStringLiteral("Check1")))
                c->setChecked(false);
            press(w, "Command1");
            stage_ = 1;
        }
        return;
    }

    // since_ runs from the moment the window came on top, so being covered by another window
    // restarts the wait. The stage check keeps it to one close request.
    if (!isKnown(kind) && since_.elapsed() > unknownTimeoutMs_ && stage_ == 0) {
        say(QStringLiteral("nepoznat prozor zatvoren: ") + kind);
        if (auto* d = qobject_cast<QDialog*>(w))
            QMetaObject::invokeMethod(d, &QDialog::reject, Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(w, &QWidget::close, Qt::QueuedConnection);
        stage_ = 1;
    }
}

void AutoDriver::watchBars(QWidget* w)
{
    const auto boxes = w->findChildren<QFrame*>(QStringLiteral("Picture1"));
    for (QFrame* box : boxes) {
        auto* bar = box->findChild<QLabel*>(QStringLiteral("Label2"));
        // This runs on each tick, so the mark on the label itself limits the installation to once
        // per bar; a new window's label carries no mark yet.
        if (bar && !bar->property("tarvelWatched").toBool()) {
            bar->setProperty("tarvelWatched", true);
            bar->installEventFilter(this);
        }
    }
}

bool AutoDriver::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && progress_) {
        auto* bar = qobject_cast<QLabel*>(watched);
        auto* box = bar ? qobject_cast<QFrame*>(bar->parentWidget()) : nullptr;
        if (box && box->width() > 0) {
            // Status(v) makes the bar v% of the box's outer width, clipped
            // inside the box: a bar that fills the inside is full.
            const int w = bar->width();
            // With a box 200 wide and 196 inside its frame, a bar of 50 gives 25%. A bar of 196
            // would come to 98% by the division, so filling the inside counts as 100.
            int value = w >= box->contentsRect().width() ? 100
                                                          : int(std::lround(100.0 * w / box->width()));
            // A bar one pixel wide still means 0; in a box 100 wide it would otherwise read as 1%.
            if (w <= 1)
                value = 0;
            QWidget* window = box->window();
            auto* info = window ? window->findChild<QLabel*>(QStringLiteral("lblInf")) : nullptr;
            progress_->percent(value, info ? info->text() : QString());
        }
    }
    // The resize is only observed and still reaches the label.
    return QObject::eventFilter(watched, event);
}

void AutoDriver::progressOf(QWidget* w)
{
    if (!progress_)
        return;
    watchBars(w);
    auto* box = w->findChild<QFrame*>(QStringLiteral("Picture1"));
    auto* info = w->findChild<QLabel*>(QStringLiteral("lblInf"));
    const QString text = info ? info->text() : QString();
    // While the bar shows, the info line is the path of the moment.
    if (box && box->isVisible())
        return;
    if (!text.isEmpty() && text != lastInfo_)
        say(text);
    // Remembered even when empty, so the same text is said again if it returns after a blank. The
    // early return above leaves it untouched while the bar shows.
    lastInfo_ = text;
}

}  // namespace app
