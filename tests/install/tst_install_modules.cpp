// The workstation set-up modules: folders, registry strings, fonts, the
// desktop colour flash, the archiver and the regional formats.
#include "Sandbox.h"
#include "run/Registery.h"
#include "run/WorkstationSetup.h"
#include "run/modChangeColor.h"
#include "run/modDirs.h"
#include "run/modFonts.h"

#include <QtTest>

using platform::RegValue;

// Exercises the set-up functions one by one against a Sandbox: a test puts files, registry values
// or faults in place, calls the function, then checks both what landed in the prefix and what the
// sandbox recorded on the way. Each test body builds its own Sandbox, so nothing carries over from
// one row to the next. Qt Test pairs a slot with the one of the same name ending in _data and runs
// it once per row, so a renamed test needs its data slot renamed with it.
class tst_install_modules : public QObject {
    Q_OBJECT
private slots:
    void getWinDir_data();
    void getWinDir();
    void writeRegString_data();
    void writeRegString();
    void writeRegString_otherRootWritesNothing();
    void readRegString_data();
    void readRegString();
    void regionalFormats_orderAndBytes();
    void regionalFormats_writtenAgainWithSameData();
    void listFontFiles_data();
    void listFontFiles();
    void fontsFolder_data();
    void fontsFolder();
    void installFonts_skipsNamesAlreadyThere();
    void installFonts_fallbackFolderIsCreated();
    void installFonts_failedCopyIsSkippedAndCollected();
    void changeColor_flashesGreenAndRestores();
    void archiver_data();
    void archiver();
    void setUp_collectsFailuresAndGoesOn();
};

// Only 1 selects the Windows folder. The rows 2 and -1 are there so that a test for "not zero" in
// GetWinDir would be caught: both must give the system folder, just as 0 does.
void tst_install_modules::getWinDir_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("windows");
    QTest::newRow("1 windows") << 1 << true;
    QTest::newRow("0 system") << 0 << false;
    QTest::newRow("2 system") << 2 << false;
    QTest::newRow("-1 system") << -1 << false;
}

void tst_install_modules::getWinDir()
{
    QFETCH(int, which);
    QFETCH(bool, windows);
    Sandbox s;
    const QString dir = modDirs::GetWinDir(s.ws, which);
    // Exactly one backslash at the end is part of the contract, because callers append a name
    // directly: FontsFolder's fallback is this result followed by "Fonts\". None would give
    // "c:\windowsFonts\", two would give a path with an empty part.
    QVERIFY(dir.endsWith('\\'));
    QVERIFY(!dir.endsWith(QStringLiteral("\\\\")));
    const QString expected = windows ? s.ws.places->windowsFolder() : s.ws.places->systemFolder();
    // The places object gives its folders without the closing backslash, so that one character is
    // cut before comparing. Letter case is ignored, as it does not matter in a Windows path.
    QCOMPARE(dir.chopped(1).toLower(), expected.toLower());
}

void tst_install_modules::writeRegString_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("sDecimal 1 byte") << "sDecimal" << "," << QByteArray(",");
    QTest::newRow("sShortDate 8 bytes") << "sShortDate" << "dd.MM.yy" << QByteArray("dd.MM.yy");
    QTest::newRow("empty 0 bytes") << "sEmpty" << "" << QByteArray();
    // Five characters must become five bytes: the two accented letters are C8 and E8 in the
    // Central European code page, where UTF-8 would take two bytes for each and make seven. The
    // literal is split because a hex escape swallows every hex digit after it, and the "a" that
    // follows C8 would be read as one.
    QTest::newRow("code page bytes") << "sIme" << QString::fromUtf8("Čačak") << QByteArray("\xC8" "a\xE8" "ak");
    QTest::newRow("quotes and backslash") << "sPath" << "c:\\a \"b\"" << QByteArray("c:\\a \"b\"");
}

void tst_install_modules::writeRegString()
{
    QFETCH(QString, name);
    QFETCH(QString, data);
    QFETCH(QByteArray, bytes);
    Sandbox s;
    QVERIFY(Registery::WriteRegString(s.ws, Registery::HKEY_CURRENT_USER,
                                      QStringLiteral("Software\\Test\\"), name, data));
    // The value was written under a key ending in a backslash and is looked up here without one,
    // so WriteRegString must not create a key with an empty last part. The read further down goes
    // in with the backslash again and must find the same value.
    const std::optional<RegValue> v =
        s.lw.ws().registry->queryValue(QStringLiteral("Software\\Test"), name);
    QVERIFY(v.has_value());
    QCOMPARE(v->type, quint32(platform::REG_SZ));
    QCOMPARE(v->data, bytes);
    QCOMPARE(v->data.size(), bytes.size());
    QCOMPARE(Registery::ReadRegString(s.ws, Registery::HKEY_CURRENT_USER,
                                      QStringLiteral("Software\\Test\\"), name),
             data);
}

