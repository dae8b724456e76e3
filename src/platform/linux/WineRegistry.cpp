/*
 * Reads and writes the current user's registry by running Wine's `reg` tool and parsing what it
 * prints. setValues() is the main path: regFile() puts the values into one .reg text, import()
 * hands it to Wine, and readKey() fetches the key again to compare what was taken. Writing goes
 * through ready(), which may set the prefix up first; keyExists() and queryValue() leave an
 * unprepared prefix as it is. Import, key reads and value queries are tried a second time after
 * the server has ended.
 */
#include "WineRegistry.h"

#include "LinuxPaths.h"
#include "UserReg.h"
#include "Wine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QRegularExpression>

#include <algorithm>
#include <unistd.h>

namespace platform {
namespace {

// The registry write through Wine failed for `why`.
Failure throughWine(Reason why)
{
    return {Reason::RegistryThroughWine, {}, {}, {}, why, {}};
}

QString hkcu(const QString& subkey) { return QStringLiteral("HKCU\\") + UserRegFile::normalizeKey(subkey); }

quint32 typeOf(const QString& name)
{
    static const QHash<QString, quint32> types{{"REG_SZ", REG_SZ},         {"REG_EXPAND_SZ", REG_EXPAND_SZ},
                                               {"REG_BINARY", REG_BINARY}, {"REG_DWORD", REG_DWORD},
                                               {"REG_MULTI_SZ", REG_MULTI_SZ}, {"REG_NONE", REG_NONE}};
    // An unknown name gives a number that no case of parseValueLine() matches, so its line is
    // skipped.
    return types.value(name, quint32(-1));
}

// A value as a read-back failure names it; empty for none.
QString shown(const std::optional<RegValue>& v)
{
    if (!v)
        return {};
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
    QByteArray w = written.data;
    // Brings the written value to the form in which it is read back. A DWORD is padded or cut to
    // four bytes: a written 01 is compared as 01 00 00 00.
    if ((w.endsWith('\0')) && (written.type == REG_SZ || written.type == REG_EXPAND_SZ))
        w.chop(1);
    if (written.type == REG_DWORD)
        w = w.leftJustified(4, '\0', true);
    return w == read->data;
}

}  // namespace

WineRegistry::WineRegistry(const LinuxPaths& paths) : paths_(paths) {}

// Can take minutes, since boot() sets up a prefix that Wine has not run in yet. Call it before a
// write, not before a mere look.
bool WineRegistry::ready(Failure* error) const
{
    if (wine::program().isEmpty()) {
        return fail(error, throughWine(Reason::WineMissing));
    }
    return wine::boot(paths_.prefix(), progress_, error);
}

// The list begins with the key; the words `reg add` are not in it. An empty list means the value
// was refused and *error holds the reason. No shell reads the words, so nothing is quoted.
QStringList WineRegistry::addArguments(const QString& key, const QString& name, const RegValue& value, Failure* error)
{
    QStringList args{hkcu(key)};
    args << (name.isEmpty() ? QStringList{QStringLiteral("/ve")} : QStringList{QStringLiteral("/v"), name});
    switch (value.type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        QByteArray data = value.data;
        if (data.endsWith('\0'))
            data.chop(1);
        // Only the one terminating NUL was removed. Another one inside would end the string early
        // on a command line, so such a value is refused.
        if (data.contains('\0')) {
            fail(error, throughWine(Reason::ValueHasNul));
            return {};
        }
        args << QStringLiteral("/t") << (value.type == REG_SZ ? QStringLiteral("REG_SZ") : QStringLiteral("REG_EXPAND_SZ"))
             << QStringLiteral("/d") << codepage::decode(data);
        break;
    }
    case REG_DWORD: {
        quint32 d = 0;
        // Puts the little-endian bytes together from the highest down: 10 27 00 00 gives 0x2710,
        // passed as "10000". Fewer than four bytes count as zero-extended, none at all gives 0,
        // and bytes after the fourth are ignored.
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
        fail(error, throughWine(Reason::ValueTypeUnsupported));
        return {};
    }
    // Overwrites an existing value without a question, which nobody could answer.
    args << QStringLiteral("/f");
    return args;
}

namespace {

// "    <name>    <TYPE>    <data>", one value a line; the default value's
// name is "(Default)". False for any other line, and for a kind the launcher
// never reads.
bool parseValueLine(const QString& l, NamedValue* out)
{
    // The name is matched as short as possible, so the first type word after four spaces ends it,
    // and data with runs of spaces stays whole. The data part may be missing, as it is for an
    // empty string.
    static const QRegularExpression line(QStringLiteral("^    (.*?)    (REG_[A-Z_]+)(?:    (.*))?$"));
    const QRegularExpressionMatch m = line.match(l);
    if (!m.hasMatch())
        return false;
    const quint32 type = typeOf(m.captured(2));
    const QString data = m.captured(3);
    RegValue v;
    v.type = type;
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        v.data = codepage::encode(data);
        break;
    case REG_DWORD: {
        bool ok = false;
        // Base 0 accepts the "0x" form: "0x2710" becomes 10000, stored below as the bytes 10 27 00
        // 00.
        const quint32 d = data.toUInt(&ok, 0);
        if (!ok)
            return false;
        v.data = QByteArray(4, '\0');
        for (int i = 0; i < 4; ++i)
            v.data[i] = char((d >> (8 * i)) & 0xff);
        break;
    }
    case REG_BINARY:
    case REG_NONE:
        v.data = QByteArray::fromHex(data.toLatin1());
        break;
    // REG_MULTI_SZ ends here too, although typeOf() knows it: to the callers such a value is as
    // good as absent.
    default:
        return false;
    }
    const QString name = m.captured(1);
    *out = {name == QLatin1String("(Default)") ? QString() : name, v};
    return true;
}

QStringList outputLines(const QByteArray& output)
{
    // Takes both line ends, as a carriage return left over would become part of the data.
    static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
    return QString::fromLocal8Bit(output).split(lineEnd);
}

}  // namespace

