// The Wine unit without running Wine: where a prefix's server is found, what
// `reg` is told and what is read out of its answer, the locale name Wine
// derives, the machine of a Windows program file, and the LocaleName that
// comes with a regional value written into user.reg directly; the .reg file
// one import writes, a key's values read out of one query, and, through a
// stand-in wine, the one start each takes, the answer that said nothing asked
// again and a value Wine did not keep named; the installation's regional
// record and the locale it pins.
#include "LockHolder.h"
#include "TestEnv.h"
#include "desktop/linux/LinuxWorkstation.h"
#include "platform/linux/UserReg.h"
#include "platform/linux/Wine.h"
#include "platform/linux/WineRegional.h"
#include "platform/linux/WineRegistry.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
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


// A stand-in wine for the registry: `reg import` keeps the file it is given
// (root/imported.reg), `reg query` answers with root/query.out, or with
// nothing while root/empty counts down. Every call is one line of root/wine.log.
const QByteArray kRegWine = R"(#!/bin/sh
root="$(dirname "$0")/.."
printf '%s\n' "$*" >> "$root/wine.log"
if [ "$1 $2" = "reg import" ]; then
  f=$(printf '%s' "$3" | sed 's|^C:|'"$WINEPREFIX"'/drive_c|; s|\\|/|g')
  cp "$f" "$root/imported.reg" || exit 1
  exit 0
fi
if [ "$1 $2" = "reg query" ]; then
  if [ -e "$root/empty" ]; then
    n=$(cat "$root/empty")
    if [ "$n" -gt 0 ]; then echo $((n-1)) > "$root/empty"; exit 0; fi
  fi
  cat "$root/query.out"
fi
exit 0
)";

QByteArray queryOut(const QMap<QString, QString>& values)
{
    QByteArray out = "\r\nHKEY_CURRENT_USER\\Control Panel\\International\r\n";
    for (auto it = values.begin(); it != values.end(); ++it)
        out += "    " + it.key().toLatin1() + "    REG_SZ    " + it.value().toLatin1() + "\r\n";
    return out + "\r\nHKEY_CURRENT_USER\\Control Panel\\International\\Geo\r\n";
}

QList<NamedValue> fiveValues()
{
    return {{"sDecimal", sz(",")}, {"sThousand", sz(".")}, {"sList", sz(";")}, {"sShortDate", sz("dd.MM.yy")},
            {"sDate", sz(".")}};
}

QString utf16Text(const QByteArray& file)
{
    if (!file.startsWith("\xff\xfe"))
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(file.constData() + 2), (file.size() - 2) / 2);
}

