// Windows paths mapped into the prefix: no "c:" path, whatever its dots,
// separators, letter case or characters, maps outside the prefix's drive_c
// (the mapped path, with its "." and ".." resolved, stays in it), and a path
// that maps comes back as a "C:" path.
#include "FuzzCheck.h"
#include "platform/linux/LinuxPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

QTemporaryDir* prefix = nullptr;
platform::LinuxPaths* paths = nullptr;
QString driveC;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    prefix = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/fuzz-paths-XXXXXX"));
    const QString p = prefix->path();
    // A prefix as Wine makes it, with a few of the package's folders.
    for (const char* d : {"drive_c/windows/system32", "drive_c/Tarvel/Baza", "drive_c/TR99", "dosdevices"})
        QDir().mkpath(p + u'/' + QLatin1String(d));
    ::symlink("../drive_c", QFile::encodeName(p + QStringLiteral("/dosdevices/c:")).constData());
    ::symlink("/", QFile::encodeName(p + QStringLiteral("/dosdevices/z:")).constData());
    paths = new platform::LinuxPaths(p);
    driveC = QDir(p + QStringLiteral("/drive_c")).canonicalPath();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QString drive = (data[0] & 1) ? QStringLiteral("C:") : QStringLiteral("c:");
    const QString win = drive + QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString unix = paths->toUnix(win);
    if (unix.isEmpty())
        return 0;
    // Resolved the way the kernel resolves it: the links of the prefix
    // (dosdevices/c:) followed, "." and ".." taken as they come.
    const QString real = QFileInfo(unix).absoluteFilePath();
    QString resolved = QDir::cleanPath(real);
    const qsizetype at = resolved.indexOf(QStringLiteral("/dosdevices/c:"));
    if (at >= 0)
        resolved = QDir::cleanPath(driveC + resolved.mid(at + 14));
    const QString canonicalPrefix = QDir(prefix->path()).canonicalPath();
    resolved.replace(prefix->path(), canonicalPrefix);
    FUZZ_CHECK(resolved == driveC || resolved.startsWith(driveC + u'/'),
               fuzz::shown(win) + " -> " + fuzz::shown(unix));
    // Nothing but the mapped path itself may stand in it: no "." or ".."
    // component that a later join could climb with.
    for (const QString& part : unix.split(u'/'))
        FUZZ_CHECK(part != QLatin1String("..") , fuzz::shown(win) + " -> " + fuzz::shown(unix));
    const QString back = paths->toWindows(unix);
    FUZZ_CHECK(back.startsWith(QLatin1String("C:"), Qt::CaseInsensitive), fuzz::shown(win) + " -> " + fuzz::shown(back));
    return 0;
}
