/*
 * Reads and writes values under HKEY_CURRENT_USER, each call opening and closing its own key.
 * Texts are converted between the caller's code page bytes and the registry's UTF-16, while other
 * types pass through byte for byte. setValue and setValues share writeValue, which stays silent,
 * so each of them sends the notice about regional settings once, after its writing is done.
 * setValues also reads every written value back through queryValue and compares it.
 */
#include "WindowsRegistry.h"

#include "WinText.h"

namespace platform {

namespace {

const QString kInternational = QStringLiteral("Control Panel\\International");

// Gives the form the registry takes: "Software/Tarvel/" becomes "Software\Tarvel".
std::wstring keyName(const QString& subkey)
{
    QString k = subkey;
    k.replace(u'/', u'\\');
    while (k.endsWith(u'\\'))
        k.chop(1);
    return k.toStdWString();
}

// The types whose data is converted on the way in and out. writeValue and queryValue must agree on
// them, or the comparison in setValues would fail.
bool textType(quint32 t) { return t == REG_SZ || t == REG_EXPAND_SZ || t == REG_MULTI_SZ; }

// The one way a registry failure is reported (the code is what the call returned).
Failure failure(const QString& subkey, const QString& name, LSTATUS code)
{
    return win::failure(Reason::ValueNotWritten, QStringLiteral("HKEY_CURRENT_USER\\") + subkey + u'\\' + name,
                        DWORD(code));
}

// The result is false in every case, so a caller can report and return in one statement. `error`
// may be null.
bool fail(Failure* error, const QString& subkey, const QString& name, LSTATUS code)
{
    if (error)
        *error = failure(subkey, name, code);
    return false;
}

bool isInternational(const QString& subkey)
{
    QString k = subkey;
    while (k.endsWith(u'\\'))
        k.chop(1);
    return k.compare(kInternational, Qt::CaseInsensitive) == 0;
}

// Running programs take the new regional values.
void tellIntl()
{
    DWORD_PTR result = 0;
    // Hung windows are passed over, and each of the others has up to 5000 ms to answer, so this
    // call can block for a while.
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
                        SMTO_ABORTIFHUNG, 5000, &result);
}

}  // namespace

bool WindowsRegistry::createKey(const QString& subkey, Failure* error)
{
    HKEY k = nullptr;
    // Makes missing parent keys too; a key that is already there is simply opened, which counts as
    // success.
    const LSTATUS s = RegCreateKeyExW(HKEY_CURRENT_USER, keyName(subkey).c_str(), 0, nullptr, 0, KEY_WRITE,
                                      nullptr, &k, nullptr);
    if (s != ERROR_SUCCESS)
        return fail(error, subkey, {}, s);
    RegCloseKey(k);
    return true;
}

bool WindowsRegistry::keyExists(const QString& subkey) const
{
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyName(subkey).c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
        return false;
    RegCloseKey(k);
    return true;
}

namespace {

// One value written, nobody told.
bool writeValue(const QString& subkey, const QString& name, const RegValue& value, Failure* error)
{
    HKEY k = nullptr;
    // Creates the key when it is missing, so callers need no createKey first.
    LSTATUS s = RegCreateKeyExW(HKEY_CURRENT_USER, keyName(subkey).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k,
                                nullptr);
    if (s != ERROR_SUCCESS)
        return fail(error, subkey, name, s);
    const std::wstring n = name.toStdWString();
    if (textType(value.type)) {
        // The code page's bytes as sized by the caller, in UTF-16; as
        // RegSetValueExA, the size given is what is kept.
        const std::wstring text = codepage::decode(value.data).toStdWString();
        // The size is in bytes, not characters: a text of three characters is 6 bytes. No
        // terminating NUL is added to it.
        s = RegSetValueExW(k, n.c_str(), 0, value.type, reinterpret_cast<const BYTE*>(text.c_str()),
                           DWORD(text.size() * sizeof(wchar_t)));
    } else {
        s = RegSetValueExW(k, n.c_str(), 0, value.type, reinterpret_cast<const BYTE*>(value.data.constData()),
                           DWORD(value.data.size()));
    }
    RegCloseKey(k);
    if (s != ERROR_SUCCESS)
        return fail(error, subkey, name, s);
    return true;
}

}  // namespace

bool WindowsRegistry::setValue(const QString& subkey, const QString& name, const RegValue& value, Failure* error)
{
    if (!writeValue(subkey, name, value, error))
        return false;
    if (isInternational(subkey))
        tellIntl();
    return true;
}

std::optional<RegValue> WindowsRegistry::queryValue(const QString& subkey, const QString& name) const
{
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyName(subkey).c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
        return std::nullopt;
    const std::wstring n = name.toStdWString();
    DWORD type = 0, size = 0;
    // Asked twice: first without a buffer for the size, then for the data. Should the value grow
    // in between, the second call fails and the result is empty.
    LSTATUS s = RegQueryValueExW(k, n.c_str(), nullptr, &type, nullptr, &size);
    QByteArray data;
    if (s == ERROR_SUCCESS) {
        data.resize(qsizetype(size));
        s = RegQueryValueExW(k, n.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
        // The second call sets the size anew, and it may be smaller than the buffer.
        data.truncate(qsizetype(size));
    }
    RegCloseKey(k);
    if (s != ERROR_SUCCESS)
        return std::nullopt;
    RegValue v;
    v.type = type;
    if (textType(type)) {
        // Bytes to characters, so an odd last byte is dropped: 7 bytes give 3 characters.
        QString text = QString::fromWCharArray(reinterpret_cast<const wchar_t*>(data.constData()),
                                               int(data.size() / int(sizeof(wchar_t))));
        // A text written with its terminating NUL (by another program, or
        // by Wine, which always adds one) reads as the text alone.
        if (type != REG_MULTI_SZ && text.endsWith(QChar(u'\0')))
            text.chop(1);
        v.data = codepage::encode(text);
    } else {
        v.data = data;
    }
    return v;
}

// One failure does not stop the rest: each value that fails is added to `failed`, if given, and
// the result is true only when all were written and read back equal.
bool WindowsRegistry::setValues(const QString& subkey, const QList<NamedValue>& values, QList<FileError>* failed)
{
    bool all = true;
    for (const NamedValue& nv : values) {
        Failure why;
        if (!writeValue(subkey, nv.name, nv.value, &why)) {
            all = false;
            if (failed)
                failed->append({nv.name, why, {}});
            continue;
        }
        const std::optional<RegValue> back = queryValue(subkey, nv.name);
        // The write reported success here, so there is no system code to pass on;
        // ERROR_INVALID_DATA stands for a value that came back different.
        if (!back || back->type != nv.value.type || back->data != nv.value.data) {
            all = false;
            if (failed)
                failed->append({nv.name, failure(subkey, nv.name, ERROR_INVALID_DATA), {}});
        }
    }
    // One notice for the whole list, sent even if some values failed, since others may have
    // changed.
    if (isInternational(subkey))
        tellIntl();
    return all;
}

}  // namespace platform
