// The upgrade (types 0, 1 and 2) and the reinstallation, without windows:
// each step in the order it runs, each move written to the run's journal
// before it is made. A front end calls each step when its turn comes: the
// windows on their step timers and the user's "&Ok", the console one after
// the other.
//
//   begin        (DOO) the refusals; the journal; the in-use test; the
//                rotation of the backup generations; setup started and
//                awaited until it has made C:\tarvel; then the user says
//                that setup has finished
//   setupEnded   ("&Ok") the journal marks it: from here the run is
//                finished, never put back
//   carryOver    (wrk) the upgrade carries the user's settings, database and
//                bitmaps over from C:\1tarvel and copies the add-ons; then
//                C:\3tarvel is listed (Go: removeOldest follows) or the run
//                ends (End)
//   removeOldest (Brisi) C:\3tarvel removed; the run ends, or, where the
//                ending of a type 1 or 2 upgrade started the database tool,
//   awaitTool    (Brisi again) the wait for that tool, within its bound
//                (ToolWait.h); the run ends
#pragma once

#include "JournalledRun.h"
#include "Roads.h"
#include "run/Generations.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace run {

class GenerationRun : public JournalledRun {
public:
    using Next = run::Next;

    // type: the upgrade type; Plain for a reinstallation. toolWaitSeconds:
    // the bound of the wait for the database tool (0: no wait).
    GenerationRun(platform::Workstation& ws, Conversation& talk, QString aPath, run::Run run, UpgradeType type,
                  int toolWaitSeconds = kToolWaitDefaultSeconds);
    ~GenerationRun();

    // The steps in their order: begin ("&Ok" offered), setupEnded at its
    // press, carryOver, removeOldest, awaitTool; a resumed run begins at
    // carryOver.
    Next advance() override;
    Next okGiven() override;
    // The tool's wait goes on the removal's timer.
    int nextStep() const override { return cursor_ < kAwaitTool ? cursor_ : kAwaitTool - 1; }
    int stepAfterOk() const override { return 1; }

    // Each step by itself, for the tests of one step.
    Next begin();
    void setupEnded();
    Next carryOver();
    Next removeOldest();
    Next awaitTool();

    // Instead of a new run, finishes the interrupted one that `j` records
    // (setup had ended with the package folder): carryOver follows.
    void resumeFrom(const run::Journal& j);

    run::Run run() const { return run_; }
    // The database upgrade tool the ending of a type 1 or 2 upgrade started
    // (awaitTool waits for it); null when none was started.
    std::shared_ptr<platform::ProgramHandle> databaseTool() const { return databaseTool_; }
    const run::Rotation& rotation() const { return rotation_; }
    // What could not be carried over, by kind ("baza: 3").
    const QStringList& missing() const { return missing_; }
    const QList<platform::FileError>& addOnFailures() const { return addOnFailures_; }

    // The prompt beside "&Ok".
    QString prompt() const override;

    // The work lists (never shown): the bitmap pairs in List1; the scan lists
    // of "c:\3tarvel" in the full form, which the removal walks.
    QStringList List1;
    run::ScanList OldestList1;
    run::ScanList OldestList2;

    // The lines of the not-carried message: what was not carried, where the
    // originals are, and that the oldest generation stays when there is one.
    static QStringList notCarriedLines(const QStringList& missing, bool oldestKept);
    // The user's word for a step's data ("podesavanja", "bitmape", "baza").
    static QString userWord(const QString& step);

private:
    Next refuse(const Message& m);
    bool removeOldestFolder();
    bool refusedBeforeJournal();
    bool removeLeftOldest(bool* removedSome);
    bool startJournal();
    Next rotateGenerations();
    bool putBackNow();
    Next handOff();
    void stepDone(const QString& step, int failures = 0);
    bool stepToDo(const QString& step) const;

    void tell(const QString& what, const QList<platform::FileError>& failures, bool userData);
    int restoreSettings();
    QList<platform::FileError> restoreDatabase(Conversation& talk);
    int copyPairs();
    void copyAddOns(const QString& strDirName);
    Next listOldest();
    Next ending();

    const run::Run run_;
    const UpgradeType type_;
    const int toolWaitSeconds_;
    static constexpr int kAwaitTool = 3;  // the cursor of awaitTool
    std::shared_ptr<platform::ProgramHandle> databaseTool_;
    run::Rotation rotation_;
    QStringList missing_;
    QList<platform::FileError> listFailures_;
    QList<platform::FileError> addOnFailures_;
    bool problems_ = false;  // something was named that did not stop the run
    bool resuming_ = false;
};

}  // namespace run
