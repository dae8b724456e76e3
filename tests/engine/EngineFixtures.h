// Small helpers for the engine's tests: trees on disk and a Files wrapper
// that lets a test act in the middle of a scan or a loop.
#pragma once

#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <functional>

#include <sys/xattr.h>
#include <unistd.h>

namespace fixtures {

// Builds a tree under `unixRoot` from entries relative to it: "X/" is a
// folder, "X/b.txt" a file whose text is its own name.
inline void makeTree(const QString& unixRoot, const QStringList& entries)
{
    QDir().mkpath(unixRoot);
    for (const QString& e : entries) {
        const QString p = unixRoot + "/" + e;
        if (e.endsWith('/')) {
            QDir().mkpath(p);
        } else {
            QDir().mkpath(QFileInfo(p).path());
            QFile f(p);
            if (f.open(QIODevice::WriteOnly))
                f.write(e.toUtf8());
        }
    }
}

// Marks an entry with Wine's DOS attribute (0x2 hidden, 0x4 system).
// False when the file system keeps no user attributes.
inline bool setDosAttrib(const QString& unixPath, const char* value)
{
    const QByteArray p = QFile::encodeName(unixPath);
    return ::setxattr(p.constData(), "user.DOSATTRIB", value, strlen(value), 0) == 0;
}

inline bool runningAsRoot() { return ::geteuid() == 0; }

inline QStringList split(const QString& s)
{
    return s.isEmpty() ? QStringList() : s.split('|');
}

// Forwards every call to the real Files; `afterList` runs after each list()
// with the path that was listed.
class HookedFiles : public platform::Files {
public:
    explicit HookedFiles(platform::Files& real) : real_(real) {}
    std::function<void(const QString&)> afterList;
    std::function<void(const QString&)> beforeCopy;

    bool exists(const QString& p) const override { return real_.exists(p); }
    bool isFolder(const QString& p) const override { return real_.isFolder(p); }
    QList<platform::Entry> list(const QString& p, platform::ListWhat w, bool h, bool* ok) const override
    {
        auto r = real_.list(p, w, h, ok);
        if (afterList)
            afterList(p);
        return r;
    }
    platform::Attributes attributes(const QString& p) const override { return real_.attributes(p); }
    std::optional<QDateTime> fileDate(const QString& p) const override { return real_.fileDate(p); }
    bool makeFolder(const QString& p, QString* e) override { return real_.makeFolder(p, e); }
    bool removeFolder(const QString& p, QString* e) override { return real_.removeFolder(p, e); }
    bool rename(const QString& a, const QString& b, QString* e) override { return real_.rename(a, b, e); }
    bool copyFile(const QString& a, const QString& b, QString* e, const std::function<void()>& y) override
    {
        if (beforeCopy)
            beforeCopy(a);
        return real_.copyFile(a, b, e, y);
    }
    bool deleteFile(const QString& p, QString* e) override { return real_.deleteFile(p, e); }
    int deleteByPattern(const QString& p, QList<platform::FileError>* f) override
    {
        return real_.deleteByPattern(p, f);
    }
    std::optional<QByteArray> readFile(const QString& p) const override { return real_.readFile(p); }
    bool writeFile(const QString& p, const QByteArray& d, QString* e) override { return real_.writeFile(p, d, e); }
    bool setExecutable(const QString& p, QString* e) override { return real_.setExecutable(p, e); }
    void sync(const QString& p) override { real_.sync(p); }
    void setCurrentFolder(const QString& p) override { real_.setCurrentFolder(p); }
    QString currentFolder() const override { return real_.currentFolder(); }

private:
    platform::Files& real_;
};

}  // namespace fixtures
