#include "WineRegional.h"

#include "DurableFile.h"
#include "LinuxPaths.h"
#include "LinuxRegistry.h"
#include "Platform.h"
#include "StateFile.h"
#include "Wine.h"
#include "WineRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <locale.h>

namespace platform::regional {
namespace {

constexpr qint64 kRecordLimit = qint64{64} * 1024;

// The C library's C.UTF-8 data (Debian's libc-bin).
const QString kUtf8Data = QStringLiteral("/usr/lib/locale/C.utf8");

}  // namespace

QString recordFile(const QString& prefix) { return prefix + QStringLiteral("/.tarvel04-regional"); }

QByteArray format(const Record& r)
{
    QByteArray out = "locale=" + r.locale.toUtf8() + '\n' + "key=" + r.key.toUtf8() + '\n';
    for (const auto& [name, text] : r.values)
        out += "value=" + name.toUtf8() + '=' + text.toUtf8() + '\n';
    return out;
}

std::optional<Record> parse(const QByteArray& text)
{
    Record r;
    for (const auto& [key, value] : statefile::namedLines(text)) {
        if (key == QLatin1String("locale")) {
            r.locale = value;
        } else if (key == QLatin1String("key")) {
            r.key = value;
        } else if (key == QLatin1String("value")) {
            const qsizetype at = value.indexOf(QLatin1Char('='));
            if (at > 0)
                r.values.append({value.left(at), value.mid(at + 1)});
        }
    }
    // Only what the writer could have written is a record: a field that
    // ends in a stray "\r" (a line ended "\r\r\n") would not read back the
    // same once written again.
    if (!acceptable(r))
        return std::nullopt;
    return r;
}

std::optional<Record> read(const QString& prefix, bool* exists)
{
    const std::optional<QByteArray> data = durable::read(recordFile(prefix), kRecordLimit);
    if (exists)
        *exists = data.has_value() || QFileInfo::exists(recordFile(prefix));
    if (!data)
        return std::nullopt;
    return parse(*data);
}

bool acceptable(const Record& r, Failure* error)
{
    const auto refuse = [error](Reason why, const QString& name = {}) {
        return fail(error, {why, name, {}, {}, Reason::None, {}});
    };
    // A line end inside a field starts another line; a "\r" at a line's end
    // is taken for part of a Windows line end.
    const auto breaks = [](const QString& s) { return s.contains(QLatin1Char('\n')) || s.endsWith(QLatin1Char('\r')); };
    if (r.locale.isEmpty() || r.key.isEmpty())
        return refuse(Reason::RecordIncomplete);
    if (breaks(r.locale) || breaks(r.key))
        return refuse(Reason::RecordKeyBreaksLine);
    for (const auto& [name, text] : r.values) {
        if (name.contains(QLatin1Char('\n')) || breaks(text))
            return refuse(Reason::RecordValueBreaksLine, name);
        if (name.isEmpty() || name.contains(QLatin1Char('=')))
            return refuse(Reason::RecordNameUnwritable, name);
    }
    return true;
}

bool write(const QString& prefix, const Record& r, Failure* error)
{
    if (!acceptable(r, error))
        return false;
    return durable::write(recordFile(prefix), format(r), error);
}

const QString kPackageLocale = QStringLiteral("sr_RS.UTF-8@latin");

bool remove(const QString& prefix) { return QFile::remove(recordFile(prefix)) || !QFileInfo::exists(recordFile(prefix)); }

QString pinnedLocale(const QString& prefix)
{
    const std::optional<Record> r = read(prefix);
    return r ? r->locale : kPackageLocale;
}

bool available(const QString& locale)
{
    if (locale.isEmpty())
        return false;
    const locale_t l = ::newlocale(LC_ALL_MASK, locale.toLocal8Bit().constData(), locale_t(0));
    if (l == locale_t(0))
        return false;
    ::freelocale(l);
    return true;
}

QString standInFolder(const QString& prefix, const QString& locale, bool make, bool evenWhereGenerated)
{
    if ((!evenWhereGenerated && available(locale)) || locale.isEmpty() || locale.contains(QLatin1Char('/')) ||
        !QFileInfo(kUtf8Data).isDir())
        return {};
    const QString folder = prefix + QStringLiteral("/.tarvel04-locale");
    const QString link = folder + QLatin1Char('/') + locale;
    if (!make || QFileInfo(link).symLinkTarget() == kUtf8Data)
        return folder;
    QDir().mkpath(folder);
    QFile::remove(link);
    return QFile::link(kUtf8Data, link) ? folder : QString();
}

QStringList environmentWords(const QString& prefix)
{
    const QString locale = pinnedLocale(prefix);
    QStringList words{QStringLiteral("LC_ALL=") + locale, QStringLiteral("LANG=") + locale};
    if (const QString standIn = standInFolder(prefix, locale); !standIn.isEmpty())
        words << QStringLiteral("LOCPATH=") + standIn;
    return words;
}

QStringList lastingEnvironmentWords(const QString& prefix)
{
    const QString locale = pinnedLocale(prefix);
    QStringList words{QStringLiteral("LC_ALL=") + locale, QStringLiteral("LANG=") + locale};
    if (const QString standIn = standInFolder(prefix, locale, true, true); !standIn.isEmpty())
        words << QStringLiteral("LOCPATH=") + standIn;
    return words;
}

QStringList changed(const Record& r, const QList<QPair<QString, std::optional<QString>>>& found)
{
    QStringList out;
    for (const auto& [name, text] : r.values) {
        bool same = false;
        for (const auto& [foundName, foundText] : found)
            if (foundName.compare(name, Qt::CaseInsensitive) == 0)
                same = foundText && *foundText == text;
        if (!same)
            out << name;
    }
    return out;
}

std::optional<Found> current(const QString& prefix, const Record& r, Failure* error)
{
    const LinuxPaths paths(prefix);
    auto text = [](const std::optional<RegValue>& v) -> std::optional<QString> {
        if (!v || v->type != REG_SZ)
            return std::nullopt;
        QByteArray bytes = v->data;
        if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
            bytes.truncate(nul);
        return codepage::decode(bytes);
    };
    Found found;
    if (wine::program().isEmpty() || !wine::serverRunning(prefix)) {
        // The server wrote its copy when it ended; the file is the registry.
        const LinuxRegistry file(paths);
        for (const auto& [name, wanted] : r.values)
            found.append({name, text(file.queryValue(r.key, name))});
        return found;
    }
    Failure why;
    const std::optional<QList<NamedValue>> values = WineRegistry(paths).readKey(r.key, &why);
    if (!values) {
        fail(error, why);
        return std::nullopt;
    }
    for (const auto& [name, wanted] : r.values) {
        std::optional<QString> t;
        for (const NamedValue& v : *values)
            if (v.name.compare(name, Qt::CaseInsensitive) == 0)
                t = text(v.value);
        found.append({name, t});
    }
    return found;
}

}  // namespace platform::regional
