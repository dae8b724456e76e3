// What frmUPG and frmREI share: the layout's working parts (lblInf, the
// progress box, "&Ok"), the step timers, DOO (the in-use test, the rotation
// of the backup generations and the hand-off to setup), the "&Ok" click and
// Brisi (the removal of the oldest generation). Each window adds its own wrk
// and ending.
#pragma once

#include "Generations.h"
#include "engine/ScanList.h"
#include "engine/WorkingWindow.h"

#include <QStringList>

#include <memory>

class frmMain;
class QFrame;
class QLabel;
class QPushButton;
namespace engine { class ProgressBox; class StepTimer; }
namespace platform { class ProgramHandle; }

namespace upgrade {

class GenerationWindow : public engine::WorkingWindow {
    Q_OBJECT
public:
    ~GenerationWindow() override;

    // The work lists (never shown): the bitmap pairs in List1; the scan lists
    // of "c:\3tarvel" in the full form in OldestList1 (folders) and
    // OldestList2 (files), which the removal walks.
    QStringList List1;
    engine::ScanList OldestList1;
    engine::ScanList OldestList2;

    // The package's setup program as DOO started it (null before).
    std::shared_ptr<platform::ProgramHandle> setupHandle() const { return setup_; }
    // Which renames the rotation made.
    const Rotation& rotation() const { return rotation_; }
    frmMain& main() const { return main_; }

    // Instead of a new run, finishes the interrupted one that the journal
    // describes, from the first step it does not mark as done (the journal
    // says that setup had ended with the package folder). Called before the
    // window is shown.
    void resumeFrom(const Journal& j);

public slots:
    // "&Ok": setup has finished. Hides the button, empties lblInf, shows the
    // progress box and arms Timer2. Does nothing unless the button is shown.
    void Command1_Click();

signals:
    // "&Ok" and its prompt are shown.
    void okOffered();
    // Every progress value passed to Status, in order.
    void statusShown(quint8 v);

protected:
    GenerationWindow(frmMain& main, Run run);

    // Called by the window's constructor once its controls exist.
    void takeControls(QLabel* lblInf, QFrame* picture1, QLabel* label2, QPushButton* command1,
                      QLabel* image1, QLabel* label1);

    virtual void wrk() = 0;     // Timer2, after "&Ok"
    virtual void ending() = 0;  // after wrk, or after Brisi
    virtual QString prompt() const = 0;

    // The first step: the refusals, the journal, the in-use test, the
    // rotation and the hand-off to setup, each in a step function below.
    void DOO();
    // The journal of this run (null before DOO writes it, and after the end).
    JournalKeeper* journal() const { return journal_.get(); }
    // Marks a step as done in the journal, with the entries it could not carry.
    void stepDone(const QString& step, int failures = 0);
    // The run has ended: the journal goes, last.
    void endJournal();
    bool stepToDo(const QString& step) const { return !journal_ || !journal_->journal().has(step); }
    // Scans "c:\3tarvel" (KO 2 or 3) and arms Timer3 when it exists; runs
    // the ending otherwise.
    void scanOldestOrEnd(quint8 KO);
    void Brisi();
    // Removes a "c:\3tarvel" that an earlier run left, before the rotation;
    // false (the user told what stayed) when it is not gone.
    bool removeLeftOldest();
    void Status(quint8 v);
    void notice(int icon, const QString& text);

    frmMain& main_;
    const Run run_;
    QLabel* lblInf = nullptr;
    QFrame* Picture1 = nullptr;
    QPushButton* Command1 = nullptr;
    engine::ProgressBox* box_ = nullptr;
    engine::StepTimer* Timer1 = nullptr;
    engine::StepTimer* Timer2 = nullptr;
    engine::StepTimer* Timer3 = nullptr;
    std::shared_ptr<platform::ProgramHandle> setup_;
    Rotation rotation_;
    std::unique_ptr<JournalKeeper> journal_;
    bool resuming_ = false;

private:
    // The refusals and the failed setup: ends the journal, tells, closes.
    void stop(int icon, const QString& text);

    // The steps of DOO, in order. Each returns false when the run stops
    // there (the user told, the window closing).
    QString refusalBeforeStart() const;  // empty when nothing stands in the way
    bool mayStart();
    bool beginJournal();
    bool passInUseTest();
    bool makeRoomForRotation();
    bool rotateGenerations();
    void startSetup();
    // Setup ended without the package folder: the rotation goes back when it can.
    void setupFailed(QString text, const QStringList& before);
};

}  // namespace upgrade
