// Shortcuts on Windows: shell links (.lnk) made and read through the shell's
// IShellLinkW and saved through its IPersistFile.
#include "Shortcuts.h"

#include "WinText.h"

#include <functional>
#include <objbase.h>
#include <objidl.h>
#include <shlguid.h>
#include <shobjidl.h>

namespace platform::shortcuts {

namespace {

// COM for the calling thread while it lives; a thread that has it already
// (the program's own, in either model) keeps what it has.
class ComScope {
public:
    ComScope() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComScope()
    {
        if (SUCCEEDED(hr_))
            CoUninitialize();
    }
    bool usable() const { return SUCCEEDED(hr_) || hr_ == RPC_E_CHANGED_MODE; }

private:
    HRESULT hr_;
};

template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr()
    {
        if (p_)
            p_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    void** out() { return reinterpret_cast<void**>(&p_); }

private:
    T* p_ = nullptr;
};

// A path for the shell: "\" separators, no "\\?\" form (a shell link keeps
// the path as given).
std::wstring shellPath(const QString& path)
{
    QString p = path;
    p.replace(u'/', u'\\');
    return p.toStdWString();
}

QString folderOf(const QString& path)
{
    QString p = path;
    p.replace(u'/', u'\\');
    const qsizetype cut = p.lastIndexOf(u'\\');
    if (cut < 0)
        return {};
    // "c:\x.exe" works in "c:\", not in "c:".
    return cut == 2 && p.at(1) == u':' ? p.left(3) : p.left(cut);
}

}  // namespace

QString file(const QString& folder, const QString& name)
{
    return folder + u'\\' + name + QStringLiteral(".lnk");
}

bool make(Workstation&, const QString& folder, const QString& name, const QString& target,
          const QString& arguments, Failure* error)
{
    constexpr Reason what = Reason::FileNotWritten;
    const QString where = file(folder, name);
    ComScope com;
    if (!com.usable())
        return win::fail(error, what, where, DWORD(E_FAIL));
    ComPtr<IShellLinkW> link;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.out());
    if (FAILED(hr))
        return win::fail(error, what, where, DWORD(hr));
    const std::wstring path = shellPath(target), args = arguments.trimmed().toStdWString(),
                       work = shellPath(folderOf(target));
    // Each call in turn; the first that fails says why.
    const std::function<HRESULT()> steps[] = {
        [&] { return link->SetPath(path.c_str()); },
        [&] { return link->SetArguments(args.c_str()); },
        [&] { return link->SetWorkingDirectory(work.c_str()); },
        [&] { return link->SetShowCmd(SW_SHOWNORMAL); },
    };
    for (const auto& step : steps) {
        hr = step();
        if (FAILED(hr))
            return win::fail(error, what, where, DWORD(hr));
    }
    ComPtr<IPersistFile> persist;
    hr = link->QueryInterface(IID_IPersistFile, persist.out());
    if (FAILED(hr))
        return win::fail(error, what, where, DWORD(hr));
    const std::wstring saved = shellPath(where);
    hr = persist->Save(saved.c_str(), TRUE);
    if (FAILED(hr))
        return win::fail(error, what, where, DWORD(hr));
    return true;
}

std::optional<Link> read(Workstation&, const QString& path)
{
    ComScope com;
    if (!com.usable())
        return std::nullopt;
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.out())))
        return std::nullopt;
    ComPtr<IPersistFile> persist;
    if (FAILED(link->QueryInterface(IID_IPersistFile, persist.out())))
        return std::nullopt;
    const std::wstring file = shellPath(path);
    if (FAILED(persist->Load(file.c_str(), STGM_READ)))
        return std::nullopt;
    // A shell link holds its fields within INFOTIPSIZE characters.
    std::wstring buf(INFOTIPSIZE + 1, L'\0');
    Link out;
    if (FAILED(link->GetPath(buf.data(), int(buf.size()), nullptr, SLGP_RAWPATH)))
        return std::nullopt;
    out.target = QString::fromWCharArray(buf.c_str());
    buf.assign(buf.size(), L'\0');
    if (SUCCEEDED(link->GetArguments(buf.data(), int(buf.size()))))
        out.arguments = QString::fromWCharArray(buf.c_str());
    buf.assign(buf.size(), L'\0');
    if (SUCCEEDED(link->GetWorkingDirectory(buf.data(), int(buf.size()))))
        out.workFolder = QString::fromWCharArray(buf.c_str());
    return out;
}

}  // namespace platform::shortcuts
