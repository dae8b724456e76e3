/*
 * Keeps the current user's registry values in the user.reg of a Wine prefix. A write first asks
 * whether the prefix's Wine server runs: if so the value is handed to `wine reg add`, otherwise
 * the file is loaded, changed in memory and saved whole. Reads take the file in both cases.
 * Nothing is cached between calls, so each one sees the file and the server as they are then.
 */
#include "LinuxRegistry.h"

#include "BoundedRead.h"

#include "LinuxFiles.h"
#include "LinuxPaths.h"
#include "UserReg.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

const QString kNotRegistry = QStringLiteral(
    "Fajl registra %1 nije u ocekivanom obliku (prvi red nije \"WINE REGISTRY Version 2\").\n"
    "Fajl nije menjan.");
const QString kCannotRead = QStringLiteral("Fajl registra %1 nije moguce procitati: %2");
const QString kCannotWrite = QStringLiteral("Fajl registra %1 nije moguce upisati: %2");
const QString kWineFailed = QStringLiteral("Upis u registar preko programa wine nije uspeo: %1");

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Missing is kept apart from the two failures because only it lets a writer begin a fresh file.
// After Unreadable or NotRegistry the writers stop, so a file that could not be understood is not
// replaced.
enum class Load { Ok, Missing, Unreadable, NotRegistry };

Load load(const QString& file, std::optional<UserRegFile>* out, QString* error)
{
    const ReadResult read = readBounded(QFile::encodeName(file), limits::kRegistry);
    // Comes before the general failure test, so an absent file sets no error text.
    if (read.status == ReadStatus::Missing)
        return Load::Missing;
    if (!read.ok()) {
        setError(error, kCannotRead.arg(file, readFailureText(read)));
        return Load::Unreadable;
    }
    const QByteArray& bytes = read.data;
    *out = UserRegFile::parse(bytes);
    if (!*out) {
        setError(error, kNotRegistry.arg(file));
        return Load::NotRegistry;
    }
    return Load::Ok;
}

// The architecture line of a new file: the one of the prefix's system.reg
// when there is one (Wine refuses a prefix whose files disagree).
QByteArray archLine(const QString& prefix)
{
    // Only its head is read: the line sits among the first few.
    const ReadResult head =
        readBounded(QFile::encodeName(prefix + "/system.reg"), 4096, {.cutAtLimit = true});
    // The read's status is not looked at: without data the split gives one empty line, no line
    // matches, and the default below applies.
    const QList<QByteArray> lines = head.data.split('\n');
    for (qsizetype i = 0; i < 20 && i < lines.size(); ++i) {
        const QByteArray l = lines.at(i).trimmed();
        if (l.startsWith("#arch="))
            return l;
    }
#if defined(__x86_64__) || defined(__aarch64__)
    return "#arch=win64";
#else
    return "#arch=win32";
#endif
}

bool save(const QString& file, const UserRegFile& reg, QString* error)
{
    // The result is ignored on purpose of order: if the folder is still not there, the write below
    // fails and its errno gives the message.
    QDir().mkpath(QFileInfo(file).path());
    int err = 0;
    if (!LinuxFiles::writeUnix(QFile::encodeName(file), reg.bytes(), &err)) {
        setError(error, kCannotWrite.arg(file, QString::fromLocal8Bit(::strerror(err))));
        return false;
    }
    return true;
}

QString wineProgram() { return QStandardPaths::findExecutable(QStringLiteral("wine")); }

// `wine reg add <args>` in the prefix, waited for; never through a shell.
bool wineReg(const QString& prefix, const QStringList& args, QString* error)
{
    const QString wine = wineProgram();
    if (wine.isEmpty()) {
        setError(error, kWineFailed.arg(QStringLiteral("program wine nije pronadjen")));
        return false;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without this, wine would work on the prefix of the inherited environment, or its default
    // one, instead of the prefix whose server was found running.
    env.insert(QStringLiteral("WINEPREFIX"), prefix);
    // Silences Wine's debug messages, which would otherwise mix into the output quoted in the
    // error below.
    env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(wine, QStringList{QStringLiteral("reg"), QStringLiteral("add")} + args);
    if (!p.waitForStarted(10000)) {
        setError(error, kWineFailed.arg(p.errorString()));
        return false;
    }
    // Ends the program's standard input, so that a question from it meets end of file instead of
    // waiting for an answer.
    p.closeWriteChannel();
    // The wait blocks the caller, for up to 60 seconds after a start of up to 10.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(1000);
        setError(error, kWineFailed.arg(QStringLiteral("program nije zavrsio na vreme")));
        return false;
    }
    // The exit status is tested as well, since the exit code means nothing after a crash.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        setError(error, kWineFailed.arg(QString::fromLocal8Bit(p.readAll()).trimmed()));
        return false;
    }
    return true;
}

qint64 now() { return QDateTime::currentSecsSinceEpoch(); }

}  // namespace

LinuxRegistry::LinuxRegistry(const LinuxPaths& paths) : paths_(paths) {}

QString LinuxRegistry::fileName() const { return paths_.prefix() + "/user.reg"; }

