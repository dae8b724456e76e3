// The journal of a run (a first installation, an upgrade or a
// reinstallation): one small text file in the prefix, beside the lock file,
// that names the run, each folder it makes and each rename of the rotation
// before it is made, the setup program that was started, and each
// step of the carry-over as it completes. It is rewritten whole at every
// step (temporary name, fsync, rename, fsync of the folder), so at any
// moment it holds the last step that completed, and it is removed last when
// the run ends in any ordinary way. A start of the launcher that finds it
// finishes or puts back the interrupted run (Resume.h).
//
//   tarvel04-journal 1
//   run upgrade                       (or: run reinstall, run install)
//   type 1                            (the upgrade type: 0, 1 or 2)
//   begun 2026-12-13T12:00:00 pid 4242
//   medium D:\                        (install: the medium's folder, APath)
//   make c:\TR99                      (install: written before the folder is made)
//   rename c:\2tarvel c:\3tarvel      (written before the rename is tried)
//   rename c:\1tarvel c:\2tarvel
//   rename c:\tarvel c:\1tarvel
//   rotated                           (the rotation is over; setup may start)
//   setup 4250 123456                 (setup's pid and its start time in ticks)
//   done setup                        (setup ended with the package folder)
//   done database 3                   (a step that ended; with the count of
//                                      entries it could not carry, when any)
//   steps: setup, settings, bitmaps, database, addons, oldest (c:\3tarvel removed)
//   (install: setup, security, workstation)
//   putback                           (a resume is putting the rotation back)
#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform { class Paths; }

namespace run {

// Which run: an upgrade, a reinstallation or a first installation.
enum class Run { Upgrade, Reinstall, Install };

// The steps of a run that the journal marks as done.
namespace step {
inline const QString kSetup = QStringLiteral("setup");
inline const QString kSettings = QStringLiteral("settings");
inline const QString kBitmaps = QStringLiteral("bitmaps");
inline const QString kDatabase = QStringLiteral("database");
inline const QString kAddOns = QStringLiteral("addons");
inline const QString kOldest = QStringLiteral("oldest");
inline const QString kSecurity = QStringLiteral("security");
inline const QString kWorkstation = QStringLiteral("workstation");
}  // namespace step

struct Journal {
    Run run = Run::Upgrade;
    int type = 0;
    QString begun;  // local time, ISO form
    qint64 launcherPid = 0;
    QString medium;      // install: the medium's folder
    QStringList made;    // install: the folders it makes, each before it is made
    QList<QPair<QString, QString>> renames;  // tried, in order
    bool rotated = false;
    qint64 setupPid = 0;
    quint64 setupStart = 0;
    QStringList done;
    QMap<QString, int> failures;  // per step done: the entries it could not carry
    bool putBack = false;

    bool has(const QString& step) const { return done.contains(step); }

    QByteArray toText() const;
    // nullopt when the text is not a journal of this format.
    static std::optional<Journal> parse(const QByteArray& text);
};

// "<prefix>/.tarvel04-journal".
QString journalFile(const platform::Paths& paths);

// Reads the journal of the prefix. nullopt when there is none; *damaged is
// set when a file is there but cannot be read as a journal.
std::optional<Journal> loadJournal(const platform::Paths& paths, bool* damaged = nullptr);

// Writes it durably. False with *error when it cannot be written.
bool saveJournal(const platform::Paths& paths, const Journal& j, QString* error = nullptr);

// Removes it durably (a missing journal is fine).
bool removeJournal(const platform::Paths& paths, QString* error = nullptr);

// Told after each journal write has become durable, with the line that it
// added ("rename c:\tarvel c:\1tarvel", "rotated", "done database", ...).
// Unset in the program; a test build sets it to stop the launcher there.
std::function<void(const QString& line)>& journalObserver();

// A journal that a running flow keeps: each change is written at once.
class JournalKeeper {
public:
    JournalKeeper(const platform::Paths& paths, Journal j) : paths_(paths), j_(std::move(j)) {}

    const Journal& journal() const { return j_; }
    // The first write. False with *error: the run must not start.
    bool begin(QString* error);
    void intendRename(const QString& from, const QString& to);
    void intendMake(const QString& folder);
    void rotated();
    void setupStarted(qint64 pid, quint64 start);
    void done(const QString& step, int failures = 0);
    void putBack();
    // Removes the journal: the run has ended.
    void end();

private:
    void save(const QString& line);
    const platform::Paths& paths_;
    Journal j_;
};

}  // namespace run
