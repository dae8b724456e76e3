// The one way a console program of ours reads a secret (the service
// password): one line of standard input, typed without echo when standard
// input is a terminal. The launcher's command line and the medium author's
// tools (tarvel-lozinka, tarvel-medium) both read through it, so a terminal
// is never left without echo and a signal at the prompt is never swallowed.
// On Windows the terminal is the console (its echo switched off through
// SetConsoleMode) and the signals are the console's control events: Ctrl+C
// and Ctrl+Break as SIGINT, the console closed as SIGHUP, the session's end
// as SIGTERM (the same numbers).
#pragma once

#include <QString>

namespace platform::console {

enum class SecretStatus {
    Line,     // a line was read (it may be empty)
    NoInput,  // standard input ended before a single byte
    TooLong,  // the line is longer than the limit; none of it is taken
    Signal,   // SIGINT, SIGTERM or SIGHUP came while the line was awaited
    Failed,   // reading failed, or echo on the terminal could not be switched off
};

struct SecretLine {
    SecretStatus status = SecretStatus::Failed;
    QString text;    // Line: without its line end ("\n" or "\r\n"), decoded as UTF-8
    int signal = 0;  // Signal: which one
    bool ok() const { return status == SecretStatus::Line; }
};

// The longest secret line taken, in bytes without its line end, from any
// source: standard input or a password file.
constexpr qsizetype kSecretLineMax = 4096;

struct SecretOptions {
    int in = 0;        // where the line comes from (standard input)
    int promptTo = 2;  // where the prompt (terminal only) and the line end after it go (standard error)
    qsizetype maxBytes = kSecretLineMax;  // a longer line is TooLong
    // The read end of the caller's own signal self-pipe (one byte, the
    // signal's number, per signal), or -1: a signal its handlers took just
    // before the read set its own is taken from there (the byte is read).
    int signalPipe = -1;
};

// Reads one line and not a byte more (what follows it stays unread for the
// next reader). On a terminal: the prompt is written, echo is off while the
// line is typed, and the terminal gets its own settings back however the read
// ends, followed by a line end on `promptTo`. On any other input (a pipe, a
// file) there is no prompt.
//
// SIGINT, SIGTERM and SIGHUP end the wait at once with SecretStatus::Signal
// (a signal the process ignores stays ignored). For the time of the read the
// process's own handlers of them are set aside; they are back when this
// returns, and the signal is not passed on to them: the caller ends the
// process as that signal asks. One read at a time.
SecretLine readSecretLine(const QString& prompt, const SecretOptions& options = {});

}  // namespace platform::console