void tst_install_modules::writeRegString_otherRootWritesNothing()
{
    Sandbox s;
    QString error;
    // Any root but HKEY_CURRENT_USER is refused before the registry is touched: the call returns
    // false, fills the error text, and the recorder sees no write attempt at all. The error
    // pointer is optional; writeRegString leaves it out.
    QVERIFY(!Registery::WriteRegString(s.ws, 0x80000002u, QStringLiteral("Software\\Test"),
                                       QStringLiteral("x"), QStringLiteral("y"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(s.registry.writes.isEmpty());
}

// The reader yields text for REG_SZ alone and cuts it at the first NUL, so "ab", NUL, "cd" reads
// as "ab" and a leading NUL reads as empty. Expandable strings, numbers and binary data read as
// empty even when their bytes would make good text, which is what sends the fonts code to its
// fallback folder.
void tst_install_modules::readRegString_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("string") << true << quint32(platform::REG_SZ) << QByteArray("C:\\windows\\Fonts")
                            << "C:\\windows\\Fonts";
    // The length has to be given: built from the literal alone, the QByteArray would end at the
    // first NUL and the row would test plain "ab" instead of five bytes.
    QTest::newRow("string with NUL inside") << true << quint32(platform::REG_SZ)
                                            << QByteArray("ab\0cd", 5) << "ab";
    QTest::newRow("string with trailing NUL") << true << quint32(platform::REG_SZ)
                                              << QByteArray("abc\0", 4) << "abc";
    QTest::newRow("string starting with NUL") << true << quint32(platform::REG_SZ)
                                              << QByteArray("\0abc", 4) << "";
    QTest::newRow("expandable string") << true << quint32(platform::REG_EXPAND_SZ)
                                       << QByteArray("%windir%\\Fonts") << "";
    QTest::newRow("dword") << true << quint32(platform::REG_DWORD) << QByteArray("\1\0\0\0", 4) << "";
    QTest::newRow("binary") << true << quint32(platform::REG_BINARY) << QByteArray("abc") << "";
    QTest::newRow("missing value") << false << quint32(0) << QByteArray() << "";
}

void tst_install_modules::readRegString()
{
    QFETCH(bool, write);
    QFETCH(quint32, type);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    Sandbox s;
    // With write false the key is still created, so that the "missing value" row fails at the
    // value and not already at the key. The missing key has its own check at the end.
    if (write)
        QVERIFY(s.lw.ws().registry->setValue(modFonts::kShellFolders, modFonts::kFontsValue,
                                                RegValue{type, bytes}));
    else
        QVERIFY(s.lw.ws().registry->createKey(modFonts::kShellFolders));
    QCOMPARE(Registery::ReadRegString(s.ws, Registery::HKEY_CURRENT_USER, modFonts::kShellFolders,
                                      modFonts::kFontsValue),
             expected);
    // A missing key reads as empty too, and so does any other root.
    QCOMPARE(Registery::ReadRegString(s.ws, Registery::HKEY_CURRENT_USER,
                                      QStringLiteral("Software\\Nema\\Takvog"), modFonts::kFontsValue),
             QString());
    QCOMPARE(Registery::ReadRegString(s.ws, 0x80000002u, modFonts::kShellFolders, modFonts::kFontsValue),
             QString());
}

// Checks the five values twice: in the recorder, for the order and the exact arguments, and in the
// registry, for what was stored. The recorder sees the key as it was passed, with its closing
// backslash; the lookup leaves it off.
void tst_install_modules::regionalFormats_orderAndBytes()
{
    Sandbox s;
    QList<platform::FileError> failures;
    run::WriteRegionalFormats(s.ws, &failures);
    QVERIFY(failures.isEmpty());
    const QStringList names{"sDecimal", "sThousand", "sList", "sShortDate", "sDate"};
    const QList<QByteArray> data{",", ".", ";", "dd.MM.yy", "."};
    QCOMPARE(s.registry.writes.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const auto& w = s.registry.writes.at(i);
        QCOMPARE(w.subkey, QStringLiteral("Control Panel\\International\\"));
        QCOMPARE(w.name, names.at(i));
        QCOMPARE(w.value.type, quint32(platform::REG_SZ));
        QCOMPARE(w.value.data, data.at(i));
        const std::optional<RegValue> v =
            s.lw.ws().registry->queryValue(QStringLiteral("Control Panel\\International"), names.at(i));
        QVERIFY(v.has_value());
        QCOMPARE(v->type, quint32(platform::REG_SZ));
        QCOMPARE(v->data, data.at(i));
    }
}

// There is no comparison with the value already stored: each run writes all five, so two runs give
// ten writes. The first two calls also show that a null failure list is accepted.
void tst_install_modules::regionalFormats_writtenAgainWithSameData()
{
    Sandbox s;
    run::WriteRegionalFormats(s.ws, nullptr);
    run::WriteRegionalFormats(s.ws, nullptr);
    QCOMPARE(s.registry.writes.size(), 10);

    // A registry that refuses every write: each value is named once.
    s.registry.failWrites = true;
    QList<platform::FileError> failures;
    run::WriteRegionalFormats(s.ws, &failures);
    // Five failures mean that a refused value does not stop the ones after it. The first path
    // joins key and value name with a single backslash, although the key passed in already ends
    // with one.
    QCOMPARE(failures.size(), 5);
    QVERIFY(failures.first().path.endsWith(QStringLiteral("International\\sDecimal")));
    QVERIFY(failures.first().why.failed());
}

// The names come back as one string, sorted and joined with "|": b.ttf and a.otf give
// "a.otf|b.ttf". In the file lists an entry ending in a slash makes a folder, so "Fonts/" is an
// empty folder while the "no folder" row has no Fonts at all; both give an empty string, not a
// failure.
void tst_install_modules::listFontFiles_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two fonts") << QStringList{"Fonts/b.ttf", "Fonts/a.otf"} << "a.otf|b.ttf";
    QTest::newRow("one font") << QStringList{"Fonts/Tarvel.ttf"} << "Tarvel.ttf";
    QTest::newRow("hidden and folders left out")
        << QStringList{"Fonts/.skriven.ttf", "Fonts/Pod/", "Fonts/x.fon"} << "x.fon";
    QTest::newRow("empty folder") << QStringList{"Fonts/"} << "";
    QTest::newRow("no folder") << QStringList{"Verzija.txt"} << "";
    QTest::newRow("name with blank") << QStringList{"Fonts/Moj font.ttf"} << "Moj font.ttf";
}

void tst_install_modules::listFontFiles()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    Sandbox s;
    const QString aPath = s.medium(files);
    QCOMPARE(modFonts::ListFontFiles(s.ws, aPath), expected);
    // The current drive and folder are set even when there are no fonts.
    QCOMPARE(s.files.currentFolders, (QStringList{QStringLiteral("c:"), aPath}));
    QCOMPARE(s.ws.files->currentFolder().left(2).toUpper(), QStringLiteral("C:"));
}

