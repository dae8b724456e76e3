// The platform's contract, one table for both systems: the same cases run
// against the Linux workstation (a Wine prefix) and, built for Windows,
// against the Win32 one under wine64. Where Windows and Linux differ by
// nature (a folder rename while a file inside is open), the case is left to
// each system's own suite; docs/windows.md says which.
#include "CoreWorkstation.h"
#include "Failure.h"
#include "FileLock.h"
#include "International.h"
#include "Platform.h"
#include "Process.h"
#include "Regional.h"
#include "Shortcuts.h"
#include "ScannedTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

using namespace platform;

namespace {

// A failure in a test's message: its reason's number, its place and the
// system's words (the catalogue, above the platform, says it to users).
QString said(const Failure& f)
{
    return QStringLiteral("reason %1: %2 (%3)").arg(int(f.reason)).arg(f.place, f.detail);
}

const QString kCaseNames = QStringLiteral("Čačak ćevap đak");

}  // namespace

class TestContract : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    std::unique_ptr<CoreWorkstation> core_;
    Workstation ws_;
    QString base_;  // the folder every case works in

    QString at(const QString& rel) const { return base_ + u'\\' + rel; }

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        // A Linux workstation is the prefix in WINEPREFIX, the user's
        // registry its user.reg; on Windows these say nothing.
        qputenv("WINEPREFIX", QFile::encodeName(home_.path() + QStringLiteral("/prefix")));
        qputenv("HOME", QFile::encodeName(home_.path()));
        qputenv("TARVEL_REGISTRY", "file");
        core_ = std::make_unique<CoreWorkstation>();
        ws_ = core_->ws();
        QVERIFY(ws_.paths->ensurePrefix());
        QVERIFY(ws_.paths->prefixExists());
        base_ = QStringLiteral("c:\\TarvelContract%1").arg(QCoreApplication::applicationPid());
        Failure why;
        QVERIFY2(ws_.files->makeFolder(base_, &why), qPrintable(said(why)));
    }

    void cleanupTestCase()
    {
        if (!ws_.paths)
            return;
        ScannedTree tree;
        if (!ws_.trees->scan(base_, tree))
            return;
        auto loop = ws_.trees->loop(tree);
        for (qsizetype i = 0; loop && i < tree.fileCount(); ++i)
            loop->deleteFile(i);
        for (qsizetype i = tree.folderCount() - 1; loop && i >= 0; --i)
            loop->removeFolder(i);
        loop.reset();
        ws_.files->removeFolder(base_);
    }

    // A place that exists in another letter case is the same place.
    void otherLetterCase_data()
    {
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("asked");
        QTest::newRow("upper") << "Tarvel" << "TARVEL";
        QTest::newRow("lower") << "Prog" << "prog";
        QTest::newRow("mixed") << "Baza" << "bAzA";
    }
    void otherLetterCase()
    {
        QFETCH(QString, made);
        QFETCH(QString, asked);
        QVERIFY(ws_.files->makeFolder(at(made)));
        QVERIFY(ws_.files->exists(at(asked)));
        QVERIFY(ws_.files->isFolder(at(asked)));
        QVERIFY(ws_.files->writeFile(at(asked) + QStringLiteral("\\Verzija.txt"), "4.0\r\n"));
        QCOMPARE(ws_.files->readFile(at(made) + QStringLiteral("\\VERZIJA.TXT")).value_or("-"), QByteArray("4.0\r\n"));
        // The listing shows the name as it was made, and a second folder of
        // that name in another case cannot be made.
        bool ok = false;
        const QList<Entry> found = ws_.files->list(at(asked.left(2) + QStringLiteral("*")), ListWhat::Folders, false, &ok);
        QVERIFY(ok);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().name, made);
        QVERIFY(!ws_.files->makeFolder(at(asked)));
    }

    // What is missing fails where it is asked, with a reason, and changes nothing.
    void missing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("folder") << "Nema";
        QTest::newRow("inside a missing folder") << "Nema\\Ni\\Ovo.txt";
    }
    void missing()
    {
        QFETCH(QString, path);
        const QString p = at(path);
        QVERIFY(!ws_.files->exists(p));
        QVERIFY(!ws_.files->readFile(p));
        QVERIFY(!ws_.files->fileDate(p));
        bool ok = true;
        QVERIFY(ws_.files->list(p + QStringLiteral("\\*.*"), ListWhat::Both, true, &ok).isEmpty());
        QVERIFY(!ok);
        Failure why;
        QVERIFY(!ws_.files->makeFolder(p + QStringLiteral("\\Novi"), &why));
        QCOMPARE(why.reason, Reason::FolderNotMade);
        QVERIFY(!ws_.files->rename(p, at(QStringLiteral("Drugo")), &why));
        QCOMPARE(why.reason, Reason::NotRenamed);
        QVERIFY(!ws_.files->exists(at(QStringLiteral("Drugo"))));
        QVERIFY(!ws_.files->deleteFile(p));
        QVERIFY(!ws_.files->treeBytes(p));
        ScannedTree tree;
        QVERIFY(!ws_.trees->scan(p, tree));
    }

    // Names with č ć đ keep their letters through every operation.
    void serbianLetters()
    {
        const QString folder = at(kCaseNames);
        Failure why;
        QVERIFY2(ws_.files->makeFolder(folder, &why), qPrintable(said(why)));
        const QString file = folder + QStringLiteral("\\Ćuprija đurđevak.txt");
        QVERIFY2(ws_.files->writeFile(file, "ok", &why), qPrintable(said(why)));
        const QList<Entry> entries = ws_.files->list(folder, ListWhat::Files);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().name, QStringLiteral("Ćuprija đurđevak.txt"));
        QVERIFY(ws_.files->exists(folder + QStringLiteral("\\ĆUPRIJA ĐURĐEVAK.TXT")) ||
                ws_.files->exists(file));
        QVERIFY(ws_.files->copyFile(file, folder + QStringLiteral("\\Čist.txt"), &why));
        QCOMPARE(ws_.files->readFile(folder + QStringLiteral("\\Čist.txt")).value_or(""), QByteArray("ok"));
        ScannedTree tree;
        QVERIFY(ws_.trees->scan(folder, tree));
        QCOMPARE(tree.fileCount(), 2);
        QStringList names{tree.fileRelative(0), tree.fileRelative(1)};
        names.sort();
        QCOMPARE(names, QStringList({QStringLiteral("Ćuprija đurđevak.txt"), QStringLiteral("Čist.txt")}));
        QVERIFY(tree.filePath(0).startsWith(folder + u'\\'));
    }

    // A path far beyond the old 260-character limit works as any other.
    void longPath()
    {
        QString p = at(QStringLiteral("Dugo"));
        QVERIFY(ws_.files->makeFolder(p));
        const QString part = QStringLiteral("Direktorijum sa dugackim imenom broj ");
        for (int i = 0; i < 10; ++i) {
            p += u'\\' + part + QString::number(i);
            Failure why;
            QVERIFY2(ws_.files->makeFolder(p, &why), qPrintable(said(why)));
        }
        QVERIFY(p.size() > 300);
        const QString file = p + QStringLiteral("\\Baza.dat");
        QVERIFY(ws_.files->writeFile(file, QByteArray(5000, 'x')));
        QCOMPARE(ws_.files->readFile(file).value_or("").size(), 5000);
        QCOMPARE(ws_.files->treeBytes(at(QStringLiteral("Dugo"))).value_or(0), quint64(5000));
        // Scanned and copied as a tree.
        ScannedTree tree;
        QVERIFY(ws_.trees->scan(at(QStringLiteral("Dugo")), tree));
        QCOMPARE(tree.folderCount(), 10);
        QCOMPARE(tree.fileCount(), 1);
        const QString copy = at(QStringLiteral("Dugo2"));
        QVERIFY(ws_.files->makeFolder(copy));
        Failure why;
        auto loop = ws_.trees->loop(tree, copy + u'\\', copy + u'\\', &why);
        QVERIFY2(loop, qPrintable(said(why)));
        for (qsizetype i = 0; i < tree.folderCount(); ++i)
            QVERIFY2(loop->makeFolder(i, &why), qPrintable(said(why)));
        QVERIFY2(loop->copyFile(0, &why), qPrintable(said(why)));
        QCOMPARE(ws_.files->readFile(loop->fileTarget(0)).value_or("").size(), 5000);
    }

    // A file held open by another handle can be read and copied.
    void heldOpen()
    {
        const QString file = at(QStringLiteral("Otvoren.txt"));
        QVERIFY(ws_.files->writeFile(file, "drzi"));
        QFile held(QDir::fromNativeSeparators(ws_.paths->toUnix(file)));
        QVERIFY(held.open(QIODevice::ReadWrite));
        QCOMPARE(ws_.files->readFile(file).value_or(""), QByteArray("drzi"));
        QVERIFY(ws_.files->copyFile(file, at(QStringLiteral("Kopija.txt"))));
        QCOMPARE(ws_.files->readFile(at(QStringLiteral("Kopija.txt"))).value_or(""), QByteArray("drzi"));
    }

    // A read-only file is read and copied; the copy is a whole file.
    void readOnly()
    {
        const QString file = at(QStringLiteral("Samo citanje.ini"));
        QVERIFY(ws_.files->writeFile(file, "[x]\r\n"));
        const QString native = ws_.paths->toUnix(file);
        QVERIFY(QFile::setPermissions(native, QFileDevice::ReadOwner | QFileDevice::ReadUser));
        QCOMPARE(ws_.files->readFile(file).value_or(""), QByteArray("[x]\r\n"));
        QVERIFY(ws_.files->copyFile(file, at(QStringLiteral("Iz citanja.ini"))));
        QCOMPARE(ws_.files->readFile(at(QStringLiteral("Iz citanja.ini"))).value_or(""), QByteArray("[x]\r\n"));
        QVERIFY(QFile::setPermissions(native, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }

    // A rename never replaces what is there; a copy always does.
    void renameAndCopy()
    {
        const QString folder = at(QStringLiteral("Preimenovanje"));
        QVERIFY(ws_.files->makeFolder(folder));
        const QString a = folder + QStringLiteral("\\A.txt"), b = folder + QStringLiteral("\\B.txt");
        QVERIFY(ws_.files->writeFile(a, "a"));
        QVERIFY(ws_.files->writeFile(b, "b"));
        Failure why;
        QVERIFY(!ws_.files->rename(a, b, &why));
        QCOMPARE(why.reason, Reason::NotRenamed);
        QCOMPARE(ws_.files->readFile(b).value_or(""), QByteArray("b"));
        QVERIFY(ws_.files->copyFile(a, b));
        QCOMPARE(ws_.files->readFile(b).value_or(""), QByteArray("a"));
        QVERIFY(ws_.files->rename(a, folder + QStringLiteral("\\C.txt")));
        QVERIFY(!ws_.files->exists(a));
        QVERIFY(ws_.files->writeFile(folder + QStringLiteral("\\D.ini"), "d"));
        // Deleting by pattern goes by the name without regard to case.
        QCOMPARE(ws_.files->deleteByPattern(folder + QStringLiteral("\\*.TXT")), 2);
        QCOMPARE(ws_.files->list(folder, ListWhat::Both).size(), 1);
    }

    // The current user's registry keeps what it is given.
    void registryRoundTrip_data()
    {
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("text") << quint32(REG_SZ) << QByteArray("dd.MM.yyyy");
        QTest::newRow("code page text") << quint32(REG_SZ) << codepage::encode(QStringLiteral("Čačak"));
        QTest::newRow("number") << quint32(REG_DWORD) << QByteArray("\x2a\x00\x00\x00", 4);
        QTest::newRow("bytes") << quint32(REG_BINARY) << QByteArray("\x01\x02\xff", 3);
    }
    void registryRoundTrip()
    {
        QFETCH(quint32, type);
        QFETCH(QByteArray, data);
        const QString key = QStringLiteral("Software\\TarvelContract\\Vrednosti");
        Failure why;
        QVERIFY2(ws_.registry->setValue(key, QString::fromLatin1(QTest::currentDataTag()), {type, data}, &why),
                 qPrintable(said(why)));
        QVERIFY(ws_.registry->keyExists(QStringLiteral("software\\TARVELCONTRACT\\vrednosti\\")));
        const auto back = ws_.registry->queryValue(key, QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(back);
        QCOMPARE(back->type, type);
        QCOMPARE(back->data, data);
        QVERIFY(!ws_.registry->queryValue(key, QStringLiteral("nema")));
    }

    // Several values of one key together, read back together.
    void registryValues()
    {
        QList<FileError> failed;
        QVERIFY(ws_.registry->setValues(QStringLiteral("Software\\TarvelContract\\Zajedno"),
                                        {{QStringLiteral("sShortDate"), {REG_SZ, "dd.MM.yyyy"}},
                                         {QStringLiteral("sDecimal"), {REG_SZ, ","}}},
                                        &failed));
        QVERIFY(failed.isEmpty());
        QCOMPARE(ws_.registry->queryValue(QStringLiteral("Software\\TarvelContract\\Zajedno"),
                                          QStringLiteral("SDECIMAL"))->data,
                 QByteArray(","));
    }

    // A started program is followed to its end and its exit code.
    void programExitCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("zero") << 0;
        QTest::newRow("three") << 3;
    }
    void programExitCode()
    {
        QFETCH(int, code);
        const QString self = ws_.paths->toWindows(QCoreApplication::applicationFilePath());
        auto h = ws_.programs->start(self, {QStringLiteral("--exit-with"), QString::number(code)});
        QVERIFY2(h->started(), qPrintable(said(h->error())));
        QVERIFY(h->pid() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(h->finished(), 60000);
        QCOMPARE(h->exitCode(), code);
        QTRY_VERIFY_WITH_TIMEOUT(!h->anyRunning(), 10000);
        QVERIFY(!ws_.programs->stillRunning(h->pid(), h->startTime()));
    }

    // A program that cannot be found does not start, and says why.
    void programMissing()
    {
        auto h = ws_.programs->start(at(QStringLiteral("Nema.exe")), {});
        QVERIFY(!h->started());
        QVERIFY(h->error().failed());
    }

    // The code page holds the package's letters.
    void codePage()
    {
        bool ok = false;
        const QByteArray bytes = codepage::encode(QStringLiteral("čćđšž ČĆĐŠŽ"), &ok);
        QVERIFY(ok);
        QCOMPARE(bytes, QByteArray("\xe8\xe6\xf0\x9a\x9e \xc8\xc6\xd0\x8a\x8e"));
        QCOMPARE(codepage::decode(bytes), QStringLiteral("čćđšž ČĆĐŠŽ"));
        QVERIFY(!codepage::canEncode(QStringLiteral("Ж")));
    }

    // A shortcut made is read back as made: its target, its arguments and
    // the target's folder to work in; a second one of the same name
    // replaces the first.
    void shortcutRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("arguments");
        QTest::newRow("plain") << "Tarvel" << "Tarvel.exe" << "";
        QTest::newRow("arguments") << "Kasa" << "Kasa.exe" << "/servis \"Dnevni izvod\"";
        QTest::newRow("letters") << kCaseNames << kCaseNames + QStringLiteral(".exe") << "-a";
    }
    void shortcutRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, program);
        QFETCH(QString, arguments);
        const QString folder = at(QStringLiteral("Precice"));
        if (!ws_.files->isFolder(folder))
            QVERIFY(ws_.files->makeFolder(folder));
        const QString work = at(QStringLiteral("Prog"));
        if (!ws_.files->isFolder(work))
            QVERIFY(ws_.files->makeFolder(work));
        const QString target = work + u'\\' + program;
        QVERIFY(ws_.files->writeFile(target, "MZ"));
        Failure why;
        QVERIFY2(shortcuts::make(ws_, folder, name, at(QStringLiteral("Stari.exe")), {}, &why), qPrintable(said(why)));
        QVERIFY2(shortcuts::make(ws_, folder, name, target, arguments, &why), qPrintable(said(why)));
        const QString file = shortcuts::file(folder, name);
        QVERIFY(ws_.files->exists(file));
        const auto link = shortcuts::read(ws_, file);
        QVERIFY(link);
        QVERIFY2(link->target.compare(target, Qt::CaseInsensitive) == 0, qPrintable(link->target));
        QCOMPARE(link->arguments, arguments);
        QVERIFY2(link->workFolder.compare(work, Qt::CaseInsensitive) == 0, qPrintable(link->workFolder));
        QVERIFY(!shortcuts::read(ws_, shortcuts::file(folder, QStringLiteral("Nema"))));
    }

    // The regional values are written together and read back in the code
    // page; the package's locale gives the package's code page.
    void regionalValues()
    {
        const QString key = QStringLiteral("Control Panel\\International\\");
        QList<FileError> failures;
        QVERIFY(international::write(ws_, key, {{QStringLiteral("sDecimal"), QStringLiteral(",")},
                                               {QStringLiteral("sShortDate"), QStringLiteral("dd.MM.yy")}},
                                     &failures));
        QVERIFY(failures.isEmpty());
        const auto value = ws_.registry->queryValue(key, QStringLiteral("sShortDate"));
        QVERIFY(value);
        QCOMPARE(value->type, quint32(REG_SZ));
        QCOMPARE(codepage::decode(value->data).remove(QChar(0)), QStringLiteral("dd.MM.yy"));
        QCOMPARE(international::codePageOf(QStringLiteral("sr_RS.UTF-8@latin")), 1250);
    }

    // What was written is recorded under the package's locale, and the
    // values as they are now are compared with the record: the same at
    // first, one named once it was changed behind the launcher's back.
    void regionalRecord()
    {
        const QString key = QStringLiteral("Control Panel\\International");
        QVERIFY(international::write(ws_, key, {{QStringLiteral("sDecimal"), QStringLiteral(",")},
                                               {QStringLiteral("sTimeFormat"), QStringLiteral("HH:mm:ss")}}));
        const QString prefix = ws_.paths->prefix();
        const std::optional<regional::Record> record = regional::read(prefix);
        QVERIFY(record);
        QCOMPARE(record->locale, regional::kPackageLocale);
        QCOMPARE(record->key, key);
        QCOMPARE(record->values.size(), 2);
        Failure why;
        std::optional<regional::Found> found = regional::current(prefix, *record, &why);
        QVERIFY2(found, qPrintable(said(why)));
        QCOMPARE(regional::changed(*record, *found), QStringList());
        QVERIFY(ws_.registry->setValue(key, QStringLiteral("sTimeFormat"),
                                       {REG_SZ, codepage::encode(QStringLiteral("h:mm"))}));
        found = regional::current(prefix, *record, &why);
        QVERIFY2(found, qPrintable(said(why)));
        QCOMPARE(regional::changed(*record, *found), QStringList{QStringLiteral("sTimeFormat")});
    }

    // A folder that can be listed says nothing; a missing one says why.
    void listable()
    {
        QCOMPARE(process::whyNotListable(ws_.paths->prefix()), QString());
        QVERIFY(!process::whyNotListable(ws_.paths->toUnix(at(QStringLiteral("Nema")))).isEmpty());
    }

    // One holder at a time: a second lock on the file is refused without a
    // reason, the holder is this process until it lets go, and a lock whose
    // file cannot be made says why.
    void fileLock()
    {
        const QString file = ws_.paths->toUnix(at(QStringLiteral("run.lock")));
        QVERIFY(!file.isEmpty());
        QCOMPARE(FileLock::holder(file), qint64(0));
        FileLock first(file), second(file);
        QString why = QStringLiteral("-");
        QVERIFY(first.tryLock(&why));
        QVERIFY(why.isEmpty());
        QVERIFY(first.held());
        QVERIFY(!second.tryLock(&why));
        QVERIFY(why.isEmpty());
        QVERIFY(!second.held());
        QCOMPARE(FileLock::holder(file), qint64(QCoreApplication::applicationPid()));
        first.unlock();
        QCOMPARE(FileLock::holder(file), qint64(0));
        QVERIFY(second.tryLock(&why));
        second.unlock();

        FileLock nowhere(ws_.paths->toUnix(at(QStringLiteral("Nema\\run.lock"))));
        QVERIFY(!nowhere.tryLock(&why));
        QVERIFY(!why.isEmpty());
    }

    // The Windows places are folders of drive c.
    void places()
    {
        for (const QString& p : {ws_.places->windowsFolder(), ws_.places->systemFolder()}) {
            QVERIFY2(p.startsWith(QStringLiteral("c:\\"), Qt::CaseInsensitive), qPrintable(p));
            QVERIFY2(ws_.files->isFolder(p) || p == ws_.places->systemFolder(), qPrintable(p));
        }
        QVERIFY(ws_.places->systemFolder().startsWith(ws_.places->windowsFolder(), Qt::CaseInsensitive));
    }
};

int main(int argc, char** argv)
{
    // The program the exit-code case starts is this one.
    if (argc == 3 && qstrcmp(argv[1], "--exit-with") == 0)
        return std::atoi(argv[2]);
    QCoreApplication app(argc, argv);
    TestContract t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_contract.moc"
