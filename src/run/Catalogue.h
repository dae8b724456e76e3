// Everything the launcher says, by id: each question and notice with its
// icon, its buttons and its words, and the pieces of text that the longer
// messages are made of. The windows and the console both read this one
// table; a run names what it says by id and fills in what only it knows
// (a path, a reason, a count) as the template's %1, %2, ...
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace platform {
enum class Reason;
struct Failure;
struct FileError;
struct WaitStep;
}  // namespace platform

namespace run {
Q_NAMESPACE

// Icons as the message boxes number them: 0 none, 1 information,
// 2 exclamation, 3 critical (error), 4 question.
enum class Icon { None = 0, Information = 1, Exclamation = 2, Critical = 3, Question = 4 };
Q_ENUM_NS(Icon)

enum class Buttons {
    Ok,     // a notice: one OK button
    YesNo,  // a question: "&Da", "&Ne"
};
Q_ENUM_NS(Buttons)

// What is asked or told, apart from its words: the console answers and the
// tests look for a question or a notice by this, never by its text.
enum class Say {
    // questions of the main menu's roads
    ConfirmInstall,        // "Da li ste sigurni da zelite da instalirate Tarvel 04?"
    ConfirmUpgrade,        // "Da li ste sigurni da zelite da napravite UPGRADE Tarvel-a 04?"
    ConfirmReinstall,      // already installed: "... da reinstalirate Tarvel 04?"
    // notices of the roads before a run
    NotInstalled,          // upgrade or reinstallation without C:\tarvel
    NotInstalledAnymore,   // C:\tarvel went while the upgrade's question was open
    AlreadyInstalled,      // the command line asks to install over an installed package
    TermsNotAccepted,      // the command line's installation without --accept-terms
    PasswordWrong,         // the service password is wrong
    PasswordFileUnreadable,  // the medium's password file cannot be read
    ServiceSetupNotStarted,  // the service entry could not start the package's setup program
    ResumedNothingLeft,    // an interrupted run finished what the command asked for
    ResumedCommandAgain,   // an interrupted run was dealt with: the command is to be given again
    LocaleNotGenerated,    // the locale of the package's programs is not generated: the run goes on
    AnotherRunGoesOn,      // another launcher holds the single-instance lock
    // notices of the installation
    CompanionExists,       // C:\TR99 is there: the installation refuses
    SetupMissing,          // the medium has no setup program
    JournalNotWritten,     // the run's journal cannot be made: nothing changed
    InterruptedElsewhere,  // another run's journal is there: the run refuses
    FolderNotMade,         // a folder of C:\TR99 cannot be made: the run is taken back
    SetupFailed,           // setup did not start or made no package folder
    SecurityMissing,       // the package has no Prog\Security: the installation goes on
    NotAllMade,            // what could not be made or copied, by name
    ReadMeMissing,         // the finish window's read-me is not on the medium
    ReadMeNotOpened,       // ... no viewer could be started for it
    // notices of the upgrade and the reinstallation
    PackageMissing,        // no C:\tarvel to upgrade or reinstall
    ProbeLeft,             // a C:\tarvel4 is there before the in-use test
    ShortOfSpace,          // drive C cannot hold what the run writes
    InUseTest,             // programs of the package hold C:\tarvel
    RenameRefused,         // the system refuses the in-use test's rename (not in use)
    ProbeNotBack,          // the in-use test's rename could not be undone
    ThreeGenerations,      // three backup generations: nothing would rotate
    NotCarriedInTheWay,    // a generation with data not carried would be removed as the oldest
    RotationFailed,        // C:\tarvel could not become C:\1tarvel
    NotCarried,            // files of one kind of the user's data that were not carried
    AddOnsNotCopied,       // add-on files of the medium that were not copied
    OldestKept,            // C:\3tarvel holds data that was not carried: it stays
    OldestLeft,            // C:\3tarvel could not be removed whole
    NotAllCarried,         // the upgrade ended without all of the user's data
    Done,                  // the run's success message
    DoneWithProblems,      // the run went to its end, but not all of it went well
    DatabaseToolEnded,     // a command-line upgrade waited for the database upgrade tool: it ended
    DatabaseToolRunning,   // ... it still runs at the wait's bound and is left running
    DatabaseToolFailed,    // ... it ended with a code other than 0 (or was ended by a signal)
    DatabaseToolNotWaited, // ... --tool-wait 0: it runs on and the run does not wait for it
    // notices of an interrupted run found at a start
    InterruptedFound,      // what was found and what will be done
    InterruptedUndone,     // the interrupted run was taken back
    InterruptedLeft,       // it could not be taken back whole: what is left
};
Q_ENUM_NS(Say)

// The pieces of text the longer messages are made of.
enum class Part {
    RunUpgrade,            // "UPGRADE" (as a message ends: "... pokrenite UPGRADE !")
    RunReinstall,          // "reinstalaciju"
    RunInstall,            // "instalaciju"
    SetupNotStarted,
    SetupMadeNoFolder,
    SetupStillRuns,
    InstallForward,
    InstallTakenBack,
    InstallNeverRan,       // killed before its setup ran
    TakenBackWhole,
    TakenBackMediumGone,
    TakenBackOthersInside,
    KeptInOne,             // "Originali su sacuvani u C:\1tarvel."
    AddOnsStayed,
    OldestNotRemoved,      // the not-carried message, when there was a C:\3tarvel
    NoteWritten,
    NoteNotWritten,
    OldestLeftHead,
    OldestLeftCount,
    OldestLeftInUse,
    OldestLeftNoPermission,
    OldestLeftHidden,
    AndMore,               // "... i jos %1."
    UpgradeDone,           // the success texts of each run
    ReinstallDone,
    UpgradeDoneWithProblems,
    ReinstallDoneWithProblems,
    PutBackUpgrade,
    PutBackReinstall,
    PutBackFailed,
    SetupFolderAside,
    RunAgain,
    WouldRemoveUpgrade,
    WouldRemoveReinstall,
    ResumeDamaged,
    ResumeProbeLeft,
    ResumeUpgradeFound,
    ResumeReinstallFound,
    ResumeProbeAfterCheck,
    ResumeSetupRunning,
    ResumeUpgradeForward,
    ResumeReinstallForward,
    ResumePutBack,
    ResumeProbeBack,
    InstallFound,
    InstallUndone,
    PackageMissingKeptOne,
    SetupNothingChanged,
    SetupLeftOnC,
    SetupKeptOne,
    RotationNothingChanged,
    RotationNotBack,
    ProbeBackFailed,
    RestDone,
    PromptInstall,
    PromptUpgrade,
    PromptReinstall,
    LocaleNoAccentedNames,
    // the installation's ending: the finish window's two lines, and the
    // console's closing notice
    InstallDone,
    InstallDoneWithProblems,
    RestartAdvice,
    // the words of the windows: captions, labels, buttons and menus
    ProductName,           // "Tarvel 04", the headers' title
    FinishTitle,
    FinishReadMe,
    FinishExit,
    TermsTitle,
    TermsAccept,
    TermsPrint,
    TermsConfirm,
    TermsMissing,
    PrintMenu,
    PrintNow,
    PageSetup,
    PageSetupTitle,
    PrintPreview,
    PrintPreviewTitle,
    InstallTitle,
    InstallHeader,
    MainTitle,             // the main window: its caption and its five entries
    MainInstall,
    MainUpgrade,
    MainService,
    MainAbout,
    MainExit,
    ServiceTitle,          // the service password window
    ServicePrompt,
    ServiceOk,
    ServiceCancel,
    UpgradeTypeTitle,      // the upgrade type window
    UpgradeTypeFrame,
    UpgradeTypePlain,
    UpgradeTypeAddOns,
    UpgradeTypeDevelopment,
    UpgradeHeader,         // the upgrade's and the reinstallation's headers
    ReinstallHeader,
    OkButton,
    WaitTitle,
    WaitText,
    AboutTitle,
    AboutLine,
    AboutDistributors,
    AboutMaker,
    AboutCredits,          // the maker's work, one line each
    AboutOk,
    SearchTitle,
    SearchPreparing,
    // the user's data by kind, as the not-carried messages name it
    DataSettings,
    DataBitmaps,
    DataDatabase,
    DataAddOns,
    // why an entry was not made, copied, read or removed (a reason the
    // system gives goes in its place when there is one)
    FolderUnreadable,
    DatabaseUnreadable,
    FolderContentsUnreadable,
    ManualMissing,
    TreeNotWalked,
    FolderNotMadeReason,
    FileNotCopied,
    FileNotRemoved,
    FolderNotRemoved,
    // the note left in a generation that holds data not carried
    NoteHead,
    NoteWhich,
    NoteKeeps,
    NoteRemove,
    // the console's and the run log's words for an exit code
    ExitDone,
    ExitFailed,
    ExitRefused,
    ExitSetupFailed,
    ExitToolRunning,
    // the console's words: the kinds of its lines
    ConsoleStep,
    ConsoleProgress,
    ConsoleInformation,
    ConsoleExclamation,
    ConsoleCritical,
    ConsoleQuestion,
    ConsoleNotice,
    ConsoleAnswer,
    // the console's commands: usage, errors, status, regional repair. The
    // console's steps and its other lines first; a line's kind ("greska",
    // "upozorenje") comes from the words above.
    ButtonYes,             // "&Da": a question's first button, and the console's answer to it
    ButtonNo,              // "&Ne"
    ConsoleRoadInstall,    // a road begins: the main menu's "Instalacija"
    ConsoleRoadUpgrade,    // ... its "Upgrade"
    ReinstallTitle,   // the working windows' titles, as the console's steps repeat them
    UpgradeTitle,
    OldDatabaseTitle,
    ConsoleUpgradeType,    // "Tip UPGRADE-a... %1", with the type's number
    ConsoleTermsAccepted,
    ConsoleSetupWait,      // setup and what it started still run
    ConsoleSetupEnded,
    ConsoleNothingInterrupted,
    ConsoleEnd,            // the closing line: exit code and what it means
    ToolWait,              // the wait for the database upgrade tool, with its bound in seconds
    ToolEnded,
    ToolEndedCodeZero,     // the tool's ending, as its notice adds it
    ToolCodeUnknown,       // ... when it ended by a signal or its code is not known
    PrefixUnavailable,     // the prefix's lock file cannot be opened: the file, the system's reason
    PasswordPrompt,
    PasswordNotGiven,
    PasswordTooLong,
    PasswordInputUnreadable,
    PasswordFileNotRead,   // the reason, then the file
    PasswordRefused,
    RunLogLost,
    // the usage text and what a wrong command line is told
    Usage,                 // %1: the program's name
    ArgUnknownOption,
    ArgValueMissing,
    ArgHelpAlone,
    ArgCommandMissing,
    ArgOneCommand,
    ArgUnknownCommand,
    ArgGivenTwice,
    ArgTypeValue,
    ArgToolWaitRange,
    ArgPasswordFileName,
    ArgTermsOnlyInstall,
    ArgOnlyUpgradeTypes,   // %1: an option of the upgrade types 1 and 2
    ArgOnlyUpgrade,        // %1: an option of upgrade only
    ArgOnlyStatus,
    ArgStatusJsonOnly,
    ArgNoOptions,          // %1: the command
    // the status command's text form: the labels of its rows, then their values
    StatusPrefix,
    StatusError,
    StatusMedium,
    StatusMediumVersion,
    StatusInstalled,
    StatusInstalledVersion,
    StatusGenerations,
    StatusJournal,
    StatusProgramsRunning,
    StatusRunGoesOn,
    StatusRegional,
    StatusLocale,
    StatusLastRun,
    StatusRunLog,
    StatusYes,
    StatusNo,
    StatusNone,
    StatusNoneFound,       // "(nema)": a regional value not found
    StatusUnknown,         // a run in progress or the last run that cannot be told
    StatusUnknownVersion,
    StatusPrefixMissing,
    StatusNotFolder,
    StatusPrefixUnreadable,
    StatusProcess,
    StatusProcesses,
    StatusRegionalNotRecorded,
    StatusRegionalUnreadable,
    StatusRegionalAsInstalled,
    StatusRegionalChanged,
    StatusRegionalLocale,
    StatusCodePage,
    StatusLocaleNotGenerated,
    StatusLocaleStandIn,
    StatusLocaleOther,     // the package's locale is not the one in use
    StatusLastRunLine,
    // the repair of the regional values
    RegionalNoPrefix,
    RegionalNoRecord,
    RegionalMoved,
    RegionalNoShortcuts,
    RegionalSame,
    RegionalSameValues,
    RegionalShortcutsRemade,
    RegionalRepaired,
    // the core's registry helper: a root the launcher never writes
    RegistryRootUnknown,

