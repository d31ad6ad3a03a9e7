#include <QtTest>

#include "shell/frame/Module.h"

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
};

QTEST_MAIN(TestDigest)
#include "test_digest.moc"
