#include <QNetworkRequest>
#include <QtTest>

#include "shell/frame/BoundedFetch.h"

using shell::BoundedFetch;
using shell::FetchResult;
using shell::RedirectRule;

Q_DECLARE_METATYPE(shell::RedirectRule)
Q_DECLARE_METATYPE(shell::FetchResult::End)

// Where a capped download's redirects may lead: the update wizard's stay on the same
// server (scheme, host and port), the version check's go to any server but never from
// https to http, and neither ever leaves http and https (the network layer would read
// a file: address of this computer).
class TestBoundedFetch : public QObject {
    Q_OBJECT

private slots:
    void redirectRules_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<RedirectRule>("rule");
        QTest::addColumn<FetchResult::End>("verdict");
        const auto same = RedirectRule::SameServer;
        const auto safe = RedirectRule::NoLessSafe;
        const auto ok = FetchResult::End::Ok;
        const auto other = FetchResult::End::OtherServer;
        const auto notWeb = FetchResult::End::NotWeb;
        const QString http = "http://updates.example/soft/a.zip";
        const QString https = "https://updates.example/soft/a.zip";
        QTest::newRow("same server, another path") << http << "http://updates.example/b/c.zip" << same << ok;
        QTest::newRow("same server, port written out") << http << "http://updates.example:80/c.zip" << same << ok;
        QTest::newRow("same server, https port written out")
            << https << "https://UPDATES.example:443/c.zip" << same << ok;
        QTest::newRow("another host") << http << "http://mirror.example/a.zip" << same << other;
        QTest::newRow("another port") << http << "http://updates.example:8080/a.zip" << same << other;
        QTest::newRow("http to https") << http << "https://updates.example/a.zip" << same << other;
        QTest::newRow("https to http") << https << "http://updates.example/a.zip" << same << other;
        QTest::newRow("a file") << http << "file:///dev/zero" << same << notWeb;
        QTest::newRow("ftp") << http << "ftp://updates.example/a.zip" << same << notWeb;
        QTest::newRow("data") << http << "data:text/plain,1.1.2" << same << notWeb;
        QTest::newRow("no host") << http << "http:///a.zip" << same << notWeb;
        QTest::newRow("any server, another host") << http << "http://mirror.example/a.zip" << safe << ok;
        QTest::newRow("any server, http to https") << http << "https://mirror.example/a.zip" << safe << ok;
        QTest::newRow("any server, https to https") << https << "https://mirror.example:8443/a" << safe << ok;
        QTest::newRow("any server, https to http") << https << "http://updates.example/a.zip" << safe << other;
        QTest::newRow("any server, a file") << http << "file:///etc/passwd" << safe << notWeb;
        QTest::newRow("any server, a file from https") << https << "file:///dev/zero" << safe << notWeb;
    }
    void redirectRules() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(RedirectRule, rule);
        QFETCH(FetchResult::End, verdict);
        QCOMPARE(BoundedFetch::redirectVerdict(QUrl(from), QUrl(to), rule), verdict);
    }

    // An address that is not http or https is not fetched: reported as such, after start().
    void startsOnlyWebAddresses() {
        BoundedFetch fetch;
        QSignalSpy finished(&fetch, &BoundedFetch::finished);
        bool handed = false;
        fetch.start(QUrl("file:///dev/zero"), {}, [&handed](const QByteArray&, QString*) { return handed = true; });
        QVERIFY(fetch.running());
        QCOMPARE(finished.size(), 0);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().value<FetchResult>().end, FetchResult::End::NotWeb);
        QVERIFY(!fetch.running());
        QVERIFY(!handed);
    }

    // The downloads allow as many hops as the network layer did when it followed them.
    void hopLimitIsTheNetworkLayers() {
        QCOMPARE(shell::FetchLimits{}.maxRedirects, QNetworkRequest().maximumRedirectsAllowed());
    }
};

QTEST_MAIN(TestBoundedFetch)
#include "test_bounded_fetch.moc"
