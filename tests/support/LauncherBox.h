// A sandbox for the suites that run the built launcher as a program: a
// TestEnv, a copy of the built medium in a folder with a blank in its name
// (_Start beside its files, and the fault-injecting launcher as
// _Start-faults when a suite has one), and runs of the medium's programs
// with their output collected.
#pragma once

#include "TestEnv.h"

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

struct LauncherResult {
    int code = -1;        // -1: ended by a signal, or did not start or end in time
    bool killed = false;  // ended by a signal
    QString out, err;
};

// The run, for a failed check's message.
QString describe(const LauncherResult& r);

// The exit code checked, the run evaluated once (QVERIFY2 builds its message
// on success too, which would start the launcher a second time).
#define RUN_IS(r, expected)                                              \
    do {                                                                 \
        const LauncherResult once_ = (r);                                \
        QVERIFY2(once_.code == (expected), qPrintable(describe(once_))); \
    } while (false)

struct LauncherBox {
    // faultsExe: the fault-injecting launcher to put beside _Start, if any.
    explicit LauncherBox(const QString& faultsExe = {});

    TestEnv env;
    const QString medium;
    const bool ready;  // the medium was copied

    // A path under the prefix's drive C ("tarvel/Prog").
    QString c(const QString& rel) const { return env.driveC() + '/' + rel; }
    // The launcher's run log, wherever the prefix keeps its local settings.
    QString runLogFile() const;
    QString runLogText() const { return QString::fromUtf8(TestEnv::readFile(runLogFile())); }
    bool journal() const;
    QByteArray journalText() const;

    // Starts a program of the medium without the suites' display platform,
    // with a short setup program (`extra` adds to or overrides the
    // environment). `unprivileged` runs it as a user who is not root when
    // the tests run as root, so that modes hold as they do for the operator.
    std::unique_ptr<QProcess> launch(const QString& program, const QStringList& args,
                                     const QMap<QString, QString>& extra = {}, bool unprivileged = false) const;
    // Writes `input`, closes standard input and waits for the end (killed
    // after `timeoutMs`).
    static LauncherResult finish(QProcess& p, const QByteArray& input = {}, int timeoutMs = 240000);
    LauncherResult run(const QString& program, const QStringList& args, const QMap<QString, QString>& extra = {},
                       bool unprivileged = false, const QByteArray& input = {}) const;
    // The fault-injecting launcher, stopped with SIGKILL at the journal line
    // `at` (TARVEL_FAULT_KILL_AT).
    LauncherResult killedAt(const QStringList& args, const QString& at, const QMap<QString, QString>& extra = {}) const;

    // Programs a killed launcher left running (its setup program), by their
    // command line naming the medium: waited for, or killed.
    void waitForLeftovers() const;
    void killLeftovers() const;
};
