/*
 * Takes a desktop entry apart in steps that build on each other. readEntry hands back values raw,
 * unescapeValue resolves their backslash pairs, and parseExec splits an unescaped Exec value. The
 * order matters because quoted Exec text carries two layers of escaping: "\\$x" in the file is
 * "\$x" after unescapeValue and the argument $x after parseExec.
 */
#include "DesktopEntry.h"

#include "TestEnv.h"

// The value unescaping of a Desktop Entry file.
QString unescapeValue(const QString& v)
{
    QString out;
    for (qsizetype i = 0; i < v.size(); ++i) {
        // Each pair is consumed whole, so \\s gives a backslash and an s, not a backslash and a
        // blank. A lone backslash at the end stays as it is.
        if (v.at(i) == u'\\' && i + 1 < v.size()) {
            const QChar n = v.at(++i);
            if (n == u's') out += u' ';
            else if (n == u'n') out += u'\n';
            else if (n == u't') out += u'\t';
            else if (n == u'r') out += u'\r';
            else if (n == u'\\') out += u'\\';
            else { out += u'\\'; out += n; }
        } else {
            out += v.at(i);
        }
    }
    return out;
}

// An Exec value (already unescaped) split into its arguments; nullopt for a
// line the rules do not allow (a stray field code, a bad escape, an open quote).
std::optional<QStringList> parseExec(const QString& exec)
{
    QStringList argv;
    QString cur;
    // inArg is kept apart from cur so that "" yields an empty argument while a run of blanks
    // yields none.
    bool inArg = false, quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        // Tested before the quote state, so %% gives one % inside quotes too.
        if (c == u'%') {
            if (i + 1 >= exec.size() || exec.at(i + 1) != u'%')
                return std::nullopt;
            cur += u'%';
            inArg = true;
            ++i;
            continue;
        }
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\') {
                if (i + 1 >= exec.size())
                    return std::nullopt;
                const QChar n = exec.at(++i);
                if (n != u'"' && n != u'`' && n != u'$' && n != u'\\')
                    return std::nullopt;
                cur += n;
            } else {
                cur += c;
            }
            continue;
        }
        if (c == u' ' || c == u'\t') {
            if (inArg)
                argv << cur;
            cur.clear();
            inArg = false;
        } else if (c == u'"') {
            if (inArg)  // quoting must take in a whole argument
                return std::nullopt;
            quoted = true;
            inArg = true;
        } else {
            if (QStringLiteral("\\`$\"'<>~|&;*?#()").contains(c))
                return std::nullopt;  // reserved outside quotes
            cur += c;
            inArg = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArg)
        argv << cur;
    return argv;
}

QMap<QString, QString> readEntry(const QString& file, bool* ok)
{
    QMap<QString, QString> keys;
    const QStringList lines = QString::fromUtf8(TestEnv::readFile(file)).split(u'\n');
    *ok = !lines.isEmpty() && lines.first() == "[Desktop Entry]";
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& l = lines.at(i);
        if (l.isEmpty() || l.startsWith(u'#'))
            continue;
        // A later group header has no = and an empty key has it at 0; both clear *ok, but reading
        // goes on. A repeated key keeps its last value.
        const qsizetype eq = l.indexOf(u'=');
        if (eq <= 0) {
            *ok = false;
            continue;
        }
        keys.insert(l.left(eq), l.mid(eq + 1));
    }
    return keys;
}
