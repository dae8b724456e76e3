// Stand-ins for the installation's tests: workstation parts that forward to
// the real Linux ones and let a test make single operations fail or record
// them, and small helpers over trees on disk.
#pragma once

#include "platform/Platform.h"
#include "platform/ForwardingTrees.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>

namespace fakes {

// Files that forward to the real ones; a copy whose target (Windows path,
// compared case-blind) ends with one of failCopyTo fails.
class FailingFiles : public platform::Files {
public:
    explicit FailingFiles(platform::Files& real) : real_(real) {}
    QStringList failCopyTo;
    QStringList failMakeFolder;  // Windows paths whose creation fails
    QStringList copied;        // targets of the copies that were asked for
    QStringList currentFolders;  // every setCurrentFolder, in order
    std::function<void(const QString&)> onCopy;  // called before each copy

    bool exists(const QString& p) const override { return real_.exists(p); }
    bool isFolder(const QString& p) const override { return real_.isFolder(p); }
    QList<platform::Entry> list(const QString& p, platform::ListWhat w, bool h, bool* ok) const override
    {
        return real_.list(p, w, h, ok);
    }
    platform::Attributes attributes(const QString& p) const override { return real_.attributes(p); }
    std::optional<QDateTime> fileDate(const QString& p) const override { return real_.fileDate(p); }
    bool makeFolder(const QString& p, QString* e) override
    {
        if (failMakeFolder.contains(p, Qt::CaseInsensitive)) {
            if (e)
                *e = QStringLiteral("zabranjeno u testu");
            return false;
        }
        return real_.makeFolder(p, e);
    }
    bool removeFolder(const QString& p, QString* e) override { return real_.removeFolder(p, e); }
    bool rename(const QString& a, const QString& b, QString* e) override { return real_.rename(a, b, e); }
    bool copyFile(const QString& from, const QString& to, QString* e,
                  const std::function<void()>& y) override
    {
        copied << to;
        if (onCopy)
            onCopy(to);
        for (const QString& f : failCopyTo) {
            if (to.endsWith(f, Qt::CaseInsensitive)) {
                if (e)
                    *e = QStringLiteral("zabranjeno u testu");
                return false;
            }
        }
        return real_.copyFile(from, to, e, y);
    }
    bool deleteFile(const QString& p, QString* e) override { return real_.deleteFile(p, e); }
    int deleteByPattern(const QString& p, QList<platform::FileError>* f) override
    {
        return real_.deleteByPattern(p, f);
    }
    std::optional<QByteArray> readFile(const QString& p, qint64 l) const override { return real_.readFile(p, l); }
    bool writeFile(const QString& p, const QByteArray& d, QString* e) override
    {
        return real_.writeFile(p, d, e);
    }
    bool setExecutable(const QString& p, QString* e) override { return real_.setExecutable(p, e); }
    void sync(const QString& p) override { real_.sync(p); }
    void setCurrentFolder(const QString& p) override
    {
        currentFolders << p;
        real_.setCurrentFolder(p);
    }
    QString currentFolder() const override { return real_.currentFolder(); }

private:
    platform::Files& real_;
};

// The tree copy engine's walks over the real ones; a copy by a loop whose
// target ends with one of the FailingFiles' failCopyTo fails the same way.
class FailingTrees : public platform::ForwardingTrees {
public:
    FailingTrees(platform::TreeWalk& real, FailingFiles& files) : platform::ForwardingTrees(real), files_(files) {}

protected:
    std::unique_ptr<platform::TreeLoop> wrap(std::unique_ptr<platform::TreeLoop> inner) override
    {
        return std::make_unique<Loop>(std::move(inner), files_);
    }

private:
    class Loop : public platform::ForwardingTreeLoop {
    public:
        Loop(std::unique_ptr<platform::TreeLoop> inner, FailingFiles& files)
            : ForwardingTreeLoop(std::move(inner)), files_(files)
        {
        }
        bool copyFile(qsizetype i, QString* e, const std::function<void()>& y) override
        {
            const QString to = inner_->fileTarget(i);
            files_.copied << to;
            if (files_.onCopy)
                files_.onCopy(to);
            for (const QString& f : files_.failCopyTo) {
                if (to.endsWith(f, Qt::CaseInsensitive)) {
                    if (e)
                        *e = QStringLiteral("zabranjeno u testu");
                    return false;
                }
            }
            return inner_->copyFile(i, e, y);
        }

    private:
        FailingFiles& files_;
    };
    FailingFiles& files_;
};


class RefusedHandle : public platform::ProgramHandle {
public:
    bool started() const override { return false; }
    QString error() const override { return QStringLiteral("nema programa"); }
    bool finished() const override { return true; }
    int exitCode() const override { return -1; }
    bool anyRunning() const override { return false; }
};

// Programs that forward to the real ones; a program whose name is in refuse
// does not start; openUrl is recorded and answers openUrlResult.
class RecordingPrograms : public platform::Programs {
public:
    explicit RecordingPrograms(platform::Programs& real) : real_(real) {}
    QStringList refuse;
    QList<QStringList> started;  // program followed by its arguments
    QStringList urls;
    bool openUrlResult = true;

