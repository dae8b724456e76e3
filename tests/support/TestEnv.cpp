#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

TestEnv::TestEnv()
{
    // qgetenv gives an empty array both for an unset variable and for an empty one, so these flags
    // tell the destructor whether to set or unset.
    hadPrefix_ = qEnvironmentVariableIsSet("WINEPREFIX");
    hadHome_ = qEnvironmentVariableIsSet("HOME");
    hadXdg_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    oldPrefix_ = qgetenv("WINEPREFIX");
    oldHome_ = qgetenv("HOME");
    oldXdg_ = qgetenv("XDG_CONFIG_HOME");
    oldPath_ = qgetenv("PATH");

    QDir().mkpath(driveC() + "/windows");
    QDir().mkpath(prefix() + "/dosdevices");
    // A relative target is resolved from the link's own folder, so c: leads from dosdevices to
    // prefix/drive_c.
    QFile::link("../drive_c", prefix() + "/dosdevices/c:");
    QFile::link("/", prefix() + "/dosdevices/z:");
    QDir().mkpath(desktop());
    QDir().mkpath(home() + "/.config");
    QDir().mkpath(bin());

    qputenv("WINEPREFIX", prefix().toLocal8Bit());
    qputenv("HOME", home().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home() + "/.config").toLocal8Bit());
    // The old PATH stays behind bin(), so the scripts can still find the system's tools.
    qputenv("PATH", (bin() + ":" + QString::fromLocal8Bit(oldPath_)).toLocal8Bit());
}

TestEnv::~TestEnv()
{
    auto restore = [](const char* name, bool had, const QByteArray& v) {
        if (had)
            qputenv(name, v);
        else
            qunsetenv(name);
    };
    restore("WINEPREFIX", hadPrefix_, oldPrefix_);
    restore("HOME", hadHome_, oldHome_);
    restore("XDG_CONFIG_HOME", hadXdg_, oldXdg_);
    qputenv("PATH", oldPath_);
}

QString TestEnv::root() const { return dir_.path(); }
QString TestEnv::prefix() const { return root() + "/prefix"; }
QString TestEnv::driveC() const { return prefix() + "/drive_c"; }
QString TestEnv::home() const { return root() + "/home"; }
QString TestEnv::desktop() const { return home() + "/Desktop"; }
QString TestEnv::bin() const { return root() + "/bin"; }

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
    // The shell script holds this path in single quotes, so name must not contain one. A call with
    // the arguments "a b" and c logs the lines a b, c and --.
    const QString log = root() + "/" + name + ".log";
    QByteArray body = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log.toLocal8Bit() +
                      "'; done\necho -- >> '" + log.toLocal8Bit() + "'\nexit " +
                      QByteArray::number(exitCode) + "\n";
    return writeScript(name, body);
}

QStringList TestEnv::recorded(const QString& name) const
{
    const QByteArray data = readFile(root() + "/" + name + ".log");
    QStringList lines = QString::fromLocal8Bit(data).split('\n');
    // The log ends in a newline, which split turns into an empty last entry. A missing log reads
    // as empty and so gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool TestEnv::writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(data) == data.size();
}

QByteArray TestEnv::readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened and an empty one look the same to the caller.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QList<qint64> TestEnv::processesNaming(const QString& text)
{
    QList<qint64> found;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 n = pid.toLongLong(&ok);
        // /proc also holds folders that are not processes; their names do not parse as numbers.
        if (!ok || n == ::getpid())
            continue;
        QFile f("/proc/" + pid + "/cmdline");
        // Arguments in cmdline are separated by NUL bytes, not blanks, so text has to lie within a
        // single argument. A process that ended since the listing fails to open and is left out.
        if (f.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(f.readAll()).contains(text))
            found.append(n);
    }
    return found;
}
