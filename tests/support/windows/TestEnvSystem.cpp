// The Windows sandbox. The workstation is the machine itself (under wine64,
// the fresh prefix scripts/wine-test.sh gives each suite), so the sandbox
// cannot point the launcher elsewhere: it notes what drive C and the
// launcher's own folder held when it was made and takes back, when it goes,
// whatever the test put there. A machine that holds the package is refused
// at the first sandbox, before any test can touch it.
#include "support/TestEnv.h"

#include "WindowsPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <windows.h>
#include <tlhelp32.h>

namespace {

const QString kDriveC = QStringLiteral("C:/");

// %LOCALAPPDATA%\Tarvel04: the run log, the journal and the lock, where
// the platform keeps them.
QString ownFolder() { return platform::WindowsPaths(QString()).prefix(); }

QStringList driveCNames()
{
    return QDir(kDriveC).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

void refuseAMachineWithThePackage()
{
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    for (const QString& place : {QStringLiteral("tarvel"), QStringLiteral("1tarvel"), QStringLiteral("2tarvel"),
                                 QStringLiteral("3tarvel"), QStringLiteral("TR99")})
        if (QFileInfo::exists(kDriveC + place))
            qFatal("TestEnv: C:\\%s is on this machine. The suites install and remove the package on drive C, so "
                   "they run only where it is not (scripts/wine-test.sh gives each suite a fresh Wine prefix).",
                   qPrintable(place));
    if (QFileInfo::exists(ownFolder()))
        qFatal("TestEnv: %s is on this machine (a launcher ran here); the suites run only on a fresh one.",
               qPrintable(QDir::toNativeSeparators(ownFolder())));
}

bool removeAll(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteUser);
    return QFile::remove(path);
}

}  // namespace

TestEnv::TestEnv()
{
    refuseAMachineWithThePackage();
    before_ = driveCNames();
    if (QFileInfo::exists(ownFolder()))
        before_ << ownFolder();
    QDir().mkpath(home());
    QDir().mkpath(bin());
    setEnv("PATH", QDir::toNativeSeparators(bin()).toLocal8Bit() + ";" + qgetenv("PATH"));
}

TestEnv::~TestEnv()
{
    restoreEnv();
    QStringList left;
    for (const QString& name : driveCNames())
        if (!before_.contains(name, Qt::CaseInsensitive) && !removeAll(kDriveC + name))
            left << kDriveC + name;
    if (!before_.contains(ownFolder()) && QFileInfo::exists(ownFolder()) && !removeAll(ownFolder()))
        left << ownFolder();
    // What stays would be the next test's starting point: a package that
    // seems installed, a journal that seems interrupted.
    if (!left.isEmpty())
        qFatal("TestEnv: the test's %s could not be taken back (a program still holds it?).",
               qPrintable(QDir::toNativeSeparators(left.join(QStringLiteral(", ")))));
}

QString TestEnv::prefix() const { return {}; }
QString TestEnv::driveC() const { return QStringLiteral("C:"); }
QString TestEnv::desktop() const { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

QString TestEnv::writeScript(const QString& name, const QByteArray& body)
{
    const QString path = bin() + "/" + name;
    writeFile(path, body);
    return path;
}

// A batch file, which Windows starts by its name on PATH.
QString TestEnv::writeRecorder(const QString& name, int exitCode)
{
    const QByteArray log = QDir::toNativeSeparators(root() + "/" + name + ".log").toLocal8Bit();
    const QByteArray body = "@echo off\r\n:next\r\nif \"%~1\"==\"\" goto end\r\necho %~1>>\"" + log +
                            "\"\r\nshift\r\ngoto next\r\n:end\r\necho -->>\"" + log + "\"\r\nexit /b " +
                            QByteArray::number(exitCode) + "\r\n";
    return writeScript(name + QStringLiteral(".cmd"), body);
}

// By the program file's name: Windows hands out another process's command
// line to no one without reading its memory.
QList<qint64> TestEnv::processesNaming(const QString& text)
{
    QList<qint64> found;
    const HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32W e{};
    e.dwSize = sizeof e;
    for (BOOL more = Process32FirstW(snap, &e); more; more = Process32NextW(snap, &e))
        if (e.th32ProcessID != GetCurrentProcessId() &&
            QString::fromWCharArray(e.szExeFile).contains(text, Qt::CaseInsensitive))
            found.append(qint64(e.th32ProcessID));
    CloseHandle(snap);
    return found;
}
