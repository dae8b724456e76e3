// The medium's text files (Verzija.txt, Distributeri.txt, ProcitajMe.txt,
// the terms) through the bounded reader and the code page. For any bytes of
// any size up to the limit and any line endings: the reader gives exactly
// the file's bytes, or says it is too large beyond the limit; every byte
// decodes to one character and encodes back to itself; the version is the
// first line without its line end; the distributors' lines, joined by their
// own line ends, give the text back.
#include "FuzzCheck.h"
#include "about/frmAbout.h"
#include "platform/BoundedRead.h"
#include "platform/Platform.h"
#include "run/Medium.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

namespace {

QTemporaryDir* folder = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/fuzz-text-XXXXXX"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const qint64 limit = in.ConsumeIntegralInRange<qint64>(0, 4096);
    const QByteArray bytes = QByteArray::fromStdString(in.ConsumeRemainingBytesAsString());
    const QString file = folder->filePath(QStringLiteral("Verzija.txt"));
    {
        QFile f(file);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(), file);
    }
    const platform::ReadResult r = platform::readBounded(QFile::encodeName(file), limit);
    if (bytes.size() > limit) {
        FUZZ_CHECK(r.status == platform::ReadStatus::TooLarge && r.data.isEmpty(), fuzz::shown(bytes));
        const platform::ReadResult cut = platform::readBounded(QFile::encodeName(file), limit, {.cutAtLimit = true});
        FUZZ_CHECK(cut.ok() && cut.data == bytes.left(limit), fuzz::shown(bytes));
        return 0;
    }
    FUZZ_CHECK(r.ok() && r.data == bytes, fuzz::shown(bytes) + " -> " + fuzz::shown(r.data));

    const QString text = platform::codepage::decode(r.data);
    bool all = false;
    FUZZ_CHECK(text.size() == r.data.size() && platform::codepage::encode(text, &all) == r.data && all,
               fuzz::shown(bytes));

    const QString version = run::medium::versionText(r.data);
    FUZZ_CHECK(!version.contains(u'\r') && text.startsWith(version), fuzz::shown(bytes) + " -> " + fuzz::shown(version));

    // The lines, put back with the line ends found between them, are the text.
    const QStringList lines = frmAbout::splitLines(text);
    QString rebuilt;
    qsizetype pos = 0;
    for (const QString& line : lines) {
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'), fuzz::shown(bytes));
        FUZZ_CHECK(text.mid(pos, line.size()) == line, fuzz::shown(bytes));
        pos += line.size();
        if (text.mid(pos, 2) == QLatin1String("\r\n"))
            pos += 2;
        else if (pos < text.size())
            ++pos;
    }
    FUZZ_CHECK(pos == text.size(), fuzz::shown(bytes));
    return 0;
}