    // what failed below the core (platform::Reason), with %1 its place, %2
    // the other name, %3 the system's words or the reason below it, %4 the
    // value expected; and the long waits the platform tells (%1 the place)
    WhyFolderNotMade,
    WhyFolderNotRemoved,
    WhyNotRenamed,
    WhyFileNotCopied,
    WhyFileNotDeleted,
    WhyFileNotWritten,
    WhyModeNotSet,
    WhyFolderNotOpened,
    WhyFileNotKept,
    WhyFolderTooDeep,
    WhyFolderNotEntered,
    WhyFolderNotListed,
    WhyFileMissing,
    WhyNotRegularFile,
    WhyFileTooLarge,
    WhyFileNotRead,
    WhyRegistryMalformed,
    WhyRegistryNotRead,
    WhyRegistryNotWritten,
    WhyRegistryThroughWine,
    WhyValueNotWritten,
    WhyValueNotTaken,
    WhyValueHasNul,
    WhyValueTypeUnsupported,
    WhyNothingReadBack,
    WhyWineMissing,
    WhyWineNotStarted,
    WhyWineTimedOut,
    WhyWineExitCode,
    WhyWineSaid,
    WhyPrefixNotPrepared,
    WhyProgramNotFound,
    WhyNotAProgram,
    WhyNoWineForProgram,
    WhyProgramNotStarted,
    WhyAddressNotOpened,
    WhyBits32Missing,
    WhyBits32Refused,
    WhyDisplayMissing,
    WhyDisplayNotStarted,
    WhyRecordIncomplete,
    WhyRecordKeyBreaksLine,
    WhyRecordValueBreaksLine,
    WhyRecordNameUnwritable,
    WaitPrefixSetUp,
    WaitRegistryWrite,
};
Q_ENUM_NS(Part)

struct Entry {
    Say id;
    Icon icon;
    Buttons buttons;
    QString text;         // with %1, %2, ... for what the run fills in
    QString consoleText;  // where the console's words differ (its commands for the main menu); else empty
};

// Every entry, in the order of Say.
const QList<Entry>& entries();
const Entry& entry(Say id);
QString part(Part p);
// The piece `p` with %1, %2, ... replaced by `args`, in one pass as say() does.
QString part(Part p, const QStringList& args);

// What a front end shows or asks: the entry's icon and buttons, and its
// words filled in. `console` is the text the console prints instead.
struct Message {
    Say id = Say::Done;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QString text;
    QString console;
    bool question() const { return buttons == Buttons::YesNo; }
};

// The entry `id` with %1, %2, ... replaced by `args`, in one pass (an
// argument's own "%1" stays as it is).
Message say(Say id, const QStringList& args = {});

// The same words with another icon, where a run raises a notice's weight.
Message withIcon(Message m, Icon icon);

// Lines joined by line feeds: "a\nb".
QString lines(const QStringList& l);

// The part that says a platform reason.
Part reasonPart(platform::Reason reason);

// What failed below the core, in words: the reason's part with its place,
// other name, the reason below it (said the same way) or else the system's
// words, and the value expected. Empty for no failure.
QString failureText(const platform::Failure& failure);
// Why a listed entry failed: the platform's reason in words, or the core's own.
QString failureText(const platform::FileError& entry);

// `ok`; where it is false, the words of `why` in *error (where the core
// hands a platform failure on as words).
bool withWords(bool ok, const platform::Failure& why, QString* error);

// A long wait the platform tells, in words.
QString waitText(const platform::WaitStep& step);

}  // namespace run
