// Wine's registry file (user.reg) as the launcher edits it where Wine is
// absent. A file whose first line is not the header is refused; a file that
// parses writes back byte for byte; one value set, written and parsed again
// reads back as set; every key the launcher did not touch keeps its bytes.
#include "FuzzCheck.h"
#include "platform/linux/UserReg.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

using platform::RegValue;
using platform::UserRegFile;

QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QList<QByteArray> out;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', start);
        if (nl < 0)
            nl = bytes.size() - 1;
        out.append(bytes.mid(start, nl - start + 1));
        start = nl + 1;
    }
    return out;
}

// Whether a key header line names `key`, as the file's own reading decides.
bool names(const QByteArray& header, const QString& key)
{
    std::optional<UserRegFile> one = UserRegFile::parse(QByteArray(UserRegFile::kHeader) + "\n" + header);
    return one && !one->createKey(key, 0);
}

// The sections of keys other than `key`, in order, each with its lines.
QByteArray untouched(const QByteArray& bytes, const QString& key)
{
    QByteArray out;
    bool skipping = false;
    for (const QByteArray& l : linesOf(bytes)) {
        if (l.startsWith('[')) {
            skipping = names(l, key);
            // The blank line before a key's header goes with that key.
            if (skipping && out.endsWith("\n\n"))
                out.chop(1);
        }
        if (!skipping)
            out += l.endsWith('\n') ? l : l + '\n';
    }
    return out;
}

QString text(FuzzedDataProvider& in, size_t most)
{
    return QString::fromUtf8(QByteArray::fromStdString(in.ConsumeRandomLengthString(most)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const QString key = text(in, 40);
    const QString name = text(in, 20);
    RegValue v;
    static const quint32 kTypes[] = {platform::REG_SZ, platform::REG_EXPAND_SZ, platform::REG_BINARY,
                                     platform::REG_DWORD, platform::REG_MULTI_SZ, 0, 11};
    v.type = in.PickValueInArray(kTypes);
    v.data = QByteArray::fromStdString(in.ConsumeRandomLengthString(40));
    const QByteArray file = QByteArray::fromStdString(in.ConsumeRemainingBytesAsString());

    std::optional<UserRegFile> f = UserRegFile::parse(file);
    const QByteArray firstLine = file.left(file.indexOf('\n') < 0 ? file.size() : file.indexOf('\n'));
    const bool headed = firstLine == UserRegFile::kHeader || firstLine == QByteArray(UserRegFile::kHeader) + '\r';
    FUZZ_CHECK(f.has_value() == headed, fuzz::shown(firstLine));
    if (!f)
        return 0;
    FUZZ_CHECK(f->bytes() == file, fuzz::shown(file));
    if (UserRegFile::normalizeKey(key).isEmpty())
        return 0;

    f->setValue(key, name, v, 1765000000);
    const QByteArray written = f->bytes();
    std::optional<UserRegFile> again = UserRegFile::parse(written);
    FUZZ_CHECK(again && again->bytes() == written, fuzz::shown(written));
    const std::optional<RegValue> back = again->value(key, name);
    FUZZ_CHECK(back && back->type == v.type && back->data == v.data,
               fuzz::shown(key) + " " + fuzz::shown(name) + " " + fuzz::shown(v.data) + " -> " +
                   (back ? fuzz::shown(back->data) : QStringLiteral("none")) + "\n" + fuzz::shown(written));
    FUZZ_CHECK(untouched(file, key) == untouched(written, key), fuzz::shown(file) + "\n->\n" + fuzz::shown(written));
    return 0;
}
