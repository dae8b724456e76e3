// The one way a run talks to its user. The windows and the console each
// implement it; a run never touches a widget, and a front end never decides
// what a run does from the text it shows.
#pragma once

#include "engine/ScanList.h"
#include "platform/Platform.h"
#include "shell/Messages.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace run {

// What is asked or told, apart from its words: the console answers and
// the tests look for a question or a notice by this, never by its text.
enum class Say {
    // questions
    ConfirmInstall,     // "Da li ste sigurni da zelite da instalirate Tarvel 04?"
    ConfirmUpgrade,     // "Da li ste sigurni da zelite da napravite UPGRADE Tarvel-a 04?"
    ConfirmReinstall,   // already installed: "... da reinstalirate Tarvel 04?"
    // notices of the main menu's roads
    NotInstalled,       // upgrade or reinstallation without C:\tarvel
    AlreadyInstalled,   // the command line asks to install over an installed package
    PasswordRefused,    // the service password is wrong or cannot be read
    // the locale of the package's programs is not generated: the run goes on
    LocaleNotGenerated,
    // notices of the installation
    CompanionExists,    // C:\TR99 is there: the installation refuses
    SetupMissing,       // the medium has no setup program
    JournalNotWritten,  // the run's journal cannot be made: nothing changed
    InterruptedElsewhere,  // another run's journal is there: the run refuses
    FolderNotMade,      // a folder of C:\TR99 cannot be made: the run is taken back
    SetupFailed,        // setup did not start or made no package folder
    SecurityMissing,    // the package has no Prog\Security: the installation goes on
    NotAllMade,         // what could not be made or copied, by name
    // notices of the upgrade and the reinstallation
    PackageMissing,     // no C:\tarvel to upgrade or reinstall
    ProbeLeft,          // a C:\tarvel4 is there before the in-use test
    ShortOfSpace,       // drive C cannot hold what the run writes
    InUseTest,          // the in-use test refuses (programs, a rename the system refuses)
    ThreeGenerations,   // three backup generations: nothing would rotate
    NotCarriedInTheWay, // a generation with data not carried would be removed as the oldest
    RotationFailed,     // C:\tarvel could not become C:\1tarvel
    NotCarried,         // files of one kind of the user's data that were not carried
    AddOnsNotCopied,    // add-on files of the medium that were not copied
    OldestKept,         // C:\3tarvel holds data that was not carried: it stays
    OldestLeft,         // C:\3tarvel could not be removed whole
    NotAllCarried,      // the upgrade ended without all of the user's data
    Done,               // the run's success message
    DatabaseToolEnded,  // a command-line upgrade waited for the database upgrade tool: it ended
    DatabaseToolRunning,  // ... it still runs at the wait's bound and is left running
    // notices of an interrupted run found at a start
    InterruptedFound,   // what was found and what will be done
    InterruptedUndone,  // the interrupted run was taken back
    InterruptedLeft,    // it could not be taken back whole: what is left
};

class Conversation {
public:
    virtual ~Conversation() = default;

    // A Yes/No question ("&Da", "&Ne"); true for Yes.
    virtual bool ask(Say id, const QString& text) = 0;
    // A notice with one OK button.
    virtual void notice(Say id, shell::Icon icon, const QString& text) = 0;

    // Progress: the bar (0 empty, 1 to 100 percent, 101 full) and the info
    // line under it, which names the entry being copied.
    virtual void status(quint8 value) = 0;
    virtual void info(const QString& line) = 0;
    // A step that waits on something outside the launcher for a while (Wine
    // setting a prefix up): the working window shows its text and keeps
    // painting; the console prints it as a step line.
    virtual void step(const QString& text) = 0;

    // The scanner: appends the tree under `root` to list1 and list2 in the
    // form KO asks for. False when the root could not be listed. What it
    // could not enter is appended to `problems`.
    virtual bool scan(quint8 KO, const QString& root, engine::ScanList& list1, engine::ScanList& list2,
                      QList<platform::FileError>* problems) = 0;

    // The old database is restored under a working window of its own: the
    // front end shows it and calls `work` with the conversation of that
    // window when its step comes; it returns when the work is done.
    virtual void restoringDatabase(const std::function<void(Conversation&)>& work) = 0;
};

// Questions and notices through the launcher's message seam, owned by
// `owner` (null: no window); progress is not shown and the scanner works
// without its window. Front ends override what they show.
class MessagesTalk : public Conversation {
public:
    MessagesTalk(platform::Workstation& ws, shell::Messages& messages, QWidget* owner)
        : ws_(ws), messages_(messages), owner_(owner)
    {
    }
    bool ask(Say id, const QString& text) override;
    void notice(Say id, shell::Icon icon, const QString& text) override;
    void status(quint8) override {}
    void info(const QString&) override {}
    void step(const QString&) override {}
    bool scan(quint8 KO, const QString& root, engine::ScanList& list1, engine::ScanList& list2,
              QList<platform::FileError>* problems) override;
    void restoringDatabase(const std::function<void(Conversation&)>& work) override { work(*this); }

protected:
    platform::Workstation& ws_;
    shell::Messages& messages_;
    QWidget* owner_;
};

// While it lives, the workstation's long waits are told to `talk` as its
// steps; then the listener before it is put back. Every run holds one.
class WaitsHeard {
public:
    WaitsHeard(platform::Workstation& ws, Conversation& talk);
    ~WaitsHeard();
    WaitsHeard(const WaitsHeard&) = delete;
    WaitsHeard& operator=(const WaitsHeard&) = delete;

private:
    platform::Waits* waits_;
    std::shared_ptr<bool> alive_;
    platform::Waits::Listener before_;
};

}  // namespace run
