// Places the Windows sample programs (setup.exe, Tarvel.exe, dastel.exe) share.
#pragma once

#include <windows.h>

#include <string>

namespace sample {

// The folder of the running program.
inline std::string ownFolder()
{
    char buf[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
    std::string s(buf, n);
    const size_t sep = s.find_last_of("\\/");
    return sep == std::string::npos ? std::string(".") : s.substr(0, sep);
}

}  // namespace sample
