// The Info.ini cipher: key positions, symbols, decoding rules and round trips.
#include "run/LumarKriptModul.h"

#include <QRandomGenerator>
#include <QTest>

using namespace LumarKriptModul;

namespace {
QByteArray sym(int digit) { return QByteArray(1, kSymbols[digit]); }
// Spells a cipher text by its digits: syms({2, 0, 9}) is the group for 209. Nothing is padded, so
// a row can build incomplete groups too.
QByteArray syms(std::initializer_list<int> digits)
{
    QByteArray out;
    for (int d : digits)
        out += sym(d);
    return out;
}
}  // namespace

class TestCipher : public QObject {
    Q_OBJECT
private slots:
    void symbolTable();
    void keyIndex_data();
    void keyIndex();
    void numberToSymbols_data();
    void numberToSymbols();
    void symbolToDigit_data();
    void symbolToDigit();
    void encryptKnownText();
    void decrypt_data();
    void decrypt();
    void roundTripEveryByte_data();
    void roundTripEveryByte();
    void roundTripRandomTexts_data();
    void roundTripRandomTexts();
    void emptyKey();
};

void TestCipher::symbolTable()
{
    // Ten distinct printable punctuation characters; files already written
    // with this table must stay readable, so it is pinned here.
    QCOMPARE(QByteArray(kSymbols, 10), QByteArray("%!@#&*()+$"));
    // A symbol used twice would make two digits read back as the same one. Starting j at i + 1
    // compares each pair once, 45 in all.
    for (int i = 0; i < 10; ++i) {
        const char c = kSymbols[i];
        QVERIFY(std::ispunct(static_cast<unsigned char>(c)));
        for (int j = i + 1; j < 10; ++j)
            QVERIFY(kSymbols[j] != c);
    }
}

// Positions count from 1 on both sides, so the rule is ((i - 1) mod n) + 1: position 13 with a key
// of 6 gives 12 mod 6 + 1 = 1, while position 12 still gives 6.
void TestCipher::keyIndex_data()
{
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("expected");
    const int four[] = {1, 2, 3, 4, 1, 2, 3, 4, 1};
    for (int i = 1; i <= 9; ++i)
        QTest::addRow("key4 pos%d", i) << i << 4 << four[i - 1];
    QTest::newRow("key1 pos1") << 1 << 1 << 1;
    QTest::newRow("key1 pos7") << 7 << 1 << 1;
    QTest::newRow("key6 pos12") << 12 << 6 << 6;
    QTest::newRow("key6 pos13") << 13 << 6 << 1;
    QTest::newRow("key4 pos32767") << 32767 << 4 << 3;
    // An empty key has no position to give; the answer is 1. emptyKey() shows that Encrypt and
    // Decrypt then return nothing anyway.
    QTest::newRow("no key never divides by zero") << 5 << 0 << 1;
}

void TestCipher::keyIndex()
{
    QFETCH(int, i);
    QFETCH(int, n);
    QFETCH(int, expected);
    QCOMPARE(KeyIndex(i, n), expected);
}

// Numbers up to 999 take exactly three symbols, with zeros in front. Decrypt reads its input by
// threes, so a shorter form for 7 or 97 would shift the groups behind it.
void TestCipher::numberToSymbols_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("0") << 0 << syms({0, 0, 0});
    QTest::newRow("7") << 7 << syms({0, 0, 7});
    QTest::newRow("97") << 97 << syms({0, 9, 7});
    QTest::newRow("100") << 100 << syms({1, 0, 0});
    // 510 = 255 + 255 is the largest sum of a text byte and a key byte, so three digits are
    // enough.
    QTest::newRow("510") << 510 << syms({5, 1, 0});
    QTest::newRow("999") << 999 << syms({9, 9, 9});
    QTest::newRow("510 literal") << 510 << QByteArray("*!%");
}