// The stand-in `wine` of the registry cases, over a prefix that looks set up
// (Wine's time stamp and its system.reg), so nothing boots it first.
bool standInRegistryWine(TestEnv& env)
{
    env.writeScript("wine", kRegWine);
    return TestEnv::writeFile(env.prefix() + "/.update-timestamp", "1\n") &&
           TestEnv::writeFile(env.prefix() + "/system.reg", "WINE REGISTRY Version 2\n");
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
    // The code page Wine gives a locale by its name: the package's is 1250,
    // the installing sessions' usual ones 1252 (measured with Debian's Wine
    // by tests/wine for the first two).
    void codePages_data()
    {
        QTest::addColumn<QByteArray>("unix");
        QTest::addColumn<int>("codePage");
        QTest::newRow("sr_RS.UTF-8@latin") << QByteArray("sr_RS.UTF-8@latin") << 1250;
        QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8") << 1252;
        QTest::newRow("en_US.UTF-8") << QByteArray("en_US.UTF-8") << 1252;
        QTest::newRow("sr_RS.UTF-8 (Cyrillic)") << QByteArray("sr_RS.UTF-8") << 1252;
        QTest::newRow("hr_HR.UTF-8") << QByteArray("hr_HR.UTF-8") << 1250;
        QTest::newRow("ru_RU.UTF-8") << QByteArray("ru_RU.UTF-8") << 1251;
        QTest::newRow("not in the table") << QByteArray("ja_JP.UTF-8") << 0;
    }
    void codePages()
    {
        QFETCH(QByteArray, unix);
        QFETCH(int, codePage);
        QCOMPARE(wine::codePageOf(unix), codePage);
    }

    // Where the locale is not generated, the stand-in folder links its name
    // to the C library's UTF-8 data; nothing is made for a generated one, or
    // when only asked where it would be.
    void standInForALocaleNotGenerated()
    {
        TestEnv env;
        if (!QFileInfo("/usr/lib/locale/C.utf8").isDir())
            QSKIP("no C.UTF-8 data in /usr/lib/locale");
        const QString missing = "xx_YY.UTF-8@latin";
        QVERIFY(!regional::available(missing));
        const QString folder = env.prefix() + "/.tarvel04-locale";
        QCOMPARE(regional::standInFolder(env.prefix(), missing, false), folder);
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(regional::standInFolder(env.prefix(), missing), folder);
        QCOMPARE(QFileInfo(folder + "/" + missing).symLinkTarget(), QStringLiteral("/usr/lib/locale/C.utf8"));
        QCOMPARE(regional::standInFolder(env.prefix(), missing), folder);  // made once, kept
        QVERIFY(regional::standInFolder(env.prefix(), "C.UTF-8").isEmpty());
        QVERIFY(regional::standInFolder(env.prefix(), "../x").isEmpty());
        QVERIFY(regional::write(env.prefix(), {missing, "Control Panel\\International", {{"sList", ";"}}}));
        QCOMPARE(regional::environmentWords(env.prefix()),
                 QStringList({"LC_ALL=" + missing, "LANG=" + missing, "LOCPATH=" + folder}));
        QCOMPARE(regional::lastingEnvironmentWords(env.prefix()), regional::environmentWords(env.prefix()));

        // A generated locale: a program started now takes it as it is; a
        // shortcut, which outlives this moment, takes the stand-in as well.
        QVERIFY(regional::write(env.prefix(), {"C.UTF-8", "Control Panel\\International", {{"sList", ";"}}}));
        QCOMPARE(regional::environmentWords(env.prefix()), QStringList({"LC_ALL=C.UTF-8", "LANG=C.UTF-8"}));
        QCOMPARE(regional::lastingEnvironmentWords(env.prefix()),
                 QStringList({"LC_ALL=C.UTF-8", "LANG=C.UTF-8", "LOCPATH=" + folder}));
        QCOMPARE(QFileInfo(folder + "/C.UTF-8").symLinkTarget(), QStringLiteral("/usr/lib/locale/C.utf8"));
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

    void bits32Failures()
    {
        QVERIFY(!wine::bits32Failure(wine::Bits32::Runs, "C:\\a.exe").failed());
        const Failure missing = wine::bits32Failure(wine::Bits32::NotInstalled, "C:\\a.exe");
        QCOMPARE(missing.reason, Reason::Bits32Missing);
        QCOMPARE(missing.place, QString("C:\\a.exe"));
        QCOMPARE(wine::bits32Failure(wine::Bits32::CannotRun, "C:\\a.exe").reason, Reason::Bits32Refused);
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
        Failure error;
        QCOMPARE(WineRegistry::addArguments("Control Panel\\International\\", name, v, &error), args);
        QCOMPARE(!error.failed(), !args.isEmpty());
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
        QCOMPARE(codepage::decode(name->data), wine::localeNameOf(regional::kPackageLocale.toLatin1()));
        // Another key gets nothing of the kind.
        QVERIFY(ws.ws().registry->setValue("Software\\Tarvel", "x", sz("1")));
        QVERIFY(!ws.ws().registry->queryValue("Software\\Tarvel", "LocaleName"));
    }


    // The .reg file of one import: Wine's own format and escaping.
    void regFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("line");  // empty: refused
        QTest::newRow("string") << "sList" << quint32(REG_SZ) << QByteArray(";") << "\"sList\"=\";\"";
        QTest::newRow("string with its NUL") << "sList" << quint32(REG_SZ) << QByteArray(";\0", 2)
                                             << "\"sList\"=\";\"";
        QTest::newRow("escapes") << "a\"b" << quint32(REG_SZ) << QByteArray("x\\y\"z\nw")
                                 << "\"a\\\"b\"=\"x\\\\y\\\"z\\nw\"";
        QTest::newRow("code page text") << "s" << quint32(REG_SZ) << QByteArray("\x9a") << QString::fromUtf8("\"s\"=\"š\"");
        QTest::newRow("default value") << "" << quint32(REG_SZ) << QByteArray("x") << "@=\"x\"";
        QTest::newRow("dword") << "n" << quint32(REG_DWORD) << QByteArray("\x01\x02\0\0", 4) << "\"n\"=dword:00000201";
        QTest::newRow("binary") << "b" << quint32(REG_BINARY) << QByteArray("\xab\x01") << "\"b\"=hex:ab,01";
        QTest::newRow("expandable") << "e" << quint32(REG_EXPAND_SZ) << QByteArray("%A%")
                                    << "\"e\"=hex(2):25,00,41,00,25,00,00,00";
        QTest::newRow("NUL inside") << "s" << quint32(REG_SZ) << QByteArray("a\0b", 3) << QString();
        QTest::newRow("multi-string") << "m" << quint32(REG_MULTI_SZ) << QByteArray("a") << QString();
    }
    void regFile()
    {
        QFETCH(QString, name);
        QFETCH(quint32, type);
        QFETCH(QByteArray, data);
        QFETCH(QString, line);
        RegValue v;
        v.type = type;
        v.data = data;
        QList<FileError> refused;
        const QString text =
            utf16Text(WineRegistry::regFile("Control Panel\\International\\", {{"sDate", sz(".")}, {name, v}}, &refused));
        QVERIFY(text.startsWith("Windows Registry Editor Version 5.00\r\n\r\n"
                                "[HKEY_CURRENT_USER\\Control Panel\\International]\r\n\"sDate\"=\".\"\r\n"));
        QVERIFY(text.endsWith("\r\n\r\n"));
        if (line.isEmpty()) {
            QCOMPARE(refused.size(), 1);
            QCOMPARE(refused.first().path, name);
            QCOMPARE(text.count("\r\n"), 5);  // the refused value left out, the one beside it kept
        } else {
            QVERIFY(refused.isEmpty());
            QVERIFY2(text.contains("\r\n" + line + "\r\n"), qPrintable(text));
        }
    }

    // The values of one key out of a query of it: its own values only, and
    // nothing at all when the answer does not hold the key.
    void parseKey_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QStringList>("names");
        const QByteArray head = "\r\nHKEY_CURRENT_USER\\Control Panel\\International\r\n";
        QTest::newRow("values and a subkey")
            << head + "    sList    REG_SZ    ;\r\n    iDate    REG_SZ    1\r\n\r\n"
                      "HKEY_CURRENT_USER\\Control Panel\\International\\Geo\r\n    Nation    REG_SZ    271\r\n"
            << true << QStringList{"sList", "iDate"};
        QTest::newRow("key in other letter case") << QByteArray("HKEY_CURRENT_USER\\control panel\\INTERNATIONAL\n"
                                                                "    sDate    REG_SZ    .\n")
                                                  << true << QStringList{"sDate"};
        QTest::newRow("key without values") << head << true << QStringList{};
        QTest::newRow("empty answer") << QByteArray() << false << QStringList{};
        QTest::newRow("only blank lines") << QByteArray("\r\n\r\n") << false << QStringList{};
        QTest::newRow("another key") << QByteArray("HKEY_CURRENT_USER\\Software\n    sList    REG_SZ    ;\n") << false
                                     << QStringList{};
    }
    void parseKey()
    {
        QFETCH(QByteArray, output);
        QFETCH(bool, answered);
        QFETCH(QStringList, names);
        const auto values = WineRegistry::parseKey(output, "Control Panel\\International\\");
        QCOMPARE(values.has_value(), answered);
        QStringList got;
        for (const NamedValue& v : values.value_or(QList<NamedValue>{}))
            got << v.name;
        QCOMPARE(got, names);
    }

    // Five values through a stand-in wine: one start writes them, one reads
    // them back; an answer that said nothing is asked once more; a value
    // Wine did not keep is named, and only that one.
    void setValuesThroughWine_data()
    {
        QTest::addColumn<int>("emptyAnswers");
        QTest::addColumn<QString>("wineKeeps");  // sList as Wine has it afterwards
        QTest::addColumn<int>("queries");
        QTest::addColumn<QStringList>("notKept");
        QTest::newRow("kept") << 0 << ";" << 1 << QStringList{};
        QTest::newRow("first answer empty") << 1 << ";" << 2 << QStringList{};
        QTest::newRow("one value not kept") << 0 << "," << 1 << QStringList{"sList"};
        QTest::newRow("never an answer") << 5 << ";" << 2
                                         << QStringList{"sDecimal", "sThousand", "sList", "sShortDate", "sDate"};
    }
    void setValuesThroughWine()
    {
        QFETCH(int, emptyAnswers);
        QFETCH(QString, wineKeeps);
        QFETCH(int, queries);
        QFETCH(QStringList, notKept);
        TestEnv env;
        QVERIFY(standInRegistryWine(env));
        QVERIFY(TestEnv::writeFile(env.root() + "/query.out",
                                   queryOut({{"sDecimal", ","}, {"sThousand", "."}, {"sList", wineKeeps},
                                             {"sShortDate", "dd.MM.yy"}, {"sDate", "."}, {"iDate", "1"}})));
        if (emptyAnswers)
            QVERIFY(TestEnv::writeFile(env.root() + "/empty", QByteArray::number(emptyAnswers)));
        qunsetenv("TARVEL_REGISTRY");
        LinuxWorkstation ws;
        QVERIFY(ws.registryThroughWine());

        const int startsBefore = wine::startCount();
        QList<FileError> failed;
        QCOMPARE(ws.ws().registry->setValues("Control Panel\\International\\", fiveValues(), &failed),
                 notKept.isEmpty());
        QStringList named;
        for (const FileError& e : failed)
            named << e.path;
        QCOMPARE(named, notKept);
        if (notKept == QStringList{"sList"})
            QCOMPARE(failed.first().why,
                     (Failure{Reason::ValueNotTaken, "sList", "Control Panel\\International", "\",\"", Reason::None,
                              "\";\""}));

        const QStringList calls = QString::fromUtf8(TestEnv::readFile(env.root() + "/wine.log")).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(calls.filter(QRegularExpression("^reg import C:\\\\windows\\\\temp\\\\tarvel04-")).size(), 1);
        QCOMPARE(calls.filter("reg query HKCU\\Control Panel\\International").size(), queries);
        QCOMPARE(calls.size(), 1 + queries);
        QCOMPARE(wine::startCount() - startsBefore, 1 + queries);
        const QString imported = utf16Text(TestEnv::readFile(env.root() + "/imported.reg"));
        QVERIFY(imported.contains("\"sShortDate\"=\"dd.MM.yy\"\r\n"));
        // The file was the run's own: it is gone from the prefix.
        QVERIFY(QDir(env.driveC() + "/windows/temp").entryList(QDir::Files).isEmpty());
    }

    // One value read through the stand-in: an answer that said nothing is
    // asked once more; a value Wine does not have is an answer at once.
    void queryValueAskedAgain_data()
    {
        QTest::addColumn<int>("emptyAnswers");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("queries");
        QTest::newRow("answered") << 0 << "sList" << true << 1;
        QTest::newRow("first answer empty") << 1 << "sList" << true << 2;
        QTest::newRow("never an answer") << 5 << "sList" << false << 2;
    }
    void queryValueAskedAgain()
    {
        QFETCH(int, emptyAnswers);
        QFETCH(QString, name);
        QFETCH(bool, found);
        QFETCH(int, queries);
        TestEnv env;
        QVERIFY(standInRegistryWine(env));
        QVERIFY(TestEnv::writeFile(env.root() + "/query.out", queryOut({{"sList", ";"}})));
        if (emptyAnswers)
            QVERIFY(TestEnv::writeFile(env.root() + "/empty", QByteArray::number(emptyAnswers)));
        qunsetenv("TARVEL_REGISTRY");
        LinuxWorkstation ws;
        const auto v = ws.ws().registry->queryValue("Control Panel\\International", name);
        QCOMPARE(v.has_value(), found);
        if (found)
            QCOMPARE(v->data, QByteArray(";"));
        const QStringList calls = QString::fromUtf8(TestEnv::readFile(env.root() + "/wine.log")).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(calls.size(), queries);
    }

    // The record of the installation's regional values, and what it pins:
    // the locale of every Wine start in the prefix.
    void regionalRecord()
    {
        TestEnv env;
        regional::Record r;
        r.locale = "sr_RS.UTF-8@latin";
        r.key = "Control Panel\\International";
        r.values = {{"sDecimal", ","}, {"sShortDate", "dd.MM.yy"}, {"sEq", "a=b"}};
        const QByteArray text = regional::format(r);
        QCOMPARE(text, QByteArray("locale=sr_RS.UTF-8@latin\nkey=Control Panel\\International\nvalue=sDecimal=,\n"
                                  "value=sShortDate=dd.MM.yy\nvalue=sEq=a=b\n"));
        const auto back = regional::parse(text + "unknown=1\n");
        QVERIFY(back);
        QCOMPARE(back->locale, r.locale);
        QCOMPARE(back->key, r.key);
        QCOMPARE(back->values, r.values);
        QVERIFY(!regional::parse("key=x\n"));  // no locale: no record
        QVERIFY(!regional::parse(""));
        // A field the writer would refuse is no record: written again, its
        // "\r" would be taken for a line end.
        QVERIFY(!regional::parse("locale=sr\nkey=o\r\r\n"));
        QVERIFY(!regional::parse("locale=sr\nkey=k\nvalue=sDecimal=,\r\r\n"));

        // Which values differ: one changed, one missing, names case-blind.
        const regional::Found found{{"SDECIMAL", QString(",")}, {"sShortDate", QString("M/d/yyyy")}};
        QCOMPARE(regional::changed(r, found), QStringList({"sShortDate", "sEq"}));

        // The package's locale before a record is there, whatever the
        // session's; then the record's, until it is moved.
        QCOMPARE(regional::pinnedLocale(env.prefix()), regional::kPackageLocale);
        QCOMPARE(wine::environment(env.prefix()).value("LC_ALL"), regional::kPackageLocale);
        regional::Record old = r;
        old.locale = "C.UTF-8";
        QVERIFY(regional::write(env.prefix(), old));
        QCOMPARE(regional::environmentWords(env.prefix()), QStringList({"LC_ALL=C.UTF-8", "LANG=C.UTF-8"}));
        QVERIFY(regional::write(env.prefix(), r));
        QCOMPARE(regional::environmentWords(env.prefix()),
                 QStringList({"LC_ALL=sr_RS.UTF-8@latin", "LANG=sr_RS.UTF-8@latin"}));
        const QProcessEnvironment pinned = wine::environment(env.prefix());
        QCOMPARE(pinned.value("LC_ALL"), QStringLiteral("sr_RS.UTF-8@latin"));
        QCOMPARE(pinned.value("LANG"), QStringLiteral("sr_RS.UTF-8@latin"));
        // A value with a line break cannot be recorded.
        r.values = {{"s", "a\nb"}};
        QVERIFY(!regional::write(env.prefix(), r));
        QCOMPARE(regional::read(env.prefix())->values.size(), 3);
    }

    // What would not read back the same is refused, never written
    // (found by the fuzz target fuzz/records.cpp).
    void regionalRecordRefusesWhatWouldNotReadBack_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("as installed") << "sr_RS.UTF-8@latin" << "sDecimal" << "," << true;
        QTest::newRow("carriage return inside") << "sr_RS.UTF-8@latin" << "s" << "a\rb" << true;
        QTest::newRow("carriage return at the end") << "sr_RS.UTF-8@latin" << "s" << "a\r" << false;
        QTest::newRow("locale ending in a carriage return") << "C\r" << "s" << "a" << false;
        QTest::newRow("no locale") << "" << "s" << "a" << false;
        QTest::newRow("= in the name") << "C" << "a=b" << "c" << false;
        QTest::newRow("empty name") << "C" << "" << "c" << false;
    }
    void regionalRecordRefusesWhatWouldNotReadBack()
    {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        TestEnv env;
        const regional::Record r{locale, "Control Panel\\International", {{name, text}}};
        QCOMPARE(regional::write(env.prefix(), r), accepted);
        const std::optional<regional::Record> back = regional::read(env.prefix());
        QCOMPARE(back.has_value(), accepted);
        if (accepted)
            QCOMPARE(back->values, r.values);
    }

    // The values as they are, read from user.reg while no server runs.
    void regionalValuesFoundInUserReg()
    {
        TestEnv env;
        qputenv("TARVEL_WINE", "none");
        LinuxWorkstation ws;
        QVERIFY(ws.ws().registry->setValues("Control Panel\\International", fiveValues()));
        qunsetenv("TARVEL_WINE");
        regional::Record r{"C.UTF-8", "Control Panel\\International",
                           {{"sList", ";"}, {"sShortDate", "dd.MM.yy"}, {"sCountry", "x"}}};
        Failure error;
        const auto found = regional::current(env.prefix(), r, &error);
        QVERIFY2(found, qPrintable(error.detail));
        QCOMPARE(found->value(0).second, std::optional<QString>(";"));
        QCOMPARE(found->value(1).second, std::optional<QString>("dd.MM.yy"));
        QCOMPARE(found->value(2).second, std::optional<QString>());
        QCOMPARE(regional::changed(r, *found), QStringList{"sCountry"});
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
