// The tree scanner window: turns one folder tree into two flat lists and
// appends them to the caller's List1 (folders) and List2 (files).
#pragma once

#include "WorkingWindow.h"

#include <QStringList>

#include <functional>

namespace platform { struct Workstation; class Files; }
namespace Ui { class frmSearch; }
namespace engine { class StepTimer; }

class frmSearch : public engine::WorkingWindow {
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

    // After the scan: whether the root could be listed. A root that does not
    // exist or cannot be listed hands nothing over.
    bool rootListed() const { return rootListed_; }
    // The scanner's own lists (full paths), as they stand.
    const QStringList& scannedFolders() const { return List1; }
    const QStringList& scannedFiles() const { return List2; }
    engine::StepTimer* timer1() const { return Timer1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void NADJI();
    void ADclip();

    platform::Workstation& ws_;
    QStringList& recv1_;
    QStringList& recv2_;
    Ui::frmSearch* ui = nullptr;
    engine::StepTimer* Timer1 = nullptr;
    QStringList List1;  // folders found, full paths
    QStringList List2;  // files found, full paths
    bool rootListed_ = false;
};

namespace engine {
// The calling protocol in one call: set KO and Putanj, show the scanner
// modally owned by `owner`, destroy it when it returns. Returns whether the
// root could be listed (false: nothing was handed over).
bool scan(platform::Workstation& ws, QWidget* owner, quint8 KO, const QString& Putanj,
          QStringList& list1, QStringList& list2);

// The scan itself, without a window. Appends the tree under `root` to
// `folders` and `files` as full paths: the root's files first, then for each
// subfolder (sorted case-blind) its files, the folder itself, and the folders
// inside it, recursively (pre-order). Hidden and system entries are left
// out; a symbolic link is listed among the files and never followed; a
// subfolder that cannot be listed is skipped. `afterVisit` runs once at the
// end of every folder visit. False (nothing appended) when the root cannot
// be listed.
bool scanTree(platform::Files& fs, const QString& root, QStringList& folders,
              QStringList& files, const std::function<void()>& afterVisit = {});

// The prefix of the entries under `root`: the root without a trailing
// backslash, so a drive root "D:\" gives "D:" and its files are "D:\name".
QString scanPrefix(const QString& root);

// The hand-over of the scan lists to the receiver chosen by KO: relative form
// for 1 and 4 (List2 in pairs: full path, relative path), full form for 2
// and 3, nothing for any other value. Appends, never clears.
void handOver(quint8 KO, const QString& root, const QStringList& folders,
              const QStringList& files, QStringList& recv1, QStringList& recv2);
}  // namespace engine
