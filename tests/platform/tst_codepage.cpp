/*
 * Checks codepage::decode, encode and canEncode against windows-1250. Qt Test runs each slot that
 * has a matching _data slot once per row of its table. Rows that map exactly must pass in both
 * directions, while rows with a foreign character must give a question mark and a cleared flag.
 * The last case sweeps the whole byte range.
 */
#include "platform/Platform.h"

#include <QStringDecoder>
#include <QTest>

using namespace platform;

class TestCodepage : public QObject {
    Q_OBJECT
private slots:
    void pinned_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("s caron") << QByteArray("\x9a") << QString::fromUtf8("š");
        QTest::newRow("S caron") << QByteArray("\x8a") << QString::fromUtf8("Š");
        QTest::newRow("c caron") << QByteArray("\xe8") << QString::fromUtf8("č");
        QTest::newRow("C acute") << QByteArray("\xc6") << QString::fromUtf8("Ć");
        QTest::newRow("d stroke") << QByteArray("\xf0") << QString::fromUtf8("đ");
        QTest::newRow("D stroke") << QByteArray("\xd0") << QString::fromUtf8("Đ");
        QTest::newRow("z caron") << QByteArray("\x9e") << QString::fromUtf8("ž");
        QTest::newRow("euro") << QByteArray("\x80") << QString::fromUtf8("€");
        QTest::newRow("ascii") << QByteArray("Tarvel 04") << QStringLiteral("Tarvel 04");
        // The literals are split because a hex escape takes in every hex digit after it: unsplit,
        // \x8eaba would be read as one escape.
        QTest::newRow("mixed") << QByteArray("\x8e" "aba \xe6" "e") << QString::fromUtf8("Žaba će");
    }
    void pinned()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(codepage::decode(bytes), text);
        // Starts false, so the check below passes only if encode sets it.
        bool ok = false;
        QCOMPARE(codepage::encode(text, &ok), bytes);
        QVERIFY(ok);
        QVERIFY(codepage::canEncode(text));
    }

    void unmappable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("cyrillic") << QString::fromUtf8("aжb") << QByteArray("a?b");
        // The emoji is two UTF-16 units in a QString, yet must become one question mark, not two.
        QTest::newRow("outside the plane") << QString::fromUtf8("x😀y") << QByteArray("x?y");
        // Latin-1 has ñ at 0xF1, where windows-1250 has ń, so passing the value through would give
        // another letter.
        QTest::newRow("latin-1 only") << QString::fromUtf8("ñ") << QByteArray("?");
    }
    void unmappable()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        bool ok = true;
        QCOMPARE(codepage::encode(text, &ok), bytes);
        QVERIFY(!ok);
        QVERIFY(!codepage::canEncode(text));
    }

    // Every byte survives decode and encode, and agrees with the system's
    // converter where the Qt build carries one.
    void everyByte()
    {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        const QString text = codepage::decode(all);
        QCOMPARE(text.size(), 256);
        bool ok = false;
        // Equality here also means that no two bytes decode to the same character.
        QCOMPARE(codepage::encode(text, &ok), all);
        QVERIFY(ok);

        QStringDecoder system("windows-1250");
        // QSKIP leaves the function, so the round trip above has to come first to run on every
        // build.
        if (!system.isValid())
            QSKIP("this Qt build has no windows-1250 converter to compare with");
        for (int i = 0; i < 256; ++i) {
            const QByteArray one(1, char(i));
            QCOMPARE(codepage::decode(one), system.decode(one));
        }
    }
};

QTEST_GUILESS_MAIN(TestCodepage)
#include "tst_codepage.moc"
