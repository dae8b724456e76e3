/*
 * Converts paths between the "\" and "/" forms and looks after the launcher's own folder. The
 * constructor settles that folder once, in cleaned "\" form, and the prefix methods work from it.
 * The folder itself is made by ensurePrefix, not by the constructor.
 */
#include "WindowsPaths.h"

#include "WinText.h"

#include <QDir>

#include <shlobj.h>

namespace platform {

namespace {

QString knownLocalAppData()
{
    wchar_t* p = nullptr;
    QString s;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &p)) && p)
        s = QString::fromWCharArray(p);
    // Needed whether the call worked or not; null is fine here.
    CoTaskMemFree(p);
    if (s.isEmpty())
        s = qEnvironmentVariable("LOCALAPPDATA");
    return s;
}

// Takes "c:", "c:\x" and "c:/x", but not "c:x", which depends on the drive's current folder.
bool isDrivePath(const QString& p)
{
    return p.size() >= 2 && p.at(1) == u':' && p.at(0).isLetter() && p.at(0).unicode() < 128 &&
           (p.size() == 2 || p.at(2) == u'\\' || p.at(2) == u'/');
}

}  // namespace

WindowsPaths::WindowsPaths(QString ownFolder) : own_(std::move(ownFolder))
{
    if (own_.isEmpty())
        own_ = knownLocalAppData() + QStringLiteral("\\Tarvel04");
    own_ = QDir::toNativeSeparators(QDir::cleanPath(own_));
}

QString WindowsPaths::prefix() const { return QDir::fromNativeSeparators(own_); }

bool WindowsPaths::prefixExists() const
{
    const DWORD a = GetFileAttributesW(win::sysPath(own_).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool WindowsPaths::ensurePrefix()
{
    if (prefixExists())
        return true;
    // The second look covers a folder that another process made in between, which the call reports
    // as an error.
    return SHCreateDirectoryExW(nullptr, win::fromSys(win::sysPath(own_)).toStdWString().c_str(), nullptr) ==
               ERROR_SUCCESS ||
           prefixExists();
}

// Empty for anything but a drive path. A final separator is kept: "c:\tarvel\" gives "c:/tarvel/".
QString WindowsPaths::toUnix(const QString& winPath) const
{
    if (!isDrivePath(winPath))
        return {};
    const bool trailing = winPath.endsWith(u'\\') || winPath.endsWith(u'/');
    QString p = win::fromSys(win::sysPath(winPath));
    p = QDir::fromNativeSeparators(p);
    if (trailing && !p.endsWith(u'/'))
        p += u'/';
    return p;
}

QString WindowsPaths::toWindows(const QString& unixPath) const
{
    QString p = QDir::toNativeSeparators(unixPath);
    while (p.endsWith(u'\\') && p.size() > 1)
        p.chop(1);
    return p;
}

}  // namespace platform
