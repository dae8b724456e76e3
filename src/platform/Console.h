// The console of a command-line run: where the run's own lines go, and
// whether they go to a terminal.
#pragma once

#include <cstdio>

namespace platform::console {

// Keeps the standard output for the run's own lines and gives the programs
// the run starts (the setup program) nothing to write into it: standard
// output becomes the null device, and the stream returned writes where it
// went before. nullptr when that cannot be done (standard output stays).
std::FILE* separateOutput();

// The stream writes to a terminal (a console on Windows).
bool isTerminal(std::FILE* stream);

// A program of the Windows GUI subsystem has no console of its own: when it
// was started from one, its standard streams that lead nowhere are opened on
// that console (CONOUT$, CONIN$); streams redirected to a file or a pipe stay
// as they are. On Linux the streams are the terminal's already: nothing.
void attachParentConsole();

// Output into a pipe whose reader ended early (| head) must not end the run
// half-way: the lines are then lost, the work goes on. Linux ignores
// SIGPIPE; on Windows a write to such a pipe only fails.
void ignoreBrokenPipe();

}  // namespace platform::console
