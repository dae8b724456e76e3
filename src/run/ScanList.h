// A receiver's List1 or List2 as the scanner hands it over. The entries are
// not kept as strings: each scan's tree holds every name once, and an entry
// is made into its Windows form only when it is read (at), so a list of
// hundreds of thousands of entries costs little more than its names. The
// loops walk the entries themselves (entry), by name inside their folders.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace platform { class ScannedTree; }

namespace run {

class ScanList {
public:
    enum class Kind { Folders, Files };
    // Relative: folders relative to the root; files in pairs (full path,
    // then the relative path). Full: the full path of each entry.
    enum class Form { Relative, Full };

    // As a list of strings: its size, and entry i in the Windows form.
    qsizetype size() const { return size_; }
    qsizetype count() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    QString at(qsizetype i) const;
    QStringList toStringList() const;
    void clear();

    // As the loops see it: one entry per folder or file (a file's pair in the
    // relative form is one entry), with its tree and its index there.
    struct Entry {
        const platform::ScannedTree* tree = nullptr;
        qsizetype index = 0;
    };
    qsizetype entries() const { return entries_; }
    Entry entry(qsizetype k) const;

    // Appends the first `count` folders or files of `tree` (a scan hands over
    // what it has found so far; the tree only grows).
    void append(std::shared_ptr<const platform::ScannedTree> tree, Kind kind, Form form, qsizetype count);

private:
    struct Segment {
        std::shared_ptr<const platform::ScannedTree> tree;
        Kind kind;
        Form form;
        qsizetype count;  // entries
        qsizetype width;  // strings per entry: 2 for files in the relative form
    };
    std::vector<Segment> segments_;
    qsizetype size_ = 0;
    qsizetype entries_ = 0;
};

}  // namespace run
