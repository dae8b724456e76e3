// Unusual but legal trees through the real scan, replication and removal:
// names holding "\" and "..", a folder swapped for a link between the scan
// and the loop, links to "/" and outside the prefix, a loop of links, a FIFO
// and a socket. Nothing outside the tree walked is read, written or removed
// (sentinel trees beside it keep their checksums), and every run ends.
#include "EngineFixtures.h"
#include "support/TestEnv.h"
#include "support/TreeSnapshot.h"
#include "engine/StepTimer.h"
#include "run/Catalogue.h"
#include "run/TreeLoops.h"
#include "engine/frmSearch.h"
#include "desktop/linux/LinuxWorkstation.h"
#include "platform/ScannedTree.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Every entry under `root` (links not followed) with the checksum of each
// file's content and the text of each link.
QMap<QString, QByteArray> fingerprint(const QString& root)
{
    return trees::snapshot(root, {trees::Hidden::Listed, true});
}

QString describe(const QList<platform::FileError>& failures)
{
    QStringList out;
    for (const platform::FileError& f : failures)
        out << f.path + ": " + run::failureText(f);
    return out.join('\n');
}

bool makeSocket(const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    if (size_t(p.size()) >= sizeof a.sun_path)
        return false;
    memcpy(a.sun_path, p.constData(), size_t(p.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

void makeFile(const QString& path, const QByteArray& data)
{
    QVERIFY(TestEnv::writeFile(path, data));
}

}  // namespace

class TstEngineHostile : public QObject {
    Q_OBJECT
private slots:
    void init() { engine::StepTimer::setInterval(0); }
    void hostileTrees_data();
    void hostileTrees();
    void forbiddenCharactersShownAsWineShowsThem();
};

void TstEngineHostile::hostileTrees_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder named d\\..\\..\\TR99") << "backslash-dots";
    QTest::newRow("folders named L\\.. and e\\..\\..\\..\\van") << "backslash-up";
    QTest::newRow("folder swapped for a link to the user's folder after the scan") << "swap";
    QTest::newRow("folder swapped for another folder after the scan") << "swap-folder";
    QTest::newRow("links to / and outside the prefix") << "links";
    QTest::newRow("loop of links") << "link-loop";
    QTest::newRow("FIFO and socket") << "specials";
}

// The tree c:\2tarvel (as a backup generation) is replicated into c:\T and
// then removed, both through the scanner and the loops; c:\TR99 and a folder
// outside the prefix are the user's own and must not change.
void TstEngineHostile::hostileTrees()
{
    QFETCH(QString, kind);
    TestEnv env;
    const QString c = env.driveC();
    const QString root = c + "/2tarvel";
    const QString outside = env.root() + "/van";
    // The user's data beside the tree.
    makeFile(c + "/TR99/Dokumenta/ugovor.doc", "ugovor");
    makeFile(c + "/TR99/Baza/podaci.dbf", "podaci korisnika");
    makeFile(c + "/tarvel/Baza/nova.dbf", "nova baza");
    makeFile(outside + "/lozinke.txt", "tajno");
    makeFile(root + "/Prog/tarvel.exe", "program");
    makeFile(root + "/Baza/stara.dbf", "stara baza");

    bool specials = true;
    if (kind == "backslash-dots") {
        makeFile(root + "/d\\..\\..\\TR99/Dokumenta/ugovor.doc", "kopija u generaciji");
        QDir().mkpath(root + "/d\\..\\..\\TR99/Baza");
    } else if (kind == "backslash-up") {
        makeFile(root + "/L\\../x.txt", "x");
        makeFile(root + "/e\\..\\..\\..\\van/lozinke.txt", "ime sa tackama");
    } else if (kind == "links") {
        QVERIFY(QFile::link("/", root + "/koren"));
        QVERIFY(QFile::link(outside, root + "/Baza/van"));
        QVERIFY(QFile::link(outside + "/lozinke.txt", root + "/lozinke.txt"));
        QVERIFY(QFile::link(c + "/TR99", root + "/Prog/TR99"));
    } else if (kind == "link-loop") {
        QVERIFY(QFile::link("b", root + "/Prog/a"));
        QVERIFY(QFile::link("a", root + "/Prog/b"));
        QVERIFY(QFile::link("..", root + "/Prog/gore"));
        QVERIFY(QFile::link(".", root + "/Prog/ovde"));
    } else if (kind == "specials") {
        QVERIFY(::mkfifo(QFile::encodeName(root + "/Baza/cev").constData(), 0644) == 0);
        specials = makeSocket(root + "/Baza/utic");
    }

    const auto userData = [&] { return std::pair(fingerprint(c + "/TR99"), fingerprint(c + "/tarvel")); };
    const auto before = userData();
    const auto outsideBefore = fingerprint(outside);
    const auto sourceBefore = fingerprint(root);

    // What is done between the scan and the loop to a scanned folder.
    const auto swapAfterScan = [&] {
        if (kind == "swap") {
            QVERIFY(QDir().rename(root + "/Baza", root + "/Baza.pomerena"));
            QVERIFY(QFile::link(c + "/TR99/Baza", root + "/Baza"));
        } else if (kind == "swap-folder") {
            QVERIFY(QDir().rename(root + "/Baza", root + "/Baza.pomerena"));
            QVERIFY(QDir().rename(c + "/TR99/Baza", root + "/Baza"));
        }
    };
    const auto swapBack = [&] {
        if (kind == "swap") {
            QFile::remove(root + "/Baza");  // the removal may have taken the link already
            QVERIFY(QDir().rename(root + "/Baza.pomerena", root + "/Baza"));
        } else if (kind == "swap-folder") {
            QVERIFY(QDir().rename(root + "/Baza", c + "/TR99/Baza"));
            QVERIFY(QDir().rename(root + "/Baza.pomerena", root + "/Baza"));
        }
    };

    platform::LinuxWorkstation lw;
    platform::Workstation& ws = lw.ws();
    run::LoopView view;
    view.status = [](quint8) {};

    // Replication (as the installation and the old-database restore do).
    QDir().mkpath(c + "/T");
    {
        run::ScanList l1, l2;
        QVERIFY(engine::scan(ws, nullptr, 1, "c:\\2tarvel", l1, l2));
        swapAfterScan();
        const auto failures = run::replicate(ws, l1, l2, "c:\\T\\", "c:\\T\\", view);
        if (kind == "specials")
            QCOMPARE(failures.size(), specials ? 2 : 1);  // the FIFO and the socket, not copied
        else if (kind == "swap" || kind == "swap-folder")
            QCOMPARE(failures.size(), 1);  // the file of the swapped folder
        else
            QVERIFY2(failures.isEmpty(), qPrintable(describe(failures)));
        swapBack();
    }
    QCOMPARE(userData(), before);
    QCOMPARE(fingerprint(outside), outsideBefore);
    QCOMPARE(fingerprint(root), sourceBefore);
    // The copy holds the tree's own entries and nothing read from elsewhere.
    QMap<QString, QByteArray> copied = fingerprint(c + "/T");
    QMap<QString, QByteArray> expected = sourceBefore;
    if (kind == "specials") {
        expected.remove("Baza/cev");
        expected.remove("Baza/utic");
    } else if (kind == "swap" || kind == "swap-folder") {
        expected.remove("Baza/stara.dbf");
    }
    QCOMPARE(copied, expected);

    // Removal (as the upgrade and the reinstallation remove the oldest generation).
    {
        run::ScanList l1, l2;
        QVERIFY(engine::scan(ws, nullptr, 3, "c:\\2tarvel", l1, l2));
        swapAfterScan();
        const auto failures = run::removeTree(ws, l1, l2, view);
        if (kind == "swap" || kind == "swap-folder")
            QVERIFY(!failures.isEmpty());  // what lies behind the swapped name is not touched
        else
            QVERIFY2(failures.isEmpty(), qPrintable(describe(failures)));
        swapBack();
    }
    QCOMPARE(userData(), before);
    QCOMPARE(fingerprint(outside), outsideBefore);
    if (kind == "swap" || kind == "swap-folder") {
        // Only the folder that was swapped away is left, with its file.
        QCOMPARE(fingerprint(root).keys(), QStringList({"Baza", "Baza/stara.dbf"}));
    } else {
        QCOMPARE(fingerprint(root), (QMap<QString, QByteArray>()));
    }
}

// A name holding characters that Windows forbids is shown with each such
// character as Wine shows it (U+F000 plus its code), so the path shown has
// no extra separators; the name itself is copied by its own bytes.
void TstEngineHostile::forbiddenCharactersShownAsWineShowsThem()
{
    TestEnv env;
    const QString c = env.driveC();
    makeFile(c + "/S/a\\b:c*?.txt", "x");
    platform::LinuxWorkstation lw;
    run::ScanList l1, l2;
    QVERIFY(engine::scan(lw.ws(), nullptr, 1, "c:\\S", l1, l2));
    const QString shown = QString("a") + QChar(0xF05C) + "b" + QChar(0xF03A) + "c" + QChar(0xF02A) + QChar(0xF03F) + ".txt";
    QCOMPARE(l2.toStringList(), QStringList({"c:\\S\\" + shown, shown}));
    QCOMPARE(platform::ScannedTree::shownName("a\\b"), QString("a") + QChar(0xF05C) + "b");
    QDir().mkpath(c + "/T");
    run::LoopView view;
    QVERIFY(run::replicate(lw.ws(), l1, l2, "c:\\T\\", "c:\\T\\", view).isEmpty());
    QCOMPARE(TestEnv::readFile(c + "/T/a\\b:c*?.txt"), QByteArray("x"));
}

QTEST_MAIN(TstEngineHostile)
#include "tst_engine_hostile.moc"