void TestCipher::numberToSymbols()
{
    QFETCH(int, n);
    QFETCH(QByteArray, expected);
    QCOMPARE(NumberToSymbols(n), expected);
}

void TestCipher::symbolToDigit_data()
{
    QTest::addColumn<QByteArray>("s");
    QTest::addColumn<int>("expected");
    for (int d = 0; d < 10; ++d)
        QTest::addRow("symbol of %d", d) << sym(d) << d;
    // From here on nothing is a single symbol of the table, and the answer is 0, the same as for a
    // real '%'. The literals are wrapped because QTest would store a bare one as QString.
    QTest::newRow("letter") << QByteArray("a") << 0;
    QTest::newRow("digit character") << QByteArray("7") << 0;
    QTest::newRow("blank") << QByteArray(" ") << 0;
    QTest::newRow("high byte") << QByteArray("\x9a") << 0;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("two symbols") << syms({7, 7}) << 0;
    QTest::newRow("symbol and letter") << (sym(3) + "x") << 0;
}

void TestCipher::symbolToDigit()
{
    QFETCH(QByteArray, s);
    QFETCH(int, expected);
    QCOMPARE(SymbolToDigit(s), expected);
}

void TestCipher::encryptKnownText()
{
    // 'k'+'p' = 219, 'a'+'o' = 208, 'l'+'v' = 226, 'i'+'a' = 202, then the key
    // starts again: 'm'+'p' = 221, 'o'+'o' = 222.
    QCOMPARE(Encrypt("kalimo", "pova"), syms({2, 1, 9, 2, 0, 8, 2, 2, 6, 2, 0, 2, 2, 2, 1, 2, 2, 2}));
    QCOMPARE(Encrypt("", "pova"), QByteArray());
    QCOMPARE(Encrypt("kalimo", "pova").size(), 18);
}

void TestCipher::decrypt_data()
{
    QTest::addColumn<QByteArray>("cipher");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray key = "pova";
    const QByteArray ab = Encrypt("ab", key);  // 'a'+'p' = 209, 'b'+'o' = 209
    const QByteArray abcde = Encrypt("abcde", key);

    QTest::newRow("empty") << QByteArray() << key << QByteArray();
    QTest::newRow("one symbol") << sym(1) << key << QByteArray();
    // The second symbol of a leftover pair counts for tens and units alike. With 2, 0 that does
    // not show (200 either way), but the row "3k+2 long" reads 3, 4 as 344 and not as 340.
    QTest::newRow("two symbols alone") << syms({2, 0}) << key << QByteArray("X");  // 200 - 'p' = 88
    QTest::newRow("3k") << abcde << key << QByteArray("abcde");
    QTest::newRow("3k+1 reads like 3k") << (ab + sym(5)) << key << QByteArray("ab");
    QTest::newRow("3k+1 with a foreign tail") << (ab + "z") << key << QByteArray("ab");
    // The last pair "2 0" stands for 2, 0, 0: 200 - 'o' (111) = 89 'Y'.
    QTest::newRow("3k+2") << ab.left(5) << key << QByteArray("aY");
    // group 6 takes the second key letter again: 344 - 'o' (111) = 233
    QTest::newRow("3k+2 long") << (abcde + syms({3, 4})) << key << QByteArray("abcde\xe9");
    // A pair whose value falls below 0 ends decoding.
    QTest::newRow("3k+2 below zero") << (ab + syms({0, 9})) << key << QByteArray("ab");
    // x, y and z each read as 0, and 0 - 'v' (118) is below zero, so decoding stops there and the
    // good groups behind are not reached.
    QTest::newRow("foreign group ends") << (ab + "xyz" + Encrypt("cd", key)) << key << QByteArray("ab");
    QTest::newRow("foreign group first") << ("xyz" + ab) << key << QByteArray();
    QTest::newRow("value above 255 ends") << (ab + syms({9, 9, 9}) + ab) << key << QByteArray("ab");
    // 'v' (118) + 255 = 373 is the largest value that still decodes at group 3.
    QTest::newRow("255 is kept") << (ab + syms({3, 7, 3})) << key << QByteArray("ab\xff");
    QTest::newRow("256 ends") << (ab + syms({3, 7, 4})) << key << QByteArray("ab");
    // 118 - 118 = 0 is a character like any other. The length 3 is needed, since a QByteArray made
    // from a plain literal stops at the nul.
    QTest::newRow("zero is kept") << (ab + syms({1, 1, 8})) << key << QByteArray("ab\0", 3);
    // One foreign symbol inside a group reads as 0 and changes the character.
    // (2, x, 9) reads as 209: 209 - 'p' (112) = 97 'a'
    QTest::newRow("foreign tens") << (sym(2) + "x" + sym(9)) << key << QByteArray("a");
    // 'e' + 'p' = 101 + 112 = 213, and KeyIndex(5, 4) is 1. The fifth group is built without
    // Encrypt, so it checks the key order of Decrypt on its own.
    QTest::newRow("fifth character uses the first key letter")
        << (Encrypt("abcd", key) + NumberToSymbols('e' + 'p')) << key << QByteArray("abcde");
}

