// The Linux sandbox: a Wine prefix, a home and a desktop of the test's own.
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

// Builds a small Wine prefix and home under the temporary folder, then points the environment at
// them until the destructor puts it back. Scripts written to bin() are found by name through PATH,
// and a recorder's log lands where recorded() reads it.
TestEnv::TestEnv()
{
    QDir().mkpath(driveC() + "/windows");
    QDir().mkpath(prefix() + "/dosdevices");
    // The relative target resolves from dosdevices, so c: leads to this prefix's drive_c.
    QFile::link("../drive_c", prefix() + "/dosdevices/c:");
    QFile::link("/", prefix() + "/dosdevices/z:");
    QDir().mkpath(desktop());
    QDir().mkpath(home() + "/.config");
    QDir().mkpath(bin());

    setEnv("WINEPREFIX", prefix().toLocal8Bit());
    setEnv("HOME", home().toLocal8Bit());
    setEnv("XDG_CONFIG_HOME", (home() + "/.config").toLocal8Bit());
    setEnv("PATH", (bin() + ":").toLocal8Bit() + qgetenv("PATH"));
}

// Runs before the members are destroyed, so the variables are back before dir_ removes the folder.
TestEnv::~TestEnv() { restoreEnv(); }

QString TestEnv::prefix() const { return root() + "/prefix"; }
QString TestEnv::driveC() const { return prefix() + "/drive_c"; }
QString TestEnv::desktop() const { return home() + "/Desktop"; }

QString TestEnv::writeScript(const QString& name, const QByteArray& body)
{
    const QString path = bin() + "/" + name;
    writeFile(path, body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther);
    return path;
}

QString TestEnv::writeRecorder(const QString& name, int exitCode)
{
    const QString log = root() + "/" + name + ".log";
    // The quoted "$@" keeps blanks within an argument: a call with "a b" and "c" logs "a b", "c"
    // and "--".
    QByteArray body = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log.toLocal8Bit() +
                      "'; done\necho -- >> '" + log.toLocal8Bit() + "'\nexit " +
                      QByteArray::number(exitCode) + "\n";
    return writeScript(name, body);
}

QList<qint64> TestEnv::processesNaming(const QString& text)
{
    QList<qint64> found;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 n = pid.toLongLong(&ok);
        // Skips entries that are no process id, such as "self".
        if (!ok || n == ::getpid())
            continue;
        QFile f("/proc/" + pid + "/cmdline");
        // A process that ended since the listing fails to open and is passed over.
        if (f.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(f.readAll()).contains(text))
            found.append(n);
    }
    return found;
}
