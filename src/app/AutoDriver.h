// Answers the launcher's own windows in an unattended run, from the outside:
// a timer looks at the modal window on top every 50 ms and acts on it by its
// object name, the way an operator would:
//
//   frmUslov    ticks Check1 only when the terms are accepted, then Command1
//   frmUpgType  selects Option1_<type>, then Command1
//   frmServis   types the password into Text1 and presses Command1; when the
//               window stays open (wrong password) it presses Command2
//   frmIns1, frmUPG, frmREI
//               press "&Ok" (Command1) once it shows, the setup program and
//               every process it started have ended, and C:\tarvel exists
//   frmFinish   clears Check1 (no read-me viewer) and presses Command1
//
// frmSearch and frmBB close themselves. Every press is queued, so the window
// that it opens gets its own modal loop in which the timer keeps running.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace platform { class Files; class ProgramHandle; }

namespace app {

// Progress of the working windows on standard output: one line per step and
// the percentage of each loop in tens; on a terminal, one line that updates
// itself with the percentage and the path of the moment.
class ProgressPrinter {
public:
    // print: one whole line; overwrite: the terminal's updating line (without
    // its end), empty to clear it. Without overwrite, lines are printed.
    ProgressPrinter(std::function<void(const QString&)> print,
                    std::function<void(const QString&)> overwrite = {});

    void step(const QString& text);              // "korak: <text>"
    void percent(int value, const QString& path);  // a loop's bar
    void clearLine();                            // before another line is printed
    void endLoop();

private:
    std::function<void(const QString&)> print_;
    std::function<void(const QString&)> overwrite_;
    int lastTen_ = -1;     // the last tens printed of this loop
    int lastValue_ = -1;
    bool lineShown_ = false;
};

class AutoDriver : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool acceptTerms = false;
        int type = 0;
        QString password;
    };

    AutoDriver(Options options, platform::Files& files, ProgressPrinter* progress = nullptr,
               QObject* parent = nullptr);
    ~AutoDriver() override;

    // The setup program as the launcher started it (null until then).
    void setSetupHandle(std::shared_ptr<platform::ProgramHandle> handle);

    void start(int intervalMs = 50);
    void stop();

    // One look at the window on top (the timer calls it).
    void tick();

    bool finishReached() const { return finishReached_; }
    bool passwordRefused() const { return passwordRefused_; }

    // A window that the driver does not know, left open this long, is closed
    // as cancelled (30 s).
    void setUnknownWindowTimeout(int ms) { unknownTimeoutMs_ = ms; }

protected:
    // Each width the bar of a working window takes (every loop's percentage,
    // however fast the loop).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act(QWidget* w);
    void progressOf(QWidget* w);
    void watchBars(QWidget* w);
    bool setupDone() const;
    void press(QWidget* w, const char* button);
    void say(const QString& text);

    Options options_;
    platform::Files& files_;
    ProgressPrinter* progress_;
    std::shared_ptr<platform::ProgramHandle> setup_;
    QTimer* timer_ = nullptr;

    QPointer<QWidget> current_;
    QList<QPointer<QWidget>> announced_;
    int stage_ = 0;
    QElapsedTimer since_;
    bool waitSaid_ = false;
    QString lastInfo_;
    bool finishReached_ = false;
    bool passwordRefused_ = false;
    int unknownTimeoutMs_ = 30000;
};

}  // namespace app
