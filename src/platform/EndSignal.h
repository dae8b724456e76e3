// A request from outside to end the launcher, taken on the event loop:
// SIGTERM, SIGHUP (a lost terminal) and SIGINT on Linux; on Windows the
// console's control events under the same numbers (Ctrl+C and Ctrl+Break as
// SIGINT, the console closed as SIGHUP, the session's end as SIGTERM).
#pragma once

#include <QString>

#include <functional>

namespace platform::endsignal {

// Installs the handlers once (later calls change nothing). On the thread of
// the application's event loop, each request asks `mayEnd` first: while it
// says no, the request stays and is asked again at the next event pass;
// then `end` gets the signal's number.
void install(std::function<bool()> mayEnd, std::function<void(int sig)> end);

// The read end of the pipe the handlers write each signal's number to (one
// byte) on Linux; -1 on Windows and before install. A wait outside the event
// loop watches it too.
int pipe();

// "SIGTERM", "SIGHUP", "SIGINT", else the number.
QString name(int sig);

}  // namespace platform::endsignal
