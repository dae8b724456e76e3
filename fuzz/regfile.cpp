// The .reg file the launcher writes for `wine reg import`. For any value
// (its name and text with quotes, backslashes, line breaks, any code-page
// byte), a value the file carries reads back the same through the
// launcher's own reading of Wine's registry text, and a value it cannot
// carry is refused by name, never written.
#include "FuzzCheck.h"
#include "platform/linux/UserReg.h"
#include "platform/linux/WineRegistry.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

using namespace platform;

const QString kKey = QStringLiteral("Control Panel\\International");

// The value lines of the one key in the file, read as the same lines of a
// user.reg section of that key.
std::optional<UserRegFile> asUserReg(const QByteArray& file)
{
    FUZZ_CHECK(file.startsWith("\xff\xfe") && file.size() % 2 == 0, fuzz::shown(file));
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(file.constData() + 2),
                                            (file.size() - 2) / 2);
    const QString head = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\") + kKey +
                         QStringLiteral("]\r\n");
    FUZZ_CHECK(text.startsWith(head) && text.endsWith(QLatin1String("\r\n\r\n")), fuzz::shown(text));
    QString values = text.mid(head.size());
    values.chop(2);
    values.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return UserRegFile::parse(QByteArray(UserRegFile::kHeader) + "\n\n[Control Panel\\\\International] 0\n" +
                              values.toUtf8());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    QList<NamedValue> values;
    static const quint32 kTypes[] = {REG_SZ, REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_MULTI_SZ};
    while (in.remaining_bytes() > 0 && values.size() < 4) {
        NamedValue v;
        v.name = QString::fromUtf8(QByteArray::fromStdString(in.ConsumeRandomLengthString(16)));
        v.value.type = in.PickValueInArray(kTypes);
        v.value.data = QByteArray::fromStdString(in.ConsumeRandomLengthString(48));
        if (v.value.type == REG_DWORD)
            v.value.data = v.value.data.leftJustified(4, '\0', true);
        // One value of a name: the file sets each name once.
        if (std::none_of(values.begin(), values.end(),
                         [&v](const NamedValue& o) { return o.name.compare(v.name, Qt::CaseInsensitive) == 0; }))
            values << v;
    }
    QList<FileError> refused;
    const QByteArray file = WineRegistry::regFile(kKey, values, &refused);
    const std::optional<UserRegFile> read = asUserReg(file);
    FUZZ_CHECK(read, fuzz::shown(file));
    for (const NamedValue& v : values) {
        const bool wasRefused =
            std::any_of(refused.begin(), refused.end(), [&v](const FileError& e) { return e.path == v.name; });
        const std::optional<RegValue> back = read->value(kKey, v.name);
        QByteArray want = v.value.data;
        if ((v.value.type == REG_SZ || v.value.type == REG_EXPAND_SZ) && want.endsWith('\0'))
            want.chop(1);
        if (wasRefused) {
            FUZZ_CHECK(!back, fuzz::shown(v.name));
            continue;
        }
        // A string type's terminating NUL is Windows's own, not the text's.
        QByteArray got = back ? back->data : QByteArray();
        if ((v.value.type == REG_SZ || v.value.type == REG_EXPAND_SZ) && got.endsWith('\0'))
            got.chop(1);
        FUZZ_CHECK(back && back->type == v.value.type && got == want,
                   fuzz::shown(v.name) + " " + fuzz::shown(v.value.data) + " -> " +
                       (back ? fuzz::shown(back->data) : QStringLiteral("none")) + "\n" +
                       fuzz::shown(read->bytes()));
    }
    return 0;
}
