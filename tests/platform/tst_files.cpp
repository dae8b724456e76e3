// File operations on Windows paths: copy, delete, folders, rename, existence.
#include "TestEnv.h"
#include "platform/BoundedRead.h"
#include "desktop/linux/LinuxWorkstation.h"
#include "platform/RunLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTest>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// Hidden and System entries are included, so that a dot-named temporary, a socket or a dangling
// link shows up in the list. Sorting is by character code: "Novi.txt" comes before "old.txt".
QStringList namesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t modeOf(const QString& path)
{
    struct stat st;
    ::lstat(QFile::encodeName(path).constData(), &st);
    // The mask keeps the permission, set-id and sticky bits and drops the file type, so the result
    // compares directly with a value such as 0750.
    return st.st_mode & 07777;
}


// Puts one kind of input file at `path`: what the launcher must refuse, or a
// good file. Returns false when this system cannot make it.
bool makeInput(const QString& kind, const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    // The parent folder is made but `path` itself is left free, as mkfifo, symlink and bind fail
    // on an existing name.
    QDir().mkpath(QFileInfo(path).path());
    if (kind == "good")
        return TestEnv::writeFile(path, "Tarvel 04 verzija 1\r\n");
    if (kind == "fifo")
        return ::mkfifo(p.constData(), 0644) == 0;
    // Reading /dev/zero never reaches an end, so a reader that follows the link has to look at the
    // file type before it reads.
    if (kind == "link to /dev/zero")
        return QFile::link("/dev/zero", path);
    if (kind == "device")
        return ::symlink("/dev/null", p.constData()) == 0;
    if (kind == "folder")
        return QDir().mkpath(path);
    if (kind == "huge") {
        // Sparse: as large as a disk image, without taking the room.
        const int fd = ::open(p.constData(), O_WRONLY | O_CREAT, 0644);
        // The cast makes the shift 64 bits wide: 8 << 30 is 8589934592, beyond a 32-bit int.
        // ftruncate sets the length without writing any data.
        const bool ok = fd >= 0 && ::ftruncate(fd, qint64(8) << 30) == 0;
        if (fd >= 0)
            ::close(fd);
        return ok;
    }
    if (kind == "unreadable") {
        if (::geteuid() == 0)
            return false;  // root reads it anyway
        return TestEnv::writeFile(path, "x") && ::chmod(p.constData(), 0) == 0;
    }
    if (kind == "socket") {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Zero-filled, so the path copied in below ends in a zero byte.
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        if (fd < 0 || size_t(p.size()) >= sizeof a.sun_path)
            return false;
        memcpy(a.sun_path, p.constData(), size_t(p.size()));
        // bind creates the socket's name in the file system, and the name stays after the
        // descriptor is closed.
        const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        return ok;
    }
    if (kind == "dangling link")
        return QFile::link(path + ".gone", path);
    return false;
}

}  // namespace

