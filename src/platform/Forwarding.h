// Forwarding bases of the workstation's parts: each passes every call on to
// an inner part of the same kind. A wrapper (the run log, the fault-injecting
// launcher, a test's stand-in) derives from one and overrides only what it
// changes; since every method of the interfaces is pure, a part that is
// neither forwarded nor written out fails to compile, so no wrapper can
// silently answer "unknown" for a method it forgot.
//
// The tree walk and its loops have their bases in ForwardingTrees.h, which
// this header includes, so one include gives every base.
#pragma once

#include "ForwardingTrees.h"
#include "Platform.h"

#include <memory>

namespace platform {

// Holds the inner part by reference without owning it, so the inner one must outlive the wrapper.
// Calls run one way only: when a method of the inner part uses another of its own methods, it gets
// the inner version, not an override in a class derived from this one.
class ForwardingPaths : public Paths {
public:
    explicit ForwardingPaths(Paths& inner) : inner_(inner) {}
    QString prefix() const override { return inner_.prefix(); }
    bool prefixExists() const override { return inner_.prefixExists(); }
    bool ensurePrefix() override { return inner_.ensurePrefix(); }
    QString toUnix(const QString& winPath) const override { return inner_.toUnix(winPath); }
    QString toWindows(const QString& unixPath) const override { return inner_.toWindows(unixPath); }

protected:
    // Protected, so that an override can still reach the real part, before or after its own work.
    // Calling the wrapper's own method from its override would recurse.
    Paths& inner_;
};

// Every operation goes down separately, and none is built here from another. A wrapper that
// counts, refuses or records one kind of change must therefore override each method that can make
// that change.
class ForwardingFiles : public Files {
public:
    explicit ForwardingFiles(Files& inner) : inner_(inner) {}