// Goes by the value's name alone and ignores which key a line stands under, so the output must
// come from a query for that one value. An empty name finds the default value.
std::optional<RegValue> WineRegistry::parseQuery(const QByteArray& output, const QString& name)
{
    for (const QString& l : outputLines(output)) {
        NamedValue v;
        if (parseValueLine(l, &v) && v.name.compare(name, Qt::CaseInsensitive) == 0)
            return v.value;
    }
    return std::nullopt;
}

// nullopt means that the key's own line did not appear, so the output is no answer; an empty list
// means that the key is there and holds no values the parser takes. readKey() and queryValue() ask
// again only in the first case.
std::optional<QList<NamedValue>> WineRegistry::parseKey(const QByteArray& output, const QString& key)
{
    const QString own = QStringLiteral("HKEY_CURRENT_USER\\") + UserRegFile::normalizeKey(key);
    QList<NamedValue> values;
    bool inKey = false, seen = false;
    for (const QString& l : outputLines(output)) {
        if (l.startsWith(QLatin1String("HKEY_"))) {
            // Subkeys are listed by lines that begin in the same way. The comparison with the
            // whole name switches collecting off there, so their values are not mixed in.
            inKey = l.trimmed().compare(own, Qt::CaseInsensitive) == 0;
            seen = seen || inKey;
            continue;
        }
        NamedValue v;
        if (inKey && parseValueLine(l, &v))
            values << v;
    }
    if (!seen)
        return std::nullopt;
    return values;
}

