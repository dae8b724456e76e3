/*
 * Reads and edits the current user's registry of one prefix. Every operation that needs user.reg
 * loads and parses it anew, so no parsed copy outlives a call; a write changes the parsed form and
 * `save` then puts the complete file back. Before writing, the code checks for a server on the
 * prefix, and if one runs the change goes out as a `reg add` command instead of touching the file.
 * Reads use the file in both cases.
 */
#include "LinuxRegistry.h"

#include "BoundedRead.h"

#include "LinuxFiles.h"
#include "LinuxPaths.h"
#include "UserReg.h"
#include "Wine.h"
#include "WineRegistry.h"
#include "WineRegional.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

const QString kInternational = QStringLiteral("Control Panel\\International");

// `Missing` stands apart from the failures because writers answer it with a new file. `Unreadable`
// and `NotRegistry` stop them, so a file that exists but cannot be understood is not replaced by
// an empty one.
enum class Load { Ok, Missing, Unreadable, NotRegistry };

// With `Ok`, `*out` holds a value. `Missing` leaves `error` untouched, so a caller that treats it
// as a failure has no reason to show.
Load load(const QString& file, std::optional<UserRegFile>* out, Failure* error)
{
    const ReadResult read = readBounded(QFile::encodeName(file), limits::kRegistry);
    if (read.status == ReadStatus::Missing)
        return Load::Missing;
    if (!read.ok()) {
        fail(error, below(Reason::RegistryNotRead, file, readFailure(read)));
        return Load::Unreadable;
    }
    const QByteArray& bytes = read.data;
    *out = UserRegFile::parse(bytes);
    if (!*out) {
        fail(error, {Reason::RegistryMalformed, file, {}, {}, Reason::None, {}});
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
    const QList<QByteArray> lines = head.data.split('\n');
    for (qsizetype i = 0; i < 20 && i < lines.size(); ++i) {
        const QByteArray l = lines.at(i).trimmed();
        if (l.startsWith("#arch="))
            return l;
    }
#if defined(__x86_64__) || defined(__aarch64__)
    // Without such a line, the architecture this program was built for decides.
    return "#arch=win64";
#else
    return "#arch=win32";
#endif
}

bool save(const QString& file, const UserRegFile& reg, Failure* error)
{
    // When `load` found no file, its folder may be absent too.
    QDir().mkpath(QFileInfo(file).path());
    int err = 0;
    if (!LinuxFiles::writeUnix(QFile::encodeName(file), reg.bytes(), &err))
        return fail(error, errnoFailure(Reason::RegistryNotWritten, file, err));
    return true;
}

qint64 now() { return QDateTime::currentSecsSinceEpoch(); }

}  // namespace

LinuxRegistry::LinuxRegistry(const LinuxPaths& paths) : paths_(paths) {}

QString LinuxRegistry::fileName() const { return paths_.prefix() + "/user.reg"; }

bool LinuxRegistry::serverRunning() const { return wine::serverRunning(paths_.prefix()); }

bool LinuxRegistry::throughServer(const QStringList& args, Failure* error)
{
    const wine::Result r = wine::run(paths_.prefix(), QStringList{QStringLiteral("reg"), QStringLiteral("add")} + args, 60000);
    if (r.finished && r.exitCode == 0)
        return true;
    // What `reg` printed on its standard output.
    const QString said = QString::fromLocal8Bit(r.output).trimmed();
    // The order matters: without a Wine program nothing could have started, so that is named
    // first. Next comes a run that did not start or finish, and only a completed run with a
    // nonzero exit code is explained by what it printed.
    const Failure why = wine::program().isEmpty()   ? Failure{Reason::WineMissing, {}, {}, {}, Reason::None, {}}
                        : !r.started || !r.finished ? wine::runFailure(r)
                                                    : Failure{Reason::WineSaid, {}, {}, said, Reason::None, {}};
    return fail(error, below(Reason::RegistryThroughWine, {}, why));
}

