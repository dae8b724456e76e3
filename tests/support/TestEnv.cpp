// What the sandbox does alike on both systems; TestEnvSystem.cpp in linux/
// and windows/ holds the rest.
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString TestEnv::root() const { return dir_.path(); }
QString TestEnv::home() const { return root() + "/home"; }
QString TestEnv::bin() const { return root() + "/bin"; }

void TestEnv::setEnv(const char* name, const QByteArray& value)
{
    Saved s{name, std::nullopt};
    // An unset variable stays nullopt, distinct from one set to empty, so that restoring removes
    // it again.
    if (qEnvironmentVariableIsSet(name))
        s.value = qgetenv(name);
    saved_.append(s);
    qputenv(name, value);
}

void TestEnv::restoreEnv()
{
    // Newest first: a variable changed from A to B to C goes back to B, then A.
    for (auto it = saved_.crbegin(); it != saved_.crend(); ++it) {
        if (it->value)
            qputenv(it->name.constData(), *it->value);
        else
            qunsetenv(it->name.constData());
    }
    saved_.clear();
}

QStringList TestEnv::recorded(const QString& name) const
{
    const QByteArray data = readFile(root() + "/" + name + ".log");
    QStringList lines = QString::fromLocal8Bit(data).split('\n');
    for (QString& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    // "a\n--\n" splits into "a", "--" and an empty piece, dropped here; a missing log thus gives
    // an empty list.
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
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
