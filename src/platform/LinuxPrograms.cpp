/*
 * Answers each request to start a program with a handle that says it did not start, and refuses
 * addresses; no process is created here.
 */
#include "LinuxPrograms.h"

#include "LinuxPaths.h"

namespace platform {
namespace {
class NotStarted : public ProgramHandle {
public:
    bool started() const override { return false; }
    QString error() const override { return QStringLiteral("Pokretanje programa jos nije dostupno"); }
    // True together with anyRunning() false, so a caller that waits for the end stops at once.
    bool finished() const override { return true; }
    int exitCode() const override { return -1; }
    bool anyRunning() const override { return false; }
};
}  // namespace

// Runs of blanks count as one: "a  b" gives "a" and "b".
QStringList splitCommandLine(const QString& commandLine) { return commandLine.split(' ', Qt::SkipEmptyParts); }

LinuxPrograms::LinuxPrograms(const LinuxPaths& paths) : paths_(paths) {}
LinuxPrograms::~LinuxPrograms() = default;

std::shared_ptr<ProgramHandle> LinuxPrograms::startCommandLine(const QString&) { return std::make_shared<NotStarted>(); }
std::shared_ptr<ProgramHandle> LinuxPrograms::start(const QString&, const QStringList&) { return std::make_shared<NotStarted>(); }
bool LinuxPrograms::openUrl(const QString&) { return false; }
QList<qint64> LinuxPrograms::processesUsing(const QString&) const { return {}; }

}  // namespace platform
