// The switches of the sample package's database upgrade tool
// ("Prog\Security\dastel.exe"), shared by its Windows build and its native
// twin, and the line each run appends to dastel.log beside it. Plain C++17,
// no platform headers.
//
//   TARVEL_DASTEL_MS    working time in milliseconds, 0 to kMaxDelayMs
//                       (default kDefaultToolMs)
//   TARVEL_DASTEL_EXIT  the exit code after the work, 0 to 255 (default 0)
//
// A value that is not such a number is refused: the tool says so on standard
// error and ends with kBadSwitchCode at once, without working and without a
// log line, so a test that mistypes a switch cannot pass for a run that worked.
#pragma once

#include <optional>
#include <string>

#include "Switches.h"

namespace sample {

constexpr int kDefaultToolMs = 300;
constexpr int kBadSwitchCode = 2;
constexpr const char* kToolLog = "dastel.log";

struct ToolSwitches {
    int workMs = kDefaultToolMs;
    int exitCode = 0;
};

inline std::optional<int> toolExitFrom(const std::string& text)
{
    if (text.empty())
        return 0;
    if (text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int v = std::stoi(text);
    if (v > 255)
        return std::nullopt;
    return v;
}

// The switches from the two variables' values (empty: not set); nothing,
// with *why in Serbian for standard error, when one is refused.
inline std::optional<ToolSwitches> toolSwitchesFrom(const std::string& ms, const std::string& exit, std::string* why)
{
    const std::optional<int> work = delayFrom(ms, kDefaultToolMs);
    if (!work) {
        *why = "TARVEL_DASTEL_MS mora biti broj milisekundi od 0 do " + std::to_string(kMaxDelayMs) + ", a ne \"" +
               ms + "\"";
        return std::nullopt;
    }
    const std::optional<int> code = toolExitFrom(exit);
    if (!code) {
        *why = "TARVEL_DASTEL_EXIT mora biti izlazni kod od 0 do 255, a ne \"" + exit + "\"";
        return std::nullopt;
    }
    return ToolSwitches{*work, *code};
}

// One line of dastel.log, CRLF as the package's texts: what the run did,
// its exit code and its process id.
inline std::string toolLogLine(int exitCode, unsigned long pid)
{
    std::string s = exitCode == 0 ? "baza nadogradjena" : "nadogradnja baze nije uspela";
    s += " (izlazni kod " + std::to_string(exitCode) + ", proces " + std::to_string(pid) + ")\r\n";
    return s;
}

}  // namespace sample
