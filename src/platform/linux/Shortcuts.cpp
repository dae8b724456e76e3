// Shortcuts on Linux: a desktop entry whose Exec starts the target through
// Wine in this prefix, under the installation's locale.
#include "Shortcuts.h"

#include "DesktopExec.h"
#include "LinuxPrograms.h"
#include "Wine.h"
#include "WineRegional.h"

namespace platform::desktopentry {

namespace {

// One argument of an Exec line: left bare when it holds nothing the Desktop
// Entry rules reserve, else in double quotes with \, ", ` and $ escaped.
QString execArgument(const QString& arg)
{
    static const QString bare = QStringLiteral(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-+.,/:@");
    bool plain = !arg.isEmpty();
    for (QChar c : arg)
        plain = plain && bare.contains(c);
    if (plain)
        return arg;
    QString out = QStringLiteral("\"");
    for (QChar c : arg) {
        if (c == u'\\' || c == u'"' || c == u'`' || c == u'$')
            out += u'\\';
        out += c;
    }
    out += u'"';
    return out;
}

QString execLine(const QStringList& argv)
{
    QStringList quoted;
    for (const QString& a : argv)
        quoted << execArgument(a);
    // A literal "%" would otherwise start a field code.
    return quoted.join(u' ').replace(u'%', QLatin1String("%%"));
}

}  // namespace

// The value escaping of a Desktop Entry file: \\, \n, \t, \r, and \s for a
// leading blank.
QString escapeValue(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\t')
            out += QLatin1String("\\t");
        else if (c == u'\r')
            out += QLatin1String("\\r");
        else if (c == u' ' && i == 0)
            out += QLatin1String("\\s");
        else
            out += c;
    }
    return out;
}

QString unescapeValue(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar n = value.at(++i);
        out += n == u's' ? QChar(u' ') : n == u'n' ? QChar(u'\n') : n == u't' ? QChar(u'\t')
             : n == u'r' ? QChar(u'\r') : n;
    }
    return out;
}

QString execValue(const QStringList& argv)
{
    return escapeValue(execLine(argv));
}

QStringList execWords(const QString& value)
{
    const QString line = unescapeValue(value).replace(QLatin1String("%%"), QLatin1String("%"));
    QStringList words;
    QString word;
    bool inWord = false, quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == u'"')
                quoted = false;
            else if (c == u'\\' && i + 1 < line.size())
                word += line.at(++i);
            else
                word += c;
        } else if (c == u' ') {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            inWord = true;
            if (c == u'"')
                quoted = true;
            else
                word += c;
        }
    }
    if (inWord)
        words << word;
    return words;
}

}  // namespace platform::desktopentry

namespace platform::shortcuts {

using desktopentry::escapeValue;
using desktopentry::execValue;

QString file(const QString& folder, const QString& name)
{
    return folder + u'\\' + name + QStringLiteral(".desktop");
}

bool make(Workstation& ws, const QString& folder, const QString& name, const QString& target,
          const QString& arguments, Failure* error)
{
    // The installation's locale goes with it: Wine started under another one
    // would rewrite the regional values the package reads. It must hold
    // for as long as the shortcut does, whatever becomes of the host's
    // locales.
    QStringList argv{QStringLiteral("env")};
    argv << regional::lastingEnvironmentWords(ws.paths->prefix())
         << QStringLiteral("WINEPREFIX=") + ws.paths->prefix();
    argv << wine::execWords() << QStringLiteral("start");
    const QString unixTarget = ws.paths->toUnix(target);
    QString workFolder;
    if (!unixTarget.isEmpty()) {
        argv << QStringLiteral("/unix") << unixTarget;
        workFolder = unixTarget.section(u'/', 0, -2);
    } else {
        argv << target;
    }
    // The arguments as the target would see them, each kept whole.
    if (!arguments.trimmed().isEmpty())
        argv << splitCommandLine(QStringLiteral("x ") + arguments).mid(1);

    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.0\n");
    text += QStringLiteral("Name=") + escapeValue(name) + u'\n';
    text += QStringLiteral("Exec=") + execValue(argv) + u'\n';
    if (!workFolder.isEmpty())
        text += QStringLiteral("Path=") + escapeValue(workFolder) + u'\n';
    text += QStringLiteral("Terminal=false\n");

    const QString where = file(folder, name);
    if (!ws.files->writeFile(where, text.toUtf8(), error))
        return false;
    return ws.files->setExecutable(where, error);
}

namespace {

// An argument as a Windows command line carries it.
QString commandLineWord(const QString& w)
{
    if (!w.isEmpty() && !w.contains(u' ') && !w.contains(u'\t') && !w.contains(u'"'))
        return w;
    QString out = QStringLiteral("\"");
    qsizetype slashes = 0;
    for (QChar c : w) {
        if (c == u'\\') {
            ++slashes;
        } else if (c == u'"') {
            out += QString(slashes * 2 + 1, u'\\');
            slashes = 0;
        } else {
            out += QString(slashes, u'\\');
            slashes = 0;
        }
        if (c != u'\\')
            out += c;
    }
    out += QString(slashes * 2, u'\\') + u'"';
    return out;
}

}  // namespace

std::optional<Link> read(Workstation& ws, const QString& path)
{
    const std::optional<QByteArray> bytes = ws.files->readFile(path);
    if (!bytes)
        return std::nullopt;
    QString exec, workFolder;
    for (const QString& line : QString::fromUtf8(*bytes).split(u'\n')) {
        if (line.startsWith(QLatin1String("Exec=")))
            exec = line.mid(5);
        else if (line.startsWith(QLatin1String("Path=")))
            workFolder = desktopentry::unescapeValue(line.mid(5));
    }
    const QStringList words = desktopentry::execWords(exec);
    const qsizetype start = words.indexOf(QStringLiteral("start"));
    if (start < 0 || start + 1 >= words.size())
        return std::nullopt;
    Link link;
    qsizetype i = start + 1;
    if (words.at(i) == QLatin1String("/unix") && i + 1 < words.size()) {
        link.target = ws.paths->toWindows(words.at(i + 1));
        i += 2;
    } else {
        link.target = words.at(i++);
    }
    QStringList rest;
    for (; i < words.size(); ++i)
        rest << commandLineWord(words.at(i));
    link.arguments = rest.join(u' ');
    if (!workFolder.isEmpty())
        link.workFolder = ws.paths->toWindows(workFolder);
    return link;
}

}  // namespace platform::shortcuts
