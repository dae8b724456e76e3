// The sample medium's setup program ("Tarvel\setup.exe"): a native console
// program that installs a small but complete Tarvel 04 package into
// "c:\tarvel" of the Wine prefix in $WINEPREFIX (else ~/.wine).
//
// A fresh package is built under a hidden staging folder of drive C and
// renamed into place at the end, so "c:\tarvel" appears only when every file
// is there. When a package folder already exists (in any letter case), the
// files are written into it instead. Each file is written to a temporary name
// and renamed, so no half-written file ever carries a package name.
//
// The package's database upgrade tool, "Prog\Security\dastel.exe", is the
// native dastel.exe beside this program on the medium (SampleDatabaseTool.cpp),
// installed with its run bit so that the launcher starts it directly. When it
// is not there (a medium made of setup.exe alone), a text stand-in for a
// Windows program takes its place and a line says so: the rest of this
// package is stand-ins too, and the launcher then reports the tool's failure
// itself, so nothing passes for a working tool.
//
// Switches for tests, read from the environment (see --help):
//   TARVEL_SETUP_MODE      normal (default) | fail | nofolder | fork
//   TARVEL_SETUP_DELAY_MS  how long the installation takes (default 2500)
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "Package.h"
#include "Switches.h"

#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace fs = std::filesystem;
using sample::Item;
using sample::packageItems;
using sample::program;

namespace {

constexpr const char* kPackageFolder = "tarvel";
constexpr const char* kStagingPrefix = ".tarvel-setup-";

const char* const kHelp =
    "Tarvel 04 - program za instalaciju (uzorni medijum)\n"
    "\n"
    "Instalira paket Tarvel 04 u direktorijum c:\\tarvel Wine prefiksa\n"
    "($WINEPREFIX, a bez njega ~/.wine). Poziva se bez argumenata.\n"
    "\n"
    "Promenljive okruzenja (za testove):\n"
    "  TARVEL_SETUP_MODE=normal    instalira paket (podrazumevano)\n"
    "  TARVEL_SETUP_MODE=fail      odmah zavrsava sa kodom 1, ne pravi nista\n"
    "  TARVEL_SETUP_MODE=nofolder  zavrsava sa kodom 0 posle trajanja, ne pravi nista\n"
    "  TARVEL_SETUP_MODE=fork      pokrece proces-dete koji instalira paket\n"
    "                              (podrazumevano za 1500 ms), a sam odmah\n"
    "                              zavrsava sa kodom 0\n"
    "  TARVEL_SETUP_DELAY_MS=N     trajanje instalacije u milisekundama\n"
    "                              (podrazumevano 2500, najvise 600000)\n"
    "\n"
    "Izlazni kodovi: 0 uspeh, 1 greska instalacije ili mode=fail,\n"
    "2 pogresna podesavanja.\n";

// ------------------------------------------------------------- places ---

std::string env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string homeFolder()
{
    std::string home = env("HOME");
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
            home = pw->pw_dir;
    }
    return home;
}

// Drive C of the prefix: dosdevices/c: when present, else drive_c.
std::optional<fs::path> driveC(std::string* why)
{
    std::string prefix = env("WINEPREFIX");
    if (prefix.empty()) {
        const std::string home = homeFolder();
        if (home.empty()) {
            *why = "WINEPREFIX nije postavljen, a licni direktorijum nije poznat";
            return std::nullopt;
        }
        prefix = home + "/.wine";
    }
    std::error_code ec;
    const fs::path dev = fs::path(prefix) / "dosdevices" / "c:";
    if (fs::is_directory(dev, ec))
        return fs::canonical(dev, ec);
    const fs::path drive = fs::path(prefix) / "drive_c";
    if (fs::is_directory(drive, ec))
        return drive;
    *why = "disk C: ne postoji u prefiksu " + prefix;
    return std::nullopt;
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto low = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
               return low(x) == low(y);
           });
}

// One name inside a folder, matched case-blind: the exact spelling wins,
// then the first case-blind match by name order; else the name as given.
fs::path childOf(const fs::path& folder, const std::string& name)
{
    std::error_code ec;
    if (fs::exists(folder / name, ec) || fs::is_symlink(folder / name, ec))
        return folder / name;
    std::vector<std::string> matches;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (sameIgnoringCase(n, name))
            matches.push_back(n);
    }
    if (matches.empty())
        return folder / name;
    std::sort(matches.begin(), matches.end());
    return folder / matches.front();
}

