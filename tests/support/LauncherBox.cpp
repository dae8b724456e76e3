/*
 * Runs programs from a private copy of the medium and gathers what they leave behind. launch
 * starts a process, finish feeds it and collects its end, and run joins the two; killedAt is a run
 * with the fault variables set. A killed launcher can leave children behind, which the leftover
 * methods find by the medium's path in their command lines.
 */
#include "LauncherBox.h"

#include "install/InstallFakes.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <unistd.h>

QString describe(const LauncherResult& r)
{
    // out and err go in with one arg() call, so a %4 inside the program's output is not taken for
    // a place marker.
    return QStringLiteral("exit %1%2\n--- out\n%3\n--- err\n%4")
        .arg(r.code)
        .arg(r.killed ? QStringLiteral(" (killed)") : QString())
        .arg(r.out, r.err);
}

namespace {

bool copyMedium(const QString& medium, const QString& faultsExe)
{
    return fakes::copyTree(QStringLiteral(TARVEL_MEDIUM_DIR), medium) &&
           (faultsExe.isEmpty() || QFile::copy(faultsExe, medium + QStringLiteral("/_Start-faults")));
}

}  // namespace

// The members are initialised in the order they are declared: env makes the folder, medium is a
// path in it, and ready is the result of copying there. Reordering them would use a path before it
// exists.
LauncherBox::LauncherBox(const QString& faultsExe)
    : medium(env.root() + QStringLiteral("/CD Tarvel 04")), ready(copyMedium(medium, faultsExe))
{
}

QString LauncherBox::runLogFile() const
{
    QDirIterator it(env.driveC() + QStringLiteral("/users"), {QStringLiteral("launcher.log")}, QDir::Files,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

bool LauncherBox::journal() const { return QFileInfo::exists(env.prefix() + QStringLiteral("/.tarvel04-journal")); }

QByteArray LauncherBox::journalText() const
{
    return TestEnv::readFile(env.prefix() + QStringLiteral("/.tarvel04-journal"));
}

std::unique_ptr<QProcess> LauncherBox::launch(const QString& program, const QStringList& args,
                                              const QMap<QString, QString>& extra, bool unprivileged) const
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove(QStringLiteral("QT_QPA_PLATFORM"));
    e.insert(QStringLiteral("TARVEL_SETUP_DELAY_MS"), QStringLiteral("100"));
    // Applied after the defaults, so a test can override the delay or put the display platform
    // back.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        e.insert(it.key(), it.value());
    p->setProcessEnvironment(e);
    const QString file = medium + QLatin1Char('/') + program;
    if (unprivileged && ::geteuid() == 0) {
        // The process holds its own copy of the environment, so the change has to be set again.
        e.remove(QStringLiteral("XDG_RUNTIME_DIR"));  // root's, which another user cannot use
        p->setProcessEnvironment(e);
        p->start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                        QStringLiteral("--clear-groups"), QStringLiteral("--"), file} +
                                                args);
    } else {
        p->start(file, args);
    }
    return p;
}

LauncherResult LauncherBox::finish(QProcess& p, const QByteArray& input, int timeoutMs)
{
    LauncherResult r;
    // A failed start and a timeout both return the defaults, code -1 with killed false; only a run
    // ended by a signal from elsewhere sets killed.
    if (!p.waitForStarted())
        return r;
    p.write(input);
    // A program that reads to the end of its input would otherwise wait until the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.killed = p.exitStatus() != QProcess::NormalExit;
    r.code = r.killed ? -1 : p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

LauncherResult LauncherBox::run(const QString& program, const QStringList& args, const QMap<QString, QString>& extra,
                                bool unprivileged, const QByteArray& input) const
{
    return finish(*launch(program, args, extra, unprivileged), input);
}

LauncherResult LauncherBox::killedAt(const QStringList& args, const QString& at,
                                     const QMap<QString, QString>& extra) const
{
    // The fault variables go in last and win over the same names in extra. The box must have been
    // made with a faultsExe, or there is no such program to start.
    QMap<QString, QString> e = extra;
    e.insert(QStringLiteral("TARVEL_FAULT_TEST"), QStringLiteral("1"));
    e.insert(QStringLiteral("TARVEL_FAULT_KILL_AT"), at);
    return run(QStringLiteral("_Start-faults"), args, e);
}

void LauncherBox::waitForLeftovers() const
{
    // 600 rounds of 100 ms give up after about a minute without reporting it.
    for (int round = 0; round < 600 && !TestEnv::processesNaming(medium).isEmpty(); ++round)
        QThread::msleep(100);
}

void LauncherBox::killLeftovers() const
{
    for (const qint64 n : TestEnv::processesNaming(medium))
        ::kill(pid_t(n), SIGKILL);
}