void TestCipher::decrypt()
{
    QFETCH(QByteArray, cipher);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, expected);
    QCOMPARE(Decrypt(cipher, key), expected);
}

void TestCipher::roundTripEveryByte_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("pova") << QByteArray("pova");
    QTest::newRow("one letter") << QByteArray("k");
    // Key bytes from 128 up have to be added as 0..255: taken as a signed char, \xff would be -1
    // and a sum could fall below zero.
    QTest::newRow("high bytes") << QByteArray("\xff\x9a\x01");
    QTest::newRow("nul byte") << QByteArray("\0a", 2);
    QTest::newRow("long") << QByteArray("kljuc-za-proveru-0123456789");
}

void TestCipher::roundTripEveryByte()
{
    QFETCH(QByteArray, key);
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QByteArray cipher = Encrypt(all, key);
    QCOMPARE(cipher.size(), 3 * 256);
    for (char c : cipher)
        QVERIFY(QByteArray(kSymbols, 10).contains(c));
    QCOMPARE(Decrypt(cipher, key), all);
    // each byte alone, at every key position
    for (int b = 0; b < 256; ++b) {
        // A text of one byte sits at position 1, so this pairs all 256 values with the first key
        // byte.
        const QByteArray one(1, char(b));
        QCOMPARE(Decrypt(Encrypt(one, key), key), one);
    }
}

void TestCipher::roundTripRandomTexts_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<quint32>("seed");
    // The column is quint32 and QTest insists on the exact type, hence 1u and not 1. A fixed seed
    // gives the same texts in each run.
    QTest::newRow("pova") << QByteArray("pova") << 1u;
    QTest::newRow("x") << QByteArray("x") << 2u;
    QTest::newRow("sifra") << QByteArray("\x9a" "ifra") << 3u;
    QTest::newRow("seven") << QByteArray("ABCDEFG") << 4u;
}

void TestCipher::roundTripRandomTexts()
{
    QFETCH(QByteArray, key);
    QFETCH(quint32, seed);
    QRandomGenerator rng(seed);
    for (int round = 0; round < 200; ++round) {
        QByteArray text(rng.bounded(0, 40), '\0');
        for (auto& c : text)
            c = char(rng.bounded(256));
        const QByteArray cipher = Encrypt(text, key);
        QCOMPARE(cipher.size(), 3 * text.size());
        QCOMPARE(Decrypt(cipher, key), text);
    }
}

void TestCipher::emptyKey()
{
    QCOMPARE(Encrypt("abc", QByteArray()), QByteArray());
    QCOMPARE(Decrypt(syms({1, 2, 3}), QByteArray()), QByteArray());
}

QTEST_APPLESS_MAIN(TestCipher)
#include "tst_cipher.moc"
