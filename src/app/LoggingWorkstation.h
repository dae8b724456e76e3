// The workstation as the launcher's windows get it: the Linux one, with every
// call that changes something written to the run log, and a tally of whether
// the workstation was changed at all. The windows need no change for it:
// they are handed this workstation instead of the bare one.
#pragma once

#include "platform/Forwarding.h"
#include "run/Catalogue.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class QTimer;

namespace platform { class RunLog; }

namespace app {

// Whether the run changed the workstation. A rename that the next change
// undoes (the in-use test renames the package folder away and back) is no
// change.
class ChangeTracker {
public:
    void changed() { ++changes_; lastRenameFrom_.clear(); lastRenameTo_.clear(); }
    void renamed(const QString& from, const QString& to);
    bool any() const { return changes_ > 0; }

    // Failures that leave the workstation short of what a flow meant to
    // write: a copy, a file write or a registry value that failed.
    void faulted() { ++faults_; }
    int faults() const { return faults_; }
    // A change when it went through, a fault when it did not.
    void counted(bool ok) { ok ? changed() : faulted(); }

private:
    int changes_ = 0;
    int faults_ = 0;
    QString lastRenameFrom_, lastRenameTo_;
};

class LoggingWorkstation;

// Files whose every change is logged and tallied; what only reads is
// forwarded as it is.
class LoggingFiles : public platform::ForwardingFiles {
public:
    LoggingFiles(platform::Files& inner, platform::RunLog* log, ChangeTracker& tracker);

    bool makeFolder(const QString& winPath, platform::Failure* error = nullptr) override;
    bool removeFolder(const QString& winPath, platform::Failure* error = nullptr) override;
    bool rename(const QString& fromWin, const QString& toWin, platform::Failure* error = nullptr) override;
    bool copyFile(const QString& fromWin, const QString& toWin, platform::Failure* error = nullptr,
                  const std::function<void()>& yield = {}) override;
    bool deleteFile(const QString& winPath, platform::Failure* error = nullptr) override;
    int deleteByPattern(const QString& winPattern, QList<platform::FileError>* failures = nullptr) override;
    bool writeFile(const QString& winPath, const QByteArray& data, platform::Failure* error = nullptr) override;
    bool setExecutable(const QString& winPath, platform::Failure* error = nullptr) override;

    // The file of the moment (the target of the last copy or deletion).
    QString lastPath() const { return lastPath_; }

private:
    platform::RunLog* log_;
    ChangeTracker& tracker_;
    QString lastPath_;
};

// The tree copy engine's walks: each folder made or removed and each file
// copied or deleted by a loop is logged as the same calls of LoggingFiles are.
class LoggingTrees : public platform::ForwardingTrees {
public:
    LoggingTrees(platform::TreeWalk& inner, platform::RunLog* log, ChangeTracker& tracker);

protected:
    std::unique_ptr<platform::TreeLoop> wrap(std::unique_ptr<platform::TreeLoop> inner) override;

private:
    platform::RunLog* log_;
    ChangeTracker& tracker_;
};

class LoggingRegistry : public platform::ForwardingRegistry {
public:
    LoggingRegistry(platform::Registry& inner, platform::RunLog* log, ChangeTracker& tracker);
    bool createKey(const QString& subkey, platform::Failure* error = nullptr) override;
    bool setValue(const QString& subkey, const QString& name, const platform::RegValue& value,
                  platform::Failure* error = nullptr) override;
    bool setValues(const QString& subkey, const QList<platform::NamedValue>& values,
                   QList<platform::FileError>* failed = nullptr) override;

    // "REG_SZ \"text\"", "REG_DWORD 0x00000001", "REG_BINARY 01 02" for the log.
    static QString describe(const platform::RegValue& value);

private:
    platform::RunLog* log_;
    ChangeTracker& tracker_;
};

class LoggingColors : public platform::ForwardingColors {
public:
    LoggingColors(platform::Colors& inner, platform::RunLog* log, ChangeTracker& tracker);
    bool setBackground(const platform::Rgb& c) override;

private:
    platform::RunLog* log_;
    ChangeTracker& tracker_;
};

// Programs: each start is logged, and so is how each program ended (watched
// on a timer while the launcher runs; what still runs at the end is logged
// as still running).
class LoggingPrograms : public QObject, public platform::ForwardingPrograms {
    Q_OBJECT
public:
    LoggingPrograms(platform::Programs& inner, platform::RunLog* log);
    ~LoggingPrograms() override;

    std::shared_ptr<platform::ProgramHandle> startCommandLine(const QString& commandLine) override;
    std::shared_ptr<platform::ProgramHandle> start(const QString& program,
                                                   const QStringList& arguments) override;
    bool openUrl(const QString& url) override;

    // Told of every program started: what was asked for (the program, or the
    // whole command line) and its handle.
    std::function<void(const QString& program, const std::shared_ptr<platform::ProgramHandle>&)>
        onStarted;

    // Looks at the watched programs now (the timer does it every 250 ms).
    void poll();

private:
    void started(const QString& what, const QString& program,
                 const std::shared_ptr<platform::ProgramHandle>& h);

    struct Watched {
        QString what;
        std::shared_ptr<platform::ProgramHandle> handle;
        bool endLogged = false;
    };
    platform::RunLog* log_;
    QList<Watched> watched_;
    QTimer* timer_ = nullptr;
};

// The lines a question and a notice leave in the run log, as both front
// ends write them: the log is flushed before a box waits for its answer.
void logQuestion(platform::RunLog* log, const QString& text);
void logAnswer(platform::RunLog* log, const QString& answer);
void logNotice(platform::RunLog* log, run::Icon icon, const QString& text);

// The bundle: a copy of the inner workstation with files, registry, colours
// and programs replaced by their logging forms.
class LoggingWorkstation {
public:
    LoggingWorkstation(const platform::Workstation& inner, platform::RunLog* log);
    ~LoggingWorkstation();

    platform::Workstation& ws() { return ws_; }
    ChangeTracker& changes() { return tracker_; }
    LoggingFiles& files() { return *files_; }
    LoggingPrograms& programs() { return *programs_; }

private:
    ChangeTracker tracker_;
    platform::Workstation ws_;
    std::unique_ptr<LoggingFiles> files_;
    std::unique_ptr<LoggingTrees> trees_;
    std::unique_ptr<LoggingRegistry> registry_;
    std::unique_ptr<LoggingColors> colors_;
    std::unique_ptr<LoggingPrograms> programs_;
};

}  // namespace app