// The result ends in one backslash whether or not the stored value does: "c:\Fontovi" gains one,
// "c:\Fontovi\" stays as it is. Type 0 in the last row means that no value is written at all.
void tst_install_modules::fontsFolder_data()
{
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");  // empty: the Windows folder's Fonts
    QTest::newRow("Wine's value") << quint32(platform::REG_SZ) << QByteArray("C:\\windows\\Fonts")
                                  << "C:\\windows\\Fonts\\";
    QTest::newRow("own folder") << quint32(platform::REG_SZ) << QByteArray("c:\\Fontovi")
                                << "c:\\Fontovi\\";
    QTest::newRow("trailing backslash") << quint32(platform::REG_SZ) << QByteArray("c:\\Fontovi\\")
                                        << "c:\\Fontovi\\";
    QTest::newRow("expandable string") << quint32(platform::REG_EXPAND_SZ)
                                       << QByteArray("%windir%\\Fonts") << "";
    QTest::newRow("empty string") << quint32(platform::REG_SZ) << QByteArray() << "";
    QTest::newRow("missing") << quint32(0) << QByteArray() << "";
}

void tst_install_modules::fontsFolder()
{
    QFETCH(quint32, type);
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    Sandbox s;
    if (type != 0)
        QVERIFY(s.lw.ws().registry->setValue(modFonts::kShellFolders, modFonts::kFontsValue,
                                                RegValue{type, value}));
    // The fallback depends on the sandbox's own Windows folder, so it cannot stand in the data
    // table and is worked out here. An empty stored string counts as no folder, the same as a
    // missing value.
    if (expected.isEmpty())
        expected = modDirs::GetWinDir(s.ws, 1) + QStringLiteral("Fonts\\");
    QCOMPARE(modFonts::FontsFolder(s.ws), expected);
}

