// The tree scanner window: turns one folder tree into two flat lists and
// appends them to the caller's List1 (folders) and List2 (files).
#pragma once

#include <QDialog>
#include <QStringList>

namespace platform { struct Workstation; }
namespace Ui { class frmSearch; }

class frmSearch : public QDialog {
    Q_OBJECT
public:
    // list1/list2: the receiver's lists, appended to, never cleared.
    frmSearch(platform::Workstation& ws, QStringList& list1, QStringList& list2,
              QWidget* owner = nullptr);
    ~frmSearch() override;

    // 1 frmIns1 and 4 frmBB (relative form), 2 frmUPG and 3 frmREI (full
    // form); any other value hands nothing over.
    quint8 KO = 0;
    // Root of the tree, Windows path without a trailing backslash.
    QString Putanj;

    // ... implementation details belong to the engine
};

namespace engine {
// The calling protocol in one call: set KO and Putanj, show the scanner
// modally owned by `owner`, destroy it when it returns.
void scan(platform::Workstation& ws, QWidget* owner, quint8 KO, const QString& Putanj,
          QStringList& list1, QStringList& list2);
}  // namespace engine