// A value that cannot be expressed is left out and noted in `refused`, while the others still go
// into the file. With no values left, the text still names the key.
QByteArray WineRegistry::regFile(const QString& key, const QList<NamedValue>& values, QList<FileError>* refused)
{
    // Backslash and quote are escaped as the format demands: C:\a becomes "C:\\a". Line breaks are
    // written as \n and \r, since a raw one would end the line in the file.
    auto quoted = [](const QString& text) {
        QString out = QStringLiteral("\"");
        for (const QChar c : text) {
            if (c == u'\\' || c == u'"')
                out += u'\\';
            if (c == u'\n')
                out += QLatin1String("\\n");
            else if (c == u'\r')
                out += QLatin1String("\\r");
            else
                out += c;
        }
        return out + u'"';
    };
    auto hex = [](const QByteArray& bytes) {
        QStringList pairs;
        for (const char b : bytes)
            pairs << QStringLiteral("%1").arg(uchar(b), 2, 16, QLatin1Char('0'));
        return pairs.join(u',');
    };
    QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\") +
                   UserRegFile::normalizeKey(key) + QStringLiteral("]\r\n");
    for (const NamedValue& v : values) {
        QByteArray data = v.value.data;
        if ((v.value.type == REG_SZ || v.value.type == REG_EXPAND_SZ) && data.endsWith('\0'))
            data.chop(1);
        QString line = v.name.isEmpty() ? QStringLiteral("@=") : quoted(v.name) + u'=';
        Reason why = Reason::None;
        switch (v.value.type) {
        case REG_SZ:
            if (data.contains('\0'))
                why = Reason::ValueHasNul;
            line += quoted(codepage::decode(data));
            break;
        case REG_EXPAND_SZ: {
            if (data.contains('\0'))
                why = Reason::ValueHasNul;
            // An expandable string has no quoted form in the format; it is written as UTF-16 bytes
            // with its terminating NUL. "%A" gives hex(2):25,00,41,00,00,00.
            const QString t = codepage::decode(data) + QChar(0);
            line += QStringLiteral("hex(2):") +
                    hex(QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2));
            break;
        }
        case REG_DWORD: {
            quint32 d = 0;
            for (int i = qMin<int>(3, int(data.size()) - 1); i >= 0; --i)
                d = (d << 8) | uchar(data[i]);
            // Eight hex digits, highest first: the bytes 10 27 00 00 give dword:00002710.
            line += QStringLiteral("dword:%1").arg(d, 8, 16, QLatin1Char('0'));
            break;
        }
        case REG_BINARY:
            line += QStringLiteral("hex:") + hex(data);
            break;
        default:
            why = Reason::ValueTypeUnsupported;
        }
        if (why != Reason::None) {
            if (refused)
                refused->append({v.name, throughWine(why), {}});
            continue;
        }
        text += line + QStringLiteral("\r\n");
    }
    text += QStringLiteral("\r\n");
    // The byte order mark tells the reader that the text is UTF-16, low byte first, so names and
    // data do not depend on a code page.
    QByteArray out("\xff\xfe", 2);
    out += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return out;
}

bool WineRegistry::createKey(const QString& subkey, Failure* error)
{
    if (!ready(error))
        return false;
    const wine::Result r = wine::run(paths_.prefix(), {QStringLiteral("reg"), QStringLiteral("add"), hkcu(subkey), QStringLiteral("/f")});
    // The exit code alone is not trusted: a second run has to find the key.
    if (r.finished && r.exitCode == 0 && keyExists(subkey))
        return true;
    return fail(error, below(Reason::RegistryThroughWine, {}, wine::runFailure(r)));
}

bool WineRegistry::keyExists(const QString& subkey) const
{
    if (wine::program().isEmpty() || !wine::booted(paths_.prefix()))
        return false;  // nothing of Wine's registry yet, and looking must not set it up
    const wine::Result r = wine::run(paths_.prefix(), {QStringLiteral("reg"), QStringLiteral("query"), hkcu(subkey)});
    return r.finished && r.exitCode == 0;
}

bool WineRegistry::import(const QByteArray& file, Failure* error) const
{
    // The file goes where Wine reads it by a Windows path: the prefix's own
    // temporary folder, one name for each process.
    static int serial = 0;
    // The counter keeps imports of one process apart, the process number those of several
    // launchers: process 4321 writes tarvel04-4321-1.reg first, then tarvel04-4321-2.reg.
    const QString windows = QStringLiteral("C:\\windows\\temp\\tarvel04-%1-%2.reg").arg(::getpid()).arg(++serial);
    const QString unixFile = paths_.toUnix(windows);
    QDir().mkpath(QFileInfo(unixFile).path());
    QFile f(unixFile);
    // The flush brings out write errors, such as a full disk, before Wine would read a file cut
    // short.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(file) != file.size() || !f.flush()) {
        return fail(error, below(Reason::RegistryThroughWine, {},
                                 {Reason::FileNotWritten, unixFile, {}, f.errorString(), Reason::None, {}}));
    }
    f.close();
    // Runs on both returns below, so the file stays through the second attempt and goes
    // afterwards, whether the import worked or not.
    const auto removeFile = qScopeGuard([&unixFile] { QFile::remove(unixFile); });
    const QStringList args{QStringLiteral("reg"), QStringLiteral("import"), windows};
    wine::Result r = wine::run(paths_.prefix(), args);
    if (!r.finished || r.exitCode != 0) {
        // A start that met the server while it started or ended: once more
        // when it has ended.
        wine::waitForServerEnd(paths_.prefix(), 30000);
        r = wine::run(paths_.prefix(), args, 180000);
    }
    if (r.finished && r.exitCode == 0)
        return true;
    return fail(error, below(Reason::RegistryThroughWine, {}, wine::runFailure(r)));
}

