// The Windows medium's "Tarvel.exe": the package's main program in the
// sample package. It reads the five regional values the launcher sets, as the
// package does, through the Windows registry functions (and what the locale
// functions make of them), and writes what it read to a file:
//   <folder of Tarvel.exe>\Regionalno.txt, or the file after /out
//   (or in TARVEL_PROBE_OUT), one "name=value" line each, "-" when missing.
// With /stay N (or TARVEL_PROBE_STAY_MS) it keeps running N ms afterwards,
// as a program the user has open. It also writes the ANSI code page it runs
// in ("acp=1250") and makes "Proba ČčĆćĐđ.txt" beside itself, its name in
// code page 1250 as the package's texts have it ("name_file=1" when made).
#include <windows.h>

#include <cstdlib>
#include <string>

#include "WinPlaces.h"

namespace {

std::string env(const char* name)
{
    char buf[1024];
    const DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

std::string registryValue(HKEY key, const char* name)
{
    char buf[256];
    DWORD type = 0, size = sizeof buf - 1;
    if (!key || RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return "-";
    buf[size] = '\0';
    return buf;  // up to the first NUL, as a program reading a string does
}

std::string localeValue(LCTYPE type)
{
    char buf[256];
    return GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buf, sizeof buf) > 0 ? std::string(buf) : std::string("-");
}

}  // namespace

int main(int argc, char** argv)
{
    std::string out = env("TARVEL_PROBE_OUT");
    std::string stay = env("TARVEL_PROBE_STAY_MS");
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string a = argv[i];
        if (a == "/out")
            out = argv[++i];
        else if (a == "/stay")
            stay = argv[++i];
    }
    if (out.empty())
        out = sample::ownFolder() + "\\Regionalno.txt";

    struct Name {
        const char* value;
        LCTYPE type;
    };
    const Name names[] = {{"sDecimal", LOCALE_SDECIMAL},
                          {"sThousand", LOCALE_STHOUSAND},
                          {"sList", LOCALE_SLIST},
                          {"sShortDate", LOCALE_SSHORTDATE},
                          {"sDate", LOCALE_SDATE}};
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, KEY_READ, &key) != ERROR_SUCCESS)
        key = nullptr;
    std::string text;
    for (const Name& n : names)
        text += std::string(n.value) + "=" + registryValue(key, n.value) + "\r\n";
    for (const Name& n : names)
        text += std::string("locale.") + n.value + "=" + localeValue(n.type) + "\r\n";
    if (key)
        RegCloseKey(key);
    text += "acp=" + std::to_string(GetACP()) + "\r\n";
    const std::string named = sample::ownFolder() + "\\Proba \xC8\xE8\xC6\xE6\xD0\xF0.txt";
    HANDLE file = CreateFileA(named.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    text += std::string("name_file=") + (file != INVALID_HANDLE_VALUE ? "1" : "0") + "\r\n";
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);

    // Written under a temporary name and moved into place, so a reader never
    // sees half of it.
    const std::string tmp = out + ".~";
    HANDLE h = CreateFileA(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const bool ok = WriteFile(h, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
    CloseHandle(h);
    if (!ok || !MoveFileExA(tmp.c_str(), out.c_str(), MOVEFILE_REPLACE_EXISTING))
        return 1;

    if (!stay.empty())
        Sleep(DWORD(std::strtoul(stay.c_str(), nullptr, 10)));
    return 0;
}
