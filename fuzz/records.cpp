// The launcher's "name=value" records beside the prefix (the installed
// version, the regional values). Any bytes read as lines whose names hold no
// "=" and no line end; a record read and written again reads the same; a
// regional record that the writer accepts reads back exactly.
#include "FuzzCheck.h"
#include "platform/StateFile.h"
#include "platform/linux/WineRegional.h"
#include "run/InstalledVersion.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

namespace installed = run::installed;
namespace regional = platform::regional;

bool same(const installed::Record& a, const installed::Record& b)
{
    return a.version == b.version && a.run == b.run && a.time == b.time;
}

bool same(const regional::Record& a, const regional::Record& b)
{
    return a.locale == b.locale && a.key == b.key && a.values == b.values;
}

QString text(FuzzedDataProvider& in, size_t most)
{
    return QString::fromUtf8(QByteArray::fromStdString(in.ConsumeRandomLengthString(most)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const int mode = in.ConsumeIntegralInRange(0, 1);
    if (mode == 0) {
        const QByteArray bytes = QByteArray::fromStdString(in.ConsumeRemainingBytesAsString());
        for (const auto& [name, value] : platform::statefile::namedLines(bytes))
            FUZZ_CHECK(!name.contains(u'=') && !name.contains(u'\n') && !value.contains(u'\n'), fuzz::shown(bytes));
        // Read, written, read: the same record.
        const installed::Record once = installed::parse(installed::format(installed::parse(bytes)));
        FUZZ_CHECK(same(once, installed::parse(installed::format(once))), fuzz::shown(bytes));
        if (const std::optional<regional::Record> r = regional::parse(bytes)) {
            const std::optional<regional::Record> back = regional::parse(regional::format(*r));
            FUZZ_CHECK(back && same(*r, *back), fuzz::shown(bytes) + " -> " + fuzz::shown(regional::format(*r)));
        }
        return 0;
    }
    // A regional record as an installation writes it.
    regional::Record r;
    r.locale = text(in, 24);
    r.key = text(in, 40);
    while (in.remaining_bytes() > 0 && r.values.size() < 5)
        r.values.append({text(in, 16), text(in, 24)});
    const QByteArray written = regional::format(r);
    const std::optional<regional::Record> back = regional::parse(written);
    platform::Failure why;
    const bool accepted = regional::acceptable(r, &why);
    FUZZ_CHECK(accepted == (back && same(r, *back)),
               fuzz::shown(written) + " : reason " + QString::number(int(why.reason)) + ' ' + why.place);
    return 0;
}
