#include <QtTest>

#include "shell/frame/BoundedFetch.h"
#include "support/FloodServer.h"

using shell::BoundedFetch;
using shell::FetchResult;
using shell::RedirectRule;

using support::FloodServer;

Q_DECLARE_METATYPE(shell::RedirectRule)
Q_DECLARE_METATYPE(shell::FetchResult::End)
Q_DECLARE_METATYPE(support::FloodServer::EndlessHead)

namespace {
// Runs a transfer to its end; the body of a 200 answer goes to body.
FetchResult fetch(BoundedFetch& f, const QString& address, const shell::FetchLimits& limits, QByteArray* body) {
    QSignalSpy finished(&f, &BoundedFetch::finished);
    f.start(QUrl(address), limits, [body](const QByteArray& piece, QString*) {
        *body += piece;
        return true;
    });
    if (!finished.wait(30000)) return {};
    return finished.first().first().value<FetchResult>();
}
}  // namespace

// Where a capped download's redirects may lead: the update wizard's stay on the same
// server (scheme, host and port), the version check's go to any server but never from
// https to http, and neither ever leaves http and https (a file: address would read a file
// of this computer).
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

    // Over https the server's certificate must be trusted and made for the host asked
    // for; a transfer that ends leaves no connection open and nothing at work.
    void httpsIsVerified_data() {
        QTest::addColumn<QByteArray>("certifiedHost");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<bool>("ok");
        QTest::newRow("trusted, made for the address") << QByteArray("127.0.0.1") << true << true;
        QTest::newRow("not trusted") << QByteArray("127.0.0.1") << false << false;
        QTest::newRow("trusted, made for another host") << QByteArray("updates.example") << true << false;
    }
    void httpsIsVerified() {
        QFETCH(QByteArray, certifiedHost);
        QFETCH(bool, trusted);
        QFETCH(bool, ok);
        FloodServer server(FloodServer::Scheme::Https, certifiedHost);
        QVERIFY(server.baseAddress().startsWith("https://127.0.0.1:"));
        server.serve("/a.txt", "over tls");
        BoundedFetch::setTrustedCertificates(trusted ? server.certificate() : QByteArray());
        BoundedFetch f;
        QByteArray body;
        const FetchResult r = fetch(f, server.baseAddress() + "a.txt", {}, &body);
        BoundedFetch::setTrustedCertificates({});
        if (ok) {
            QCOMPARE(r.end, FetchResult::End::Ok);
            QCOMPARE(body, QByteArray("over tls"));
        } else {
            QCOMPARE(r.end, FetchResult::End::Failed);
            QVERIFY(!r.networkError.isEmpty());
            QVERIFY(body.isEmpty());
        }
        QVERIFY(f.idle());
        QTRY_COMPARE(server.openConnections(), 0);
    }

    // The proxy comes from the environment, as for command-line programs: http_proxy for an
    // http address, unless no_proxy names its host.
    void proxyOfTheEnvironment_data() {
        QTest::addColumn<QByteArray>("noProxy");
        QTest::addColumn<QByteArray>("reached");  // which server answered
        QTest::newRow("through the proxy") << QByteArray() << QByteArray("proxy");
        QTest::newRow("a host of no_proxy") << QByteArray("127.0.0.1") << QByteArray("server");
    }
    void proxyOfTheEnvironment() {
        QFETCH(QByteArray, noProxy);
        QFETCH(QByteArray, reached);
        FloodServer proxy;
        FloodServer server;
        const QString address = server.baseAddress() + "doc";
        proxy.serve(address.toUtf8(), "proxy");  // a proxy is asked for the whole address
        server.serve("/doc", "server");
        qputenv("http_proxy", proxy.baseAddress().toUtf8());
        qputenv("no_proxy", noProxy);
        BoundedFetch f;
        QByteArray body;
        const FetchResult r = fetch(f, address, {}, &body);
        qunsetenv("http_proxy");
        qunsetenv("no_proxy");
        QCOMPARE(r.end, FetchResult::End::Ok);
        QCOMPARE(body, reached);
    }

    // A head that does not end is cut at once at the header cap: the hop's status line and
    // headers, or a single line of them, never grow past it; nor do trailers after a body.
    void endlessHeadIsCut_data() {
        QTest::addColumn<FloodServer::EndlessHead>("head");
        QTest::newRow("a Location without a line end") << FloodServer::EndlessHead::LocationWithoutEnd;
        QTest::newRow("header lines without end") << FloodServer::EndlessHead::LinesWithoutEnd;
        QTest::newRow("a Location of 64 MB") << FloodServer::EndlessHead::HugeLocation;
        QTest::newRow("trailer lines without end") << FloodServer::EndlessHead::TrailersWithoutEnd;
    }
    void endlessHeadIsCut() {
        QFETCH(FloodServer::EndlessHead, head);
        FloodServer server;
        server.endlessHead("/h", head);
        shell::FetchLimits limits;
        limits.maxBytes = 1024 * 1024;
        limits.deadlineMs = 20000;
        BoundedFetch f;
        QByteArray body;
        const FetchResult r = fetch(f, server.baseAddress() + "h", limits, &body);
        QCOMPARE(r.end, FetchResult::End::HeaderTooLarge);
        // Of a chunked body with endless trailers, only what came before them was handed on.
        QVERIFY(body.size() <= 5);
        QVERIFY(f.idle());
        const support::AfterTheEnd after = support::watchAfterTheEnd(server, 500);
        QVERIFY2(after.openConnections == 0 && after.flooded == 0, qPrintable(after.text()));
    }

    // Cancel ends the transfer at once, from outside or from the sink itself: no piece
    // after it, no report, the connection closed and nothing left at work.
    void cancelStopsAtOnce_data() {
        QTest::addColumn<bool>("fromTheSink");
        QTest::newRow("from outside") << false;
        QTest::newRow("from the sink") << true;
    }
    void cancelStopsAtOnce() {
        QFETCH(bool, fromTheSink);
        FloodServer server;  // every path floods
        BoundedFetch f;
        QSignalSpy finished(&f, &BoundedFetch::finished);
        int pieces = 0;
        int afterCancel = 0;
        bool cancelled = false;
        f.start(QUrl(server.baseAddress() + "flood"), {}, [&](const QByteArray&, QString*) {
            if (cancelled) ++afterCancel;
            if (++pieces == 3 && fromTheSink) {
                f.cancel();
                cancelled = true;
            }
            return true;
        });
        QTRY_VERIFY(pieces >= 3);
        if (!fromTheSink) {
            f.cancel();
            cancelled = true;
        }
        QVERIFY(!f.running());
        QVERIFY(f.idle());
        const support::AfterTheEnd after = support::watchAfterTheEnd(server, 300);
        QVERIFY2(after.openConnections == 0 && after.flooded == 0, qPrintable(after.text()));
        QCOMPARE(afterCancel, 0);
        QCOMPARE(finished.size(), 0);
    }
};

QTEST_MAIN(TestBoundedFetch)
#include "test_bounded_fetch.moc"