bool LinuxRegistry::createKey(const QString& subkey, Failure* error)
{
    const QString key = UserRegFile::normalizeKey(subkey);
    // `/f` keeps `reg` from stopping to ask for confirmation.
    if (serverRunning())
        return throughServer({"HKCU\\" + key, QStringLiteral("/f")}, error);
    std::optional<UserRegFile> reg;
    switch (load(fileName(), &reg, error)) {
    case Load::Missing:
        reg = UserRegFile::fresh(archLine(paths_.prefix()));
        break;
    case Load::Ok:
        // A key already there needs no write, so the file stays as it is.
        if (reg && reg->hasKey(key) && !key.isEmpty())
            return true;  // a key with keys below it exists, in Wine's file too
        break;
    default:
        return false;
    }
    if (!reg)
        return false;
    reg->createKey(key, now());
    return save(fileName(), *reg, error);
}

bool LinuxRegistry::keyExists(const QString& subkey) const
{
    std::optional<UserRegFile> reg;
    // A file that is missing or fails to load gives the same false as an absent key.
    if (load(fileName(), &reg, nullptr) != Load::Ok || !reg)
        return false;
    return reg->hasKey(subkey);
}

bool LinuxRegistry::setValue(const QString& subkey, const QString& name, const RegValue& value, Failure* error)
{
    const QString key = UserRegFile::normalizeKey(subkey);
    if (serverRunning()) {
        // The running server owns the registry: hand the value to it.
        const QStringList args = WineRegistry::addArguments(key, name, value, error);
        // An empty argument list counts as failure, and no command is run.
        return !args.isEmpty() && throughServer(args, error);
    }
    // Without a server this is a batch of one, so the first entry of `failed` carries the reason.
    QList<FileError> failed;
    if (setValues(subkey, {{name, value}}, &failed))
        return true;
    return fail(error, failed.value(0).why);
}

// Through the file the batch is one load and one save, so a failure of either reports every value.
// Through the server each value stands alone: if the second of three is refused, the first and
// third are still sent and `failed` gains one entry.
bool LinuxRegistry::setValues(const QString& subkey, const QList<NamedValue>& values, QList<FileError>* failed)
{
    const QString key = UserRegFile::normalizeKey(subkey);
    auto failAll = [&](const Failure& why) {
        if (failed)
            for (const NamedValue& v : values)
                failed->append({v.name, why, {}});
        return false;
    };
    if (serverRunning()) {
        bool all = true;
        for (const NamedValue& v : values) {
            Failure why;
            // `setValue` checks for the server again, so if it ends midway the remaining values go
            // to the file.
            if (!setValue(subkey, v.name, v.value, &why)) {
                all = false;
                if (failed)
                    failed->append({v.name, why, {}});
            }
        }
        return all;
    }
    std::optional<UserRegFile> reg;
    Failure why;
    switch (load(fileName(), &reg, &why)) {
    case Load::Missing:
        reg = UserRegFile::fresh(archLine(paths_.prefix()));
        break;
    case Load::Ok:
        break;
    default:
        return failAll(why);
    }
    for (const NamedValue& v : values)
        reg->setValue(key, v.name, v.value, now());
    // This comes after the loop, so the pinned locale is set later than any "LocaleName" among the
    // caller's values.
    if (key.compare(kInternational, Qt::CaseInsensitive) == 0) {
        // Wine rewrites this key at its first start in the prefix, and at any
        // start under another locale, unless "LocaleName" names the locale
        // the programs run under already.
        RegValue locale;
        locale.type = REG_SZ;
        locale.data = codepage::encode(wine::localeNameOf(regional::pinnedLocale(paths_.prefix()).toLocal8Bit()));
        reg->setValue(key, QStringLiteral("LocaleName"), locale, now());
    }
    // `failAll` runs only when `save` returns false, by which time `why` is filled.
    return save(fileName(), *reg, &why) || failAll(why);
}

std::optional<RegValue> LinuxRegistry::queryValue(const QString& subkey, const QString& name) const
{
    // While a server runs, the file is what it last saved (it saves on its
    // own every little while and when it ends).
    std::optional<UserRegFile> reg;
    if (load(fileName(), &reg, nullptr) != Load::Ok || !reg)
        return std::nullopt;
    return reg->value(subkey, name);
}

}  // namespace platform
