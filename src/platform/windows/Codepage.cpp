// The machine's own ANSI code page (GetACP(): 1250 on a Serbian Latin
// Windows), through the system's conversions.
#include "Platform.h"

#include "WinText.h"

namespace platform::codepage {

QString decode(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, bytes.constData(), int(bytes.size()), nullptr, 0);
    std::wstring w(size_t(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.constData(), int(bytes.size()), w.data(), n);
    return QString::fromStdWString(w);
}

QByteArray encode(const QString& text, bool* ok)
{
    if (ok)
        *ok = true;
    if (text.isEmpty())
        return {};
    const std::wstring w = text.toStdWString();
    BOOL usedDefault = FALSE;
    const UINT cp = GetACP();
    // Code pages of more than one byte a character take no best-fit flag.
    const DWORD flags = WC_NO_BEST_FIT_CHARS;
    BOOL* used = &usedDefault;
    int n = WideCharToMultiByte(cp, flags, w.c_str(), int(w.size()), nullptr, 0, "?", used);
    if (n == 0) {
        used = nullptr;
        n = WideCharToMultiByte(cp, 0, w.c_str(), int(w.size()), nullptr, 0, nullptr, nullptr);
    }
    QByteArray out(n, Qt::Uninitialized);
    WideCharToMultiByte(cp, used ? flags : 0, w.c_str(), int(w.size()), out.data(), n, used ? "?" : nullptr, used);
    if (ok && usedDefault)
        *ok = false;
    return out;
}

bool canEncode(const QString& text)
{
    bool ok = true;
    encode(text, &ok);
    return ok;
}

}  // namespace platform::codepage
