// The native medium's "dastel.exe" ("Tarvel\dastel.exe", a native program
// like that medium's setup.exe): the twin of the Windows database upgrade
// tool (DatabaseTool.cpp) for the native sample package. The native setup
// program installs it as "Prog\Security\dastel.exe" with its run bit, so the
// launcher starts it directly, without Wine.
//
// It works for its working time (no window: it has no display to need),
// appends the same line to dastel.log in the folder of its own program file
// ("baza nadogradjena (izlazni kod 0, proces N)", ToolSwitches.h) and ends
// with its exit code.
//
// Switches for tests, read from the environment (ToolSwitches.h):
//   TARVEL_DASTEL_MS    working time in ms (default 300, at most 600000)
//   TARVEL_DASTEL_EXIT  exit code after the work (default 0, 0 to 255)
// A value that is not such a number: a message and code 2, no work, no log.
// When the log cannot be written the tool ends with code 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "ToolSwitches.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

namespace {

std::string env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

void complain(const std::string& line)
{
    std::fprintf(stderr, "dastel: %s\n", line.c_str());
    std::fflush(stderr);
}

// The folder of the running program file.
std::string ownFolder()
{
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    const std::string self(buf, size_t(n));
    const size_t sep = self.find_last_of('/');
    return sep == std::string::npos ? std::string(".") : sep == 0 ? std::string("/") : self.substr(0, sep);
}

bool appendLog(const std::string& line)
{
    const std::string path = ownFolder() + "/" + sample::kToolLog;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, line.data(), line.size()) == ssize_t(line.size());
    return ::close(fd) == 0 && ok;
}

}  // namespace

int main()
{
    std::string why;
    const std::optional<sample::ToolSwitches> s =
        sample::toolSwitchesFrom(env("TARVEL_DASTEL_MS"), env("TARVEL_DASTEL_EXIT"), &why);
    if (!s) {
        complain(why);
        return sample::kBadSwitchCode;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(s->workMs));
    if (!appendLog(sample::toolLogLine(s->exitCode, static_cast<unsigned long>(getpid())))) {
        complain(std::string("ne mogu da upisem ") + sample::kToolLog + " pored dastel.exe");
        return 1;
    }
    return s->exitCode;
}
