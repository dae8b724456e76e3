/*
 * Runs an Xvfb process for the object's lifetime and points DISPLAY at it, so that programs
 * started afterwards inherit the screen. start launches the process, waits for the display number
 * it prints, and sets the variable only once that number has parsed; the destructor stops the
 * process and removes the variable.
 */
#include "VirtualDisplay.h"

#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>

namespace platform {

VirtualDisplay::~VirtualDisplay()
{
    if (xvfb_ && xvfb_->state() != QProcess::NotRunning) {
        xvfb_->terminate();
        if (!xvfb_->waitForFinished(3000)) {
            xvfb_->kill();
            xvfb_->waitForFinished(1000);
        }
    }
    // name_ is set only when start succeeded, so a failed attempt leaves DISPLAY as it was.
    if (!name_.isEmpty())
        qunsetenv("DISPLAY");
}

bool VirtualDisplay::sessionHasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

std::unique_ptr<VirtualDisplay> VirtualDisplay::start(QString* error)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        if (error)
            *error = QStringLiteral("program Xvfb nije instaliran (paket xvfb)");
        return nullptr;
    }
    std::unique_ptr<VirtualDisplay> d(new VirtualDisplay);
    d->xvfb_ = std::make_unique<QProcess>();
    QProcess& p = *d->xvfb_;
    p.setProgram(xvfb);
    // It tells the display it took on standard output once it is ready;
    // only local connections, and it ends when the launcher does.
    p.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1024x768x24")});
    p.setStandardErrorFile(QProcess::nullDevice());
    p.setStandardInputFile(QProcess::nullDevice());
    // Runs in the child before Xvfb replaces it. The kernel ties this signal to the thread that
    // started the child, so that thread must live as long as the display.
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    p.start();
    QByteArray out;
    if (p.waitForStarted(10000)) {
        // The number may come in pieces, so reading goes on to the line end; 15 seconds of silence
        // or the end of Xvfb stops it. A line of 99 gives the name ":99".
        while (!out.contains('\n') && p.waitForReadyRead(15000))
            out += p.readAllStandardOutput();
    }
    bool ok = false;
    const int number = out.trimmed().toInt(&ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("program Xvfb nije pokrenuo virtuelni ekran");
        return nullptr;  // the destructor ends what started
    }
    d->name_ = QStringLiteral(":") + QString::number(number);
    qputenv("DISPLAY", d->name_.toLocal8Bit());
    return d;
}

}  // namespace platform
