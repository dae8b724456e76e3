// Windows command lines, split by the platform's rules (those of
// CommandLineToArgvW). Splitting, joining the words back by the same rules
// and splitting again gives the same words; and no split invents a word out
// of blanks and tabs alone.
#include "FuzzCheck.h"
#include "platform/linux/LinuxPrograms.h"

#include <QStringList>

namespace {

// One word quoted the way CommandLineToArgvW reads it back: bare when it
// holds no blank or quote, else in quotes with each run of backslashes before
// a quote (or the closing quote) doubled and each quote escaped.
QString quoted(const QString& w)
{
    if (!w.isEmpty() && !w.contains(u' ') && !w.contains(u'\t') && !w.contains(u'"'))
        return w;
    QString out = QStringLiteral("\"");
    qsizetype backslashes = 0;
    for (const QChar c : w) {
        if (c == u'\\') {
            ++backslashes;
        } else if (c == u'"') {
            out += QString(backslashes * 2 + 1, u'\\') + u'"';
            backslashes = 0;
            continue;
        } else {
            out += QString(backslashes, u'\\');
            backslashes = 0;
        }
        if (c != u'\\')
            out += c;
    }
    out += QString(backslashes * 2, u'\\') + u'"';
    return out;
}

// The program name takes quotes but no escapes, so it is quoted only where
// it holds a blank (a name with a quote cannot be written back).
QString joined(const QStringList& words)
{
    QStringList out{words.first().contains(u' ') || words.first().contains(u'\t') || words.first().isEmpty()
                        ? u'"' + words.first() + u'"'
                        : words.first()};
    for (qsizetype i = 1; i < words.size(); ++i)
        out << quoted(words.at(i));
    return out.join(u' ');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList words = platform::splitCommandLine(line);
    // Only blanks and tabs separate (a line end is a character of a word).
    if (QString(line).remove(u' ').remove(u'\t').isEmpty())
        FUZZ_CHECK(words.isEmpty(), fuzz::shown(line));
    if (words.isEmpty() || words.first().contains(u'"'))
        return 0;
    const QString again = joined(words);
    const QStringList back = platform::splitCommandLine(again);
    FUZZ_CHECK(back == words, fuzz::shown(line) + " -> " + fuzz::shown(again) + " -> " +
                                  fuzz::shown(back.join(QChar(0x2423))) + " vs " + fuzz::shown(words.join(QChar(0x2423))));
    return 0;
}
