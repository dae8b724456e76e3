// A picture of a tree on disk, to compare before and after a run or two
// trees with each other. Links are never followed and special files (FIFOs,
// sockets, devices) never opened, so a hostile tree cannot make the picture
// wait or reach outside it.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace trees {

// Whether entries whose name starts with "." are in the picture. LeftOut
// leaves out such an entry and everything below it.
enum class Hidden { Listed, LeftOut };

struct Options {
    Hidden hidden = Hidden::Listed;
    // A file's value is the hex SHA-256 of its content rather than the content.
    bool checksums = false;
    // Only files and links: no folders, no special files.
    bool filesOnly = false;
};

// Path relative to root ("Baza/Arhiva/2003.db") -> what is there: a file's
// content or checksum ("unreadable" when it cannot be read), "<dir>" for a
// folder, "link:" and its text for a symbolic link, "special" for anything
// else. Empty when root is no folder.
QMap<QString, QByteArray> snapshot(const QString& root, const Options& options);

}  // namespace trees