// Does not check for Wine or a prepared prefix: setValues() calls ready() first, and
// regional::current() comes here only while a server runs.
std::optional<QList<NamedValue>> WineRegistry::readKey(const QString& subkey, Failure* error) const
{
    const QStringList args{QStringLiteral("reg"), QStringLiteral("query"), hkcu(subkey)};
    wine::Result r = wine::run(paths_.prefix(), args);
    std::optional<QList<NamedValue>> values;
    if (r.finished && r.exitCode == 0)
        values = parseKey(r.output, subkey);
    // A key that does not exist also lands here, because `reg` fails for it, and so costs the wait
    // and a second run before the error is given.
    if (!values) {
        wine::waitForServerEnd(paths_.prefix(), 30000);
        r = wine::run(paths_.prefix(), args, 180000);
        if (r.finished && r.exitCode == 0)
            values = parseKey(r.output, subkey);
    }
    if (!values)
        fail(error, wine::runFailure(r));
    return values;
}

// True only when each value was read back as written. On false some may still have been written;
// `failed` names those that were not confirmed, by value name.
bool WineRegistry::setValues(const QString& subkey, const QList<NamedValue>& values, QList<FileError>* failed)
{
    QList<FileError> out;
    // Hands the collected errors over on whichever return is taken. It appends, so entries already
    // in the caller's list stay.
    const auto report = qScopeGuard([&out, failed] {
        if (failed)
            failed->append(out);
    });
    // Values that regFile() refused keep their own reason; the common one goes to the rest.
    auto failAll = [&](const Failure& why) {
        for (const NamedValue& v : values)
            if (!std::any_of(out.begin(), out.end(), [&v](const FileError& e) { return e.path == v.name; }))
                out.append({v.name, why, {}});
        return false;
    };
    // Comes before ready(), so that a refused value is on record even if Wine then turns out to be
    // missing.
    const QByteArray file = regFile(subkey, values, &out);
    Failure why;
    if (!ready(&why))
        return failAll(why);
    if (progress_)
        progress_({WaitStep::What::RegistryWrite, UserRegFile::normalizeKey(subkey)});
    if (!import(file, &why))
        return failAll(why);
    // If this read fails there is nothing to compare with, and the values not yet reported go out
    // as ValueNotTaken with NothingReadBack.
    const std::optional<QList<NamedValue>> back = readKey(subkey, &why);
    for (const NamedValue& v : values) {
        if (std::any_of(out.begin(), out.end(), [&v](const FileError& e) { return e.path == v.name; }))
            continue;
        std::optional<RegValue> found;
        // Registry names ignore case, so Wine may give back a name in the spelling it already had.
        for (const NamedValue& b : back.value_or(QList<NamedValue>{}))
            if (b.name.compare(v.name, Qt::CaseInsensitive) == 0)
                found = b.value;
        if (!same(v.value, found))
            out.append({v.name,
                        {Reason::ValueNotTaken, v.name.isEmpty() ? QStringLiteral("(Default)") : v.name,
                         UserRegFile::normalizeKey(subkey), shown(found),
                         found ? Reason::None : Reason::NothingReadBack, shown(v.value)},
                        {}});
    }
    return out.isEmpty();
}

bool WineRegistry::setValue(const QString& subkey, const QString& name, const RegValue& value, Failure* error)
{
    QList<FileError> failed;
    if (setValues(subkey, {{name, value}}, &failed))
        return true;
    return fail(error, failed.value(0).why);
}

// nullopt stands both for a value that is not there and for a query that failed; a caller that
// must tell them apart needs readKey(), which gives a reason.
std::optional<RegValue> WineRegistry::queryValue(const QString& subkey, const QString& name) const
{
    if (wine::program().isEmpty() || !wine::booted(paths_.prefix()))
        return std::nullopt;
    QStringList args{QStringLiteral("reg"), QStringLiteral("query"), hkcu(subkey)};
    args << (name.isEmpty() ? QStringList{QStringLiteral("/ve")} : QStringList{QStringLiteral("/v"), name});
    wine::Result r = wine::run(paths_.prefix(), args);
    // A missing value is an answer (exit 1); one that did not end, or ended
    // well without the key's line, said nothing: asked once more after the
    // server ended.
    if (!r.finished || (r.exitCode == 0 && !parseKey(r.output, subkey))) {
        wine::waitForServerEnd(paths_.prefix(), 30000);
        r = wine::run(paths_.prefix(), args, 180000);
    }
    if (!r.finished || r.exitCode != 0)
        return std::nullopt;
    return parseQuery(r.output, name);
}

}  // namespace platform
