// The catalogue, word for word: every id with its icon, its buttons, its
// words and the console's, and every piece of text the longer messages are
// made of, against the table in catalogue.tsv. A change of any word shows
// here and is made on purpose in both places.
#include "run/Catalogue.h"

#include <QFile>
#include <QMetaEnum>
#include <QtTest>

namespace {

// "\n" for a line feed, "\t" for a tab, "\\" for a backslash.
QString unescape(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == u'\\' && i + 1 < s.size()) {
            const QChar c = s.at(++i);
            out += c == u'n' ? QChar(u'\n') : c == u't' ? QChar(u'\t') : c;
        } else {
            out += s.at(i);
        }
    }
    return out;
}

QStringList tableLines()
{
    QFile f(QStringLiteral(TARVEL_CORE_TEST_DIR "/catalogue.tsv"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (!l.isEmpty() && !l.startsWith('#'))
            lines << QString::fromUtf8(l);
    return lines;
}

}  // namespace

class tst_core_catalogue : public QObject {
    Q_OBJECT
private slots:
    void entries_data();
    void entries();
    void parts_data();
    void parts();
    void everyIdAndPartIsPinned();
    void argumentsAreFilledOnce();
    void partsAreFilledOnce_data();
    void partsAreFilledOnce();
    void usageNamesTheProgram();
};

void tst_core_catalogue::entries_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("console");
    for (const QString& line : tableLines()) {
        const QStringList f = line.split(u'\t');
        if (f.value(0) != QLatin1String("say"))
            continue;
        QTest::newRow(qPrintable(f.value(1))) << f.value(1) << f.value(2) << f.value(3) << unescape(f.value(4))
                                              << unescape(f.value(5));
    }
}

void tst_core_catalogue::entries()
{
    QFETCH(QString, id);
    const QMetaEnum says = QMetaEnum::fromType<run::Say>();
    bool ok = false;
    const auto say = run::Say(says.keyToValue(qPrintable(id), &ok));
    QVERIFY2(ok, qPrintable(id));
    const run::Entry& e = run::entry(say);
    QCOMPARE(e.id, say);
    QTEST(QString::fromLatin1(QMetaEnum::fromType<run::Icon>().valueToKey(int(e.icon))), "icon");
    QTEST(QString::fromLatin1(QMetaEnum::fromType<run::Buttons>().valueToKey(int(e.buttons))), "buttons");
    QTEST(e.text, "text");
    QTEST(e.consoleText, "console");
}

void tst_core_catalogue::parts_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    for (const QString& line : tableLines()) {
        const QStringList f = line.split(u'\t');
        if (f.value(0) == QLatin1String("part"))
            QTest::newRow(qPrintable(f.value(1))) << f.value(1) << unescape(f.value(2));
    }
}

void tst_core_catalogue::parts()
{
    QFETCH(QString, id);
    bool ok = false;
    const auto p = run::Part(QMetaEnum::fromType<run::Part>().keyToValue(qPrintable(id), &ok));
    QVERIFY2(ok, qPrintable(id));
    QTEST(run::part(p), "text");
}

// Nothing is said that the table does not pin, and nothing is missing.
void tst_core_catalogue::everyIdAndPartIsPinned()
{
    QSet<QString> pinned;
    for (const QString& line : tableLines())
        pinned << line.section(u'\t', 0, 1);
    const QMetaEnum says = QMetaEnum::fromType<run::Say>();
    QCOMPARE(run::entries().size(), says.keyCount());
    for (int i = 0; i < says.keyCount(); ++i) {
        QVERIFY2(pinned.contains(QStringLiteral("say\t") + says.key(i)), says.key(i));
        QCOMPARE(int(run::entries().at(i).id), says.value(i));
    }
    const QMetaEnum parts = QMetaEnum::fromType<run::Part>();
    for (int i = 0; i < parts.keyCount(); ++i) {
        QVERIFY2(pinned.contains(QStringLiteral("part\t") + parts.key(i)), parts.key(i));
        QVERIFY2(!run::part(run::Part(parts.value(i))).isEmpty(), parts.key(i));
    }
}

// What a run fills in is never read as a template again: a path holding
// "%1" stays as it is.
void tst_core_catalogue::argumentsAreFilledOnce()
{
    const run::Message m = run::say(run::Say::SetupMissing, {QStringLiteral("D:\\100%1\\setup.exe")});
    QVERIFY(m.text.contains(QStringLiteral("D:\\100%1\\setup.exe")));
    QCOMPARE(m.console, m.text);
    QCOMPARE(m.icon, run::Icon::Exclamation);
    QCOMPARE(run::say(run::Say::NotInstalled).console.contains(QStringLiteral("_Start install")), true);
    QVERIFY(!run::say(run::Say::NotInstalled).console.contains(QStringLiteral("menija")));
}

// A piece of text is filled as an entry is: every place of an argument, in
// one pass, what the argument holds left as it is.
void tst_core_catalogue::partsAreFilledOnce_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("text");
    QTest::newRow("command") << "ArgUnknownCommand" << QStringList{"in%1stall"} << "nepoznata komanda: in%1stall";
    QTest::newRow("two arguments")
        << "PrefixUnavailable" << QStringList{"/p/%2.lock", "Permission denied"}
        << "prefiks nije dostupan (/p/%2.lock): Permission denied";
    QTest::newRow("five arguments")
        << "RegionalMoved" << QStringList{"C.UTF-8", "sr_RS.UTF-8@latin", "1250", "sLongDate", "%5"}
        << "Instalacija je premestena sa lokala C.UTF-8 na lokal sr_RS.UTF-8@latin (kodna strana 1250): regionalna "
           "podesavanja (sLongDate), zapis o njima i precice (%5).";
    QTest::newRow("none given") << "ToolEnded" << QStringList{} << "alat za nadogradnju baze je zavrsio rad";
}

void tst_core_catalogue::partsAreFilledOnce()
{
    QFETCH(QString, id);
    QFETCH(QStringList, args);
    bool ok = false;
    const auto p = run::Part(QMetaEnum::fromType<run::Part>().keyToValue(qPrintable(id), &ok));
    QVERIFY2(ok, qPrintable(id));
    QTEST(run::part(p, args), "text");
}

// The usage names the program at every line that shows a command.
void tst_core_catalogue::usageNamesTheProgram()
{
    const QString usage = run::part(run::Part::Usage, {QStringLiteral("./_Start")});
    QVERIFY(!usage.contains(QStringLiteral("%1")));
    QCOMPARE(usage.count(QStringLiteral("./_Start")), 8);
    QVERIFY(usage.startsWith(QStringLiteral("Upotreba:\n  ./_Start   ")));
}

QTEST_GUILESS_MAIN(tst_core_catalogue)
#include "tst_core_catalogue.moc"
