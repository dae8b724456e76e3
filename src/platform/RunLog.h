// The launcher's run log: one timestamped line per change to the workstation,
// appended to "c:\users\<login>\AppData\Local\Tarvel04\launcher.log" of the
// prefix, for window runs and unattended runs alike.
//
// Lines are kept in memory and written on a short timer, at flush points and
// when the log is destroyed, so the copy loops never wait for the disk. The
// file is kept below a size limit by moving it to one older file
// ("launcher.log.1") before a write would cross the limit.
//
// The copies and deletions of a loop are counted, not listed: consecutive
// calls of one kind make one line with their count when something else comes
// next (or at the end); every failure is written by its path at once.
#pragma once

#include "Failure.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;

namespace platform {

struct Workstation;

class RunLog : public QObject {
    Q_OBJECT
public:
    // unixFile: the log file; its folder is created on the first write.
    explicit RunLog(const QString& unixFile, QObject* parent = nullptr);
    ~RunLog() override;  // closes an open count and writes what is left

    static constexpr qint64 kDefaultMaxBytes = qint64{1024} * 1024;

    // "c:\users\<login>\AppData\Local\Tarvel04\launcher.log" as a Unix path.
    static QString windowsFile(const Workstation& ws);
    static QString defaultFile(const Workstation& ws);

    QString file() const { return file_; }
    QString olderFile() const { return file_ + QStringLiteral(".1"); }

    // Both files stay below this many bytes (1 MiB unless a test says less).
    void setMaxBytes(qint64 bytes) { maxBytes_ = bytes; }
    // Lines wait at most this long in memory (1000 ms).
    void setFlushInterval(int ms);

    // One line: closes an open count first. Line breaks inside the text are
    // written as " | " so every entry stays on one line.
    void write(const QString& text);

    // The copies and deletions of the loops.
    enum class FileOp { Copy, Delete };
    // count files of one kind done (ok) or one failed with its reason. The
    // target's folder goes into the count line.
    void countFiles(FileOp op, const QString& winTarget, int count = 1);
    void fileFailed(FileOp op, const QString& winPath, const QString& reason);

    // While held, lines stay in memory and nothing is written: a run that
    // may still refuse before any change makes no prefix for its log. release
    // writes what was held; a log destroyed while held writes nothing.
    void hold() { held_ = true; }
    void release();

    // Writes the buffered lines now (the open count stays open).
    void flush();
    // Closes an open count, then flushes.
    void flushAll();

    // Bytes waiting in memory (for tests).
    qint64 pendingBytes() const { return buffer_.size(); }

    // Told once, the first time the log cannot be written: the file (in the
    // system's own form) and why. The run goes on without its log; unset,
    // nothing is said.
    using LostNotice = std::function<void(const QString& file, const Failure& why)>;
    void setLostNotice(LostNotice notice) { lostNotice_ = std::move(notice); }

private:
    void append(const QString& text);  // a timestamped line, count left open
    void closeCount();
    void writeOut(const QByteArray& data);
    void cannotWrite(int err);  // tells the lost notice once (err: the system's code)
    void rotate();

    QString file_;
    qint64 maxBytes_ = kDefaultMaxBytes;
    QByteArray buffer_;
    QTimer* timer_ = nullptr;
    qint64 pid_ = 0;
    bool warned_ = false;
    LostNotice lostNotice_;
    bool held_ = false;

    // The open count of a loop.
    bool countOpen_ = false;
    FileOp countOp_ = FileOp::Copy;
    int count_ = 0;
    int countFailures_ = 0;
    QString countFolder_;  // the deepest folder common to every target (Windows form)
};

}  // namespace platform
