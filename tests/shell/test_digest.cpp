#include <QtTest>

#include "shell/frame/Module.h"
#include "update/Digest.h"

namespace Module = shell::Module;

// The digest with the default pad value; expected values worked out by hand.
class TestDigest : public QObject {
    Q_OBJECT
private slots:
    void digest_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        // n < m, even total: the last slot's character is replaced by "Z".
        QTest::newRow("n<m even") << "abc"
                                  << "defgh"
                                  << "91100950";
        QTest::newRow("case and blanks") << "  ABC "
                                         << " DefGH  "
                                         << "91100950";
        // n = m: the user id takes the odd slots.
        QTest::newRow("n=m") << "ab"
                             << "cd"
                             << "43939920";
        // n > m: the reversed password takes the odd slots; odd group count takes the pad.
        QTest::newRow("n>m, pad") << "abcd"
                                  << "xy"
                                  << "97198695";
        // Odd total: an extra "Z" slot; three groups and the pad.
        QTest::newRow("odd total") << "ab"
                                   << "cde"
                                   << "72385983";
        // A sum of 7 digits is doubled until it has 8.
        QTest::newRow("7-digit sum") << "{{"
                                     << "{{"
                                     << "12507840";
        // 9 digits: the first is dropped.
        QTest::newRow("9-digit sum") << "____"
                                     << "____"
                                     << "84080075";
        // 10 digits: the first and the last are dropped.
        QTest::newRow("10-digit sum") << QString(22, '_') << QString(22, '_') << "01265630";
    }
    void digest() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        const auto d = Module::HashPasswordChecked(user, password, 4127);
        QVERIFY(d.has_value());
        QCOMPARE(*d, expected);
    }

    void refused_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("empty user") << ""
                                    << "abc";
        QTest::newRow("blank password") << "abc"
                                        << "   ";
        QTest::newRow("blank inside shorter") << "a b"
                                              << "cdefg";
        QTest::newRow("blank inside user, same length") << "a b"
                                                        << "cde";
        QTest::newRow("double-byte") << QString::fromUtf8("中") << "abc";
        QTest::newRow("over 88 characters") << QString(45, 'A') << QString(44, 'B');
    }
    void refused() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QVERIFY(!Module::HashPasswordChecked(user, password, 4127).has_value());
        QVERIFY_THROWS_EXCEPTION(db::DbError, Module::HashPassword(user, password));
    }

    // "ÿ" upper-cases to "Ÿ", code 159 of the single-byte page: its slot gives the
    // digits "15", as the character of code 15 does.
    void characterOfTheCodePageAboveLatin1() {
        const auto y = Module::HashPasswordChecked("ab", QString::fromUtf8("ÿ"), 4127);
        QVERIFY(y.has_value());
        QCOMPARE(*y, *Module::HashPasswordChecked("ab", QString(QChar(0x0F)), 4127));
        QCOMPARE(*Module::HashPasswordChecked("ab", QString::fromUtf8("€"), 4127),
                 *Module::HashPasswordChecked("ab", "{", 4127));  // 128 and 123 both give "12"
        QVERIFY(!Module::HashPasswordChecked("ab", QString(QChar(0x0081)), 4127).has_value());
    }

    void blankInsideLongerTextIsFine() {
        const auto d = Module::HashPasswordChecked("ab", "c d e", 4127);
        QVERIFY(d.has_value());
    }

    void alwaysEightDigits() {
        // Printable single-byte texts of many lengths up to the 88-character limit.
        for (int n = 1; n <= 44; n += 3)
            for (int m = 1; m <= 44; m += 5) {
                QString u, p;
                for (int i = 0; i < n; ++i) u += QChar(33 + (i * 7 + n) % 94);
                for (int i = 0; i < m; ++i) p += QChar(33 + (i * 11 + m) % 94);
                const auto d = Module::HashPasswordChecked(u, p, 4127);
                QVERIFY2(d.has_value(), qPrintable(u + "/" + p));
                QCOMPARE(d->size(), 8);
                for (QChar c : *d) QVERIFY(c.isDigit());
            }
    }

    void padOnlyMattersForOddGroupCounts() {
        QCOMPARE(*Module::HashPasswordChecked("abc", "defgh", 1111),
                 *Module::HashPasswordChecked("abc", "defgh", 9999));
        QVERIFY(*Module::HashPasswordChecked("ab", "cde", 1111) != *Module::HashPasswordChecked("ab", "cde", 9999));
    }

    // The update archive's SHA-256: published vectors, and for a large input Qt's own
    // implementation as a second opinion.
    void sha256_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty") << QByteArray()
                               << QByteArray("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
        QTest::newRow("abc") << QByteArray("abc")
                             << QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        QTest::newRow("two blocks") << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
                                    << QByteArray("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
        QTest::newRow("a million a") << QByteArray(1000000, 'a')
                                     << QByteArray("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
        QByteArray large(3 * 512 * 1024 + 37, Qt::Uninitialized);
        quint32 x = 2463534242u;
        for (char& c : large) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = char(x);
        }
        QTest::newRow("1.5 MB") << large << QCryptographicHash::hash(large, QCryptographicHash::Sha256).toHex();
    }
    void sha256() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(update::sha256Hex(input), expected);
        // Pieces of uneven sizes across the 64-byte blocks, empty ones among them, as a
        // download hands them on.
        update::Sha256 h;
        const qsizetype sizes[] = {1, 63, 0, 64, 65, 4099, 65536, 100003};
        qsizetype at = 0;
        for (int i = 0; at < input.size(); ++i) {
            const qsizetype n = qMin(sizes[i % std::size(sizes)], input.size() - at);
            h.add(QByteArrayView(input).sliced(at, n));
            at += n;
        }
        QCOMPARE(h.hex(), expected);

        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("archive")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(input), input.size());
        f.close();
        QCOMPARE(update::sha256HexOfFile(f.fileName()), expected);
    }

    // The digest is read while the download goes on, and a new download starts afresh.
    void sha256GoesOnAfterReadingAndStartsAfreshOnReset() {
        update::Sha256 h;
        h.add("ab");
        QCOMPARE(h.hex(), update::sha256Hex("ab"));
        QCOMPARE(h.hex(), update::sha256Hex("ab"));
        h.add("c");
        QCOMPARE(h.hex(), update::sha256Hex("abc"));
        h.reset();
        QCOMPARE(h.hex(), update::sha256Hex(""));
        h.add("abc");
        QCOMPARE(h.hex(), update::sha256Hex("abc"));
    }

    void sha256OfAMissingFileIsEmpty() {
        QTemporaryDir dir;
        QVERIFY(update::sha256HexOfFile(dir.filePath(QStringLiteral("none"))).isEmpty());
    }
};

QTEST_MAIN(TestDigest)
#include "test_digest.moc"