    bool exists(const QString& winPath) const override { return inner_.exists(winPath); }
    bool isFolder(const QString& winPath) const override { return inner_.isFolder(winPath); }
    // Default arguments are chosen by the static type of the object called, not by the override
    // that runs. They are repeated here so that a call through this class means the same as one
    // through Files, and must change together with those.
    QList<Entry> list(const QString& winPathOrPattern, ListWhat what, bool includeHidden = false,
                      bool* ok = nullptr) const override
    {
        // The pointer ok goes down as given, null included; the inner listing sets it, so an empty
        // list can still be told from a folder that could not be listed.
        return inner_.list(winPathOrPattern, what, includeHidden, ok);
    }
    Attributes attributes(const QString& winPath) const override { return inner_.attributes(winPath); }
    std::optional<QDateTime> fileDate(const QString& winPath) const override { return inner_.fileDate(winPath); }
    bool makeFolder(const QString& winPath, Failure* error = nullptr) override
    {
        return inner_.makeFolder(winPath, error);
    }
    bool removeFolder(const QString& winPath, Failure* error = nullptr) override
    {
        return inner_.removeFolder(winPath, error);
    }
    bool rename(const QString& fromWin, const QString& toWin, Failure* error = nullptr) override
    {
        // The Failure is filled by the inner part straight into the caller's object. An override
        // that fails by its own decision has to fill it itself, and first check it for null;
        // platform::fail does both.
        return inner_.rename(fromWin, toWin, error);
    }
    bool copyFile(const QString& fromWin, const QString& toWin, Failure* error = nullptr,
                  const std::function<void()>& yield = {}) override
    {
        // The inner copy calls the caller's yield directly. A wrapper that wants to act between
        // the pieces of a large file passes down a function of its own that also calls this one.
        return inner_.copyFile(fromWin, toWin, error, yield);
    }
    bool deleteFile(const QString& winPath, Failure* error = nullptr) override
    {
        return inner_.deleteFile(winPath, error);
    }
    int deleteByPattern(const QString& winPattern, QList<FileError>* failures = nullptr) override
    {
        // The inner part finds and deletes the matching files itself, so an override of deleteFile
        // sees none of them. Wrappers that watch deletions need this method too.
        return inner_.deleteByPattern(winPattern, failures);
    }
    // kReadLimit is inherited from Files: 1 << 20, which is 1048576 bytes. The limit is applied by
    // the inner part; a larger file gives nullopt, not a shortened text.
    std::optional<QByteArray> readFile(const QString& winPath, qint64 limit = kReadLimit) const override
    {
        return inner_.readFile(winPath, limit);
    }
    // Has no default limit, as in the interface: the caller must say how much of the start it
    // wants.
    std::optional<QByteArray> readHead(const QString& winPath, qint64 limit) const override
    {
        return inner_.readHead(winPath, limit);
    }
    bool writeFile(const QString& winPath, const QByteArray& data, Failure* error = nullptr) override
    {
        return inner_.writeFile(winPath, data, error);
    }
    bool setExecutable(const QString& winPath, Failure* error = nullptr) override
    {
        return inner_.setExecutable(winPath, error);
    }
    // Returns nothing, so a wrapper cannot learn from the inner call whether the data reached the
    // disk.
    void sync(const QString& winPath) override { inner_.sync(winPath); }
    // The current folder is kept by the inner part, not here. Code that uses the inner part
    // directly and code that uses the wrapper thus share one current folder.
    void setCurrentFolder(const QString& winPath) override { inner_.setCurrentFolder(winPath); }
    QString currentFolder() const override { return inner_.currentFolder(); }
    // An empty optional passes through unchanged, so "cannot be told" stays apart from a true 0
    // bytes; the same holds for treeBytes.
    std::optional<quint64> freeBytes(const QString& winPath) const override { return inner_.freeBytes(winPath); }
    std::optional<quint64> treeBytes(const QString& winPath) const override { return inner_.treeBytes(winPath); }

protected:
    Files& inner_;
};

// Single values and groups of values go down by separate ways, so a wrapper that changes writing
// has two methods to cover, setValue and setValues.
class ForwardingRegistry : public Registry {
public:
    explicit ForwardingRegistry(Registry& inner) : inner_(inner) {}
    bool createKey(const QString& subkey, Failure* error = nullptr) override
    {
        return inner_.createKey(subkey, error);
    }
    bool keyExists(const QString& subkey) const override { return inner_.keyExists(subkey); }
    bool setValue(const QString& subkey, const QString& name, const RegValue& value,
                  Failure* error = nullptr) override
    {
        return inner_.setValue(subkey, name, value, error);
    }
    std::optional<RegValue> queryValue(const QString& subkey, const QString& name) const override
    {
        return inner_.queryValue(subkey, name);
    }
    bool setValues(const QString& subkey, const QList<NamedValue>& values,
                   QList<FileError>* failed = nullptr) override
    {
        // The group is handed down whole, so the inner part keeps its joint write and read back.
        // Splitting it into setValue calls here would lose that, and an override of setValue is
        // not called for these values.
        return inner_.setValues(subkey, values, failed);
    }

protected:
    Registry& inner_;
};

class ForwardingPlaces : public Places {
public:
    explicit ForwardingPlaces(Places& inner) : inner_(inner) {}
    QString windowsFolder() const override { return inner_.windowsFolder(); }
    QString systemFolder() const override { return inner_.systemFolder(); }
    QString desktopFolder() const override { return inner_.desktopFolder(); }
    QString programsFolder() const override { return inner_.programsFolder(); }
    QString localAppData() const override { return inner_.localAppData(); }
    bool addFontResource(const QString& winPath) override { return inner_.addFontResource(winPath); }

protected:
    Places& inner_;
};

// Keeps no copy of the colour: background() asks the inner part again at each call, so a colour
// set past the wrapper is seen as well.
class ForwardingColors : public Colors {
public:
    explicit ForwardingColors(Colors& inner) : inner_(inner) {}
    Rgb background() const override { return inner_.background(); }
    bool setBackground(const Rgb& c) override { return inner_.setBackground(c); }

protected:
    Colors& inner_;
};

// A handle that shares the inner one (the program keeps running whoever
// holds it).
class ForwardingProgramHandle : public ProgramHandle {
public:
    // The pointer must not be null: the methods below use it without a check. A program that did
    // not start is told by a handle whose started() is false, not by a missing one.
    explicit ForwardingProgramHandle(std::shared_ptr<ProgramHandle> inner) : inner_(std::move(inner)) {}
    bool started() const override { return inner_->started(); }
    Failure error() const override { return inner_->error(); }
    bool finished() const override { return inner_->finished(); }
    int exitCode() const override { return inner_->exitCode(); }
    bool anyRunning() const override { return inner_->anyRunning(); }
    // The pid and startTime() name a process only as a pair. An override that replaces one must
    // replace the other, or Programs::stillRunning would be asked about a process that never was.
    qint64 pid() const override { return inner_->pid(); }
    quint64 startTime() const override { return inner_->startTime(); }

protected:
    std::shared_ptr<ProgramHandle> inner_;
};

// Handles come back exactly as the inner part made them. To change what a handle tells, override
// both starting methods and wrap their results in a ForwardingProgramHandle.
class ForwardingPrograms : public Programs {
public:
    explicit ForwardingPrograms(Programs& inner) : inner_(inner) {}
    std::shared_ptr<ProgramHandle> startCommandLine(const QString& commandLine) override
    {
        // Goes to the inner startCommandLine, not through start() of this object, so an override
        // of start() alone misses programs given as one command line.
        return inner_.startCommandLine(commandLine);
    }
    std::shared_ptr<ProgramHandle> start(const QString& program, const QStringList& arguments) override
    {
        return inner_.start(program, arguments);
    }
    bool openUrl(const QString& url) override { return inner_.openUrl(url); }
    QList<qint64> processesUsing(const QString& unixFolder) const override
    {
        return inner_.processesUsing(unixFolder);
    }
    bool stillRunning(qint64 pid, quint64 startTime) const override { return inner_.stillRunning(pid, startTime); }

protected:
    Programs& inner_;
};

class ForwardingSound : public Sound {
public:
    explicit ForwardingSound(Sound& inner) : inner_(inner) {}
    void play(const QString& winPath) override { inner_.play(winPath); }
    void beep() override { inner_.beep(); }

protected:
    Sound& inner_;
};

class ForwardingClipboard : public Clipboard {
public:
    explicit ForwardingClipboard(Clipboard& inner) : inner_(inner) {}
    void setText(const QString& text) override { inner_.setText(text); }

protected:
    Clipboard& inner_;
};

// The listener lives in the inner part, so there is one for the wrapper and for everyone who uses
// the inner part directly.
class ForwardingWaits : public Waits {
public:
    explicit ForwardingWaits(Waits& inner) : inner_(inner) {}
    // The listener put in before comes back from the inner part, and the caller can restore it
    // through the same wrapper. The argument is our own copy, so it is moved on.
    Listener listen(Listener listener) override { return inner_.listen(std::move(listener)); }
    // Sees only steps told through the wrapper. A step told to the inner part itself goes straight
    // to the listener; to catch those too, wrap the listener in listen().
    void tell(const WaitStep& step) override { inner_.tell(step); }

protected:
    Waits& inner_;
};

}  // namespace platform
