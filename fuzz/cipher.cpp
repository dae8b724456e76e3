// The service password file's cipher. Deciphering any bytes ends with a
// result no longer than the groups it read; enciphering any bytes with any
// key gives three symbols per byte that decipher to the same bytes; and a
// password the authoring tool accepts, written to a file, deciphers from that
// file's first line to its code-page bytes (a refused one writes nothing).
#include "FuzzCheck.h"
#include "LumarKriptModul.h"
#include "PasswordFile.h"
#include "ServiceSecrets.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

namespace {

QTemporaryDir* folder = nullptr;

bool onlySymbols(const QByteArray& line)
{
    for (const char c : line) {
        if (!QByteArray(LumarKriptModul::kSymbols, 10).contains(c))
            return false;
    }
    return true;
}

void roundTrip(const QByteArray& text, const QByteArray& key)
{
    const QByteArray line = LumarKriptModul::Encrypt(text, key);
    if (key.isEmpty()) {
        FUZZ_CHECK(line.isEmpty(), fuzz::shown(line));
        return;
    }
    FUZZ_CHECK(line.size() == 3 * text.size() && onlySymbols(line), fuzz::shown(line));
    const QByteArray back = LumarKriptModul::Decrypt(line, key);
    FUZZ_CHECK(back == text, fuzz::shown(text) + " -> " + fuzz::shown(back));
}

void passwordFile(const QString& password)
{
    const QString target = folder->filePath(QStringLiteral("Info.ini"));
    QFile::remove(target);
    QString error;
    if (!passwordfile::write(target, password, &error)) {
        FUZZ_CHECK(!error.isEmpty() && !QFile::exists(target), fuzz::shown(password));
        return;
    }
    bool encodable = false;
    const QByteArray bytes = platform::codepage::encode(password, &encodable);
    FUZZ_CHECK(encodable, fuzz::shown(password));
    QFile f(target);
    FUZZ_CHECK(f.open(QIODevice::ReadOnly), target);
    const QByteArray data = f.readAll();
    const qsizetype end = data.indexOf('\r');
    FUZZ_CHECK(end >= 0 && data.mid(end) == "\r\n", fuzz::shown(data));
    const QByteArray back = LumarKriptModul::Decrypt(data.left(end), run::cipherKey());
    FUZZ_CHECK(back == bytes, fuzz::shown(password) + " -> " + fuzz::shown(back));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/fuzz-cipher-XXXXXX"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const int mode = in.ConsumeIntegralInRange(0, 3);
    const QByteArray key = mode == 1 ? QByteArray::fromStdString(in.ConsumeRandomLengthString(16))
                                     : run::cipherKey();
    const QByteArray rest = QByteArray::fromStdString(in.ConsumeRemainingBytesAsString());
    switch (mode) {
    case 0: {  // any cipher line: a result, never more than one byte per group
        const QByteArray text = LumarKriptModul::Decrypt(rest, key);
        FUZZ_CHECK(text.size() <= rest.size() / 3 + 1, fuzz::shown(rest));
        break;
    }
    case 1:
    case 2:
        roundTrip(rest, key);
        break;
    case 3:
        passwordFile(QString::fromUtf8(rest));
        break;
    }
    return 0;
}
