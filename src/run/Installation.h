// The first installation, without windows: its steps in the order they run,
// each written to the run's journal before it changes anything, so that a
// failure now and a start after a kill take it back (or finish it) the same
// way. A front end calls each step when its turn comes: the windows on their
// step timers and the user's "&Ok", the console one after the other.
//
//   prepare     the refusals; the journal; C:\TR99, Arhiva, Dokumenta; the
//               scan of the medium's manual; C:\TR99\Uputstvo
//   handOff     the manual copied; setup started and awaited until it has
//               made C:\tarvel; then the user says that setup has finished
//   afterOk     the package's security tools listed; C:\TR99\Security
//   finishWork  the tools copied; the workstation set up; the installed
//               version recorded; the journal ends
#pragma once

#include "JournalledRun.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace run {

class Installation : public JournalledRun {
public:
    using Next = run::Next;

    // aPath: the medium's folder (APath).
    Installation(platform::Workstation& ws, Conversation& talk, QString aPath);
    ~Installation();

    // The steps in their order: prepare, handOff ("&Ok" offered), afterOk at
    // its press, finishWork; a resumed run begins with afterOk.
    Next advance() override;
    Next okGiven() override;
    int stepAfterOk() const override { return 2; }
    QString prompt() const override { return kPrompt; }

    // Each step by itself, for the tests of one step.
    Next prepare();
    Next handOff();
    Next afterOk();
    Next finishWork();

    // Instead of a new run, finishes the interrupted one that `j` records
    // (its setup made the package folder): afterOk and finishWork follow.
    void resumeFrom(const run::Journal& j);

    // What could not be made or copied so far (each was skipped).
    const QList<platform::FileError>& failures() const { return failures_; }

    // The scan lists between a scan and the loop that walks them.
    run::ScanList List1;
    run::ScanList List2;

    // The prompt beside "&Ok".
    static const QString kPrompt;

private:
    bool makeFolder(const QString& path);
    void replicateInto(const QString& target);
    void reportFailures(const QString& lastLine);

    QList<platform::FileError> failures_;
    bool resumed_ = false;
};

// The installation's last word: the finish window's two lines (how it
// ended, then the restart advice), as the console prints them too. Done
// unless entries could not be made or copied.
Message installEnding(Outcome outcome);

// Takes back what an installation's journal says it made: the manual's
// files (as the medium's manual names them) and the folders, each folder
// only when nothing else is left in it. Returns the line that tells the
// user what became of it; *whole is false when something stayed.
QString takeBack(platform::Workstation& ws, const run::Journal& j, bool* whole = nullptr);

// What a start does with an installation that did not end, once its setup
// runs no more (the front end waits for that while `setupRunning` says so):
// Forward when setup made the package folder (the caller finishes the run
// with an Installation resumed from the journal), TakenBack otherwise.
enum class Resume { Forward, TakenBack };
bool installSetupRunning(platform::Workstation& ws, const run::Journal& j);
// True when the run is to be finished: its setup made the package folder.
bool installForward(platform::Workstation& ws, const run::Journal& j);
QString interruptedInstallMessage(const run::Journal& j, bool setupRunning, bool forward);
Resume resumeInstallation(platform::Workstation& ws, const std::function<void(const Message&)>& notice,
                          const run::Journal& j);

}  // namespace run
