// `wine reg query` output as the launcher reads it: any bytes give an answer
// or none, never a crash; a value found alone (parseQuery) is the one the
// whole key's reading (parseKey) finds under that name when the output is
// one key's; and output the way Wine prints a key's values reads back as
// those values.
#include "FuzzCheck.h"
#include "platform/linux/WineRegistry.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

using namespace platform;

const QString kKey = QStringLiteral("Control Panel\\International");

// One value line as Wine's reg prints it (REG_SZ text as is).
QByteArray printed(const QString& name, const QString& text)
{
    return ("    " + (name.isEmpty() ? QStringLiteral("(Default)") : name) + "    REG_SZ    " + text).toUtf8();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool shaped = in.ConsumeBool();
    if (!shaped) {
        const QByteArray output = QByteArray::fromStdString(in.ConsumeRemainingBytesAsString());
        const std::optional<QList<NamedValue>> values = WineRegistry::parseKey(output, kKey);
        // What the key's reading finds, a query of one of its names finds
        // too (the first line of that name in the whole output).
        if (values && !values->isEmpty() && !output.contains("HKEY_CURRENT_USER\\Control Panel\\International\\")) {
            const std::optional<RegValue> one = WineRegistry::parseQuery(output, values->first().name);
            FUZZ_CHECK(one.has_value(), fuzz::shown(output));
        }
        return 0;
    }
    // Output shaped as Wine prints one key: names without a run of four
    // blanks, texts on one line.
    QList<QPair<QString, QString>> want;
    QByteArray output = "\r\nHKEY_CURRENT_USER\\" + kKey.toUtf8() + "\r\n";
    while (in.remaining_bytes() > 0 && want.size() < 4) {
        QString name = QString::fromUtf8(QByteArray::fromStdString(in.ConsumeRandomLengthString(12)));
        QString text = QString::fromUtf8(QByteArray::fromStdString(in.ConsumeRandomLengthString(24)));
        for (QString* s : {&name, &text}) {
            s->replace(u'\r', u'_').replace(u'\n', u'_');
            s->remove(QChar(0));
        }
        if (name.contains(QLatin1String("    ")) || name.startsWith(u' ') || name.endsWith(u' ') ||
            name.compare(QLatin1String("(Default)"), Qt::CaseInsensitive) == 0 ||
            std::any_of(want.begin(), want.end(), [&name](const auto& w) { return w.first.compare(name, Qt::CaseInsensitive) == 0; }))
            continue;
        want.append({name, text});
        output += printed(name, text) + "\r\n";
    }
    output += "\r\n";
    const std::optional<QList<NamedValue>> values = WineRegistry::parseKey(output, kKey);
    FUZZ_CHECK(values && values->size() == want.size(), fuzz::shown(output));
    for (qsizetype i = 0; i < want.size(); ++i) {
        const QByteArray bytes = codepage::encode(want[i].second);
        FUZZ_CHECK(values->at(i).name == want[i].first && values->at(i).value.type == REG_SZ &&
                       values->at(i).value.data == bytes,
                   fuzz::shown(output));
        const std::optional<RegValue> one = WineRegistry::parseQuery(output, want[i].first);
        FUZZ_CHECK(one && one->data == bytes, fuzz::shown(output));
    }
    return 0;
}