// Windows paths go in through the workstation's files, and what happened is then mostly checked on
// disk, through Qt or POSIX calls on the real paths below env.driveC(). Each test sets up a
// TestEnv and the files it needs.
class TestFiles : public QObject {
    Q_OBJECT
private slots:
    void exists_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("folder");
        QTest::newRow("file") << "c:\\E\\file.txt" << true << false;
        QTest::newRow("file, other case") << "C:\\e\\FILE.TXT" << true << false;
        QTest::newRow("folder") << "c:\\E\\dir" << true << true;
        QTest::newRow("folder, trailing") << "c:\\E\\dir\\" << true << true;
        QTest::newRow("missing") << "c:\\E\\nema" << false << false;
        QTest::newRow("missing parent") << "c:\\nema\\file.txt" << false << false;
        // isFolder goes by what a link leads to, while a link that leads nowhere does not exist at
        // all.
        QTest::newRow("link to folder") << "c:\\E\\dirlink" << true << true;
        QTest::newRow("dangling link") << "c:\\E\\dangling" << false << false;
        // The file is on disk, yet a name with a leading dot is reported as missing.
        QTest::newRow("hidden") << "c:\\E\\.hidden" << false << false;
        QTest::newRow("unknown drive") << "q:\\E" << false << false;
    }
    void exists()
    {
        QFETCH(QString, path);
        QFETCH(bool, exists);
        QFETCH(bool, folder);
        TestEnv env;
        TestEnv::writeFile(env.driveC() + "/E/file.txt", "x");
        TestEnv::writeFile(env.driveC() + "/E/.hidden", "x");
        QDir().mkpath(env.driveC() + "/E/dir");
        QFile::link("dir", env.driveC() + "/E/dirlink");
        QFile::link("gone", env.driveC() + "/E/dangling");
        LinuxWorkstation ws;
        QCOMPARE(ws.ws().files->exists(path), exists);
        QCOMPARE(ws.ws().files->isFolder(path), folder);
    }

    void copyReplaces_data()
    {
        QTest::addColumn<QString>("target");
        // An existing file is found without regard to case and keeps its spelling on disk; only a
        // new file takes the spelling of the call.
        QTest::addColumn<QString>("landed");  // the name on disk afterwards
        QTest::newRow("same spelling") << "c:\\dst\\old.txt" << "old.txt";
        QTest::newRow("other case finds the old file") << "C:\\DST\\OLD.TXT" << "old.txt";
        QTest::newRow("new name") << "c:\\Dst\\Novi.txt" << "Novi.txt";
    }
    void copyReplaces()
    {
        QFETCH(QString, target);
        QFETCH(QString, landed);
        TestEnv env;
        TestEnv::writeFile(env.driveC() + "/src/new.txt", "new");
        // A target longer than the source shows whether it is replaced as a whole: overwriting in
        // place without cutting would leave "new content, longer than the new".
        TestEnv::writeFile(env.driveC() + "/dst/old.txt", "old content, longer than the new");
        LinuxWorkstation ws;
        Failure error;
        QVERIFY2(ws.ws().files->copyFile("c:\\src\\new.txt", target, &error), qPrintable(error.detail));
        QCOMPARE(TestEnv::readFile(env.driveC() + "/dst/" + landed), QByteArray("new"));
        QStringList expected{"old.txt"};
        if (!expected.contains(landed))
            expected << landed;
        expected.sort();
        QCOMPARE(namesIn(env.driveC() + "/dst"), expected);  // no temporary left over
    }

    void copyKeepsModeAndDate()
    {
        TestEnv env;
        const QString src = env.driveC() + "/src/run.sh";
        TestEnv::writeFile(src, "#!/bin/sh\n");
        ::chmod(QFile::encodeName(src).constData(), 0750);
        QFile f(src);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // A whole second, so the comparison does not depend on how finely the file system keeps
        // times.
        const QDateTime when = QDateTime::fromSecsSinceEpoch(1'000'000'000);
        QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
        f.close();
        LinuxWorkstation ws;
        QVERIFY(ws.ws().files->copyFile("c:\\src\\run.sh", "c:\\src\\copy.sh"));
        QCOMPARE(modeOf(env.driveC() + "/src/copy.sh"), mode_t(0750));
        QCOMPARE(ws.ws().files->fileDate("c:\\src\\copy.sh"), std::optional<QDateTime>(when));
    }

    void copySymlinkAsLink()
    {
        TestEnv env;
        TestEnv::writeFile(env.driveC() + "/src/target.txt", "t");
        QFile::link("target.txt", env.driveC() + "/src/link");
        // dst holds no target.txt, so the copied link dangles; copying what the link leads to
        // would have produced a plain file here.
        QDir().mkpath(env.driveC() + "/dst");
        LinuxWorkstation ws;
        QVERIFY(ws.ws().files->copyFile("c:\\src\\link", "c:\\dst\\link"));
        const QFileInfo fi(env.driveC() + "/dst/link");
        QVERIFY(fi.isSymLink());
        QCOMPARE(fi.symLinkTarget(), env.driveC() + "/dst/target.txt");  // same relative text
        // readlink adds no terminating zero; the zeroed buffer supplies it. The 10 is the length
        // of "target.txt", so a link rewritten to an absolute path would be caught.
        char buf[64] = {};
        QCOMPARE(::readlink(QFile::encodeName(fi.filePath()).constData(), buf, sizeof buf), ssize_t(10));
        QCOMPARE(QByteArray(buf), QByteArray("target.txt"));
    }

    // A source that fails part way or cannot be opened leaves the target as
    // it was and no temporary behind.
    void copyFailureLeavesNothing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("missing source") << "c:\\src\\nema.txt";
        QTest::newRow("source is a folder") << "c:\\src";
        // This file opens, but reading at offset 0 fails, as nothing is mapped at that address;
        // the copy gets past the open and fails in the reading.
        QTest::newRow("read fails part way") << "z:\\proc\\self\\mem";
        QTest::newRow("unreadable source") << "c:\\src\\locked.txt";
    }
    void copyFailureLeavesNothing()
    {
        QFETCH(QString, source);
        TestEnv env;
        TestEnv::writeFile(env.driveC() + "/src/locked.txt", "secret");
        ::chmod(QFile::encodeName(env.driveC() + "/src/locked.txt").constData(), 0);
        if (source.endsWith("locked.txt") && ::geteuid() == 0)
            QSKIP("the super-user reads every file, so no source is unreadable here");
        TestEnv::writeFile(env.driveC() + "/dst/out.txt", "old");
        // The folder exists and has no new.txt, so the second copy below meets a missing target
        // and must leave no partial file there.
        TestEnv::writeFile(env.driveC() + "/dst2/keep", "k");
        LinuxWorkstation ws;
        Failure error;
        QVERIFY(!ws.ws().files->copyFile(source, "c:\\dst\\out.txt", &error));
        QCOMPARE(error.reason, Reason::FileNotCopied);
        // The place is the path as the caller wrote it, not the Unix path.
        QCOMPARE(error.place, source);
        QVERIFY(!error.detail.isEmpty());
        QCOMPARE(TestEnv::readFile(env.driveC() + "/dst/out.txt"), QByteArray("old"));
        QCOMPARE(namesIn(env.driveC() + "/dst"), QStringList{"out.txt"});
        QVERIFY(!ws.ws().files->copyFile(source, "c:\\dst2\\new.txt", &error));
        QCOMPARE(namesIn(env.driveC() + "/dst2"), QStringList{"keep"});
    }

    void copyIntoMissingFolderFails()
    {
        TestEnv env;
        TestEnv::writeFile(env.driveC() + "/src/a", "a");
        LinuxWorkstation ws;
        Failure error;
        QVERIFY(!ws.ws().files->copyFile("c:\\src\\a", "c:\\nema\\a", &error));
        QVERIFY(error.failed());
    }

    // A large file goes in pieces, with `yield` between them.
    void copyLargeYields()
    {
        TestEnv env;
        QByteArray data(20 << 20, '\0');
        // The first byte of every 4096-byte block carries the block number modulo 256, block 300
        // holding 44, so the data is not one run of zeros.
        for (qsizetype i = 0; i < data.size(); i += 4096)
            data[i] = char(i / 4096);
        TestEnv::writeFile(env.driveC() + "/big.bin", data);
        LinuxWorkstation ws;
        int yields = 0;
        QVERIFY(ws.ws().files->copyFile("c:\\big.bin", "c:\\big2.bin", nullptr, [&] { ++yields; }));
        // At least two calls show that the 20 MiB did not go in one piece; the exact piece size is
        // left open.
        QVERIFY(yields >= 2);
        QVERIFY(TestEnv::readFile(env.driveC() + "/big2.bin") == data);
    }

    // There is no data to read here, yet the target has to be created.
    void copyEmptyFile()
    {
        TestEnv env;
        TestEnv::writeFile(env.driveC() + "/empty", "");
        LinuxWorkstation ws;
        QVERIFY(ws.ws().files->copyFile("c:\\empty", "c:\\empty2"));
        QVERIFY(QFileInfo::exists(env.driveC() + "/empty2"));
        QCOMPARE(QFileInfo(env.driveC() + "/empty2").size(), 0);
    }

    void deleteByPattern()
    {
        TestEnv env;
        for (const char* f : {"a.bmp", "B.BMP", "c.txt", ".h.bmp"})
            TestEnv::writeFile(env.driveC() + "/baza/" + f, "x");
        // A folder whose name fits the pattern, to show that only files are deleted.
        QDir().mkpath(env.driveC() + "/baza/sub.bmp");
        LinuxWorkstation ws;
        QList<FileError> failures;
        // a.bmp and B.BMP go, as the pattern ignores case; the dot file and the folder stay and
        // are not counted as failures.
        QCOMPARE(ws.ws().files->deleteByPattern("c:\\BAZA\\*.bmp", &failures), 2);
        QVERIFY(failures.isEmpty());
        QCOMPARE(namesIn(env.driveC() + "/baza"), (QStringList{".h.bmp", "c.txt", "sub.bmp"}));
        // Of the three names left, "*.*" takes c.txt alone.
        QCOMPARE(ws.ws().files->deleteByPattern("c:\\baza\\*.*", &failures), 1);
        QCOMPARE(namesIn(env.driveC() + "/baza"), (QStringList{".h.bmp", "sub.bmp"}));
        QCOMPARE(ws.ws().files->deleteByPattern("c:\\nema\\*.*", &failures), 0);
    }

    void deleteFileOfLink()
    {
        TestEnv env;
        TestEnv::writeFile(env.driveC() + "/t/target.txt", "t");
        QFile::link("target.txt", env.driveC() + "/t/link");
        LinuxWorkstation ws;
        QVERIFY(ws.ws().files->deleteFile("c:\\t\\LINK"));
        QCOMPARE(namesIn(env.driveC() + "/t"), QStringList{"target.txt"});
        Failure error;
        QVERIFY(!ws.ws().files->deleteFile("c:\\t\\link", &error));
        QCOMPARE(error.reason, Reason::FileNotDeleted);
        QCOMPARE(error.place, QString("c:\\t\\link"));
        QVERIFY(!ws.ws().files->deleteFile("c:\\t", &error));  // a folder is no file
    }

    void folders()
    {
        TestEnv env;
        QDir().mkpath(env.driveC() + "/real/inside");
        QFile::link("real", env.driveC() + "/linked");
        LinuxWorkstation ws;
        auto& files = *ws.ws().files;
        Failure error;
        QVERIFY(files.makeFolder("c:\\Nova"));
        QVERIFY(!files.makeFolder("c:\\NOVA", &error));          // exists (other case)
        QVERIFY(error.failed());
        QVERIFY(!files.makeFolder("c:\\nema\\dublje", &error));  // parent missing
        QVERIFY(files.removeFolder("c:\\nova"));
        QVERIFY(!QFileInfo::exists(env.driveC() + "/Nova"));
        QVERIFY(!files.removeFolder("c:\\real", &error));        // not empty
        QVERIFY(files.removeFolder("c:\\LINKED"));               // the link only
        QVERIFY(!QFileInfo(env.driveC() + "/linked").isSymLink());
        QVERIFY(QFileInfo(env.driveC() + "/real/inside").isDir());
    }

    void rename_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("after");  // names in drive_c afterwards
        QTest::newRow("folder") << "c:\\tarvel" << "c:\\1tarvel" << true << "1tarvel,other,windows";
        // "Other" is matched with "other" on disk, so this is a clash and nothing moves.
        QTest::newRow("target exists") << "c:\\TARVEL" << "c:\\Other" << false << "other,Tarvel,windows";
        QTest::newRow("source missing") << "c:\\2tarvel" << "c:\\3tarvel" << false << "other,Tarvel,windows";
        // Ignoring case, the target exists, but it is the source itself; such a rename has to go
        // through and change the spelling.
        QTest::newRow("case only") << "c:\\tarvel" << "c:\\TARVEL" << true << "other,TARVEL,windows";
        // With no difference in spelling there is nothing to change, and the call reports failure.
        QTest::newRow("to itself") << "c:\\Tarvel" << "c:\\Tarvel" << false << "other,Tarvel,windows";
    }
    void rename()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, ok);
        QFETCH(QString, after);
        TestEnv env;
        TestEnv::writeFile(env.driveC() + "/Tarvel/prog/x", "x");
        QDir().mkpath(env.driveC() + "/other");
        LinuxWorkstation ws;
        Failure error;
        QCOMPARE(ws.ws().files->rename(from, to, &error), ok);
        QCOMPARE(!error.failed(), ok);
        QStringList names = namesIn(env.driveC());
        // namesIn puts capitals first, so "Tarvel" would come before "other"; sorting without case
        // gives the order used in the expected lists.
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(names.join(','), after);
    }

    void readWrite()
    {
        TestEnv env;
        LinuxWorkstation ws;
        auto& files = *ws.ws().files;
        QVERIFY(!files.readFile("c:\\nema.txt").has_value());
        QVERIFY(files.writeFile("c:\\Verzija.txt", "1.0\r\n"));
        QCOMPARE(files.readFile("C:\\VERZIJA.TXT").value(), QByteArray("1.0\r\n"));
        ::chmod(QFile::encodeName(env.driveC() + "/Verzija.txt").constData(), 0640);
        // Written over under another spelling: the file on disk keeps its name and its 0640, and
        // the list below shows no second file and no temporary.
        QVERIFY(files.writeFile("c:\\verzija.txt", "2.0"));
        QCOMPARE(TestEnv::readFile(env.driveC() + "/Verzija.txt"), QByteArray("2.0"));
        QCOMPARE(modeOf(env.driveC() + "/Verzija.txt"), mode_t(0640));
        QCOMPARE(namesIn(env.driveC()), (QStringList{"Verzija.txt", "windows"}));
        Failure error;
        QVERIFY(!files.writeFile("c:\\nema\\x.txt", "x", &error));
        QCOMPARE(error.reason, Reason::FileNotWritten);
        QCOMPARE(error.place, QString("c:\\nema\\x.txt"));
    }

    void fileDate()
    {
        TestEnv env;
        TestEnv::writeFile(env.driveC() + "/d.txt", "x");
        LinuxWorkstation ws;
        const auto date = ws.ws().files->fileDate("c:\\D.TXT");
        QVERIFY(date.has_value());
        QCOMPARE(*date, QFileInfo(env.driveC() + "/d.txt").lastModified());
        QVERIFY(!ws.ws().files->fileDate("c:\\nema.txt").has_value());
        QVERIFY(!ws.ws().files->fileDate("q:\\x.txt").has_value());
    }

    void setExecutable_data()
    {
        // Each class of user that may read also gets execute: 0640 has the read bits 0440, shifted
        // down by two they are 0110, and together that is 0750. Others have no read there and gain
        // nothing.
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("private") << 0600 << 0700;
        QTest::newRow("readable by all") << 0644 << 0755;
        QTest::newRow("group only") << 0640 << 0750;
    }
    void setExecutable()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        TestEnv env;
        const QString f = env.driveC() + "/Kovrin.desktop";
        TestEnv::writeFile(f, "[Desktop Entry]\n");
        ::chmod(QFile::encodeName(f).constData(), mode_t(before));
        LinuxWorkstation ws;
        QVERIFY(ws.ws().files->setExecutable("c:\\kovrin.desktop"));
        QCOMPARE(int(modeOf(f)), after);
    }


    // Every input file of a medium or a prefix is read through readFile or
    // readBounded: what is no regular file of a sensible size is refused at
    // once, never waited on and never read without end.
    void inputFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::newRow("good") << "good" << int(ReadStatus::Ok);
        // Opening a fifo for reading normally waits for a writer, and none ever comes here.
        QTest::newRow("fifo without writer") << "fifo" << int(ReadStatus::NotAFile);
        QTest::newRow("link to /dev/zero") << "link to /dev/zero" << int(ReadStatus::NotAFile);
        QTest::newRow("device") << "device" << int(ReadStatus::NotAFile);
        QTest::newRow("socket") << "socket" << int(ReadStatus::NotAFile);
        QTest::newRow("folder") << "folder" << int(ReadStatus::NotAFile);
        // 8 GiB by its length, against the limit of 1048576 bytes that the slot passes.
        QTest::newRow("huge") << "huge" << int(ReadStatus::TooLarge);
        QTest::newRow("unreadable") << "unreadable" << int(ReadStatus::Unreadable);
        QTest::newRow("dangling link") << "dangling link" << int(ReadStatus::Missing);
    }
    void inputFiles()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        TestEnv env;
        const QString path = env.driveC() + "/M/Verzija.txt";
        if (!makeInput(kind, path))
            QSKIP("this system cannot make such a file here");
        LinuxWorkstation lw;
        QElapsedTimer t;
        t.start();
        const ReadResult r = readBounded(QFile::encodeName(path), 1 << 20);
        QCOMPARE(int(r.status), status);
        // readFile gives the same verdict as readBounded but without the reason: a value for Ok,
        // nothing for the rest.
        const auto viaFiles = lw.ws().files->readFile("c:\\M\\Verzija.txt");
        QCOMPARE(viaFiles.has_value(), status == int(ReadStatus::Ok));
        if (status == int(ReadStatus::Ok))
            QCOMPARE(*viaFiles, QByteArray("Tarvel 04 verzija 1\r\n"));
        else
            QVERIFY(r.data.isEmpty() && readFailure(r).failed());
        // The start of a file is refused alike, except that a long file is
        // no failure: only its first bytes are read.
        const auto head = lw.ws().files->readHead("c:\\M\\Verzija.txt", 9);
        // TooLarge joins Ok here because the read is cut short. The 9 bytes are "Tarvel 04" for
        // the good file and zeros from the hole in the huge one.
        const bool headReads = status == int(ReadStatus::Ok) || status == int(ReadStatus::TooLarge);
        QCOMPARE(head.has_value(), headReads);
        if (headReads)
            QCOMPARE(head->size(), 9);
        // The bound covers all three reads together; a read that waits for a fifo's writer would
        // not get here at all.
        QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
    }

    void readBoundedLimits()
    {
        TestEnv env;
        const QString path = env.root() + "/f";
        TestEnv::writeFile(path, QByteArray(100, 'a'));
        // The limit is inclusive: 100 bytes fit into 100 and are too large for 99.
        QVERIFY(readBounded(QFile::encodeName(path), 100).ok());
        QCOMPARE(int(readBounded(QFile::encodeName(path), 99).status), int(ReadStatus::TooLarge));
        // With cutAtLimit a longer file is no error; the result is its first 10 bytes.
        const ReadResult head = readBounded(QFile::encodeName(path), 10, {.cutAtLimit = true});
        QVERIFY(head.ok());
        QCOMPARE(head.data, QByteArray(10, 'a'));
        QFile::link(path, env.root() + "/l");
        // Links are followed unless the caller turns that off; then the link itself is judged, and
        // it is not a regular file.
        QVERIFY(readBounded(QFile::encodeName(env.root() + "/l"), 100).ok());
        QCOMPARE(int(readBounded(QFile::encodeName(env.root() + "/l"), 100, {.followLinks = false}).status),
                 int(ReadStatus::NotAFile));
    }

    // The run log is never written through a link; a log that cannot be
    // written is said once on standard error and the run goes on.
    void runLogNeverThroughLink()
    {
        TestEnv env;
        const QString outside = env.root() + "/outside.txt";
        const QString file = env.root() + "/log/launcher.log";
        QDir().mkpath(env.root() + "/log");
        // The link's target does not exist, so a write that went through would create outside.txt
        // and be noticed.
        QVERIFY(QFile::link(outside, file));
        {
            // The inner block ends the log's life before the checks, so anything its destructor
            // writes is covered too.
            RunLog log(file);
            log.write("prva linija");
            log.write("druga linija");
            log.flushAll();
            // A line written after a flush that met the link: the log must still accept it.
            log.write("treca linija");
            log.flushAll();
        }
        QVERIFY(!QFileInfo::exists(outside));
        // The link must not be swapped for a real file either.
        QVERIFY(QFileInfo(file).isSymLink());
    }

    // There is nothing to compare; the test passes when both calls return.
    void syncDoesNotFail()
    {
        TestEnv env;
        LinuxWorkstation ws;
        ws.ws().files->sync("c:\\tarvel\\nema\\jos");  // the nearest existing folder is used
        ws.ws().files->sync("q:\\x");
    }
};

// A QCoreApplication is enough for these tests, so they run without a display.
QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
