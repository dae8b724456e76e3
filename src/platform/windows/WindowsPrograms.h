// Programs on Windows: CreateProcessW, never a shell; the program and every
// process it starts are kept in one job, so the launcher knows when they
// have all ended. Addresses go to the desktop's handler through
// ShellExecuteW.
#pragma once

#include "Platform.h"

namespace platform {

// One argument quoted so that the program's own parsing (CommandLineToArgvW,
// the C runtime) gives it back whole.
QString quoteArgument(const QString& arg);

class WindowsPrograms : public Programs {
public:
    std::shared_ptr<ProgramHandle> startCommandLine(const QString& commandLine) override;
    std::shared_ptr<ProgramHandle> start(const QString& program, const QStringList& arguments) override;
    bool openUrl(const QString& url) override;
    // Windows refuses to rename a folder while a program holds a file in it,
    // so the in-use test's rename probe answers by itself: nothing to add.
    QList<qint64> processesUsing(const QString& folder) const override;
    bool stillRunning(qint64 pid, quint64 startTime) const override;
};

}  // namespace platform