// A font is judged by its name alone, not its content. The medium's files hold their own relative
// path as text, so reading "Fonts/Novi.ttf" from the target proves a copy from the medium, while
// "korisnikov font" proves that the user's file was left alone. Only the copied font is
// registered.
void tst_install_modules::installFonts_skipsNamesAlreadyThere()
{
    Sandbox s;
    const QString aPath = s.medium({"Fonts/Stari.ttf", "Fonts/Novi.ttf"});
    QVERIFY(s.lw.ws().registry->setValue(modFonts::kShellFolders, modFonts::kFontsValue,
                                            RegValue{platform::REG_SZ, "C:\\windows\\Fonts"}));
    // A different font under the same name is already there: it stays.
    QVERIFY(TestEnv::writeFile(s.env.driveC() + "/windows/Fonts/Stari.ttf", "korisnikov font"));

    QList<platform::FileError> failures;
    modFonts::InstallFonts(s.ws, aPath, &failures);
    QVERIFY(failures.isEmpty());
    QCOMPARE(TestEnv::readFile(s.env.driveC() + "/windows/Fonts/Stari.ttf"), QByteArray("korisnikov font"));
    QCOMPARE(TestEnv::readFile(s.env.driveC() + "/windows/Fonts/Novi.ttf"), QByteArray("Fonts/Novi.ttf"));
    QCOMPARE(s.places.fonts, QStringList{QStringLiteral("C:\\windows\\Fonts\\Novi.ttf")});

    // A second run finds both and does nothing.
    s.places.fonts.clear();
    modFonts::InstallFonts(s.ws, aPath, &failures);
    QVERIFY(s.places.fonts.isEmpty());
}

void tst_install_modules::installFonts_fallbackFolderIsCreated()
{
    Sandbox s;
    const QString aPath = s.medium({"Fonts/A.ttf"});
    // The folder must be absent beforehand, or the test could not tell that InstallFonts made it.
    QVERIFY(!QFileInfo::exists(s.env.driveC() + "/windows/Fonts"));
    // An expandable string is no string to the reader: the fallback applies.
    QVERIFY(s.lw.ws().registry->setValue(modFonts::kShellFolders, modFonts::kFontsValue,
                                            RegValue{platform::REG_EXPAND_SZ, "%windir%\\Fonts"}));
    QList<platform::FileError> failures;
    modFonts::InstallFonts(s.ws, aPath, &failures);
    QVERIFY(failures.isEmpty());
    QCOMPARE(TestEnv::readFile(s.env.driveC() + "/windows/Fonts/A.ttf"), QByteArray("Fonts/A.ttf"));
    QCOMPARE(s.places.fonts.size(), 1);

    // No fonts on the medium: no folder is made and nothing is copied.
    Sandbox empty;
    const QString bare = empty.medium({"Fonts/"});
    modFonts::InstallFonts(empty.ws, bare, &failures);
    QVERIFY(!QFileInfo::exists(empty.env.driveC() + "/windows/Fonts"));
    QVERIFY(empty.files.copied.isEmpty());
    // Two entries, the drive and the medium's path: listing the fonts sets both before it finds
    // there is nothing to copy.
    QCOMPARE(empty.files.currentFolders.size(), 2);
}

// The failing font is the middle one of three on purpose. A shows the start was fine and C shows
// that the loop goes on after a failure, which a failure on the last font could not show.
void tst_install_modules::installFonts_failedCopyIsSkippedAndCollected()
{
    Sandbox s;
    const QString aPath = s.medium({"Fonts/A.ttf", "Fonts/B.ttf", "Fonts/C.ttf"});
    s.files.failCopyTo << QStringLiteral("\\B.ttf");
    QList<platform::FileError> failures;
    modFonts::InstallFonts(s.ws, aPath, &failures);
    QCOMPARE(failures.size(), 1);
    QVERIFY(failures.first().path.endsWith(QStringLiteral("Fonts\\B.ttf")));
    QCOMPARE(s.places.fonts.size(), 2);  // the failed one is not registered
    QVERIFY(QFileInfo::exists(s.env.driveC() + "/windows/Fonts/C.ttf"));
    QVERIFY(!QFileInfo::exists(s.env.driveC() + "/windows/Fonts/B.ttf"));
}

