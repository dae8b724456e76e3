// Starting programs: native ones directly, Windows ones through wine.
#pragma once

#include "Platform.h"

#include <functional>
#include <memory>
#include <vector>

class QProcess;

class QUrl;

namespace platform {

class LinuxPaths;
class VirtualDisplay;

// Splits a command line by the Windows rules (those of CommandLineToArgvW):
// blanks separate unless inside double quotes; 2n backslashes before a quote
// give n backslashes and the quote acts; 2n+1 give n and a literal quote;
// other backslashes are literal; "" inside quotes is a literal quote.
// The program name (first item) takes quotes but no backslash escapes.
QStringList splitCommandLine(const QString& commandLine);

class LinuxPrograms : public Programs {
public:
    explicit LinuxPrograms(const LinuxPaths& paths);
    ~LinuxPrograms() override;

    std::shared_ptr<ProgramHandle> startCommandLine(const QString& commandLine) override;
    std::shared_ptr<ProgramHandle> start(const QString& program, const QStringList& arguments) override;
    bool openUrl(const QString& url) override;
    QList<qint64> processesUsing(const QString& unixFolder) const override;
    bool stillRunning(qint64 pid, quint64 startTime) const override;

    // Told when a Windows program starts in a prefix Wine never ran in (Wine
    // then sets it up first, which takes a while).
    void setProgress(std::function<void(const WaitStep&)> progress) { progress_ = std::move(progress); }
    // openUrl hands its address to `opener`, which only a program with a
    // display has; without one, nothing is opened.
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { urlOpener_ = std::move(opener); }

private:
    // start()'s parts: the programs that ended are let go; a Windows program
    // is made ready for Wine (why it cannot run, or no reason); the process is
    // started (byPath: in the folder of the program named by its path).
    void dropEnded();
    Failure readyWine(const QString& program, const QStringList& args);
    std::shared_ptr<ProgramHandle> launch(const QString& program, bool byPath, const QString& runnable,
                                          const QStringList& args);

    const LinuxPaths& paths_;
    std::vector<QProcess*> owned_;  // the started programs; see the destructor
    std::unique_ptr<VirtualDisplay> display_;
    std::function<void(const WaitStep&)> progress_;  // told when Wine sets the prefix up for a Windows program
    std::function<bool(const QUrl&)> urlOpener_;
};

}  // namespace platform
