#include <QtTest>

#include "shell/Module.h"

class TestDigest : public QObject {
    Q_OBJECT
private slots:
    void digest_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        QTest::newRow("abc/defgh") << "abc" << "defgh" << "";
    }
    void digest() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        const auto d = Module::HashPasswordChecked(user, password, 4127);
        QVERIFY(d.has_value());
        QCOMPARE(d->size(), 8);
    }
};

QTEST_MAIN(TestDigest)
#include "test_digest.moc"
