// A program started at a pseudo-terminal of its own, as a user at a terminal
// starts it: the terminal is its controlling terminal and it leads the
// terminal's foreground process group, so Ctrl+C typed there reaches it as
// SIGINT. The test reads what it writes, types for it, and looks at the
// terminal's settings, also after the program ended.
#pragma once

#include <QByteArray>
#include <QStringList>

#include <sys/types.h>

class PtyChild {
public:
    struct Options {
        // Standard input a pipe that never gets a byte (output and the
        // controlling terminal stay the pseudo-terminal).
        bool inputFromPipe = false;
    };

    // The process's environment is passed on; the three signals the prompt
    // watches (and SIGPIPE) start with their default handling.
    PtyChild(const QString& program, const QStringList& args, Options options);
    PtyChild(const QString& program, const QStringList& args) : PtyChild(program, args, Options()) {}
    ~PtyChild();  // a program still running is killed (SIGKILL) and reaped
    PtyChild(const PtyChild&) = delete;
    PtyChild& operator=(const PtyChild&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    QByteArray output() const { return out_; }  // everything it wrote so far

    // Until its output holds `text`; false after timeoutMs.
    bool waitForOutput(const QByteArray& text, int timeoutMs = 30000);
    // Until the program handles `sig` itself (its own handler is set); false after timeoutMs.
    bool waitUntilCatching(int sig, int timeoutMs = 30000);
    bool echoOn() const;
    void type(const QByteArray& keys);
    // Its wait status once it ended, or -1 when it still runs after timeoutMs.
    int waitForEnd(int timeoutMs = 30000);

private:
    void drain(int timeoutMs);

    QString program_;  // canonical path
    int master_ = -1;
    int slave_ = -1;  // kept open: the terminal's settings stay readable after the end
    int inputPipe_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    QByteArray out_;
};
