// The common helpers: FolderExists, FileExists, PlayWave, InitControls.
#include "Recorders.h"
#include "TestEnv.h"
#include "desktop/linux/LinuxWorkstation.h"
#include "shell/ClickLabel.h"
#include "shell/Module1.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QtTest>

// Checks the shell's helpers against a Linux workstation that is asked with Windows style paths.
// The two existence tests build a fresh TestEnv for each data row, put that row's entries on disk
// through makeEntries(), and only then create the LinuxWorkstation and ask it. The wave test swaps
// a recorder in for the workstation's sound, so playback can be read back as a list. The click
// test needs no sandbox: it builds one mouse event for each row and hands it straight to
// shell::isClick().
class tst_module1 : public QObject {
    Q_OBJECT
private slots:
    void folderExists_data();
    void folderExists();
    void fileExists_data();
    void fileExists();
    void playWave();
    void initControls();
    void clickOnALabel_data();
    void clickOnALabel();
};

// Sandbox entries: "d:name" a folder, "f:name" a file (relative to drive C).
static void makeEntries(const TestEnv& env, const QStringList& entries)
{
    // mid(2) drops the two character prefix, so "d:Tarvel/Prog/Security" becomes driveC() +
    // "/Tarvel/Prog/Security". mkpath() creates missing parents too, which is why one entry is
    // enough for a nested folder. A failed QVERIFY returns from this helper only; the calling test
    // is marked failed but runs on.
    for (const QString& e : entries) {
        const QString path = env.driveC() + "/" + e.mid(2);
        if (e.startsWith(QLatin1String("d:")))
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(TestEnv::writeFile(path, "x"));
    }
}

void tst_module1::folderExists_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("exists");
    QTest::newRow("folder") << QStringList{"d:tarvel"} << "c:\\tarvel" << true;
    // Linux file names are case-sensitive, so this row and the next pass only if the lookup
    // ignores case.
    QTest::newRow("other case on disk") << QStringList{"d:TaRvEl"} << "c:\\Tarvel" << true;
    QTest::newRow("upper case asked") << QStringList{"d:tarvel"} << "C:\\TARVEL" << true;
    QTest::newRow("missing") << QStringList{} << "c:\\tarvel" << false;
    // The name alone decides here: a plain file in the folder's place also counts as existing.
    QTest::newRow("a file of that name") << QStringList{"f:tarvel"} << "c:\\tarvel" << true;
    // The folder is really on disk, yet the answer must be false, because a leading dot marks it
    // as hidden.
    QTest::newRow("hidden (dot name)") << QStringList{"d:.tarvel"} << "c:\\.tarvel" << false;
    QTest::newRow("nested") << QStringList{"d:Tarvel/Prog/Security"} << "C:\\Tarvel\\Prog\\Security" << true;
    QTest::newRow("parent missing") << QStringList{} << "C:\\Tarvel\\Prog\\Security" << false;
}

void tst_module1::folderExists()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, path);
    QFETCH(bool, exists);
    TestEnv env;
    makeEntries(env, entries);
    platform::LinuxWorkstation station;
    QCOMPARE(Module1::FolderExists(station.ws(), path), exists);
}

void tst_module1::fileExists_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("exists");
    QTest::newRow("file") << QStringList{"f:medij/Info.ini"} << "c:\\medij\\Info.ini" << true;
    QTest::newRow("other case") << QStringList{"f:medij/INFO.INI"} << "C:\\Medij\\info.ini" << true;
    // The folder is created without the file, so finding the parent must not be enough.
    QTest::newRow("missing file") << QStringList{"d:medij"} << "c:\\medij\\Info.ini" << false;
    QTest::newRow("missing folder on the way") << QStringList{} << "c:\\nema\\Info.ini" << false;
    // From here on the path cannot be resolved at all; the answer must still be a plain false.
    QTest::newRow("drive without a medium") << QStringList{} << "q:\\Info.ini" << false;
    QTest::newRow("malformed") << QStringList{} << "::\\\\?*" << false;
    QTest::newRow("empty") << QStringList{} << "" << false;
}