// The order matters: the old colour has to be read before green is set, or green would be put
// back. The recorder shows both steps, green first and then 12, 34, 56. The second half can show
// only the end state, since the registry keeps no trace of the flash.
void tst_install_modules::changeColor_flashesGreenAndRestores()
{
    Sandbox s;
    fakes::RecordingColors colors;
    colors.current = {12, 34, 56};
    // ws.colors is a plain pointer to a local object here, so the recorder has to stay alive for
    // as long as ChangeColor may use it.
    s.ws.colors = &colors;
    modChangeColor::ChangeColor(s.ws);
    QCOMPARE(colors.set.size(), 2);
    QCOMPARE(colors.set.at(0), (platform::Rgb{0, 255, 0}));
    QCOMPARE(colors.set.at(1), (platform::Rgb{12, 34, 56}));
    modChangeColor::RefreshDesktop();  // nothing to post to; must simply return

    // Through the prefix's registry: the colour is back where it was.
    Sandbox real;
    QVERIFY(real.ws.colors->setBackground({1, 2, 3}));
    modChangeColor::ChangeColor(real.ws);
    QCOMPARE(real.ws.colors->background(), (platform::Rgb{1, 2, 3}));
}

// The four combinations of an archiver in Windows and in the package. Only the first leads to a
// copy; a package without the file is not reported as a failure, and a file already in Windows
// wins over the package's.
void tst_install_modules::archiver_data()
{
    QTest::addColumn<bool>("inWindows");
    QTest::addColumn<bool>("inPackage");
    QTest::addColumn<QByteArray>("expected");  // content in the Windows folder afterwards
    QTest::newRow("copied") << false << true << QByteArray("paketov arj");
    QTest::newRow("never replaced") << true << true << QByteArray("korisnikov arj");
    QTest::newRow("missing in package") << false << false << QByteArray();
    QTest::newRow("only in windows") << true << false << QByteArray("korisnikov arj");
}

void tst_install_modules::archiver()
{
    QFETCH(bool, inWindows);
    QFETCH(bool, inPackage);
    QFETCH(QByteArray, expected);
    Sandbox s;
    if (inWindows)
        QVERIFY(TestEnv::writeFile(s.env.driveC() + "/windows/ARJ.exe", "korisnikov arj"));
    if (inPackage)
        QVERIFY(TestEnv::writeFile(s.env.driveC() + "/tarvel/prog/security1/ARJ.exe", "paketov arj"));
    QList<platform::FileError> failures;
    run::CopyArchiver(s.ws, &failures);
    QVERIFY(failures.isEmpty());
    // An empty expected content stands for "no such file". The content check after it still holds
    // in that row, because readFile gives empty bytes for a missing file.
    QCOMPARE(QFileInfo::exists(s.env.driveC() + "/windows/ARJ.exe"), !expected.isEmpty());
    QCOMPARE(TestEnv::readFile(s.env.driveC() + "/windows/ARJ.exe"), expected);
    QCOMPARE(s.files.copied.size(), (!inWindows && inPackage) ? 1 : 0);
}

void tst_install_modules::setUp_collectsFailuresAndGoesOn()
{
    Sandbox s;
    const QString aPath = s.medium({"Fonts/A.ttf"});
    QVERIFY(TestEnv::writeFile(s.env.driveC() + "/tarvel/prog/security1/ARJ.exe", "arj"));
    // One fault in each of two separate steps. Their order in the returned list is fixed as well:
    // the archiver's failure comes before the font's.
    s.files.failCopyTo << QStringLiteral("\\ARJ.exe") << QStringLiteral("\\A.ttf");
    const QList<platform::FileError> failures = run::SetUpWorkstation(s.ws, aPath);
    QCOMPARE(failures.size(), 2);
    QVERIFY(failures.at(0).path.endsWith(QStringLiteral("ARJ.exe"), Qt::CaseInsensitive));
    QVERIFY(failures.at(1).path.endsWith(QStringLiteral("A.ttf")));
    // The steps after the failed copies still ran: the values and the shortcuts.
    QCOMPARE(s.registry.writes.size() >= 5, true);
    const QString desktop = s.unix(s.ws.places->desktopFolder());
    for (const char* name : {"Kovrin", "Tarvel", "Omra"})
        QVERIFY2(QFileInfo::exists(desktop + '/' + name + ".desktop"), name);
}

// The class has Q_OBJECT inside a .cpp file, so the moc output must be included here, after the
// class is complete; without it the slots could not be found and the program would not link.
QTEST_MAIN(tst_install_modules)
#include "tst_install_modules.moc"
