// The carry-over rules of an upgrade: the settings rows, the bitmap pairs
// (KK) and the add-on routing.
#pragma once

#include "platform/Platform.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace run {

// The six settings files carried over from generation 1, in their order.
struct SettingsRow {
    QString backup;   // tested, and the source of the copy
    QString deleted;  // the file the new package had under that name
    QString target;   // where the copy goes (the same file: paths are case-blind)
};
const QList<SettingsRow>& settingsRows();

// Appends to `list` the pairs (txt & name, txt2 & name) for the files that
// the listing of pattern A gives: files directly in the folder, hidden and
// system ones left out, in the order listed. A folder that exists but
// cannot be listed is added to `failures` when given: its bitmaps are not
// carried, and that must not pass for a folder without any.
void KK(const platform::Files& files, const QString& A, const QString& txt, const QString& txt2,
        QStringList& list, QList<platform::FileError>* failures = nullptr);

// Add-on routing: names whose last three characters, lower-cased, are "sql"
// go to "c:\tarvel\prog\security\", all others to "c:\tarvel\prog\".
QString addOnFolder(const QString& name);

}  // namespace run
