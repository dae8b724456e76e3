// The lock on Windows: a named mutex of the session, owned while held. The
// system gives an owned mutex up when its owner ends, however it ends, and
// removes it with the last handle. The file (created when missing) holds the
// holder's process id for those who ask who holds it.
#include "FileLock.h"

#include "WinText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QMutex>
#include <QSet>

namespace platform {

namespace {

// "Local\Tarvel04-<hash of the file's full path, letter case aside>": a
// mutex name holds no "\" of its own.
std::wstring mutexName(const QString& file)
{
    const QString full = QDir::toNativeSeparators(QDir::cleanPath(QDir(file).absolutePath())).toLower();
    const QByteArray hash = QCryptographicHash::hash(full.toUtf8(), QCryptographicHash::Sha1).toHex().left(24);
    return (QStringLiteral("Local\\Tarvel04-") + QString::fromLatin1(hash)).toStdWString();
}

// The names this process holds: a mutex owned is owned again by its own
// thread without waiting, and a second lock of this process must be refused
// as one of another process is.
QMutex heldGuard;
QSet<QString> heldHere;

}  // namespace

struct FileLock::Impl {
    HANDLE mutex = nullptr;
    QString name;
};

FileLock::FileLock(QString file) : file_(std::move(file)), d(std::make_unique<Impl>()) {}

FileLock::~FileLock() { unlock(); }

bool FileLock::held() const { return d->mutex != nullptr; }

bool FileLock::tryLock(QString* error)
{
    if (d->mutex)
        return true;
    if (error)
        error->clear();
    const std::wstring name = mutexName(file_);
    QMutexLocker guard(&heldGuard);
    if (heldHere.contains(QString::fromStdWString(name)))
        return false;
    // The file first: a lock that cannot have its file is no lock, as on
    // Linux. It is shared, so that status reads the holder's id from it.
    const win::Handle f(CreateFileW(win::sysPath(file_).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.valid()) {
        if (error)
            *error = win::systemText(GetLastError());
        return false;
    }
    // Not inherited by the programs the launcher starts.
    HANDLE m = CreateMutexW(nullptr, FALSE, name.c_str());
    if (!m) {
        if (error)
            *error = win::systemText(GetLastError());
        return false;
    }
    const DWORD w = WaitForSingleObject(m, 0);
    if (w != WAIT_OBJECT_0 && w != WAIT_ABANDONED) {
        CloseHandle(m);
        return false;
    }
    d->mutex = m;
    d->name = QString::fromStdWString(name);
    heldHere.insert(d->name);
    const QByteArray pid = QByteArray::number(quint64(GetCurrentProcessId()));
    DWORD written = 0;
    SetFilePointer(f.get(), 0, nullptr, FILE_BEGIN);
    WriteFile(f.get(), pid.constData(), DWORD(pid.size()), &written, nullptr);
    SetEndOfFile(f.get());
    return true;
}

void FileLock::unlock()
{
    if (!d->mutex)
        return;
    ReleaseMutex(d->mutex);
    CloseHandle(d->mutex);
    d->mutex = nullptr;
    QMutexLocker guard(&heldGuard);
    heldHere.remove(d->name);
}

qint64 FileLock::holder(const QString& file)
{
    if (GetFileAttributesW(win::sysPath(file).c_str()) == INVALID_FILE_ATTRIBUTES)
        return 0;
    // The mutex is there only while some process has it open; opening it
    // takes nothing.
    HANDLE m = OpenMutexW(SYNCHRONIZE, FALSE, mutexName(file).c_str());
    if (!m)
        return GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : -1;
    CloseHandle(m);
    const win::Handle f(CreateFileW(win::sysPath(file).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.valid())
        return -1;
    char buf[32] = {};
    DWORD got = 0;
    if (!ReadFile(f.get(), buf, sizeof buf - 1, &got, nullptr))
        return -1;
    const qint64 pid = QByteArray(buf, int(got)).trimmed().toLongLong();
    if (pid <= 0)
        return -1;
    // The id is that of a process that still runs, or nobody holds it.
    const win::Handle p(OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid)));
    if (!p.valid())
        return GetLastError() == ERROR_INVALID_PARAMETER ? 0 : -1;
    return WaitForSingleObject(p.get(), 0) == WAIT_TIMEOUT ? pid : 0;
}

}  // namespace platform
