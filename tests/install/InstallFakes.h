// Stand-ins for the installation's tests: workstation parts that forward to
// the real Linux ones and let a test make single operations fail or record
// them (the programs' recorder is the one of tests/support), and small
// helpers over trees on disk.
#pragma once

#include "platform/Forwarding.h"
#include "support/RecordingPrograms.h"
#include "support/TreeSnapshot.h"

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
class FailingFiles : public platform::ForwardingFiles {
public:
    using ForwardingFiles::ForwardingFiles;
    QStringList failCopyTo;
    QStringList failMakeFolder;  // Windows paths whose creation fails
    QStringList copied;        // targets of the copies that were asked for
    QStringList currentFolders;  // every setCurrentFolder, in order
    std::function<void(const QString&)> onCopy;  // called before each copy

    bool makeFolder(const QString& p, platform::Failure* e) override
    {
        if (failMakeFolder.contains(p, Qt::CaseInsensitive)) {
            if (e)
                *e = {platform::Reason::FolderNotMade, p, {}, QStringLiteral("zabranjeno u testu"), {}, {}};
            return false;
        }
        return inner_.makeFolder(p, e);
    }
    bool copyFile(const QString& from, const QString& to, platform::Failure* e,
                  const std::function<void()>& y) override
    {
        copied << to;
        if (onCopy)
            onCopy(to);
        for (const QString& f : failCopyTo) {
            if (to.endsWith(f, Qt::CaseInsensitive)) {
                if (e)
                    *e = {platform::Reason::FileNotCopied, from, {}, QStringLiteral("zabranjeno u testu"), {}, {}};
                return false;
            }
        }
        return inner_.copyFile(from, to, e, y);
    }
    void setCurrentFolder(const QString& p) override
    {
        currentFolders << p;
        inner_.setCurrentFolder(p);
    }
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
        bool copyFile(qsizetype i, platform::Failure* e, const std::function<void()>& y) override
        {
            const QString to = inner_->fileTarget(i);
            files_.copied << to;
            if (files_.onCopy)
                files_.onCopy(to);
            for (const QString& f : files_.failCopyTo) {
                if (to.endsWith(f, Qt::CaseInsensitive)) {
                    if (e)
                        *e = {platform::Reason::FileNotCopied, to, {}, QStringLiteral("zabranjeno u testu"), {}, {}};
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
class RecordingRegistry : public platform::ForwardingRegistry {
public:
    using ForwardingRegistry::ForwardingRegistry;
    struct Write {
        QString subkey, name;
        platform::RegValue value;
    };
    QList<Write> writes;
    bool failWrites = false;

    static platform::Failure locked()
    {
        return {platform::Reason::RegistryNotWritten, QStringLiteral("user.reg"), {},
                QStringLiteral("registar zakljucan u testu"), {}, {}};
    }
    bool setValue(const QString& k, const QString& n, const platform::RegValue& v, platform::Failure* e) override
    {
        writes << Write{k, n, v};
        if (failWrites) {
            if (e)
                *e = locked();
            return false;
        }
        return inner_.setValue(k, n, v, e);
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
                    failed->append({v.name, locked(), {}});
            return false;
        }
        return inner_.setValues(k, values, failed);
    }
};

// Places that forward to the real ones and record the fonts made available.
class RecordingPlaces : public platform::ForwardingPlaces {
public:
    using ForwardingPlaces::ForwardingPlaces;
    QStringList fonts;
    bool addFontResource(const QString& p) override
    {
        fonts << p;
        return inner_.addFontResource(p);
    }
};

// Every entry below root (relative path -> file content; folders map to
// "<dir>"), names starting with "." left out with all below them.
inline QMap<QString, QByteArray> tree(const QString& root)
{
    return trees::snapshot(root, {trees::Hidden::LeftOut});
}

// Every path below root with its kind and a file's size, hidden ones
// included: a picture of a prefix to compare before and after.
inline QStringList listing(const QString& root)
{
    QStringList out;
    // With checksums a file's value is never one of the other kinds' marks.
    const QMap<QString, QByteArray> all = trees::snapshot(root, {trees::Hidden::Listed, true});
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        const QByteArray& v = it.value();
        QString kind = QStringLiteral("file");
        if (v.startsWith("link:"))
            kind = QStringLiteral("link");
        else if (v == "<dir>")
            kind = QStringLiteral("dir");
        else if (v == "special")
            kind = QStringLiteral("special");
        const qint64 size = kind == QLatin1String("file") ? QFileInfo(root + '/' + it.key()).size() : 0;
        out << QStringLiteral("%1 %2 %3").arg(it.key(), kind).arg(size);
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