    std::shared_ptr<platform::ProgramHandle> startCommandLine(const QString& c) override
    {
        return real_.startCommandLine(c);
    }
    std::shared_ptr<platform::ProgramHandle> start(const QString& program,
                                                   const QStringList& args) override
    {
        started << (QStringList{program} + args);
        if (refuse.contains(program, Qt::CaseInsensitive))
            return std::make_shared<RefusedHandle>();
        return real_.start(program, args);
    }
    bool openUrl(const QString& url) override
    {
        urls << url;
        return openUrlResult;
    }
    QList<qint64> processesUsing(const QString& f) const override { return real_.processesUsing(f); }

private:
    platform::Programs& real_;
};

// Colours that remember every change.
class RecordingColors : public platform::Colors {
public:
    platform::Rgb current{58, 110, 165};
    QList<platform::Rgb> set;
    platform::Rgb background() const override { return current; }
    bool setBackground(const platform::Rgb& c) override
    {
        set << c;
        current = c;
        return true;
    }
};


// A registry that forwards to the real one and records every value written.
class RecordingRegistry : public platform::Registry {
public:
    explicit RecordingRegistry(platform::Registry& real) : real_(real) {}
    struct Write {
        QString subkey, name;
        platform::RegValue value;
    };
    QList<Write> writes;
    bool failWrites = false;

    bool createKey(const QString& k, QString* e) override { return real_.createKey(k, e); }
    bool keyExists(const QString& k) const override { return real_.keyExists(k); }
    bool setValue(const QString& k, const QString& n, const platform::RegValue& v, QString* e) override
    {
        writes << Write{k, n, v};
        if (failWrites) {
            if (e)
                *e = QStringLiteral("registar zakljucan u testu");
            return false;
        }
        return real_.setValue(k, n, v, e);
    }
    std::optional<platform::RegValue> queryValue(const QString& k, const QString& n) const override
    {
        return real_.queryValue(k, n);
    }
    // Each value is recorded as a write of its own, in its order.
    bool setValues(const QString& k, const QList<platform::NamedValue>& values,
                   QList<platform::FileError>* failed) override
    {
        for (const platform::NamedValue& v : values)
            writes << Write{k, v.name, v.value};
        if (failWrites) {
            if (failed)
                for (const platform::NamedValue& v : values)
                    failed->append({v.name, QStringLiteral("registar zakljucan u testu")});
            return false;
        }
        return real_.setValues(k, values, failed);
    }

private:
    platform::Registry& real_;
};

// Places that forward to the real ones and record the fonts made available.
class RecordingPlaces : public platform::Places {
public:
    explicit RecordingPlaces(platform::Places& real) : real_(real) {}
    QStringList fonts;
    QString windowsFolder() const override { return real_.windowsFolder(); }
    QString systemFolder() const override { return real_.systemFolder(); }
    QString desktopFolder() const override { return real_.desktopFolder(); }
    QString programsFolder() const override { return real_.programsFolder(); }
    QString localAppData() const override { return real_.localAppData(); }
    bool addFontResource(const QString& p) override
    {
        fonts << p;
        return real_.addFontResource(p);
    }

private:
    platform::Places& real_;
};

// Every entry below root (relative path -> file content; folders map to
// "<dir>"), names starting with "." left out with all below them.
inline QMap<QString, QByteArray> tree(const QString& root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        bool hidden = false;
        for (const QString& part : rel.split('/'))
            hidden = hidden || part.startsWith('.');
        if (hidden)
            continue;
        const QFileInfo fi(path);
        if (fi.isDir()) {
            out.insert(rel, "<dir>");
        } else {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            out.insert(rel, f.readAll());
        }
    }
    return out;
}

// Every path below root with its size and kind, hidden ones included: a
// picture of a prefix to compare before and after.
inline QStringList listing(const QString& root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo fi(path);
        out << QStringLiteral("%1 %2 %3")
                   .arg(QDir(root).relativeFilePath(path))
                   .arg(fi.isSymLink() ? QStringLiteral("link") : fi.isDir() ? QStringLiteral("dir") : QStringLiteral("file"))
                   .arg(fi.isDir() ? 0 : fi.size());
    }
    out.sort();
    return out;
}

// Copies a folder tree, keeping permissions (the setup program's run bits).
inline bool copyTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + '/' + QDir(from).relativeFilePath(path);
        if (QFileInfo(path).isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QFile::copy(path, target)) {
            return false;
        }
    }
    return true;
}

}  // namespace fakes
