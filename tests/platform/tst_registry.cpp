// The current user's registry as the prefix's user.reg.
#include "TestEnv.h"
#include "platform/linux/LinuxRegistry.h"
#include "desktop/linux/LinuxWorkstation.h"
#include "platform/linux/UserReg.h"
#include "platform/linux/Wine.h"
#include "platform/linux/WineRegional.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

// Needed to carry a RegValue through addColumn() and QFETCH. It has to stand outside any
// namespace, so the type is named in full.
Q_DECLARE_METATYPE(platform::RegValue)

namespace {

// Kept without a trailing backslash; some tests add one, since both spellings must reach the same
// key.
const QString kIntl = QStringLiteral("Control Panel\\International");

// A user.reg as Wine leaves it, with comments, other keys and every form.
const QByteArray kWineFile =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
    "\n"
    "#arch=win64\n"
    "\n"
    "[AppEvents\\\\Schemes] 1600000000\n"
    "#time=1d6a0b1c2d3e4f5\n"
    "@=\"Windows Default\"\n"
    "\n"
    "[Control Panel\\\\Colors] 1600000001\n"
    "#time=1d6a0b1c2d3e4f6\n"
    "\"ActiveBorder\"=\"212 208 200\"\n"
    "\"Background\"=\"0 78 152\"\n"
    "\n"
    "[Control Panel\\\\International] 1600000002\n"
    "#time=1d6a0b1c2d3e4f7\n"
    "\"iCountry\"=\"1\"\n"
    "\"sDecimal\"=\".\"\n"
    "\"sLongDate\"=\"dddd, MMMM d, yyyy\"\n"
    ";; a comment of our own inside the key\n"
    "\n"
    "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] 1600000003\n"
    "#time=1d6a0b1c2d3e4f8\n"
    "\"Desktop\"=\"C:\\\\users\\\\tester\\\\Desktop\"\n"
    "\"Fonts\"=\"C:\\\\windows\\\\Fonts\"\n"
    "\"Expanded\"=str(2):\"%USERPROFILE%\\\\x\"\n"
    "\"Wide\"=hex(1):2c,00\n"
    "\"WithNul\"=hex(1):61,00,00,00,62,00\n"
    "\"Serbian\"=\"\\x0160ifra \\x10d\"\n"
    "\"Count\"=dword:0000002a\n"
    "\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\n"
    "  16,17,18,19\n"
    "\"Multi\"=str(7):\"a\\0b\\0\"\n"
    "\n"
    "[Software\\\\Wine\\\\Empty] 1600000004\n"
    "#time=1d6a0b1c2d3e4f9\n";

QString userReg(const TestEnv& env) { return env.prefix() + "/user.reg"; }

// The data are the value's bytes without a terminating NUL. A plain literal ends at its first NUL,
// so values that contain one are passed as a QByteArray with its length.
RegValue val(quint32 type, const QByteArray& data) { return RegValue{type, data}; }

}  // namespace

