/*
 * Reads and writes current-user registry values by running Wine's reg program and judging its exit
 * code and text output. A write goes from addArguments, which turns raw bytes into command-line
 * text, through ready, which boots the prefix, to reg add; queryValue then fetches the value and
 * parseQuery turns the text back into bytes for same to compare. Lookups return at once on a
 * prefix that is not booted, so only createKey and setValue can set one up.
 */
#include "WineRegistry.h"

#include "LinuxPaths.h"
#include "UserReg.h"
#include "Wine.h"

#include <QFile>
#include <QRegularExpression>

namespace platform {
namespace {

const QString kWineFailed = QStringLiteral("Upis u registar preko programa wine nije uspeo: %1");
const QString kNotTaken = QStringLiteral(
    "Vrednost %1 u kljucu HKEY_CURRENT_USER\\%2 nije upisana: Wine je posle upisa vratio %3 umesto %4.");

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString hkcu(const QString& subkey) { return QStringLiteral("HKCU\\") + UserRegFile::normalizeKey(subkey); }

// An unknown type name gives 0xFFFFFFFF, which ends in the default case of parseQuery.
quint32 typeOf(const QString& name)
{
    static const QHash<QString, quint32> types{{"REG_SZ", REG_SZ},         {"REG_EXPAND_SZ", REG_EXPAND_SZ},
                                               {"REG_BINARY", REG_BINARY}, {"REG_DWORD", REG_DWORD},
                                               {"REG_MULTI_SZ", REG_MULTI_SZ}, {"REG_NONE", REG_NONE}};
    return types.value(name, quint32(-1));
}

QString shown(const std::optional<RegValue>& v)
{
    if (!v)
        return QStringLiteral("nista");
    if (v->type == REG_SZ || v->type == REG_EXPAND_SZ)
        return '"' + codepage::decode(v->data) + '"';
    return QString::fromLatin1(v->data.toHex());
}

// What the launcher writes and what Wine gives back are the same value. A
// string read back has no terminating NUL; one written with it is the same.
bool same(const RegValue& written, const std::optional<RegValue>& read)
{
    if (!read || read->type != written.type)
        return false;
    // Only one NUL is dropped, matching addArguments, which sends the text without it.
    QByteArray w = written.data;
    if ((w.endsWith('\0')) && (written.type == REG_SZ || written.type == REG_EXPAND_SZ))
        w.chop(1);
    // parseQuery yields four bytes for a DWORD, so a shorter value is padded: a single byte 01
    // compares as 01 00 00 00.
    if (written.type == REG_DWORD)
        w = w.leftJustified(4, '\0', true);
    return w == read->data;
}

}  // namespace

// Only a reference is kept, so paths must outlive this object.
WineRegistry::WineRegistry(const LinuxPaths& paths) : paths_(paths) {}

bool WineRegistry::ready(QString* error) const
{
    if (wine::program().isEmpty()) {
        setError(error, kWineFailed.arg(QStringLiteral("program wine nije pronadjen")));
        return false;
    }
    return wine::boot(paths_.prefix(), progress_, error);
}

// A good result starts with the key, so an empty list can only mean an error; setValue relies on
// that.
QStringList WineRegistry::addArguments(const QString& key, const QString& name, const RegValue& value, QString* error)
{
    QStringList args{hkcu(key)};
    args << (name.isEmpty() ? QStringList{QStringLiteral("/ve")} : QStringList{QStringLiteral("/v"), name});
    switch (value.type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        QByteArray data = value.data;
        if (data.endsWith('\0'))
            data.chop(1);
        // A command-line argument ends at its first NUL, so text with one inside could not arrive
        // whole.
        if (data.contains('\0')) {
            setError(error, kWineFailed.arg(QStringLiteral("vrednost sadrzi znak NUL")));
            return {};
        }
        args << QStringLiteral("/t") << (value.type == REG_SZ ? QStringLiteral("REG_SZ") : QStringLiteral("REG_EXPAND_SZ"))
             << QStringLiteral("/d") << codepage::decode(data);
        break;
    }
    case REG_DWORD: {
        quint32 d = 0;
        // The bytes are little-endian, so the loop begins at the highest: 39 30 00 00 builds
        // 0x3039 and is sent as 12345. Fewer than four bytes count as the low ones, and no bytes
        // give 0.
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
        return {};
    }
    // Without /f, reg asks before it overwrites an existing value.
    args << QStringLiteral("/f");
    return args;
}

std::optional<RegValue> WineRegistry::parseQuery(const QByteArray& output, const QString& name)
{
    // "    <name>    <TYPE>    <data>", one value a line; the default value's
    // name is "(Default)".
    static const QRegularExpression line(QStringLiteral("^    (.*?)    (REG_[A-Z_]+)(?:    (.*))?$"));
    const QString wanted = name.isEmpty() ? QStringLiteral("(Default)") : name;
    const QStringList lines = QString::fromLocal8Bit(output).split(QRegularExpression(QStringLiteral("\r?\n")));
    for (const QString& l : lines) {
        // The name is matched lazily, up to the first four spaces followed by a type, so it may
        // hold spaces itself. A line with Count, REG_DWORD and 0x3039 gives those three parts; one
        // without data still matches and gives an empty string.
        const QRegularExpressionMatch m = line.match(l);
        // Registry names ignore case, so the name asked for may differ in case from the one reg
        // prints.
        if (!m.hasMatch() || m.captured(1).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        const quint32 type = typeOf(m.captured(2));
        const QString data = m.captured(3);
        RegValue v;
        v.type = type;
        switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ:
            // setValue compares these bytes with the ones it was given, so text has to survive
            // codepage::decode followed by codepage::encode; a character that does not makes the
            // write count as failed.
            v.data = codepage::encode(data);
            break;
        case REG_DWORD: {
            bool ok = false;
            // Base 0 lets the prefix decide, so 0x3039 is read as hexadecimal; the loop below
            // stores it low byte first, as 39 30 00 00.
            const quint32 d = data.toUInt(&ok, 0);
            if (!ok)
                return std::nullopt;
            v.data = QByteArray(4, '\0');
            for (int i = 0; i < 4; ++i)
                v.data[i] = char((d >> (8 * i)) & 0xff);
            break;
        }
        case REG_BINARY:
        case REG_NONE:
            v.data = QByteArray::fromHex(data.toLatin1());
            break;
        default:
            return std::nullopt;  // a kind the launcher never reads
        }
        return v;
    }
    return std::nullopt;
}

bool WineRegistry::createKey(const QString& subkey, QString* error)
{
    if (!ready(error))
        return false;
    const wine::Result r = wine::run(paths_.prefix(), {QStringLiteral("reg"), QStringLiteral("add"), hkcu(subkey), QStringLiteral("/f")});
    // An exit code of 0 is not enough: a separate query must also find the key.
    if (r.finished && r.exitCode == 0 && keyExists(subkey))
        return true;
    setError(error, kWineFailed.arg(QString::fromLocal8Bit(r.output).trimmed()));
    return false;
}

bool WineRegistry::keyExists(const QString& subkey) const
{
    if (wine::program().isEmpty() || !wine::booted(paths_.prefix()))
        return false;  // nothing of Wine's registry yet, and looking must not set it up
    const wine::Result r = wine::run(paths_.prefix(), {QStringLiteral("reg"), QStringLiteral("query"), hkcu(subkey)});
    return r.finished && r.exitCode == 0;
}

bool WineRegistry::setValue(const QString& subkey, const QString& name, const RegValue& value, QString* error)
{
    const QStringList args = addArguments(subkey, name, value, error);
    // The arguments are built first, so a value reg cannot carry is refused before ready sets up a
    // prefix.
    if (args.isEmpty() || !ready(error))
        return false;
    const wine::Result r = wine::run(paths_.prefix(), QStringList{QStringLiteral("reg"), QStringLiteral("add")} + args);
    if (!r.finished || r.exitCode != 0) {
        // started is asked first, so that a failed launch is not reported as a timeout.
        const QString why = !r.started    ? QStringLiteral("program wine nije moguce pokrenuti")
                            : !r.finished ? QStringLiteral("program nije zavrsio na vreme")
                                          : QString::fromLocal8Bit(r.output).trimmed();
        setError(error, kWineFailed.arg(why));
        return false;
    }
    const std::optional<RegValue> back = queryValue(subkey, name);
    if (!same(value, back)) {
        setError(error, kNotTaken.arg(name.isEmpty() ? QStringLiteral("(Default)") : name,
                                      UserRegFile::normalizeKey(subkey), shown(back), shown(value)));
        return false;
    }
    return true;
}

std::optional<RegValue> WineRegistry::queryValue(const QString& subkey, const QString& name) const
{
    if (wine::program().isEmpty() || !wine::booted(paths_.prefix()))
        return std::nullopt;
    QStringList args{QStringLiteral("reg"), QStringLiteral("query"), hkcu(subkey)};
    args << (name.isEmpty() ? QStringList{QStringLiteral("/ve")} : QStringList{QStringLiteral("/v"), name});
    const wine::Result r = wine::run(paths_.prefix(), args);
    if (!r.finished || r.exitCode != 0)
        return std::nullopt;
    return parseQuery(r.output, name);
}

}  // namespace platform
