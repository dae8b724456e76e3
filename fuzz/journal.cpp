// The journal. Any bytes parse or are refused; a journal that parses is
// written back to text that parses to the same journal (parse(toText(j)) ==
// j); and a journal cut at any byte reads as the whole lines before the cut.
#include "FuzzCheck.h"
#include "run/Journal.h"

namespace {

using run::Journal;

bool same(const Journal& a, const Journal& b)
{
    return a.run == b.run && a.type == b.type && a.begun == b.begun && a.launcherPid == b.launcherPid &&
           a.medium == b.medium && a.made == b.made && a.renames == b.renames && a.rotated == b.rotated &&
           a.setupPid == b.setupPid && a.setupStart == b.setupStart && a.done == b.done &&
           a.failures == b.failures && a.putBack == b.putBack;
}

bool sameOrBothRefused(const std::optional<Journal>& a, const std::optional<Journal>& b)
{
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<Journal> j = Journal::parse(text);
    if (!j)
        return 0;
    const QByteArray written = j->toText();
    const std::optional<Journal> back = Journal::parse(written);
    FUZZ_CHECK(back && same(*j, *back), fuzz::shown(text) + " -> " + fuzz::shown(written));
    FUZZ_CHECK(back->toText() == written, fuzz::shown(written));

    // Cut at each byte: the same as the whole lines before the cut (read
    // once for each line end).
    qsizetype wholeEnd = -1;
    std::optional<Journal> wholeRead;
    for (qsizetype cut = 0; cut < written.size(); ++cut) {
        const QByteArray part = written.left(cut);
        const qsizetype lineEnd = part.lastIndexOf('\n') + 1;
        if (lineEnd != wholeEnd) {
            wholeEnd = lineEnd;
            wholeRead = Journal::parse(written.left(lineEnd));
        }
        FUZZ_CHECK(sameOrBothRefused(Journal::parse(part), wholeRead),
                   fuzz::shown(part) + " vs " + fuzz::shown(written.left(lineEnd)));
    }
    return 0;
}
