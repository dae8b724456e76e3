/*
 * A scan fills one shared tree, and the hand-over then appends its folders to the first list and
 * its files to the second, both entries holding the same tree. scanQuietly joins the steps: trim
 * the root, scan, hand over with the tree's full counts, and pass on the problems met.
 */
#include "TreeScan.h"

#include "platform/ScannedTree.h"

namespace run {

QString scanPrefix(const QString& root)
{
    // Trailing separators of both kinds go, however many: "D:\\/" gives "D:", and a root made only
    // of separators ends up empty.
    QString p = root;
    while (p.endsWith(QLatin1Char('\\')) || p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

void handOver(quint8 KO, const std::shared_ptr<const platform::ScannedTree>& tree, qsizetype folders,
              qsizetype files, ScanList& recv1, ScanList& recv2)
{
    switch (KO) {
    case 1:
    case 4:
        recv1.append(tree, ScanList::Kind::Folders, ScanList::Form::Relative, folders);
        recv2.append(tree, ScanList::Kind::Files, ScanList::Form::Relative, files);
        break;
    case 2:
    case 3:
        recv1.append(tree, ScanList::Kind::Folders, ScanList::Form::Full, folders);
        recv2.append(tree, ScanList::Kind::Files, ScanList::Form::Full, files);
        break;
    default:
        break;
    }
}

bool scanQuietly(platform::Workstation& ws, quint8 KO, const QString& Putanj, ScanList& list1,
                 ScanList& list2, QList<platform::FileError>* problems)
{
    auto tree = std::make_shared<platform::ScannedTree>();
    const bool listed = ws.trees && ws.trees->scan(scanPrefix(Putanj), *tree, {});
    if (listed)
        handOver(KO, tree, tree->folderCount(), tree->fileCount(), list1, list2);
    // This runs after a failed scan too, so problems noted in the tree are not lost with it.
    if (problems)
        for (const platform::ScannedTree::Problem& p : tree->problems())
            problems->append({p.path, p.why, {}});
    return listed;
}

}  // namespace run
