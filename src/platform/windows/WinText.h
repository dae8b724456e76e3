// What the Win32 implementation shares: paths as the system takes them, the
// system's text for an error code, one way to report a failure.
#pragma once

#include "Failure.h"

#include <QString>

#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace platform::win {

// A Windows path for the wide API: separators made "\", "." and ".."
// resolved, an absolute drive path given the "\\?\" form so that no length
// limit applies. A relative path is taken from the current folder.
std::wstring sysPath(const QString& path);

// The path back from the wide API without the "\\?\" form.
QString fromSys(const wchar_t* path);
QString fromSys(const std::wstring& path);

// The system's own words for an error code.
QString systemText(DWORD code);

// The one way this implementation reports a failure: what failed, on which
// place, and the system's own words for its error code.
Failure failure(Reason reason, const QString& place, DWORD code);
bool fail(Failure* error, Reason reason, const QString& place, DWORD code);

// Holds one handle and closes it.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { reset(); }
    Handle(Handle&& o) noexcept : h_(o.release()) {}
    Handle& operator=(Handle&& o) noexcept
    {
        if (this != &o) {
            reset();
            h_ = o.release();
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE release()
    {
        HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return h;
    }
    void reset()
    {
        if (valid())
            CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE h_ = INVALID_HANDLE_VALUE;
};

// A folder opened for its identity and listing, never through a link.
// `shareDelete` lets the folder be renamed while it is held.
HANDLE openFolder(const std::wstring& sys, bool shareDelete = true);

// The volume and file index of an open handle (the "device and inode").
bool identity(HANDLE h, quint64* volume, quint64* index);

// The path the handle names now, in the "\\?\" form; empty on failure.
std::wstring finalPath(HANDLE h);

// Wildcard match of a name against "*" / "?" patterns, without regard to
// letter case; "*.*" matches every name.
bool matchesPattern(const QString& name, const QString& pattern);

}  // namespace platform::win
