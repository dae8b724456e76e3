// Wine itself, as the launcher uses it: which loader works on this machine,
// whether it runs 32-bit Windows programs, where a prefix's server is, and
// running one Wine tool (reg, wineboot) in a prefix and waiting for it.
// Stateless apart from what is learnt about the machine once per process.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "Platform.h"

#include <functional>

namespace platform::wine {

// The Wine program to run: $TARVEL_WINE when set (empty or "none": no Wine),
// else "wine" on PATH. Where that is Debian's wrapper script and the machine
// cannot run its 32-bit loader (wine32 installed on a kernel without 32-bit
// support), the 64-bit loader /usr/lib/wine/wine64 instead, which still runs
// every 64-bit Windows program. Empty when there is no Wine.
QString program();

// The environment a Wine program runs with in `prefix` (WINEPREFIX, and
// WINELOADER when the 64-bit loader is used directly), with the locale of
// the installation's regional values pinned (LC_ALL and LANG, WineRegional.h)
// once an installation recorded it.
QProcessEnvironment environment(const QString& prefix);

// The words that run Wine in a command line that `env` starts (a desktop
// shortcut's Exec): "wine", or where only the 64-bit loader works here,
// "WINELOADER=<loader>" and the loader itself.
QStringList execWords();

// Whether 32-bit Windows programs can run here.
enum class Bits32 {
    Runs,          // the 32-bit loader is there and starts
    NotInstalled,  // no 32-bit loader (the package wine32 is missing)
    CannotRun,     // installed, but the kernel refuses to start it
};
Bits32 bits32();

// Why a 32-bit Windows program (a Windows or Unix path) cannot run; no
// reason when 32-bit programs run.
Failure bits32Failure(Bits32 state, const QString& program);

// The machine of a Windows program file: 0x14c (i386), 0x8664 (x86-64), ...;
// 0 when the file is not a Windows program.
quint16 machineOf(const QString& unixFile);
constexpr quint16 kMachineI386 = 0x14c;

// True when a wineserver runs for the prefix: it holds the lock
// server-<dev hex>-<inode hex>/lock of the prefix folder in its server
// folder, which is /tmp/.wine-<uid> in upstream Wine and, in Debian's Wine,
// the folder under /tmp named by the file <prefix>/wineserver. Both are looked at.
bool serverRunning(const QString& prefix);
// The lock files looked at, for tests and messages.
QStringList serverLocks(const QString& prefix);

// Wine has set the prefix up: its update stamp is there, and its system.reg
// or the server that is yet to write it.
bool booted(const QString& prefix);

struct Result {
    bool started = false;
    bool finished = false;  // within the time allowed
    int exitCode = -1;
    QByteArray output;  // standard output
    QByteArray errors;  // standard error, read apart so it never cuts into a line of output
};
// Runs `program() <arguments>` in the prefix (WINEDEBUG=-all, no display
// needed) and waits at most timeoutMs; never through a shell.
Result run(const QString& prefix, const QStringList& arguments, int timeoutMs = 120000);

// Why a run did not succeed: not started, not ended in time, or what it
// said (its exit code when it said nothing).
Failure runFailure(const Result& r);

// How many Wine processes this process has started so far (run() and the
// programs started in a prefix), and how long run() waited for them in all:
// the figures the measurements print.
int startCount();
qint64 waitedMs();
void countStart();

// The wineserver program beside the Wine in use; empty when there is none.
QString serverProgram();

// Waits until the prefix's server has ended (`wineserver -w`: it ends a few
// seconds after its last program), at most timeoutMs. False when it still runs.
bool waitForServerEnd(const QString& prefix, int timeoutMs = 60000);

// Sets the prefix up when Wine has never run in it (`wineboot --init`),
// telling `progress` first. False with the reason when it failed.
bool boot(const QString& prefix, const std::function<void(const WaitStep&)>& progress, Failure* error);

// The locale name Wine derives from a Unix locale's name ("sr_RS.UTF-8@latin"
// -> "sr-Latn-RS", "C" -> "en-US"). Wine's first start in a prefix, and any
// start under another locale, rewrites "Control Panel\International" unless
// its "LocaleName" holds this name.
QString localeNameOf(const QByteArray& unixLocale);

// The ANSI code page a Windows program gets under Wine started in that Unix
// locale (Wine reads it from the name, generated or not): 1250 for Serbian
// Latin, Croatian and the other Central European languages, 1251 for the
// Cyrillic ones Wine knows by their bare name, 1252 for English, "C" and the
// names Wine does not know (plain "sr_RS" among them: Wine has no locale
// "sr-RS"). 0 where this table does not say.
int codePageOf(const QByteArray& unixLocale);

}  // namespace platform::wine
