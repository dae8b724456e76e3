// The Wine unit without running Wine: where a prefix's server is found, what
// `reg` is told and what is read out of its answer, the locale name Wine
// derives, the machine of a Windows program file, and the LocaleName that
// comes with a regional value written into user.reg directly.
#include "LockHolder.h"
#include "TestEnv.h"
#include "platform/LinuxWorkstation.h"
#include "platform/UserReg.h"
#include "platform/Wine.h"
#include "platform/WineRegistry.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

RegValue sz(const QByteArray& data)
{
    RegValue v;
    v.type = REG_SZ;
    v.data = data;
    return v;
}

QByteArray peFile(quint16 machine)
{
    QByteArray b(0x80, '\0');
    b[0] = 'M';
    b[1] = 'Z';
    b[0x3c] = 0x40;
    b.replace(0x40, 6, QByteArray("PE\0\0", 4) + char(machine & 0xff) + char(machine >> 8));
    return b;
}

}  // namespace

class TestWine : public QObject {
    Q_OBJECT
private slots:
    // A server is found in both places Wine keeps it: Debian's folder under
    // /tmp named by <prefix>/wineserver, and upstream's /tmp/.wine-<uid>.
    void serverFound_data()
    {
        QTest::addColumn<bool>("debian");
        QTest::newRow("folder named by <prefix>/wineserver") << true;
        QTest::newRow("/tmp/.wine-<uid>") << false;
    }
    void serverFound()
    {
        QFETCH(bool, debian);
        TestEnv env;
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(env.prefix()).constData(), &st), 0);
        const QString server = QString("server-%1-%2").arg(quint64(st.st_dev), 0, 16).arg(quint64(st.st_ino), 0, 16);
        QString top;
        if (debian) {
            top = "/tmp/wine-tst" + QString::number(::getpid());
            TestEnv::writeFile(env.prefix() + "/wineserver", top.mid(5).toUtf8() + "\n");
        } else {
            top = QString("/tmp/.wine-%1").arg(::getuid());
        }
        QVERIFY(QDir().mkpath(top + "/" + server));
        QVERIFY(wine::serverLocks(env.prefix()).contains(top + "/" + server + "/lock"));
        QVERIFY(!wine::serverRunning(env.prefix()));

        const pid_t holder = holdRecordLockInChild(top + "/" + server + "/lock");
        QVERIFY(holder > 0);
        const bool running = wine::serverRunning(env.prefix());
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        QDir(top + "/" + server).removeRecursively();
        if (debian)
            QDir(top).removeRecursively();
        QVERIFY(running);
        QVERIFY(!wine::serverRunning(env.prefix()));
    }

    // The name in <prefix>/wineserver never leads out of /tmp.
    void serverFolderNameStaysUnderTmp()
    {
        TestEnv env;
        TestEnv::writeFile(env.prefix() + "/wineserver", "../etc\n");
        for (const QString& lock : wine::serverLocks(env.prefix()))
            QVERIFY2(!lock.contains(".."), qPrintable(lock));
    }

    void localeNames_data()
    {
        QTest::addColumn<QByteArray>("unix");
        QTest::addColumn<QString>("windows");
        QTest::newRow("C") << QByteArray("C") << "en-US";
        QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8") << "en-US";
        QTest::newRow("POSIX") << QByteArray("POSIX") << "en-US";
        QTest::newRow("en_US.UTF-8") << QByteArray("en_US.UTF-8") << "en-US";
        QTest::newRow("sr_RS.UTF-8@latin") << QByteArray("sr_RS.UTF-8@latin") << "sr-Latn-RS";
        QTest::newRow("sr_RS@latin") << QByteArray("sr_RS@latin") << "sr-Latn-RS";
        QTest::newRow("sr_RS") << QByteArray("sr_RS.UTF-8") << "sr-RS";
        QTest::newRow("hr_HR") << QByteArray("hr_HR.UTF-8") << "hr-HR";
    }
    void localeNames()
    {
        QFETCH(QByteArray, unix);
        QFETCH(QString, windows);
        QCOMPARE(wine::localeNameOf(unix), windows);
    }

    void machineOfFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("machine");
        QTest::newRow("32-bit") << peFile(0x14c) << 0x14c;
        QTest::newRow("64-bit") << peFile(0x8664) << 0x8664;
        QTest::newRow("MZ without PE") << QByteArray("MZ") + QByteArray(200, 'x') << 0;
        QTest::newRow("ELF") << QByteArray("\x7f" "ELF") + QByteArray(100, '\0') << 0;
        QTest::newRow("empty") << QByteArray() << 0;
    }
    void machineOfFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, machine);
        TestEnv env;
        const QString file = env.root() + "/prog.exe";
        QVERIFY(TestEnv::writeFile(file, bytes));
        QCOMPARE(int(wine::machineOf(file)), machine);
    }

    void bits32Messages()
    {
        QVERIFY(wine::bits32Message(wine::Bits32::Runs, "C:\\a.exe").isEmpty());
        const QString missing = wine::bits32Message(wine::Bits32::NotInstalled, "C:\\a.exe");
        QVERIFY(missing.contains("C:\\a.exe"));
        QVERIFY(missing.contains("wine32"));
        QVERIFY(missing.contains("dpkg --add-architecture i386"));
        const QString refused = wine::bits32Message(wine::Bits32::CannotRun, "C:\\a.exe");
        QVERIFY(refused.contains("ia32_emulation=on"));
    }

    void addArguments_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("args");
        const QString key = "HKCU\\Control Panel\\International";
        QTest::newRow("string") << "sList" << quint32(REG_SZ) << QByteArray(";")
                                << QStringList{key, "/v", "sList", "/t", "REG_SZ", "/d", ";", "/f"};
        QTest::newRow("string with its NUL") << "sList" << quint32(REG_SZ) << QByteArray(";\0", 2)
                                             << QStringList{key, "/v", "sList", "/t", "REG_SZ", "/d", ";", "/f"};
        QTest::newRow("code page text") << "s" << quint32(REG_SZ) << QByteArray("\x9a")
                                        << QStringList{key, "/v", "s", "/t", "REG_SZ", "/d", QString::fromUtf8("š"), "/f"};
        QTest::newRow("default value") << "" << quint32(REG_SZ) << QByteArray("x")
                                       << QStringList{key, "/ve", "/t", "REG_SZ", "/d", "x", "/f"};
        QTest::newRow("dword") << "n" << quint32(REG_DWORD) << QByteArray("\x01\x02\0\0", 4)
                               << QStringList{key, "/v", "n", "/t", "REG_DWORD", "/d", "513", "/f"};
        QTest::newRow("binary") << "b" << quint32(REG_BINARY) << QByteArray("\xab\x01")
                                << QStringList{key, "/v", "b", "/t", "REG_BINARY", "/d", "ab01", "/f"};
        QTest::newRow("NUL inside") << "s" << quint32(REG_SZ) << QByteArray("a\0b", 3) << QStringList{};
        QTest::newRow("multi-string") << "m" << quint32(REG_MULTI_SZ) << QByteArray("a") << QStringList{};
    }
    void addArguments()
    {
        QFETCH(QString, name);
        QFETCH(quint32, type);
        QFETCH(QByteArray, data);
        QFETCH(QStringList, args);
        RegValue v;
        v.type = type;
        v.data = data;
        QString error;
        QCOMPARE(WineRegistry::addArguments("Control Panel\\International\\", name, v, &error), args);
        QCOMPARE(error.isEmpty(), !args.isEmpty());
    }

    void parseQuery_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QByteArray>("data");
        const QByteArray head = "\r\nHKEY_CURRENT_USER\\Control Panel\\International\r\n";
        QTest::newRow("string") << head + "    sShortDate    REG_SZ    dd.MM.yy\r\n\r\n" << "sShortDate" << true
                                << quint32(REG_SZ) << QByteArray("dd.MM.yy");
        QTest::newRow("name case-blind") << head + "    sList    REG_SZ    ;\r\n" << "SLIST" << true << quint32(REG_SZ)
                                         << QByteArray(";");
        QTest::newRow("empty string") << head + "    sPositiveSign    REG_SZ    \r\n" << "sPositiveSign" << true
                                      << quint32(REG_SZ) << QByteArray();
        QTest::newRow("empty string, no blanks") << head + "    sPositiveSign    REG_SZ\r\n" << "sPositiveSign"
                                                 << true << quint32(REG_SZ) << QByteArray();
        QTest::newRow("name with blanks") << head + "    a b    REG_SZ    c  d\r\n" << "a b" << true << quint32(REG_SZ)
                                          << QByteArray("c  d");
        QTest::newRow("dword") << head + "    n    REG_DWORD    0x201\r\n" << "n" << true << quint32(REG_DWORD)
                               << QByteArray("\x01\x02\0\0", 4);
        QTest::newRow("default") << head + "    (Default)    REG_SZ    x\r\n" << "" << true << quint32(REG_SZ)
                                 << QByteArray("x");
        QTest::newRow("other value only") << head + "    sDate    REG_SZ    .\r\n" << "sList" << false << quint32(0)
                                          << QByteArray();
        QTest::newRow("nothing") << QByteArray() << "sList" << false << quint32(0) << QByteArray();
    }
    void parseQuery()
    {
        QFETCH(QByteArray, output);
        QFETCH(QString, name);
        QFETCH(bool, found);
        QFETCH(quint32, type);
        QFETCH(QByteArray, data);
        const std::optional<RegValue> v = WineRegistry::parseQuery(output, name);
        QCOMPARE(v.has_value(), found);
        if (found) {
            QCOMPARE(v->type, type);
            QCOMPARE(v->data, data);
        }
    }

    // Without Wine, a regional value written into user.reg brings the
    // session's locale name along, which makes Wine's first start keep it
    // (tests/wine shows that with Wine itself).
    void regionalValueBringsLocaleName()
    {
        TestEnv env;
        qputenv("TARVEL_WINE", "none");
        LinuxWorkstation ws;
        qunsetenv("TARVEL_WINE");
        QVERIFY(!ws.registryThroughWine());
        QVERIFY(ws.ws().registry->setValue("Control Panel\\International\\", "sList", sz(";")));
        const auto name = ws.ws().registry->queryValue("Control Panel\\International", "LocaleName");
        QVERIFY(name.has_value());
        QCOMPARE(codepage::decode(name->data), wine::sessionLocaleName());
        // Another key gets nothing of the kind.
        QVERIFY(ws.ws().registry->setValue("Software\\Tarvel", "x", sz("1")));
        QVERIFY(!ws.ws().registry->queryValue("Software\\Tarvel", "LocaleName"));
    }

    // TARVEL_REGISTRY=file keeps user.reg even where Wine is found, and
    // TARVEL_WINE=none means no Wine at all.
    void registryChoice()
    {
        TestEnv env;
        env.writeRecorder("wine");
        const QByteArray saved = qgetenv("TARVEL_REGISTRY");
        qunsetenv("TARVEL_REGISTRY");
        {
            LinuxWorkstation ws;
            QVERIFY(ws.registryThroughWine());
        }
        qputenv("TARVEL_REGISTRY", "file");
        {
            LinuxWorkstation ws;
            QVERIFY(!ws.registryThroughWine());
        }
        qunsetenv("TARVEL_REGISTRY");
        qputenv("TARVEL_WINE", "none");
        {
            LinuxWorkstation ws;
            QVERIFY(!ws.registryThroughWine());
            QVERIFY(wine::program().isEmpty());
        }
        qunsetenv("TARVEL_WINE");
        qputenv("TARVEL_REGISTRY", saved);
        QVERIFY(env.recorded("wine").isEmpty());  // choosing runs nothing
    }
};

QTEST_GUILESS_MAIN(TestWine)
#include "tst_wine.moc"
