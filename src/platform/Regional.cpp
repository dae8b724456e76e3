// The record of the installation's regional values, the same on both systems.
#include "Regional.h"

#include "DurableFile.h"
#include "StateFile.h"

#include <QFile>
#include <QFileInfo>

namespace platform::regional {
namespace {

constexpr qint64 kRecordLimit = qint64{64} * 1024;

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

bool remove(const QString& prefix) { return QFile::remove(recordFile(prefix)) || !QFileInfo::exists(recordFile(prefix)); }

QString pinnedLocale(const QString& prefix)
{
    const std::optional<Record> r = read(prefix);
    return r ? r->locale : kPackageLocale;
}

QStringList changed(const Record& r, const Found& found)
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

}  // namespace platform::regional
