/*
 * Finds the system's and the user's folders, makes a font available and sets the background
 * colour. The two changes follow one course: first the running session is changed through the
 * system call, then the user's registry is written so that the change lasts. If the first step
 * fails, the registry is left alone.
 */
#include "WindowsDesktop.h"

#include "WinText.h"

#include <shlobj.h>

namespace platform {

namespace {

QString known(REFKNOWNFOLDERID id)
{
    wchar_t* p = nullptr;
    QString s;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &p)) && p)
        s = QString::fromWCharArray(p);
    // The buffer is the caller's to free even when the call fails; a null pointer is allowed.
    CoTaskMemFree(p);
    return s;
}

QString fromBuffer(UINT (*get)(LPWSTR, UINT))
{
    wchar_t buf[MAX_PATH + 1] = {};
    const UINT n = get(buf, MAX_PATH);
    // When the buffer is too small the system returns the size it needs, which is above MAX_PATH,
    // so the answer is empty rather than cut.
    return n > 0 && n <= MAX_PATH ? QString::fromWCharArray(buf, int(n)) : QString();
}

const QString kColors = QStringLiteral("Control Panel\\Colors");
const QString kUserFonts = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts");

// The name a font is listed under: the file's name without its extension,
// with the kind Windows gives TrueType and OpenType files.
QString fontValueName(const QString& winPath)
{
    // "c:\f\Ab.TTF" gives "Ab (TrueType)". A name that only starts with a dot counts as having no
    // extension.
    const QString file = winPath.mid(winPath.lastIndexOf(QLatin1Char('\\')) + 1);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? file.left(dot) : file;
    const QString ext = dot > 0 ? file.mid(dot + 1).toLower() : QString();
    if (ext == QLatin1String("ttf") || ext == QLatin1String("ttc"))
        return base + QStringLiteral(" (TrueType)");
    if (ext == QLatin1String("otf"))
        return base + QStringLiteral(" (OpenType)");
    return base;
}

}  // namespace

QString WindowsPlaces::windowsFolder() const { return fromBuffer(GetWindowsDirectoryW); }
QString WindowsPlaces::systemFolder() const { return fromBuffer(GetSystemDirectoryW); }
QString WindowsPlaces::desktopFolder() const { return known(FOLDERID_Desktop); }
QString WindowsPlaces::programsFolder() const { return known(FOLDERID_Profile) + QStringLiteral("\\Start Menu\\Programs"); }
QString WindowsPlaces::localAppData() const { return known(FOLDERID_LocalAppData); }

bool WindowsPlaces::addFontResource(const QString& winPath)
{
    // sysPath makes the path absolute and fromSys takes the "\\?\" prefix off again.
    if (AddFontResourceW(win::fromSys(win::sysPath(winPath)).toStdWString().c_str()) <= 0)
        return false;
    SendMessageTimeoutW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0, SMTO_ABORTIFHUNG, 2000, nullptr);
    bool encoded = false;
    const QByteArray path = codepage::encode(winPath, &encoded);
    // Unless encode sets the flag, nothing is registered and the result is false, though the font
    // is already loaded for this session.
    return encoded && registry_.setValue(kUserFonts, fontValueName(winPath), {REG_SZ, path});
}

Rgb WindowsColors::background() const
{
    const DWORD c = GetSysColor(COLOR_BACKGROUND);
    return {int(GetRValue(c)), int(GetGValue(c)), int(GetBValue(c))};
}

bool WindowsColors::setBackground(const Rgb& c)
{
    const INT element = COLOR_BACKGROUND;
    const COLORREF value = RGB(c.r, c.g, c.b);
    if (!SetSysColors(1, &element, &value))
        return false;
    // SetSysColors lasts for the session; the registry value, for good.
    const QByteArray text = QByteArray::number(c.r) + ' ' + QByteArray::number(c.g) + ' ' + QByteArray::number(c.b);
    // Three decimal numbers with spaces between: red 0, green 128 and blue 128 are stored as "0
    // 128 128".
    return registry_.setValue(kColors, QStringLiteral("Background"), {REG_SZ, text});
}

}  // namespace platform
