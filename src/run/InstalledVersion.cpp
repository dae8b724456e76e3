/*
 * Turns the installed version's record into text and back, and moves it to and from the prefix.
 * Writing takes the version from the medium and the time from the clock, formats them and hands
 * the bytes to the durable write; reading goes the other way through the parser. Both find the
 * file through the same path helper.
 */
#include "InstalledVersion.h"

#include "Catalogue.h"

#include "Medium.h"
#include "platform/DurableFile.h"
#include "platform/StateFile.h"

namespace run::installed {
namespace {

// The record is a few short lines; anything longer is not one.
constexpr qint64 kRecordLimit = 4096;

// A value stays on its line.
QString oneLine(QString s)
{
    // A line end inside a value would start a line of its own, so a version "2.1", line feed,
    // "run=x" is written as "2.1 run=x".
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

}  // namespace

QString recordFile(const QString& prefix) { return prefix + QStringLiteral("/.tarvel04-installed"); }

std::optional<QString> mediumVersion(const platform::Files& files, const QString& aPath)
{
    const auto content = files.readFile(aPath + QStringLiteral("\\Verzija.txt"));
    if (!content)
        return std::nullopt;
    return run::medium::versionText(*content);
}

QByteArray format(const Record& r)
{
    QString text = QStringLiteral("version=") + oneLine(r.version) + QLatin1Char('\n') + QStringLiteral("run=") +
                   oneLine(r.run) + QLatin1Char('\n');
    if (r.time.isValid())
        text += QStringLiteral("time=") + r.time.toUTC().toString(Qt::ISODate) + QLatin1Char('\n');
    return text.toUtf8();
}

Record parse(const QByteArray& text)
{
    Record r;
    // A missing key leaves its field empty, or the time invalid, so a partial record still reads.
    for (const auto& [key, value] : platform::statefile::namedLines(text)) {
        if (key == QLatin1String("version"))
            r.version = value;
        else if (key == QLatin1String("run"))
            r.run = value;
        else if (key == QLatin1String("time"))
            r.time = QDateTime::fromString(value, Qt::ISODate);
    }
    return r;
}

bool write(platform::Workstation& ws, const QString& aPath, const QString& run, QString* error)
{
    Record r;
    // An unreadable version file does not stop the record: the version is left empty, while run
    // and time are still kept.
    r.version = mediumVersion(*ws.files, aPath).value_or(QString());
    r.run = run;
    r.time = QDateTime::currentDateTimeUtc();
    platform::Failure why;
    return run::withWords(platform::durable::write(recordFile(ws.paths->prefix()), format(r), &why), why, error);
}

std::optional<Record> read(const QString& prefix, bool* exists)
{
    const auto data = platform::statefile::readTail(recordFile(prefix), kRecordLimit, exists);
    if (!data)
        return std::nullopt;
    return parse(*data);
}

}  // namespace run::installed