std::vector<std::string> components(const std::string& winPath)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : winPath) {
        if (c == '\\' || c == '/') {
            if (!cur.empty())
                out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        out.push_back(cur);
    return out;
}

// ------------------------------------------------------------ writing ---

// A native program among the package's files (an ELF file or a script, as
// the database tool on this medium is) gets its run bit, as it would
// unpacked from a Linux package; the Windows stand-ins do not.
bool isNativeProgram(const std::string& data)
{
    return data.compare(0, 4, "\x7f" "ELF") == 0 || data.compare(0, 2, "#!") == 0;
}

bool writeFileAtomically(const fs::path& target, const std::string& data, std::string* why)
{
    const fs::path tmp = target.parent_path() / (".~" + target.filename().string() + "." +
                                                 std::to_string(getpid()));
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(data.data(), std::streamsize(data.size()));
        f.flush();
        if (!f) {
            *why = "ne mogu da upisem " + tmp.string();
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    if (isNativeProgram(data)) {
        fs::permissions(tmp, fs::perms(0755), fs::perm_options::replace, ec);
        if (ec) {
            *why = "ne mogu da postavim prava za " + tmp.string() + ": " + ec.message();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        *why = "ne mogu da upisem " + target.string() + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// Writes one item under root, matching each existing folder case-blind and
// creating the missing ones with the spelling given.
bool installItem(const fs::path& root, const Item& item, std::string* why)
{
    const std::vector<std::string> parts = components(item.path);
    fs::path at = root;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        at = childOf(at, parts[i]);
        std::error_code ec;
        if (!fs::is_directory(at, ec)) {
            fs::create_directory(at, ec);
            if (ec) {
                *why = "ne mogu da napravim direktorijum " + at.string() + ": " + ec.message();
                return false;
            }
        }
    }
    return writeFileAtomically(childOf(at, parts.back()), item.data, why);
}

// Staging folders left behind by a setup that was killed.
void removeStaleStaging(const fs::path& drive)
{
    std::error_code ec;
    for (fs::directory_iterator it(drive, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (n.rfind(kStagingPrefix, 0) != 0)
            continue;
        const std::string pid = n.substr(std::strlen(kStagingPrefix));
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code pec;
        if (fs::exists(fs::path("/proc") / pid, pec))
            continue;
        std::error_code rec;
        fs::remove_all(it->path(), rec);
    }
}

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void complain(const std::string& line)
{
    std::fprintf(stderr, "setup: %s\n", line.c_str());
    std::fflush(stderr);
}

// The folder of this program file.
fs::path ownFolder()
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : self.parent_path();
}

// The database tool beside this program, or the text stand-in (said).
std::string databaseTool()
{
    const fs::path source = ownFolder() / "dastel.exe";
    std::ifstream f(source, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad() || bytes.empty()) {
        complain("nema programa " + source.string() +
                 ": umesto alata za nadogradnju baze instalira se zamena (tekst)");
        return program("dastel.exe, nadogradnja baze podataka");
    }
    return bytes;
}

int install(int delayMs)
{
    std::string why;
    const std::optional<fs::path> drive = driveC(&why);
    if (!drive) {
        complain(why);
        return 1;
    }
    removeStaleStaging(*drive);

    const std::vector<Item> items = packageItems(program("Tarvel.exe, glavni program"), databaseTool());
    const fs::path existing = childOf(*drive, kPackageFolder);
    std::error_code ec;
    const bool intoExisting = fs::is_directory(existing, ec);
    const fs::path root = intoExisting ? existing
                                       : *drive / (kStagingPrefix + std::to_string(getpid()));
    if (!intoExisting) {
        fs::remove_all(root, ec);
        fs::create_directory(root, ec);
        if (ec) {
            complain("ne mogu da napravim " + root.string() + ": " + ec.message());
            return 1;
        }
    }

    say("Tarvel 04 - instalacija u " + (intoExisting ? existing : *drive / kPackageFolder).string());
    const auto pause = std::chrono::milliseconds(delayMs / int(items.size() + 1));
    for (size_t i = 0; i < items.size(); ++i) {
        std::this_thread::sleep_for(pause);
        if (!installItem(root, items[i], &why)) {
            complain(why);
            if (!intoExisting)
                fs::remove_all(root, ec);
            return 1;
        }
        char pct[16];
        std::snprintf(pct, sizeof pct, "[%3d%%] ", int((i + 1) * 100 / items.size()));
        say(pct + items[i].path);
    }
    std::this_thread::sleep_for(pause);

    if (!intoExisting) {
        // The package folder may have been made meanwhile, by someone else.
        const fs::path target = childOf(*drive, kPackageFolder);
        fs::rename(root, target, ec);
        if (ec) {
            complain("ne mogu da postavim " + target.string() + ": " + ec.message());
            std::error_code rec;
            fs::remove_all(root, rec);
            return 1;
        }
    }
    say("Instalacija je zavrsena.");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h" || a == "/?") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        complain("nepoznat argument zanemaren: " + std::string(a));
    }

    const std::string mode = env("TARVEL_SETUP_MODE");
    const bool fork = mode == "fork";
    if (!sample::knownMode(mode)) {
        complain("nepoznata vrednost TARVEL_SETUP_MODE: " + mode + " (vidi --help)");
        return 2;
    }
    const std::optional<int> delay =
        sample::delayFrom(env("TARVEL_SETUP_DELAY_MS"), fork ? sample::kDefaultForkDelayMs : sample::kDefaultDelayMs);
    if (!delay) {
        complain("TARVEL_SETUP_DELAY_MS mora biti broj milisekundi od 0 do 600000");
        return 2;
    }

    if (mode == "fail") {
        complain("instalacija nije uspela (TARVEL_SETUP_MODE=fail)");
        return 1;
    }
    if (mode == "nofolder") {
        say("Tarvel 04 - instalacija je prekinuta, nista nije instalirano.");
        std::this_thread::sleep_for(std::chrono::milliseconds(*delay));
        return 0;
    }
    if (fork) {
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child < 0) {
            complain(std::string("fork: ") + std::strerror(errno));
            return 1;
        }
        if (child > 0) {
            say("Instalacija se nastavlja u pozadini (proces " + std::to_string(child) + ").");
            return 0;
        }
        // The child stays in the parent's process group, so whoever started
        // setup can still see it running. Its output may outlive the reader.
        std::signal(SIGPIPE, SIG_IGN);
        std::_Exit(install(*delay));
    }
    return install(*delay);
}
