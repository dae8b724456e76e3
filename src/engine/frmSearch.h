// The tree scanner window: turns one folder tree into two flat lists and
// appends them to the caller's List1 (folders) and List2 (files).
#pragma once

#include "ScanList.h"
#include "TreeScan.h"
#include "WorkingWindow.h"

#include "platform/Platform.h"

#include <memory>

namespace platform { class ScannedTree; }
namespace Ui { class frmSearch; }
namespace engine { class StepTimer; }

class frmSearch : public engine::WorkingWindow {
    Q_OBJECT
public:
    // list1/list2: the receiver's lists, appended to, never cleared.
    frmSearch(platform::Workstation& ws, run::ScanList& list1, run::ScanList& list2,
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
    // The tree as the scan found it so far (its folders and files are the
    // scanner's own List1 and List2), with what it could not enter.
    const platform::ScannedTree& tree() const { return *tree_; }
    engine::StepTimer* timer1() const { return Timer1; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void NADJI();
    void ADclip();

    platform::Workstation& ws_;
    run::ScanList& recv1_;
    run::ScanList& recv2_;
    std::unique_ptr<Ui::frmSearch> ui;
    engine::StepTimer* Timer1 = nullptr;
    // The scanner's own List1 (folders) and List2 (files): the tree.
    std::shared_ptr<platform::ScannedTree> tree_;
    bool rootListed_ = false;
};

namespace engine {
// The calling protocol in one call: set KO and Putanj, show the scanner
// modally owned by `owner`, destroy it when it returns. Returns whether the
// root could be listed (false: nothing was handed over). What the scan could
// not enter (folders it could not open or list) is appended to `problems`.
bool scan(platform::Workstation& ws, QWidget* owner, quint8 KO, const QString& Putanj,
          run::ScanList& list1, run::ScanList& list2, QList<platform::FileError>* problems = nullptr);

}  // namespace engine
