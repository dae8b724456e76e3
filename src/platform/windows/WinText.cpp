/*
 * Turns paths into the form the wide API takes and back, puts error codes into words, and opens
 * and identifies files by handle. The other Windows code sends its paths through sysPath just
 * before a system call and its error codes through fail, which fills the caller's Failure by way
 * of failure. matchesPattern compares names by itself, without asking the system.
 */
#include "WinText.h"

#include <QDir>
#include <QStringList>

namespace platform::win {

std::wstring sysPath(const QString& path)
{
    QString p = QDir::toNativeSeparators(path);
    // Taken as finished: the system resolves no "." or ".." behind this prefix, and neither does
    // this function.
    if (p.startsWith(QLatin1String("\\\\?\\")))
        return p.toStdWString();
    // A bare "c:" would mean the current folder of that drive; with the separator it is the root.
    if (p.size() == 2 && p.at(1) == u':')
        p += u'\\';
    if (!(p.size() >= 3 && p.at(1) == u':' && p.at(2) == u'\\') && !p.startsWith(QLatin1String("\\\\"))) {
        // Relative, or rooted without a drive: as the system resolves it.
        const std::wstring w = p.toStdWString();
        // With no buffer the call returns the size including the ending null; the second call
        // returns the length without it, hence the resize.
        const DWORD n = GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
        if (n == 0)
            return w;
        std::wstring full(n, L'\0');
        const DWORD got = GetFullPathNameW(w.c_str(), n, full.data(), nullptr);
        full.resize(got);
        p = QString::fromStdWString(full);
    }
    if (p.startsWith(QLatin1String("\\\\")))
        return p.toStdWString();  // a network path stays as given
    const bool trailing = p.endsWith(u'\\') && p.size() > 3;
    const QStringList parts = p.split(u'\\', Qt::SkipEmptyParts);
    QStringList out;
    for (const QString& part : parts) {
        if (part == u'.')
            continue;
        // The first part is the drive and is never removed: "c:\a\..\..\b" becomes "c:\b".
        if (part == QLatin1String("..")) {
            if (out.size() > 1)
                out.removeLast();
            continue;
        }
        out << part;
    }
    QString clean = out.join(u'\\');
    // The join leaves a root as "c:", so its separator is put back.
    if (out.size() == 1 || trailing)
        clean += u'\\';
    return (QStringLiteral("\\\\?\\") + clean).toStdWString();
}

QString fromSys(const wchar_t* path) { return fromSys(std::wstring(path)); }

QString fromSys(const std::wstring& path)
{
    QString p = QString::fromStdWString(path);
    // The network form is tested first, since the shorter prefix matches it too: "\\?\UNC\srv\x"
    // becomes "\\srv\x".
    if (p.startsWith(QLatin1String("\\\\?\\UNC\\")))
        return QStringLiteral("\\\\") + p.mid(8);
    if (p.startsWith(QLatin1String("\\\\?\\")))
        return p.mid(4);
    return p;
}

QString systemText(DWORD code)
{
    wchar_t* text = nullptr;
    // The system allocates the text, so it is released with LocalFree. Inserts are ignored because
    // no arguments are passed for them.
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString s = n && text ? QString::fromWCharArray(text, int(n)).trimmed() : QString();
    if (text)
        LocalFree(text);
    if (s.isEmpty())
        s = QStringLiteral("greska %1").arg(code);
    return s;
}

Failure failure(Reason reason, const QString& place, DWORD code) { return systemFailure(reason, place, int(code)); }

bool fail(Failure* error, Reason reason, const QString& place, DWORD code)
{
    if (error)
        *error = failure(reason, place, code);
    // Always false, so that a caller can report and return in one statement.
    return false;
}

HANDLE openFolder(const std::wstring& sys, bool shareDelete)
{
    DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    if (shareDelete)
        share |= FILE_SHARE_DELETE;
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder cannot be opened; the other flag opens a link
    // itself, not its target.
    return CreateFileW(sys.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, share, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

bool identity(HANDLE h, quint64* volume, quint64* index)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info))
        return false;
    *volume = info.dwVolumeSerialNumber;
    *index = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

std::wstring finalPath(HANDLE h)
{
    // The longest path the system has, so that one call is enough.
    std::wstring buf(32768, L'\0');
    const DWORD n = GetFinalPathNameByHandleW(h, buf.data(), DWORD(buf.size()), FILE_NAME_NORMALIZED);
    // A result as large as the buffer or larger is the size needed, not a length.
    if (n == 0 || n >= buf.size())
        return {};
    buf.resize(n);
    return buf;
}

namespace {

bool match(const QChar* n, const QChar* ne, const QChar* p, const QChar* pe)
{
    while (p != pe) {
        if (*p == u'*') {
            ++p;
            if (p == pe)
                return true;
            // Tries what follows the star at each remaining position, the end included: for "a*c"
            // and "abc" the rest "c" fails at "b" and matches at "c".
            for (const QChar* k = n; k <= ne; ++k)
                if (match(k, ne, p, pe))
                    return true;
            return false;
        }
        if (n == ne)
            return false;
        if (*p != u'?' && p->toCaseFolded() != n->toCaseFolded())
            return false;
        ++p;
        ++n;
    }
    return n == ne;
}

}  // namespace

bool matchesPattern(const QString& name, const QString& pattern)
{
    // Taken literally, "*.*" would miss names without a dot.
    if (pattern == QLatin1String("*.*") || pattern == u'*')
        return true;
    return match(name.constData(), name.constData() + name.size(), pattern.constData(),
                 pattern.constData() + pattern.size());
}

}  // namespace platform::win

namespace platform {

QString systemWords(int code) { return win::systemText(DWORD(code)); }

}  // namespace platform
