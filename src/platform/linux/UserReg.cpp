/*
 * Reads and edits Wine registry text kept as a list of lines, with no tree or index: each lookup
 * scans the list again. A key's section runs from its header line to the next header, and its
 * values are looked for only in that span. Reading joins continuation lines and hands them to one
 * parser, which turns file text into code-page or raw bytes; writing goes the opposite way through
 * one formatter. Edits replace or insert whole entries and then stamp the key's times. Line
 * indexes are plain positions, so an insertion or removal invalidates those after it.
 */
#include "UserReg.h"

#include <cstring>

namespace platform {
namespace {

// Strips one line end, LF or CRLF, from a copy. The stored line keeps its own ending, so a file
// with CRLF can be parsed and still be written back unchanged.
QByteArray chomp(QByteArray line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// ASCII digits only, so the digit conversion in unescape cannot fail on a character accepted here.
bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// Parses a Wine-escaped string from text[pos] up to the unescaped `end`
// character; pos is left after it. False when `end` never comes.
bool unescape(const QString& text, qsizetype& pos, QChar end, QString* out)
{
    out->clear();
    while (pos < text.size()) {
        const QChar c = text[pos++];
        if (c == end)
            return true;
        // A backslash that is the very last character has nothing to escape and is kept as it is;
        // the loop then ends without the closing character.
        if (c != '\\' || pos >= text.size()) {
            out->append(c);
            continue;
        }
        const QChar e = text[pos++];
        switch (e.unicode()) {
        case 'a': out->append(QChar(7)); break;
        case 'b': out->append(QChar(8)); break;
        case 'e': out->append(QChar(27)); break;
        case 'f': out->append(QChar(12)); break;
        case 'n': out->append(QChar(10)); break;
        case 'r': out->append(QChar(13)); break;
        case 't': out->append(QChar(9)); break;
        case 'v': out->append(QChar(11)); break;
        // Takes at most four hex digits and stops at the first other character: \x41 gives "A",
        // and \x00e9a gives U+00E9 followed by "a". With no digit at all the x stands for itself.
        case 'x': {
            uint v = 0;
            int n = 0;
            while (n < 4 && pos < text.size() && isHexDigit(text[pos])) {
                v = v * 16 + uint(QString(text[pos]).toUInt(nullptr, 16));
                ++pos;
                ++n;
            }
            if (n == 0)
                out->append('x');
            else
                out->append(QChar(char16_t(v)));
            break;
        }
        default:
            // One to three octal digits: \101 is 1*64 + 0*8 + 1 = 65, "A". The largest, \777, is
            // 511 and fits one UTF-16 unit.
            if (e >= '0' && e <= '7') {
                uint v = uint(e.unicode() - '0');
                for (int n = 1; n < 3 && pos < text.size() && text[pos] >= '0' && text[pos] <= '7'; ++n)
                    v = v * 8 + uint(text[pos++].unicode() - '0');
                out->append(QChar(char16_t(v)));
            } else {
                // Any other escaped character stands for itself. This is how \\, \" and \] come
                // back, and why an escaped `end` does not finish the string.
                out->append(e);
            }
        }
    }
    return false;
}

bool isStringType(quint32 t) { return t == REG_SZ || t == REG_EXPAND_SZ || t == REG_MULTI_SZ; }

QByteArray toUtf16Le(const QString& s)
{
    QByteArray out;
    out.reserve(s.size() * 2);
    for (QChar c : s) {
        out.append(char(c.unicode() & 0xff));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// Works unit by unit, so NULs and surrogate halves pass through. An odd last byte becomes a unit
// of its own with a zero high byte.
QString fromUtf16Le(const QByteArray& b)
{
    QString out;
    for (qsizetype i = 0; i + 1 < b.size(); i += 2)
        out.append(QChar(char16_t(uchar(b[i]) | (uchar(b[i + 1]) << 8))));
    if (b.size() % 2)
        out.append(QChar(char16_t(uchar(b.back()))));
    return out;
}

// Name and value count only when ok is set: a line can fail after its name has already been filled
// in.
struct ParsedLine {
    QString name;
    RegValue value;
    bool ok = false;
};

// One value entry: its name, then its data (continuation lines already joined).
ParsedLine parseValue(const QString& text)
{
    ParsedLine r;
    qsizetype pos = 0;
    // The default value has no name in the file, so r.name stays empty and matches a lookup for
    // the empty name.
    if (text.startsWith('@')) {
        pos = 1;
    } else if (text.startsWith('"')) {
        pos = 1;
        if (!unescape(text, pos, '"', &r.name))
            return r;
    } else {
        return r;
    }
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    if (pos >= text.size() || text[pos] != '=')
        return r;
    ++pos;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    const QString data = text.mid(pos);

    // `quote` is the index of the opening quote in data. The value is set only once the closing
    // quote is found; whatever follows that quote is ignored.
    const auto textValue = [&](quint32 type, qsizetype quote) {
        qsizetype p = quote + 1;
        QString s;
        if (!unescape(data, p, '"', &s))
            return false;
        r.value.type = type;
        r.value.data = codepage::encode(s);
        return true;
    };
    if (data.startsWith('"')) {
        r.ok = textValue(REG_SZ, 0);
    } else if (data.startsWith(QLatin1String("str("))) {
        // For str(2):"x" the "):" is at 5, so the type is the one hex digit at 4 and the opening
        // quote must be at 7.
        const qsizetype close = data.indexOf(QLatin1String("):"));
        bool ok = false;
        const quint32 type = QStringView(data).mid(4, close - 4).toUInt(&ok, 16);
        if (close > 4 && ok && data.size() > close + 2 && data[close + 2] == '"')
            r.ok = textValue(type, close + 2);
    } else if (data.startsWith(QLatin1String("dword:"))) {
        bool ok = false;
        // A number too large for 32 bits clears ok, and the entry counts as unreadable rather than
        // being cut short.
        const quint32 v = data.mid(6).trimmed().toUInt(&ok, 16);
        if (ok) {
            r.value.type = REG_DWORD;
            r.value.data = QByteArray(4, '\0');
            // Lowest byte first, whatever the host's byte order: 12345678 is stored as 78 56 34
            // 12.
            for (int i = 0; i < 4; ++i)
                r.value.data[i] = char((v >> (8 * i)) & 0xff);
            r.ok = true;
        }
    } else if (data.startsWith(QLatin1String("hex"))) {
        quint32 type = REG_BINARY;
        qsizetype start = 0;
        if (data.startsWith(QLatin1String("hex:"))) {
            start = 4;
        } else if (data.startsWith(QLatin1String("hex("))) {
            const qsizetype close = data.indexOf(QLatin1String("):"));
            bool ok = false;
            type = QStringView(data).mid(4, close - 4).toUInt(&ok, 16);
            if (close <= 4 || !ok)
                return r;
            start = close + 2;
        } else {
            return r;
        }
        QByteArray bytes;
        // Empty parts are skipped, so a trailing comma is harmless and "hex:" alone is a valid
        // value of no bytes.
        for (const QString& part : data.mid(start).split(',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const uint b = part.trimmed().toUInt(&ok, 16);
            // One bad byte rejects the whole entry, so a caller never gets partial data.
            if (!ok || b > 0xff)
                return r;
            bytes.append(char(b));
        }
        r.value.type = type;
        // String types are UTF-16LE in this form but code-page bytes in RegValue; valueLine makes
        // the reverse conversion.
        r.value.data = isStringType(type) ? codepage::encode(fromUtf16Le(bytes)) : bytes;
        r.ok = true;
    }
    return r;
}

// The key path of a header line "[A\\B] 123", or empty when it is none.
QString headerKey(const QByteArray& line)
{
    if (!line.startsWith('['))
        return {};
    const QString text = QString::fromUtf8(chomp(line));
    qsizetype pos = 1;
    QString key;
    // The first unescaped "]" ends the path, so a bracket within a key name has to be escaped, as
    // headerLine does. The time after it is not read here.
    if (!unescape(text, pos, ']', &key))
        return {};
    return key;
}

bool sameName(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

QByteArray headerLine(const QString& key, qint64 unixSeconds)
{
    return '[' + UserRegFile::escape(key, "[]") + "] " + QByteArray::number(unixSeconds) + '\n';
}

QByteArray timeLine(qint64 unixSeconds)
{
    // Windows file time: 100-nanosecond steps since 1601, written in hex. Unix second 0 gives
    // 19db1ded53e8000.
    const quint64 ft = (quint64(unixSeconds) + 11644473600ull) * 10000000ull;
    return "#time=" + QByteArray::number(ft, 16) + '\n';
}

}  // namespace

std::optional<UserRegFile> UserRegFile::parse(const QByteArray& bytes)
{
    UserRegFile f;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', start);
        // A last line without LF is taken up to the end of the input, and start then reaches the
        // size and ends the loop.
        if (nl < 0)
            nl = bytes.size() - 1;
        f.lines_.append(bytes.mid(start, nl - start + 1));
        start = nl + 1;
    }
    // Empty input has no lines and is refused too. The header must match exactly apart from its
    // line end.
    if (f.lines_.isEmpty() || chomp(f.lines_.first()) != kHeader)
        return std::nullopt;
    return f;
}

// archLine comes without a line end; it is added here.
UserRegFile UserRegFile::fresh(const QByteArray& archLine)
{
    UserRegFile f;
    f.lines_ << QByteArray(kHeader) + '\n'
             << QByteArray(";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n") << QByteArray("\n")
             << archLine + '\n';
    return f;
}

QByteArray UserRegFile::bytes() const
{
    QByteArray out;
    for (const QByteArray& l : lines_)
        out += l;
    return out;
}

// Leading, trailing and doubled backslashes vanish, so "\A\\B\" and "A\B" name the same key.
QString UserRegFile::normalizeKey(const QString& key)
{
    return key.split('\\', Qt::SkipEmptyParts).join('\\');
}

QByteArray UserRegFile::escape(const QString& text, const char* also)
{
    // The two tables run in parallel: the position of a control character in the first gives its
    // letter in the second.
    static const char kCEscapes[] = "\a\b\t\n\v\f\r\x1b";
    static const char kCLetters[] = "abtnvfre";
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // \x reads up to four digits, so a hex digit that follows would be swallowed. U+00E9 is
        // written \xe9 before "z" but padded to \x00e9 before "a".
        const bool nextIsHex = i + 1 < text.size() && text[i + 1].unicode() < 128 && isHexDigit(text[i + 1]);
        if (c > 127) {
            char buf[16];
            std::snprintf(buf, sizeof buf, nextIsHex ? "\\x%04x" : "\\x%x", unsigned(c));
            out += buf;
        } else if (c < 32) {
            // NUL must not reach strchr, which would match the table's terminator. Characters
            // without a letter go out in octal, padded to three digits before an octal digit: 1
            // followed by "7" becomes \0017, not \17.
            const char* hit = c ? std::strchr(kCEscapes, char(c)) : nullptr;
            char buf[16];
            if (hit)
                std::snprintf(buf, sizeof buf, "\\%c", kCLetters[hit - kCEscapes]);
            else if (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7')
                std::snprintf(buf, sizeof buf, "\\%03o", unsigned(c));
            else
                std::snprintf(buf, sizeof buf, "\\%o", unsigned(c));
            out += buf;
        } else {
            if (c == '\\' || std::strchr(also, char(c)))
                out += '\\';
            out += char(c);
        }
    }
    return out;
}

QByteArray UserRegFile::valueLine(const QString& name, const RegValue& v)
{
    QByteArray line = name.isEmpty() ? QByteArray("@=") : '"' + escape(name, "\"") + "\"=";
    // A NUL within string data rules out the quoted form; such data goes out as hex units below.
    const bool text = isStringType(v.type) && !v.data.contains('\0');
    if (text) {
        if (v.type != REG_SZ)
            line += "str(" + QByteArray::number(v.type, 16) + "):";
        return line + '"' + escape(codepage::decode(v.data), "\"") + "\"\n";
    }
    // A REG_DWORD of another size does not fit the dword form and falls through to hex(4), which
    // keeps its bytes as they are.
    if (v.type == REG_DWORD && v.data.size() == 4) {
        quint32 d = 0;
        for (int i = 3; i >= 0; --i)
            d = (d << 8) | uchar(v.data[i]);
        return line + "dword:" + QByteArray::number(d, 16).rightJustified(8, '0') + '\n';
    }
    const QByteArray bytes = isStringType(v.type) ? toUtf16Le(codepage::decode(v.data)) : v.data;
    line += v.type == REG_BINARY ? QByteArray("hex:") : "hex(" + QByteArray::number(v.type, 16) + "):";
    // Wrapped as Wine wraps it: a line break after the comma past column 76.
    int count = int(line.size());
    // count follows the output column. After `"a"=hex:` (8 columns) each byte with its comma adds
    // 3, so the first break comes after 23 bytes, at 77; later rows start at 2 and hold 25. The
    // last byte has no comma and so no break.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        line += QByteArray::number(uchar(bytes[i]), 16).rightJustified(2, '0');
        count += 2;
        if (i < bytes.size() - 1) {
            line += ',';
            if (++count > 76) {
                line += "\\\n  ";
                count = 2;
            }
        }
    }
    return line + '\n';
}

int UserRegFile::findKey(const QString& key) const
{
    const QString want = normalizeKey(key);
    for (int i = 1; i < lines_.size(); ++i)
        if (lines_[i].startsWith('[') && sameName(normalizeKey(headerKey(lines_[i])), want))
            return i;
    return -1;
}

// The span includes blank lines before the next header; setValue steps back over them when it adds
// a value.
int UserRegFile::sectionEnd(int header) const
{
    for (int i = header + 1; i < lines_.size(); ++i)
        if (lines_[i].startsWith('['))
            return i;
    return int(lines_.size());
}

bool UserRegFile::hasKey(const QString& key) const
{
    const QString want = normalizeKey(key);
    // The empty path is the root, which exists even in a file without keys.
    if (want.isEmpty())
        return true;
    for (int i = 1; i < lines_.size(); ++i) {
        if (!lines_[i].startsWith('['))
            continue;
        const QString k = normalizeKey(headerKey(lines_[i]));
        // The backslash test keeps "A\BC" from counting as a key below "A\B".
        if (sameName(k, want) || (k.size() > want.size() && k[want.size()] == '\\' &&
                                  sameName(k.left(want.size()), want)))
            return true;
    }
    return false;
}

bool UserRegFile::createKey(const QString& key, qint64 unixSeconds)
{
    const QString k = normalizeKey(key);
    // Looks for the key's own header, not hasKey: a parent known only through its subkeys still
    // gets a section.
    if (k.isEmpty() || findKey(k) >= 0)
        return false;
    // Otherwise the blank line added next would merely end this one and not separate the sections.
    if (!lines_.isEmpty() && !lines_.last().endsWith('\n'))
        lines_.last().append('\n');
    // The time line goes directly below the header, the one place where touch looks for it.
    lines_ << QByteArray("\n") << headerLine(k, unixSeconds) << timeLine(unixSeconds);
    return true;
}

std::optional<RegValue> UserRegFile::value(const QString& key, const QString& name) const
{
    const int h = findKey(key);
    if (h < 0)
        return std::nullopt;
    const int end = sectionEnd(h);
    for (int i = h + 1; i < end; ++i) {
        if (!lines_[i].startsWith('"') && !lines_[i].startsWith('@'))
            continue;
        QByteArray joined = chomp(lines_[i]);
        // A trailing backslash continues the entry. It is dropped along with the next line's
        // indentation, and the join never crosses into the next section.
        while (joined.endsWith('\\') && i + 1 < end) {
            joined.chop(1);
            joined += chomp(lines_[++i]).trimmed();
        }
        const ParsedLine p = parseValue(QString::fromUtf8(joined));
        // Entries that cannot be parsed are passed over, and of duplicates the first one wins.
        if (p.ok && sameName(p.name, name))
            return p.value;
    }
    return std::nullopt;
}

// The key must not be empty once normalized. A missing key is created first, so its header can
// then be found; h stays valid because the edits all happen below it.
void UserRegFile::setValue(const QString& key, const QString& name, const RegValue& v, qint64 unixSeconds)
{
    createKey(key, unixSeconds);
    const int h = findKey(key);
    const int end = sectionEnd(h);
    const QByteArray line = valueLine(name, v);
    int lastContent = h;  // where a new value goes: after the key's last non-blank line
    for (int i = h + 1; i < end; ++i) {
        if (!chomp(lines_[i]).trimmed().isEmpty())
            lastContent = i;
        if (!lines_[i].startsWith('"') && !lines_[i].startsWith('@'))
            continue;
        // Remembers where the entry starts, since joining moves i to its last line: an entry on 5
        // to 7 is replaced by removing 7 - 5 + 1 = 3 lines.
        const int first = i;
        QByteArray joined = chomp(lines_[i]);
        while (joined.endsWith('\\') && i + 1 < end) {
            joined.chop(1);
            joined += chomp(lines_[++i]).trimmed();
        }
        const ParsedLine p = parseValue(QString::fromUtf8(joined));
        if (p.ok && sameName(p.name, name)) {
            // The value keeps the spelling of its name, as in Windows.
            lines_.remove(first, i - first + 1);
            lines_.insert(first, valueLine(p.name, v));
            touch(h, unixSeconds);
            return;
        }
        // i may have moved over continuation lines, and a new value must go after them, not in
        // between.
        lastContent = i;
    }
    // An entry added after an unfinished last line would run into it.
    if (!lines_[lastContent].endsWith('\n'))
        lines_[lastContent].append('\n');
    lines_.insert(lastContent + 1, line);
    touch(h, unixSeconds);
}

// The changed key's own time stamps, as Wine keeps them.
void UserRegFile::touch(int header, qint64 unixSeconds)
{
    QByteArray& h = lines_[header];
    // The last bracket, since the key path may itself hold escaped ones. The number is replaced
    // only if the rest is numeric or blank; other text there is left alone.
    const qsizetype close = h.lastIndexOf(']');
    if (close >= 0) {
        const QByteArray tail = chomp(h.mid(close + 1)).trimmed();
        bool numeric = false;
        tail.toLongLong(&numeric);
        if (numeric || tail.isEmpty())
            h = h.left(close + 1) + ' ' + QByteArray::number(unixSeconds) + '\n';
    }
    // A key without a time line directly below its header does not gain one.
    if (header + 1 < lines_.size() && lines_[header + 1].startsWith("#time="))
        lines_[header + 1] = timeLine(unixSeconds);
}

}  // namespace platform
