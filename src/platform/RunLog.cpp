/*
 * Turns log calls into timestamped lines in one memory buffer and folds runs of file operations
 * into a single count line. Text from write, failures and finished counts all pass through append,
 * which fills the buffer; flush hands it to writeOut when the size limit is reached, the timer
 * fires or a caller asks. The open count is separate state that flush does not touch, so
 * closeCount has to run before flush for the count to reach the file, as flushAll does.
 */
#include "RunLog.h"

#include "Platform.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace platform {
namespace {

// Lines are written at once when this much waits in memory.
constexpr qint64 kBufferLimit = qint64{64} * 1024;

// The deepest folder that holds both (compared case-blind by components).
QString commonFolder(const QString& a, const QString& b)
{
    const QStringList pa = a.split(QLatin1Char('\\'));
    const QStringList pb = b.split(QLatin1Char('\\'));
    QStringList common;
    for (qsizetype i = 0; i < pa.size() && i < pb.size(); ++i) {
        if (pa[i].compare(pb[i], Qt::CaseInsensitive) != 0)
            break;
        common << pa[i];
    }
    return common.join(QLatin1Char('\\'));
}

}  // namespace

RunLog::RunLog(const QString& unixFile, QObject* parent)
    : QObject(parent), file_(unixFile), pid_(QCoreApplication::applicationPid())
{
    // Single shot: append starts it for the first waiting line and later lines do not restart it,
    // so steady logging cannot keep postponing the write.
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &RunLog::flush);
}

RunLog::~RunLog() { flushAll(); }

QString RunLog::windowsFile(const Workstation& ws)
{
    if (!ws.places)
        return {};
    return ws.places->localAppData() + QStringLiteral("\\Tarvel04\\launcher.log");
}

QString RunLog::defaultFile(const Workstation& ws)
{
    // An empty result is a usable file name here: flush then discards the lines.
    if (!ws.paths)
        return {};
    const QString win = windowsFile(ws);
    return win.isEmpty() ? QString() : ws.paths->toUnix(win);
}

void RunLog::cannotWrite(int err)
{
    if (warned_)
        return;
    // Set before the notice is called, so a notice that logs in turn cannot set off a second one.
    warned_ = true;
    if (lostNotice_)
        lostNotice_(QDir::toNativeSeparators(file_), systemFailure(Reason::FileNotWritten, file_, err));
}

void RunLog::setFlushInterval(int ms) { timer_->setInterval(ms); }

void RunLog::write(const QString& text)
{
    closeCount();
    append(text);
}

void RunLog::append(const QString& text)
{
    QString one = text;
    // Replaced before the single characters, otherwise one "\r\n" would become two separators.
    one.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    one.replace(QLatin1Char('\n'), QStringLiteral(" | "));
    one.replace(QLatin1Char('\r'), QStringLiteral(" | "));
    buffer_ += QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
    buffer_ += " [" + QByteArray::number(pid_) + "] ";
    buffer_ += one.toUtf8();
    buffer_ += '\n';
    if (buffer_.size() >= kBufferLimit)
        flush();
    else if (!timer_->isActive() && QCoreApplication::instance())
        timer_->start();
}

void RunLog::countFiles(FileOp op, const QString& winTarget, int count)
{
    if (count <= 0)
        return;
    if (countOpen_ && countOp_ != op)
        closeCount();
    const qsizetype cut = winTarget.lastIndexOf(QLatin1Char('\\'));
    const QStringView folder = cut < 0 ? QStringView() : QStringView(winTarget).left(cut);
    if (!countOpen_) {
        countOpen_ = true;
        countOp_ = op;
        count_ = 0;
        countFailures_ = 0;
        countFolder_ = folder.toString();
    } else if (count_ == 0 && countFailures_ > 0 && countFolder_.isEmpty()) {
        countFolder_ = folder.toString();
    } else if (folder.startsWith(countFolder_, Qt::CaseInsensitive) &&
               (folder.size() == countFolder_.size() || folder[countFolder_.size()] == QLatin1Char('\\'))) {
        // Inside the loop's folder (every call of a loop but the first few):
        // nothing to work out.
    } else {
        // A target that shares less than two folders below the drive with
        // the loop's own folder ("c:\tarvel\prog" and "c:\tarvel\baza")
        // starts the count of the next loop.
        const QString common = commonFolder(countFolder_, folder.toString());
        // Backslashes measure the depth: "c:\tarvel" has one, so the count closes;
        // "c:\tarvel\prog", shared by "prog\a" and "prog\b", has two, so the count goes on with
        // that wider folder.
        if (common.count(QLatin1Char('\\')) < 2 && !countFolder_.isEmpty()) {
            closeCount();
            countOpen_ = true;
            countOp_ = op;
            count_ = 0;
            countFailures_ = 0;
            countFolder_ = folder.toString();
        } else {
            countFolder_ = common;
        }
    }
    count_ += count;
}

void RunLog::fileFailed(FileOp op, const QString& winPath, const QString& reason)
{
    if (countOpen_ && countOp_ != op)
        closeCount();
    if (!countOpen_) {
        countOpen_ = true;
        countOp_ = op;
        count_ = 0;
        countFailures_ = 0;
        countFolder_.clear();
    }
    ++countFailures_;
    const QString what = op == FileOp::Copy ? QStringLiteral("kopiranje nije uspelo: ")
                                            : QStringLiteral("brisanje nije uspelo: ");
    // Uses append, not write, which would close the count; the failure's line therefore comes
    // before the count line that includes it.
    append(what + winPath + (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QLatin1Char(')')));
}

void RunLog::closeCount()
{
    if (!countOpen_)
        return;
    countOpen_ = false;
    QString line = countOp_ == FileOp::Copy ? QStringLiteral("kopirano fajlova: %1").arg(count_)
                                            : QStringLiteral("obrisano fajlova: %1").arg(count_);
    // With 3 copies and 1 failure the line reads "kopirano fajlova: 3 u c:\tarvel\prog, neuspesno:
    // 1".
    if (!countFolder_.isEmpty())
        line += (countOp_ == FileOp::Copy ? QStringLiteral(" u ") : QStringLiteral(" iz ")) + countFolder_;
    if (countFailures_ > 0)
        line += QStringLiteral(", neuspesno: %1").arg(countFailures_);
    append(line);
}

void RunLog::flushAll()
{
    closeCount();
    flush();
}

void RunLog::release()
{
    // Cleared first, since flush returns early while held.
    held_ = false;
    flush();
}

void RunLog::flush()
{
    timer_->stop();
    // The buffer is kept, so while held it can grow past kBufferLimit.
    if (held_)
        return;
    if (buffer_.isEmpty() || file_.isEmpty()) {
        buffer_.clear();
        return;
    }
    QByteArray data;
    // Emptied before writing, so lines logged during writeOut collect in a fresh buffer.
    data.swap(buffer_);
    writeOut(data);
}

void RunLog::rotate()
{
    // QFile::rename does not overwrite, so the previous older file has to go first.
    QFile::remove(olderFile());
    QFile::rename(file_, olderFile());
}

}  // namespace platform
