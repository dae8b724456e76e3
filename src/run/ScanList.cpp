/*
 * Keeps a list as segments, each the first entries of one shared tree, and finds an index by
 * subtracting segment sizes until it falls inside one. The method at counts strings while entry
 * counts entries, so the two indexes differ once files are held in the relative form.
 */
#include "ScanList.h"

#include "platform/ScannedTree.h"

namespace run {

void ScanList::append(std::shared_ptr<const platform::ScannedTree> tree, Kind kind, Form form, qsizetype count)
{
    if (count <= 0 || !tree)
        return;
    const qsizetype width = (kind == Kind::Files && form == Form::Relative) ? 2 : 1;
    segments_.push_back({std::move(tree), kind, form, count, width});
    size_ += count * width;
    entries_ += count;
}

void ScanList::clear()
{
    segments_.clear();
    size_ = 0;
    entries_ = 0;
}

QString ScanList::at(qsizetype i) const
{
    for (const Segment& s : segments_) {
        const qsizetype n = s.count * s.width;
        if (i >= n) {
            i -= n;
            continue;
        }
        // With width 2, i = 4 and i = 5 both give k = 2: the even one reads the full path, the odd
        // one the relative path.
        const qsizetype k = i / s.width;
        const bool relative = s.form == Form::Relative && (s.kind == Kind::Folders || i % 2 == 1);
        if (s.kind == Kind::Folders)
            return relative ? s.tree->folderRelative(k) : s.tree->folderPath(k);
        return relative ? s.tree->fileRelative(k) : s.tree->filePath(k);
    }
    return {};
}

QStringList ScanList::toStringList() const
{
    QStringList out;
    out.reserve(size_);
    for (qsizetype i = 0; i < size_; ++i)
        out.append(at(i));
    return out;
}

ScanList::Entry ScanList::entry(qsizetype k) const
{
    for (const Segment& s : segments_) {
        if (k < s.count)
            return {s.tree.get(), k};
        k -= s.count;
    }
    // Past the last entry the tree is null.
    return {};
}

}  // namespace run