bool LinuxRegistry::serverRunning() const
{
    struct stat st;
    if (::stat(QFile::encodeName(paths_.prefix()).constData(), &st) != 0)
        return false;
    // Wine names the server's folder after the prefix's device and inode in hexadecimal. With user
    // id 1000, device 2051 and inode 6699 this gives /tmp/.wine-1000/server-803-1a2b/lock. stat
    // follows links, so a prefix reached through a link gives the same name.
    const QByteArray lock = "/tmp/.wine-" + QByteArray::number(::getuid()) + "/server-" +
                            QByteArray::number(quint64(st.st_dev), 16) + '-' +
                            QByteArray::number(quint64(st.st_ino), 16) + "/lock";
    // Opened without O_CREAT: no lock file means no server, and the look leaves nothing behind.
    const int fd = ::open(lock.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Zeroed start and length mean the whole file, from its first byte to its end.
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    // F_GETLK only asks and takes no lock. The kernel changes l_type to F_UNLCK when nothing
    // stands in the way; if it leaves a lock there, another process holds the file. A failed query
    // counts as no server.
    const bool held = ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

bool LinuxRegistry::createKey(const QString& subkey, QString* error)
{
    const QString key = UserRegFile::normalizeKey(subkey);
    if (serverRunning())
        return wineReg(paths_.prefix(), {"HKCU\\" + key, QStringLiteral("/f")}, error);
    std::optional<UserRegFile> reg;
    switch (load(fileName(), &reg, error)) {
    case Load::Missing:
        reg = UserRegFile::fresh(archLine(paths_.prefix()));
        break;
    case Load::Ok:
        // An existing key returns before the save, so the file is not rewritten. The empty key,
        // the root itself, goes on to be created and saved.
        if (reg->hasKey(key) && !key.isEmpty())
            return true;  // a key with keys below it exists, in Wine's file too
        break;
    default:
        return false;
    }
    reg->createKey(key, now());
    return save(fileName(), *reg, error);
}

bool LinuxRegistry::keyExists(const QString& subkey) const
{
    std::optional<UserRegFile> reg;
    // A missing or unreadable file also gives false, with no reason told.
    if (load(fileName(), &reg, nullptr) != Load::Ok)
        return false;
    return reg->hasKey(subkey);
}

bool LinuxRegistry::setValue(const QString& subkey, const QString& name, const RegValue& value, QString* error)
{
    const QString key = UserRegFile::normalizeKey(subkey);
    if (serverRunning()) {
        // The running server owns the registry: hand the value to it.
        QStringList args{"HKCU\\" + key};
        // reg names the key's default value by /ve; an empty name after /v would not do.
        args << (name.isEmpty() ? QStringList{QStringLiteral("/ve")} : QStringList{QStringLiteral("/v"), name});
        switch (value.type) {
        case REG_SZ:
        case REG_EXPAND_SZ:
            // A program argument ends at its first NUL, so such a value would arrive cut short; it
            // is refused instead.
            if (value.data.contains('\0')) {
                setError(error, kWineFailed.arg(QStringLiteral("vrednost sadrzi znak NUL")));
                return false;
            }
            args << QStringLiteral("/t") << (value.type == REG_SZ ? QStringLiteral("REG_SZ") : QStringLiteral("REG_EXPAND_SZ"))
                 << QStringLiteral("/d") << codepage::decode(value.data);
            break;
        case REG_DWORD: {
            quint32 d = 0;
            // The bytes are little-endian, so the loop starts at the highest: 10 27 00 00 becomes
            // 0x2710, passed as "10000". Missing high bytes count as zero, empty data gives 0, and
            // bytes past the fourth are ignored.
            for (int i = qMin<int>(3, int(value.data.size()) - 1); i >= 0; --i)
                d = (d << 8) | uchar(value.data[i]);
            args << QStringLiteral("/t") << QStringLiteral("REG_DWORD") << QStringLiteral("/d") << QString::number(d);
            break;
        }
        case REG_BINARY:
            args << QStringLiteral("/t") << QStringLiteral("REG_BINARY") << QStringLiteral("/d")
                 << QString::fromLatin1(value.data.toHex());
            break;
        default:
            setError(error, kWineFailed.arg(QStringLiteral("tip vrednosti nije podrzan")));
            return false;
        }
        // Overwrites an existing value without asking, as nobody could answer.
        args << QStringLiteral("/f");
        return wineReg(paths_.prefix(), args, error);
    }
    std::optional<UserRegFile> reg;
    switch (load(fileName(), &reg, error)) {
    case Load::Missing:
        reg = UserRegFile::fresh(archLine(paths_.prefix()));
        break;
    case Load::Ok:
        break;
    // load has already set the error; saving now would replace the existing file.
    default:
        return false;
    }
    reg->setValue(key, name, value, now());
    return save(fileName(), *reg, error);
}

std::optional<RegValue> LinuxRegistry::queryValue(const QString& subkey, const QString& name) const
{
    // While a server runs, the file is what it last saved (it saves on its
    // own every little while and when it ends).
    std::optional<UserRegFile> reg;
    // Missing file, unreadable file and absent value all come back as nullopt.
    if (load(fileName(), &reg, nullptr) != Load::Ok)
        return std::nullopt;
    return reg->value(subkey, name);
}

}  // namespace platform
