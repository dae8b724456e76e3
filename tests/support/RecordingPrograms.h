// Programs for tests: every start and every address asked for is recorded.
// Given the real programs, starts go on to them (except the refused ones)
// and so do the questions about running processes; without them nothing is
// started and no process is found. An address is never opened: openUrl
// answers openUrlResult.
#pragma once

#include "platform/Platform.h"

#include <QList>
#include <QStringList>

#include <memory>

// What a start that did not happen hands back.
class NotStarted : public platform::ProgramHandle {
public:
    explicit NotStarted(platform::Failure why = {platform::Reason::ProgramNotStarted, {}, {}, {}, {}, {}})
        : why_(std::move(why))
    {
    }
    bool started() const override { return false; }
    platform::Failure error() const override { return why_; }
    bool finished() const override { return true; }
    int exitCode() const override { return -1; }
    bool anyRunning() const override { return false; }
    qint64 pid() const override { return 0; }
    quint64 startTime() const override { return 0; }

private:
    platform::Failure why_;
};

class RecordingPrograms : public platform::Programs {
public:
    explicit RecordingPrograms(platform::Programs* real = nullptr) : real_(real) {}
    explicit RecordingPrograms(platform::Programs& real) : real_(&real) {}

    QStringList commandLines;    // every start: the command line, or the program and its arguments joined by blanks
    QList<QStringList> started;  // start(): the program followed by its arguments
    QStringList urls;            // every address asked for
    QStringList refuse;          // programs (compared case-blind) whose start() fails
    bool openUrlResult = true;

    std::shared_ptr<platform::ProgramHandle> startCommandLine(const QString& commandLine) override
    {
        commandLines << commandLine;
        if (!real_)
            return std::make_shared<NotStarted>();
        return real_->startCommandLine(commandLine);
    }
    std::shared_ptr<platform::ProgramHandle> start(const QString& program, const QStringList& arguments) override
    {
        commandLines << (QStringList{program} + arguments).join(QLatin1Char(' '));
        started << (QStringList{program} + arguments);
        if (refuse.contains(program, Qt::CaseInsensitive))
            return std::make_shared<NotStarted>(platform::Failure{platform::Reason::ProgramNotFound, program, {}, {}, {}, {}});
        if (!real_)
            return std::make_shared<NotStarted>();
        return real_->start(program, arguments);
    }
    bool openUrl(const QString& url) override
    {
        urls << url;
        return openUrlResult;
    }
    QList<qint64> processesUsing(const QString& unixFolder) const override
    {
        return real_ ? real_->processesUsing(unixFolder) : QList<qint64>{};
    }
    bool stillRunning(qint64 pid, quint64 startTime) const override
    {
        return real_ && real_->stillRunning(pid, startTime);
    }

private:
    platform::Programs* real_;
};
