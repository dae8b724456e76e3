// Helpers of the upgrade and reinstallation tests: the checksum snapshot
// that proves no file of the package was lost, a hand-made installed
// package with the user's own data, and a driver that answers the modal
// windows as they come up.
#pragma once

#include "support/TreeSnapshot.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace fixture {

// Relative path -> checksum of every file under root (hidden ones
// included); a symbolic link is its target text, never followed.
using TreeSums = QMap<QString, QByteArray>;

inline TreeSums snapshot(const QString& root)
{
    return trees::snapshot(root, {trees::Hidden::Listed, true, true});
}

// The files of `before` that no folder of `rootsAfter` holds unchanged
// under the same relative path. Empty means nothing was lost.
inline QStringList lostFiles(const TreeSums& before, const QStringList& rootsAfter)
{
    QList<TreeSums> after;
    for (const QString& r : rootsAfter)
        after << snapshot(r);
    QStringList lost;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        bool kept = false;
        for (const TreeSums& a : after)
            kept = kept || a.value(it.key()) == it.value();
        if (!kept)
            lost << it.key();
    }
    return lost;
}

// The package folder and every generation folder of a drive.
inline QStringList packageRoots(const QString& driveC)
{
    return {driveC + "/tarvel", driveC + "/1tarvel", driveC + "/2tarvel", driveC + "/3tarvel",
            driveC + "/tarvel4"};
}

inline bool put(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

inline QByteArray get(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An installed package as the user left it: the spelling of the folders is
// setup's own (Prog, Kasa, Security, Trgovina, Baza); each file's content
// names it, so a test can tell the user's files from setup's.
struct OldPackage {
    bool kasaIni = true;
    bool baza = true;
};

inline void makeOldPackage(const QString& root, const OldPackage& o = {})
{
    auto mine = [](const QString& what) { return QByteArray("users own ") + what.toUtf8() + "\r\n"; };
    put(root + "/Prog/Tarvel.exe", "MZ old program");
    put(root + "/Prog/user.ini", mine("prog user.ini"));
    put(root + "/Prog/tr99.ini", mine("tr99.ini"));
    if (o.kasaIni)
        put(root + "/Prog/Kasa/user.ini", mine("kasa user.ini"));
    put(root + "/Prog/Security/KOVRIN.ini", mine("KOVRIN.ini"));
    put(root + "/Prog/Security/PFCSECAD.ini", mine("PFCSECAD.ini"));
    put(root + "/Prog/Security/dastel.ini", mine("dastel.ini"));
    put(root + "/Prog/Logo.bmp", mine("Logo.bmp"));
    put(root + "/Prog/Moja slika.BMP", mine("Moja slika.BMP"));
    put(root + "/Prog/.skrivena.bmp", mine("hidden bmp"));
    put(root + "/Prog/Trgovina/Racun.bmp", mine("Racun.bmp"));
    put(root + "/Prog/Trgovina/Nova.bmp", mine("Nova.bmp"));
    put(root + "/Prog/Kasa/Kasa.bmp", mine("Kasa.bmp (other subfolder)"));
    put(root + "/Prog/Trgovina/Stari/Duboko.bmp", mine("deep bmp"));
    if (o.baza) {
        put(root + "/Baza/Glavna.db", mine("Glavna.db"));
        put(root + "/Baza/Moja.db", mine("Moja.db"));
        put(root + "/Baza/Arhiva/2003.db", mine("2003.db"));
        put(root + "/Baza/Arhiva/Stara/1999.db", mine("1999.db"));
        put(root + "/Baza/.skriveno.db", mine("hidden db"));
    }
}

// Answers modal windows as they come up: every few milliseconds the window
// on top is handed to `handle` (a window is handled once).
class ModalDriver : public QObject {
public:
    std::function<void(QWidget*)> handle;

    explicit ModalDriver(std::function<void(QWidget*)> h) : handle(std::move(h))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || seen_.contains(w))
                return;
            seen_ << w;
            // Handled outside this timer's own tick: a window that the
            // handler opens runs its own loop, in which this timer must tick.
            QTimer::singleShot(0, this, [this, p = QPointer<QWidget>(w)] {
                if (p)
                    handle(p);
            });
        });
        timer_.start();
    }

    // Lets the same window be handled again on a later tick.
    void again(QWidget* w) { seen_.removeAll(w); }

private:
    QTimer timer_;
    QList<QPointer<QWidget>> seen_;
};

}  // namespace fixture

#include "platform/Forwarding.h"
#include "shell/Flows.h"
#include "service/ServiceFlows.h"
#include "shell/Module1.h"
#include "upgrade/UpgradeFlows.h"
#include "run/GenerationRun.h"

namespace fixture {

// What the core does in a working window it opens: the run of `kind` made
// with the window's conversation, paced there.
inline shell::Ride runIn(platform::Workstation& ws, const QString& aPath, run::Run kind,
                         run::UpgradeType type = run::UpgradeType::Plain)
{
    return [&ws, aPath, kind, type](run::Working& w) {
        run::GenerationRun r(ws, w.talk(), aPath, kind, type);
        w.pace(r);
    };
}

// The main menu's table with the real upgrade and service windows; the
// other entries are not used by these tests.
class UpgradeOnlyFlows : public shell::Flows {
public:
    bool showTerms(const shell::WindowContext&, bool) override { return false; }
    void showInstall(const shell::WindowContext&, const shell::Ride&) override {}
    void showReinstall(const shell::WindowContext& ctx, const shell::Ride& ride) override
    {
        upgrade::showReinstall(ctx, ride);
    }
    std::optional<run::UpgradeType> showUpgradeType(const shell::WindowContext& ctx,
                                                    const std::function<bool(run::UpgradeType)>& take) override
    {
        return upgrade::showUpgradeType(ctx, take);
    }
    void showUpgrade(const shell::WindowContext& ctx, run::UpgradeType type, const shell::Ride& ride) override
    {
        upgrade::showUpgrade(ctx, type, ride);
    }
    bool showServicePassword(const shell::WindowContext& ctx,
                             const std::function<bool(const QString&)>& accepts) override
    {
        return service::showServicePassword(ctx, accepts);
    }
    void showSetupWait(const shell::WindowContext& ctx, const std::function<bool()>& running) override
    {
        upgrade::showSetupWait(ctx, running);
    }
    void showAbout(const shell::WindowContext&) override {}
};

}  // namespace fixture

// The real files, except that renames can be made to fail one by one
// (counted from 1), as when a program takes hold of a folder meanwhile.
class FlakyFiles : public platform::ForwardingFiles {
public:
    explicit FlakyFiles(platform::Files& real) : ForwardingFiles(real) {}
    QList<int> failing;  // numbers of the renames that fail
    int renames = 0;
    QStringList unlistable;  // folders whose listing fails as without read permission

    QList<platform::Entry> list(const QString& p, platform::ListWhat w, bool h, bool* ok) const override
    {
        for (const QString& folder : unlistable)
            if (p.compare(folder, Qt::CaseInsensitive) == 0 ||
                p.startsWith(folder + QLatin1Char('\\'), Qt::CaseInsensitive)) {
                if (ok)
                    *ok = false;
                return {};
            }
        return inner_.list(p, w, h, ok);
    }
    bool rename(const QString& a, const QString& b, platform::Failure* e) override
    {
        if (failing.contains(++renames))
            return false;
        return inner_.rename(a, b, e);
    }
    // Free space as a test says, else the real figure.
    std::optional<quint64> freeSpace;
    std::optional<quint64> freeBytes(const QString& p) const override
    {
        return freeSpace ? freeSpace : inner_.freeBytes(p);
    }
};
