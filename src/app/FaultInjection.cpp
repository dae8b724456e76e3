#include "FaultInjection.h"

#include "upgrade/Journal.h"

#include <csignal>
#include <unistd.h>

namespace app::faults {

namespace {

[[noreturn]] void die()
{
    ::kill(::getpid(), SIGKILL);
    for (;;)
        ::pause();
}

// Forwards everything; a copy into the package's database counts.
class CountingFiles : public platform::Files {
public:
    CountingFiles(platform::Files& inner, int killAfter) : inner_(inner), left_(killAfter) {}

    bool exists(const QString& p) const override { return inner_.exists(p); }
    bool isFolder(const QString& p) const override { return inner_.isFolder(p); }
    QList<platform::Entry> list(const QString& p, platform::ListWhat w, bool h, bool* ok) const override
    {
        return inner_.list(p, w, h, ok);
    }
    platform::Attributes attributes(const QString& p) const override { return inner_.attributes(p); }
    std::optional<QDateTime> fileDate(const QString& p) const override { return inner_.fileDate(p); }
    bool makeFolder(const QString& p, QString* e) override { return inner_.makeFolder(p, e); }
    bool removeFolder(const QString& p, QString* e) override { return inner_.removeFolder(p, e); }
    bool rename(const QString& f, const QString& t, QString* e) override { return inner_.rename(f, t, e); }
    bool copyFile(const QString& f, const QString& t, QString* e, const std::function<void()>& y) override
    {
        const bool ok = inner_.copyFile(f, t, e, y);
        if (t.startsWith(QLatin1String("c:\\tarvel\\baza\\"), Qt::CaseInsensitive) && --left_ <= 0)
            die();
        return ok;
    }
    bool deleteFile(const QString& p, QString* e) override { return inner_.deleteFile(p, e); }
    int deleteByPattern(const QString& p, QList<platform::FileError>* f) override
    {
        return inner_.deleteByPattern(p, f);
    }
    std::optional<QByteArray> readFile(const QString& p, qint64 l) const override { return inner_.readFile(p, l); }
    bool writeFile(const QString& p, const QByteArray& d, QString* e) override { return inner_.writeFile(p, d, e); }
    bool setExecutable(const QString& p, QString* e) override { return inner_.setExecutable(p, e); }
    void sync(const QString& p) override { inner_.sync(p); }
    std::optional<quint64> freeBytes(const QString& p) const override { return inner_.freeBytes(p); }
    std::optional<quint64> treeBytes(const QString& p) const override { return inner_.treeBytes(p); }
    void setCurrentFolder(const QString& p) override { inner_.setCurrentFolder(p); }
    QString currentFolder() const override { return inner_.currentFolder(); }

private:
    platform::Files& inner_;
    int left_;
};

}  // namespace

platform::Workstation install(const platform::Workstation& ws)
{
    if (qEnvironmentVariable("TARVEL_FAULT_TEST") != QLatin1String("1"))
        return ws;
    const QString at = qEnvironmentVariable("TARVEL_FAULT_KILL_AT");
    if (at.isEmpty())
        return ws;
    platform::Workstation out = ws;
    if (at.startsWith(QLatin1String("copy:"))) {
        static CountingFiles files(*ws.files, at.mid(5).toInt());
        out.files = &files;
        return out;
    }
    upgrade::journalObserver() = [at](const QString& line) {
        if (line.startsWith(at))
            die();
    };
    return out;
}

}  // namespace app::faults