// The tests look at the registry from two sides: through its interface, and as raw bytes of
// user.reg, since Wine reads the same file. Each test works in a TestEnv of its own and builds the
// workstation after it.
class TestRegistry : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<RegValue>("value");
        // `value` holds one byte per character in the Windows code page, while the file holds
        // ASCII with escapes, or UTF-16 bytes in the hex forms.
        QTest::addColumn<QByteArray>("line");  // the value's line in the file
        QTest::newRow("text") << "sShortDate" << val(REG_SZ, "dd.MM.yy") << QByteArray("\"sShortDate\"=\"dd.MM.yy\"\n");
        QTest::newRow("one byte") << "sDecimal" << val(REG_SZ, ",") << QByteArray("\"sDecimal\"=\",\"\n");
        QTest::newRow("empty") << "prazno" << val(REG_SZ, "") << QByteArray("\"prazno\"=\"\"\n");
        QTest::newRow("escapes") << "esc" << val(REG_SZ, "a\"b\\c\nd\te")
                                 << QByteArray("\"esc\"=\"a\\\"b\\\\c\\nd\\te\"\n");
        // Byte 8a is U+0160 and e8 is U+010D. An escape is written short when the next character
        // cannot be read as a hex digit: \x160 before "i". Before the "1" it is padded to four
        // digits, \x010d, or the 1 would be taken as part of the number.
        QTest::newRow("code page") << "cp" << val(REG_SZ, "\x8a" "ifra \xe8" "1")
                                   << QByteArray("\"cp\"=\"\\x160ifra \\x010d1\"\n");
        // Text with a NUL is not written in quotes but as hex(1), two bytes per character with the
        // low byte first, so the five characters take ten bytes.
        QTest::newRow("NUL inside") << "nul" << val(REG_SZ, QByteArray("ab\0cd", 5))
                                    << QByteArray("\"nul\"=hex(1):61,00,62,00,00,00,63,00,64,00\n");
        // A NUL at the end belongs to the data as well; it is neither dropped as a terminator nor
        // added where the caller gave none.
        QTest::newRow("NUL at the end") << "nulEnd" << val(REG_SZ, QByteArray("ab\0", 3))
                                        << QByteArray("\"nulEnd\"=hex(1):61,00,62,00,00,00\n");
        QTest::newRow("expandable") << "exp" << val(REG_EXPAND_SZ, "%WINDIR%\\Fonts")
                                    << QByteArray("\"exp\"=str(2):\"%WINDIR%\\\\Fonts\"\n");
        // The data are in little-endian order: the bytes 78 56 34 12 are the number written as
        // 12345678.
        QTest::newRow("dword") << "dw" << val(REG_DWORD, QByteArray("\x78\x56\x34\x12", 4))
                               << QByteArray("\"dw\"=dword:12345678\n");
        QTest::newRow("binary") << "bin" << val(REG_BINARY, QByteArray("\x00\xff\x10", 3))
                                << QByteArray("\"bin\"=hex:00,ff,10\n");
        QTest::newRow("multi") << "multi" << val(REG_MULTI_SZ, QByteArray("a\0b\0\0", 5))
                               << QByteArray("\"multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\n");
        // A value without data still gets its line, with nothing after the colon.
        QTest::newRow("none") << "none" << val(REG_NONE, "") << QByteArray("\"none\"=hex(0):\n");
        // The empty name means the key's default value, which the file writes as @ without quotes.
        QTest::newRow("default value") << "" << val(REG_SZ, "podrazumevano") << QByteArray("@=\"podrazumevano\"\n");
        QTest::newRow("quoted name") << "ime \"x\"" << val(REG_SZ, "v") << QByteArray("\"ime \\\"x\\\"\"=\"v\"\n");
    }
    void roundTrip()
    {
        QFETCH(QString, name);
        QFETCH(RegValue, value);
        QFETCH(QByteArray, line);
        TestEnv env;
        {
            // The writing workstation is gone before the second one reads, so the value has to
            // come from the file and not from anything the first one kept in memory.
            LinuxWorkstation ws;
            Failure error;
            QVERIFY2(ws.ws().registry->setValue("Software\\Tarvel\\Test", name, value, &error), qPrintable(error.detail));
        }
        LinuxWorkstation ws;
        // Other case and a trailing backslash must lead to the key that was written above.
        const auto back = ws.ws().registry->queryValue("software\\tarvel\\test\\", name);
        QVERIFY(back.has_value());
        QCOMPARE(back->type, value.type);
        QCOMPARE(back->data, value.data);
        // The newline in front ties the match to the start of a line, and the one that ends `line`
        // to its end, so a longer line that merely contains the text does not pass.
        QVERIFY2(TestEnv::readFile(userReg(env)).contains("\n" + line), TestEnv::readFile(userReg(env)).constData());
    }

    // A long binary value wraps as Wine wraps it, and reads back whole.
    void longBinaryWraps()
    {
        TestEnv env;
        QByteArray data;
        // At three characters a byte, 100 bytes need about 300, so the value has to be broken
        // several times.
        for (int i = 0; i < 100; ++i)
            data.append(char(i));
        LinuxWorkstation ws;
        QVERIFY(ws.ws().registry->setValue("Software\\Tarvel", "dugo", val(REG_BINARY, data)));
        const QByteArray file = TestEnv::readFile(userReg(env));
        // A broken line ends in a comma and a backslash, and the next one starts with two blanks.
        QVERIFY(file.contains(",\\\n  "));
        // The limit of 80 counts the closing backslash but not the newline, which split() has
        // removed.
        for (const QByteArray& l : file.split('\n'))
            QVERIFY(l.size() <= 80);
        QCOMPARE(ws.ws().registry->queryValue("Software\\Tarvel", "dugo")->data, data);
    }

    void regionalSizes()
    {
        TestEnv env;
        TestEnv::writeFile(userReg(env), kWineFile);
        LinuxWorkstation ws;
        auto& reg = *ws.ws().registry;
        // sDecimal is already in the file and gets replaced, while sShortDate below is new to the
        // key. Both are written under the key with a trailing backslash and read back without it.
        QVERIFY(reg.setValue(kIntl + "\\", "sDecimal", val(REG_SZ, ",")));
        QVERIFY(reg.setValue(kIntl + "\\", "sShortDate", val(REG_SZ, "dd.MM.yy")));
        // The sizes count no terminating NUL: 1 for "," and 8 for "dd.MM.yy".
        QCOMPARE(reg.queryValue(kIntl, "sDecimal")->data.size(), 1);
        QCOMPARE(reg.queryValue(kIntl, "sShortDate")->data.size(), 8);
        QCOMPARE(reg.queryValue(kIntl, "sShortDate")->data, QByteArray("dd.MM.yy"));
    }

    void wineForms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<RegValue>("value");
        QTest::newRow("text with backslashes") << "Fonts" << val(REG_SZ, "C:\\windows\\Fonts");
        QTest::newRow("expandable") << "Expanded" << val(REG_EXPAND_SZ, "%USERPROFILE%\\x");
        // The file has hex(1):2c,00, one UTF-16 unit, which comes back as the single byte of a
        // comma. Nothing is cut off although no NUL ends it.
        QTest::newRow("wide text without NUL") << "Wide" << val(REG_SZ, ",");
        QTest::newRow("wide text with NUL") << "WithNul" << val(REG_SZ, QByteArray("a\0b", 3));
        // The file uses both lengths of escape, \x0160 with four digits and \x10d with three. Both
        // are turned into the bytes of the code page.
        QTest::newRow("hex escapes") << "Serbian" << val(REG_SZ, "\x8a" "ifra \xe8");
        // The file spells the name "Count", so value names are found whatever their case. 0000002a
        // comes back with its low byte first.
        QTest::newRow("dword") << "COUNT" << val(REG_DWORD, QByteArray("\x2a\0\0\0", 4));
        // The file breaks this value after 22 bytes with a backslash; the four on the next line
        // have to follow without a gap, 26 in all.
        QTest::newRow("continued binary") << "Blob" << val(REG_BINARY, QByteArray::fromHex("00010203040506070809"
                                                                                           "0a0b0c0d0e0f1011121314"
                                                                                           "1516171819"));
        // str(7) is the quoted form of a multi-string, where \0 is written out: a, NUL, b, NUL
        // make four bytes.
        QTest::newRow("multi text") << "Multi" << val(REG_MULTI_SZ, QByteArray("a\0b\0", 4));
    }
    void wineForms()
    {
        QFETCH(QString, name);
        QFETCH(RegValue, value);
        TestEnv env;
        TestEnv::writeFile(userReg(env), kWineFile);
        LinuxWorkstation ws;
        // The key is asked for in a different case from the file's and with a trailing backslash.
        const auto v = ws.ws().registry->queryValue(
            "SOFTWARE\\microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\", name);
        QVERIFY(v.has_value());
        QCOMPARE(v->type, value.type);
        QCOMPARE(v->data, value.data);
    }

    void missing()
    {
        TestEnv env;
        LinuxWorkstation ws;
        auto& reg = *ws.ws().registry;
        QVERIFY(!reg.queryValue(kIntl, "sDecimal").has_value());  // no file
        QVERIFY(!reg.keyExists(kIntl));
        // The file appears only after the same registry object has answered without one, so the
        // earlier "not there" must not be remembered.
        TestEnv::writeFile(userReg(env), kWineFile);
        QVERIFY(!reg.queryValue(kIntl, "sNema").has_value());
        QVERIFY(!reg.queryValue("Control Panel\\Nema", "sDecimal").has_value());
        QVERIFY(reg.keyExists("control panel"));  // a key with keys below it
        QVERIFY(reg.keyExists("Software\\Wine\\Empty"));
        // Keys are compared by whole path components: "Control" begins the name of a key in the
        // file but is not a key itself.
        QVERIFY(!reg.keyExists("Control"));
        QVERIFY(!reg.keyExists("Software\\Wine\\Empty\\Deeper"));
    }

    // Everything the launcher does not change stays byte for byte.
    void keepsEverythingElse()
    {
        TestEnv env;
        TestEnv::writeFile(userReg(env), kWineFile);
        LinuxWorkstation ws;
        auto& reg = *ws.ws().registry;
        QVERIFY(reg.setValue(kIntl, "SDECIMAL", val(REG_SZ, ",")));  // replaces "sDecimal"
        QVERIFY(reg.setValue(kIntl, "sList", val(REG_SZ, ";")));     // new, at the end of its key
        QVERIFY(reg.createKey("Software\\Tarvel\\Novi"));
        QVERIFY(reg.createKey("software\\tarvel\\novi\\"));  // already there: nothing added

        // From here each expected change is checked and then undone in `after`, until the rest can
        // be compared with the old file line by line.
        const QList<QByteArray> before = kWineFile.split('\n');
        QList<QByteArray> after = TestEnv::readFile(userReg(env)).split('\n');
        // Nothing ahead of this key may change, so its index in the old file holds for the new one
        // too.
        const qsizetype header = before.indexOf("[Control Panel\\\\International] 1600000002");
        QVERIFY(header > 0);
        QVERIFY(QRegularExpression("^\\[Control Panel\\\\\\\\International\\] \\d+$")
                    .match(QString::fromLatin1(after[header])).hasMatch());
        QVERIFY(after[header + 1].startsWith("#time="));
        QVERIFY(after[header + 1] != before[header + 1]);  // the changed key's own stamps are new
        after[header] = before[header];
        after[header + 1] = before[header + 1];
        // Counted from the header: +1 is the time stamp, +2 iCountry, +3 sDecimal. The value was
        // set as SDECIMAL, yet the spelling already in the file stays.
        QCOMPARE(after[header + 3], QByteArray("\"sDecimal\"=\",\""));  // in place, under the old name
        after[header + 3] = before[header + 3];
        // The session's locale name comes with the first regional value (so
        // that Wine keeps the values), then the new value, after the key's last line.
        QCOMPARE(after[header + 6], "\"LocaleName\"=\"" + wine::localeNameOf(regional::kPackageLocale.toLatin1()).toLatin1() + "\"");
        QCOMPARE(after[header + 7], QByteArray("\"sList\"=\";\""));
        // Taking out the two added lines brings the following lines back to their old indexes.
        after.remove(header + 6, 2);
        // What is left is the old file and, at its end, the new key.
        QCOMPARE(after.mid(0, before.size() - 1), before.mid(0, before.size() - 1));
        // The old file ends in a newline, so the last element of `before` is an empty string and
        // no line. What comes after the real lines is the added part: a blank line, the key's
        // header, its time stamp and the empty string after the last newline. A second createKey()
        // that added anything would make this longer than four.
        const QList<QByteArray> tail = after.mid(before.size() - 1);
        QCOMPARE(tail.size(), 4);
        QCOMPARE(tail[0], QByteArray());
        QVERIFY(QRegularExpression("^\\[Software\\\\\\\\Tarvel\\\\\\\\Novi\\] \\d+$")
                    .match(QString::fromLatin1(tail[1])).hasMatch());
        QVERIFY(QRegularExpression("^#time=[0-9a-f]+$").match(QString::fromLatin1(tail[2])).hasMatch());
        QCOMPARE(tail[3], QByteArray());
    }

    void brokenHeaderRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The key header below the first line is in Wine's form, but a wrong first line is enough
        // to refuse the whole file.
        QTest::newRow("other text") << QByteArray("Ovo nije registar\n[Control Panel\\\\International] 1\n");
        QTest::newRow("other version") << QByteArray("WINE REGISTRY Version 1\n");
        // An empty file is refused like any other without the header, whereas a missing one is
        // created, as createdWhenMissing() shows.
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("regedit export") << QByteArray("REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel]\n");
    }
    void brokenHeaderRefused()
    {
        QFETCH(QByteArray, content);
        TestEnv env;
        TestEnv::writeFile(userReg(env), content);
        LinuxWorkstation ws;
        auto& reg = *ws.ws().registry;
        Failure error;
        QVERIFY(!reg.setValue(kIntl, "sDecimal", val(REG_SZ, ","), &error));
        QCOMPARE(error.reason, Reason::RegistryMalformed);
        QVERIFY(!reg.createKey(kIntl, &error));
        QVERIFY(!reg.queryValue(kIntl, "sDecimal").has_value());
        // A refused write must leave the foreign content exactly as it was.
        QCOMPARE(TestEnv::readFile(userReg(env)), content);
        // No temporary or backup file may stay behind either; hidden files are listed too so that
        // one starting with a dot would show.
        QCOMPARE(QDir(env.prefix()).entryList(QDir::Files | QDir::Hidden), QStringList{"user.reg"});
    }

    // A user.reg that is a FIFO without a writer is refused at once and left
    // in place: never waited on, never replaced.
    void fifoRefused()
    {
        TestEnv env;
        // Opening a FIFO for reading normally blocks until someone opens it for writing, and here
        // nobody does. The file type therefore has to be dealt with without such a wait.
        QVERIFY(::mkfifo(QFile::encodeName(userReg(env)).constData(), 0644) == 0);
        LinuxWorkstation ws;
        auto& reg = *ws.ws().registry;
        QElapsedTimer clock;
        clock.start();
        Failure error;
        QVERIFY(!reg.setValue(kIntl, "sDecimal", val(REG_SZ, ","), &error));
        QCOMPARE(error.reason, Reason::RegistryNotRead);
        // `reason` says which step failed and `cause` why: the registry was not read because the
        // path is no regular file.
        QCOMPARE(error.cause, Reason::NotRegularFile);
        QVERIFY(!reg.queryValue(kIntl, "sDecimal").has_value());
        QVERIFY(clock.elapsed() < 3000);
        // The path still exists and is still no regular file, so the failed write did not put a
        // new user.reg in its place.
        QVERIFY(QFileInfo(userReg(env)).exists() && !QFileInfo(userReg(env)).isFile());
    }

    void createdWhenMissing()
    {
        TestEnv env;
        LinuxWorkstation ws;
        QVERIFY(ws.ws().registry->setValue(kIntl, "sDate", val(REG_SZ, ".")));
        const QByteArray file = TestEnv::readFile(userReg(env));
        const QList<QByteArray> lines = file.split('\n');
        QCOMPARE(lines[0], QByteArray("WINE REGISTRY Version 2"));
        QVERIFY(lines[1].startsWith(";;"));
        // Only the start of the line is fixed here, because no system.reg says which architecture
        // the prefix has; architectureFollowsSystemFile() covers that case.
        QVERIFY(file.contains("\n#arch=win"));
        // The pattern runs to the end of the file: a blank line, the key, its time stamp, the
        // value that was set, and then the LocaleName that comes with a first regional value.
        QVERIFY(QRegularExpression("\n\n\\[Control Panel\\\\\\\\International\\] \\d+\n#time=[0-9a-f]+\n\"sDate\"=\"\\.\"\n\"LocaleName\"=\"[^\"]+\"\n$")
                    .match(QString::fromLatin1(file)).hasMatch());
        // The file written from nothing must also pass the launcher's own parser, or the next
        // change would be refused.
        QVERIFY(UserRegFile::parse(file).has_value());
    }

    void architectureFollowsSystemFile()
    {
        TestEnv env;
        // system.reg is there but user.reg is not. The new user.reg has to take win32 over from
        // it, so that both files of the prefix agree on the architecture.
        TestEnv::writeFile(env.prefix() + "/system.reg", "WINE REGISTRY Version 2\n;; x\n\n#arch=win32\n");
        LinuxWorkstation ws;
        // Creating a key is enough to bring the file into being; no value is needed.
        QVERIFY(ws.ws().registry->createKey("Software\\Tarvel"));
        QVERIFY(TestEnv::readFile(userReg(env)).contains("\n#arch=win32\n"));
    }

    // While a wineserver holds the prefix, values go through `wine reg add`
    // and the file is left to the server.
    void throughRunningServer()
    {
        TestEnv env;
        TestEnv::writeFile(userReg(env), kWineFile);
        env.writeRecorder("wine");
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(env.prefix()).constData(), &st), 0);
        // A wineserver names its folder after the user id and the device and inode of the prefix
        // folder, both in hex. Device 0x803 and inode 0x1a2b would give server-803-1a2b. The
        // launcher has to arrive at the same path to find the lock.
        const QString dir = QString("/tmp/.wine-%1/server-%2-%3")
                                .arg(::getuid())
                                .arg(quint64(st.st_dev), 0, 16)
                                .arg(quint64(st.st_ino), 0, 16);
        QVERIFY(QDir().mkpath(dir));
        const QByteArray lock = QFile::encodeName(dir + "/lock");
        // The pipe sets the order: the child writes a byte once it has asked for the lock, and the
        // parent waits for that byte, so the server is not looked for too early.
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        // A separate process is needed because fcntl locks belong to a process: one held by the
        // test itself would not show up as a conflict when the test asks about it.
        const pid_t holder = ::fork();
        if (holder == 0) {
            // Stands in for the server: holds the lock until killed.
            const int fd = ::open(lock.constData(), O_RDWR | O_CREAT, 0600);
            // Start and length stay zero, which for fcntl means the whole file.
            struct flock fl = {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            ::fcntl(fd, F_SETLK, &fl);
            (void)!::write(ready[1], "x", 1);
            // The child must not return into the test code, where it would run the remaining tests
            // a second time. It sleeps until the parent kills it.
            for (;;)
                ::pause();
        }
        char c;
        QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
        ::close(ready[0]);
        ::close(ready[1]);

        LinuxWorkstation ws;
        // The cast reaches serverRunning(), which is called on LinuxRegistry itself.
        auto* reg = static_cast<LinuxRegistry*>(ws.ws().registry);
        // Results are only collected while the lock is held. The checks come after the holder has
        // been killed and its folder removed, since a failing one leaves the function and would
        // skip that cleanup.
        const bool running = reg->serverRunning();
        Failure error;
        const bool written = reg->setValue(kIntl + "\\", "sShortDate", val(REG_SZ, "dd.MM.yy"), &error);
        const bool keyMade = reg->createKey("Software\\Tarvel", &error);

        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        QDir(dir).removeRecursively();

        QVERIFY(running);
        QVERIFY2(written, qPrintable(error.detail));
        QVERIFY(keyMade);
        // Two calls are expected, one for the value and one for the key, each closed by the
        // recorder's "--". The key gets HKCU in front and loses its trailing backslash. /f keeps
        // reg from asking before it overwrites.
        QCOMPARE(env.recorded("wine"),
                 (QStringList{"reg", "add", "HKCU\\Control Panel\\International", "/v", "sShortDate", "/t", "REG_SZ",
                              "/d", "dd.MM.yy", "/f", "--", "reg", "add", "HKCU\\Software\\Tarvel", "/f", "--"}));
        // The running server has its own copy of the registry and writes the file itself, so a
        // change made here could be overwritten. Not one byte may differ.
        QCOMPARE(TestEnv::readFile(userReg(env)), kWineFile);
        QVERIFY(!reg->serverRunning());  // the lock is gone with its holder
    }

    void wineFailureReported()
    {
        TestEnv env;
        // The same setup as in throughRunningServer(), except that this wine is meant to fail,
        // which is what the 1 is for.
        env.writeRecorder("wine", 1);
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(env.prefix()).constData(), &st), 0);
        const QString dir = QString("/tmp/.wine-%1/server-%2-%3")
                                .arg(::getuid())
                                .arg(quint64(st.st_dev), 0, 16)
                                .arg(quint64(st.st_ino), 0, 16);
        QVERIFY(QDir().mkpath(dir));
        const QByteArray lock = QFile::encodeName(dir + "/lock");
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        // As above, the lock has to be held by another process, or the value would go straight
        // into the file and wine would not be called.
        const pid_t holder = ::fork();
        if (holder == 0) {
            const int fd = ::open(lock.constData(), O_RDWR | O_CREAT, 0600);
            struct flock fl = {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            ::fcntl(fd, F_SETLK, &fl);
            (void)!::write(ready[1], "x", 1);
            for (;;)
                ::pause();
        }
        char c;
        QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
        ::close(ready[0]);
        ::close(ready[1]);
        LinuxWorkstation ws;
        Failure error;
        // The outcome is stored first, so that the holder and its folder are gone before a check
        // can end the test.
        const bool written = ws.ws().registry->setValue(kIntl, "sDate", val(REG_SZ, "."), &error);
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        QDir(dir).removeRecursively();
        QVERIFY(!written);
        QCOMPARE(error.reason, Reason::RegistryThroughWine);
        // A failed call to wine must not fall back to writing the file while a server holds the
        // prefix. There was no user.reg before, so none may exist now.
        QVERIFY(!QFile::exists(userReg(env)));
    }
};

// The registry tests need no window system, so this main creates only a QCoreApplication and they
// run without a display.
QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