void tst_module1::fileExists()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, path);
    QFETCH(bool, exists);
    TestEnv env;
    makeEntries(env, entries);
    platform::LinuxWorkstation station;
    QCOMPARE(modFonts::FileExists(station.ws(), path), exists);
}

void tst_module1::playWave()
{
    TestEnv env;
    platform::LinuxWorkstation station;
    platform::Workstation ws = station.ws();
    RecordingSound sound;
    // PlayWave() reaches the sound through this pointer, so it has to be replaced before the first
    // call.
    ws.sound = &sound;
    Module1::PlayWave(ws, QStringLiteral("D:\\stay.wav"));
    Module1::PlayWave(ws, QStringLiteral("D:\\nema.wav"));
    // Both names arrive in call order and unchanged, drive letter and backslashes included,
    // although this test creates neither file.
    QCOMPARE(sound.played, (QStringList{"D:\\stay.wav", "D:\\nema.wav"}));
    QCOMPARE(sound.beeps, 0);  // the platform itself beeps for a file it cannot play
}

void tst_module1::initControls()
{
    QVERIFY(Module1::InitControls());
}

// A click on a label is the left button let go over it: not a press, not
// another button, not a release after the pointer left the label.
namespace {

// One mouse event: its type, its button, where on the label (40 x 20).
struct Mouse {
    QEvent::Type type;
    Qt::MouseButton button;
    QPoint at;
};

}  // namespace

Q_DECLARE_METATYPE(QList<Mouse>)

void tst_module1::clickOnALabel_data()
{
    QTest::addColumn<QList<Mouse>>("events");
    QTest::addColumn<int>("clicks");
    const auto press = [](QPoint at, Qt::MouseButton b = Qt::LeftButton) { return Mouse{QEvent::MouseButtonPress, b, at}; };
    const auto release = [](QPoint at, Qt::MouseButton b = Qt::LeftButton) {
        return Mouse{QEvent::MouseButtonRelease, b, at};
    };
    const Mouse dbl{QEvent::MouseButtonDblClick, Qt::LeftButton, {5, 5}};
    const QPoint in(5, 5);
    QTest::newRow("left released inside") << QList<Mouse>{press(in), release(in)} << 1;
    QTest::newRow("left released on the last pixel") << QList<Mouse>{press(in), release({39, 19})} << 1;
    QTest::newRow("left released outside") << QList<Mouse>{press(in), release({40, 5})} << 0;
    QTest::newRow("left released left of it") << QList<Mouse>{press(in), release({-1, 5})} << 0;
    QTest::newRow("right released inside") << QList<Mouse>{press(in, Qt::RightButton), release(in, Qt::RightButton)}
                                           << 0;
    QTest::newRow("left pressed inside") << QList<Mouse>{press(in)} << 0;
    // The second press of a double click is no second click.
    QTest::newRow("double click") << QList<Mouse>{press(in), release(in), dbl, release(in)} << 1;
    QTest::newRow("double click, then a click")
        << QList<Mouse>{press(in), release(in), dbl, release(in), press(in), release(in)} << 2;
}

void tst_module1::clickOnALabel()
{
    QFETCH(QList<Mouse>, events);
    shell::ClickLabel label;
    label.setGeometry(0, 0, 40, 20);
    int clicks = 0;
    QObject::connect(&label, &shell::ClickLabel::clicked, [&clicks] { ++clicks; });
    Qt::MouseButtons down;
    for (const Mouse& m : events) {
        down = m.type == QEvent::MouseButtonRelease ? down & ~m.button : down | m.button;
        QMouseEvent e(m.type, QPointF(m.at), label.mapToGlobal(QPointF(m.at)), m.button, down, Qt::NoModifier);
        QCoreApplication::sendEvent(&label, &e);
    }
    QTEST(clicks, "clicks");
}

QTEST_MAIN(tst_module1)
#include "tst_module1.moc"
