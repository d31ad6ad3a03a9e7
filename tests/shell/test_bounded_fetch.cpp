#include <QtTest>

#include <netdb.h>

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "shell/frame/BoundedFetch.h"
#include "shell/frame/BoundedFetchTesting.h"
#include "support/FloodServer.h"
#include "support/Heartbeat.h"
#include "support/SlowLookup.h"

using shell::BoundedFetch;
using shell::FetchResult;
using shell::RedirectRule;

using support::FloodServer;
using support::Heartbeat;
using support::ProxyEnvironment;

Q_DECLARE_METATYPE(shell::RedirectRule)
Q_DECLARE_METATYPE(shell::FetchResult::End)
Q_DECLARE_METATYPE(shell::FetchResult::Tls)
Q_DECLARE_METATYPE(support::FloodServer::EndlessHead)
Q_DECLARE_METATYPE(support::FloodServer::Tunnel)
Q_DECLARE_METATYPE(support::FloodServer::Scheme)
Q_DECLARE_METATYPE(support::FloodServer::Connection)

namespace shell {
bool operator==(const ProxyChoice& a, const ProxyChoice& b) {
    return a.address == b.address && a.variable == b.variable;
}
char* toString(const ProxyChoice& p) { return QTest::toString(p.address + u'|' + p.variable); }
}  // namespace shell

namespace {
// Past this, the window was held by what it waited on. A held window shows as the stall
// it waits on (a 30 s lookup, a proxy silent for 20 s, a sink slow for 8 s) or as the
// heartbeat's 10 s watchdog; a busy machine's scheduler takes a few hundred ms at most.
constexpr qint64 kHeldMs = 5000;
// More than the loopback sockets take of a body nobody reads (some 4 MB here: the
// sender's buffer grows to tcp_wmem's most), far less than a second's reading.
constexpr qint64 kSocketsHold = 8LL * 1024 * 1024;

// The certificates trusted for a while; the system's again after.
struct Trusting {
    explicit Trusting(const QByteArray& pem) { BoundedFetch::setTrustedCertificates(pem); }
    ~Trusting() { BoundedFetch::setTrustedCertificates({}); }
    Trusting(const Trusting&) = delete;
    Trusting& operator=(const Trusting&) = delete;
};

// A fetch's reports, and how long after start() each came.
class Reports {
public:
    explicit Reports(BoundedFetch* f) {
        QObject::connect(f, &BoundedFetch::finished, &context_, [this](const FetchResult& r) {
            results.append(r);
            at.append(clock_.elapsed());
        });
    }
    void started() { clock_.start(); }
    QList<FetchResult> results;
    QList<qint64> at;

private:
    QObject context_;
    QElapsedTimer clock_;
};

// A port of 127.0.0.1 that nothing listens on.
int closedPort() {
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost)) return 0;
    const int port = s.serverPort();
    s.close();
    return port;
}

// The threads of this process, as the system counts them.
int threadsOfTheProcess() {
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

const char* nameOf(FetchResult::End end) {
    static const char* const names[] = {"Ok",       "TooLarge",    "HeaderTooLarge", "Deadline",
                                        "Stopped",  "OtherServer", "NotWeb",         "TooManyRedirects",
                                        "TimedOut", "Incomplete",  "Failed",         "Status"};
    const auto i = size_t(end);
    return i < std::size(names) ? names[i] : "?";
}

// Whether a transfer ended by its bound: not before it (less a timer's slack), and
// before a held window would have let it end.
bool byTheBound(qint64 ms, int boundMs) { return ms >= boundMs * 9 / 10 && ms < boundMs + kHeldMs; }

// A SOCKS5 proxy that asks for a user name and password, keeps the last it is sent, and
// then refuses the connection asked of it.
class SocksProxy : public QObject {
public:
    SocksProxy() {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    int port() const { return server_.serverPort(); }
    bool asked = false;  // credentials came
    QByteArray user, password;

private:
    void read(QTcpSocket* s) {
        QByteArray in = s->property("in").toByteArray() + s->readAll();
        int stage = s->property("stage").toInt();
        const auto at = [&in](qsizetype i) { return i < in.size() ? int(uchar(in[i])) : -1; };
        for (bool more = true; more;) {
            more = false;
            if (stage == 0 && at(1) >= 0 && in.size() >= 2 + at(1)) {  // 5, methods
                const bool offered = in.mid(2, at(1)).contains('\x02');
                in.remove(0, 2 + at(1));
                s->write(QByteArray("\x05", 1) + (offered ? '\x02' : '\xff'));
                stage = offered ? 1 : 3;
                more = offered;
            } else if (stage == 1 && at(1) >= 0 && at(2 + at(1)) >= 0 && in.size() >= 3 + at(1) + at(2 + at(1))) {
                const int u = at(1);
                const int p = at(2 + u);
                user = in.mid(2, u);
                password = in.mid(3 + u, p);
                asked = true;
                in.remove(0, 3 + u + p);
                s->write(QByteArray("\x01\x00", 2));
                stage = 2;
                more = true;
            } else if (stage == 2 && !in.isEmpty()) {  // the connection asked for: not allowed
                s->write(QByteArray("\x05\x02\x00\x01\x00\x00\x00\x00\x00\x00", 10));
                stage = 3;
            }
        }
        if (stage == 3) s->disconnectFromHost();
        s->setProperty("in", in);
        s->setProperty("stage", stage);
    }
    QTcpServer server_;
};

// Runs the event loop as the program runs it, exec() and not a test's wait (under which
// the event loop gives its timers a turn more often), until done() or timeoutMs.
bool execUntil(const std::function<bool()>& done, int timeoutMs) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    check.start(5);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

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

    // Over https the server's certificate must be trusted, made for the host asked for and
    // still valid, and the server must speak TLS 1.2 or later; the result says which of
    // these failed. A transfer that ends leaves no connection open and nothing at work.
    void httpsIsVerified_data() {
        QTest::addColumn<QByteArray>("certifiedHost");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<bool>("oldProtocol");
        QTest::addColumn<FetchResult::Tls>("tls");  // None: the transfer succeeds
        const QByteArray here = "127.0.0.1";
        using Tls = FetchResult::Tls;
        QTest::newRow("trusted, made for the address") << here << true << false << false << Tls::None;
        QTest::newRow("not trusted") << here << false << false << false << Tls::Untrusted;
        QTest::newRow("trusted, made for another host")
            << QByteArray("updates.example") << true << false << false << Tls::OtherHost;
        QTest::newRow("trusted, expired") << here << true << true << false << Tls::Expired;
        QTest::newRow("trusted, TLS 1.1 at most") << here << true << false << true << Tls::OldProtocol;
    }
    void httpsIsVerified() {
        QFETCH(QByteArray, certifiedHost);
        QFETCH(bool, trusted);
        QFETCH(bool, expired);
        QFETCH(bool, oldProtocol);
        QFETCH(FetchResult::Tls, tls);
        const bool ok = tls == FetchResult::Tls::None;
        const ProxyEnvironment direct;
        FloodServer server({FloodServer::Scheme::Https, certifiedHost, expired, oldProtocol});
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
            QVERIFY(!r.proxyFailed);
        }
        QVERIFY2(r.tls == tls, qPrintable(r.networkError));
        QVERIFY(f.idle());
        QTRY_COMPARE(server.openConnections(), 0);
        QTRY_COMPARE(BoundedFetch::threadsAtWork(), 0);
    }

    // Which proxy the environment names for an address: the scheme's variable (http_proxy
    // in lower case only), else all_proxy; none for a host, domain or network of
    // no_proxy; shown without the credentials it may carry.
    void proxyChoice_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("environment");  // name=value
        QTest::addColumn<QString>("proxy");            // empty: none
        QTest::addColumn<QString>("variable");
        const QString p = "http://proxy.test:3128";
        const auto row = [](const char* name, const QString& address, const QStringList& env, const QString& proxy,
                            const QString& variable = {}) {
            QTest::newRow(name) << address << env << proxy << variable;
        };
        row("https_proxy", "https://u.example/a", {"https_proxy=" + p}, p, "https_proxy");
        row("HTTPS_PROXY", "https://u.example/a", {"HTTPS_PROXY=" + p}, p, "HTTPS_PROXY");
        row("http_proxy", "http://u.example/a", {"http_proxy=" + p}, p, "http_proxy");
        row("HTTP_PROXY is left alone", "http://u.example/a", {"HTTP_PROXY=" + p}, {});
        row("https_proxy is not for http", "http://u.example/a", {"https_proxy=" + p}, {});
        row("all_proxy", "http://u.example/a", {"all_proxy=" + p}, p, "all_proxy");
        row("ALL_PROXY", "https://u.example/a", {"ALL_PROXY=" + p}, p, "ALL_PROXY");
        row("the scheme's before all_proxy", "https://u.example/a", {"all_proxy=x:1", "https_proxy=" + p}, p,
            "https_proxy");
        row("credentials are not shown", "https://u.example/a", {"https_proxy=http://me:secret@proxy.test:3128"}, p,
            "https_proxy");
        row("no_proxy names the host", "https://u.example/a", {"https_proxy=" + p, "no_proxy=u.example"}, {});
        row("no_proxy names the domain", "https://a.b.example/a", {"https_proxy=" + p, "no_proxy=b.example"}, {});
        row("no_proxy, a leading dot", "https://b.example/a", {"https_proxy=" + p, "no_proxy=.b.example"}, {});
        row("no_proxy, another domain ending alike", "https://notb.example/a",
            {"https_proxy=" + p, "no_proxy=b.example"}, p, "https_proxy");
        row("no_proxy, a list", "https://c.test/a", {"https_proxy=" + p, "no_proxy=a.test, c.test"}, {});
        row("no_proxy *", "https://c.test/a", {"https_proxy=" + p, "no_proxy=*"}, {});
        row("no_proxy, * in a list is a name", "https://c.test/a", {"https_proxy=" + p, "no_proxy=a.test,*"}, p,
            "https_proxy");
        row("NO_PROXY", "https://c.test/a", {"https_proxy=" + p, "NO_PROXY=c.test"}, {});
        row("no_proxy, a network", "https://10.1.2.3/a", {"https_proxy=" + p, "no_proxy=10.0.0.0/8"}, {});
        row("no_proxy, another network", "https://11.1.2.3/a", {"https_proxy=" + p, "no_proxy=10.0.0.0/8"}, p,
            "https_proxy");
        row("no_proxy, an IPv6 address", "https://[::1]:8443/a", {"https_proxy=" + p, "no_proxy=::1"}, {});
        row("no_proxy, an IPv6 network", "https://[fd00::5]/a", {"https_proxy=" + p, "no_proxy=fd00::/8"}, {});
    }
    void proxyChoice() {
        QFETCH(QString, address);
        QFETCH(QStringList, environment);
        QFETCH(QString, proxy);
        QFETCH(QString, variable);
        QList<QByteArray> names;  // kept while the environment holds them
        QList<std::pair<const char*, QByteArray>> variables;
        for (const QString& pair : environment) names.append(pair.section(u'=', 0, 0).toUtf8());
        for (int i = 0; i < environment.size(); ++i)
            variables.append({names[i].constData(), environment[i].section(u'=', 1).toUtf8()});
        shell::ProxyChoice chosen;
        {
            const ProxyEnvironment set(variables);
            chosen = BoundedFetch::proxyFor(QUrl(address));
        }
        QCOMPARE(chosen.address, proxy);
        QCOMPARE(chosen.variable, variable);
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
        if (reached == "proxy") {
            QCOMPARE(r.proxy.variable, QStringLiteral("http_proxy"));
            QVERIFY2(r.proxy.address.contains(QStringLiteral("127.0.0.1:%1").arg(proxy.port())),
                     qPrintable(r.proxy.address));
        } else {
            QVERIFY(!r.proxy.used());
        }
    }

    // Each hop's proxy is chosen for that hop's address: a redirect to a host of no_proxy
    // goes straight there, one from such a host to another goes through the proxy, and a
    // redirect from http to https takes https_proxy. The result names the last hop's.
    void proxyIsChosenForEachHop_data() {
        QTest::addColumn<QByteArray>("noProxy");
        QTest::addColumn<bool>("toHttps");
        QTest::addColumn<QByteArray>("reached");    // which server answered the last hop
        QTest::addColumn<QString>("lastVariable");  // empty: the last hop went straight
        QTest::newRow("from an exempt host to another")
            << QByteArray("127.0.0.1") << false << QByteArray("proxy") << QStringLiteral("http_proxy");
        QTest::newRow("to an exempt host") << QByteArray("localhost") << false << QByteArray("server") << QString();
        QTest::newRow("from http to https")
            << QByteArray() << true << QByteArray("the server's") << QStringLiteral("https_proxy");
    }
    void proxyIsChosenForEachHop() {
        QFETCH(QByteArray, noProxy);
        QFETCH(bool, toHttps);
        QFETCH(QByteArray, reached);
        QFETCH(QString, lastVariable);
        FloodServer first;
        FloodServer second(toHttps ? FloodServer::Scheme::Https : FloodServer::Scheme::Http);
        FloodServer proxy;      // for http
        FloodServer tunneller;  // for https
        tunneller.tunnels(FloodServer::Tunnel::Open);
        const Trusting trusting(second.certificate());
        const QString from = first.baseAddress() + "old";
        const QString to =
            toHttps ? second.baseAddress() + "doc" : QStringLiteral("http://localhost:%1/doc").arg(second.port());
        // Asked straight or through the proxy, the first hop is sent on alike.
        first.redirect("/old", to.toUtf8());
        proxy.redirect(from.toUtf8(), to.toUtf8());
        proxy.serve(to.toUtf8(), "proxy");
        second.serve("/doc", toHttps ? "the server's" : "server");
        QList<std::pair<const char*, QByteArray>> variables{
            {"http_proxy", proxy.baseAddress().toUtf8()},
            {"https_proxy", "http://127.0.0.1:" + QByteArray::number(tunneller.port())}};
        if (!noProxy.isEmpty()) variables.append({"no_proxy", noProxy});
        const ProxyEnvironment environment(variables);
        shell::FetchLimits limits;
        limits.redirects = RedirectRule::NoLessSafe;
        BoundedFetch f;
        QByteArray body;
        const FetchResult r = fetch(f, from, limits, &body);
        QVERIFY2(r.end == FetchResult::End::Ok, qPrintable(r.networkError));
        QCOMPARE(body, reached);
        QCOMPARE(r.redirects, 1);
        QCOMPARE(r.url, QUrl(to));
        QCOMPARE(r.proxy.variable, lastVariable);
        QCOMPARE(r.proxy, BoundedFetch::proxyFor(QUrl(to)));
        QCOMPARE(tunneller.tunnelled(), toHttps ? 1 : 0);
        QTRY_COMPARE(BoundedFetch::threadsAtWork(), 0);
    }

    // A transfer that the window ends (its deadline, the idle time-out, the sink's stop)
    // after a redirect names the hop it ended on, and the redirects before it.
    void endAfterARedirectNamesTheHop_data() {
        QTest::addColumn<QByteArray>("way");
        QTest::newRow("deadline") << QByteArray("deadline");
        QTest::newRow("idle time-out") << QByteArray("idle");
        QTest::newRow("the sink's stop") << QByteArray("sink");
    }
    void endAfterARedirectNamesTheHop() {
        QFETCH(QByteArray, way);
        const ProxyEnvironment direct;
        FloodServer server;
        server.redirect("/old", "/hop");
        server.redirect("/hop", "/new");   // /new floods
        if (way != "sink") server.hold();  // the flood waits unanswered
        shell::FetchLimits limits;
        limits.deadlineMs = way == "deadline" ? 1000 : 0;
        limits.idleTimeoutMs = way == "idle" ? 1000 : 0;
        BoundedFetch f;
        QSignalSpy finished(&f, &BoundedFetch::finished);
        f.start(QUrl(server.baseAddress() + "old"), limits, [](const QByteArray&, QString* why) {
            *why = QStringLiteral("full");
            return false;
        });
        QVERIFY(finished.wait(15000));
        server.release();
        const FetchResult r = finished.first().first().value<FetchResult>();
        const FetchResult::End end = way == "deadline" ? FetchResult::End::Deadline
                                     : way == "idle"   ? FetchResult::End::TimedOut
                                                       : FetchResult::End::Stopped;
        QCOMPARE(r.end, end);
        QCOMPARE(r.url, QUrl(server.baseAddress() + "new"));
        QCOMPARE(r.redirects, 2);
        QCOMPARE(f.redirects(), 2);
        QTRY_COMPARE(BoundedFetch::threadsAtWork(), 0);
    }

    // A sink slower than the server holds no window: the pieces are handed on a slice of
    // time at a time between the window's other events, so the deadline and Cancel come
    // on time and the progress goes on (at most every tenth of a second), while the server
    // waits on its socket and memory stays flat. Without the turns, the window would wait
    // until the sink itself gives up (8 s). The time the window spends in the sink is not
    // the network's silence: a sink slower than the idle time-out runs to the deadline.
    // A piece slower than the slice holds the window once: its timers and Cancel come
    // before the next piece (two pieces in a row would hold it twice as long).
    void slowSinkHoldsNoWindow_data() {
        QTest::addColumn<int>("pieceMs");     // the sink's time per piece
        QTest::addColumn<QByteArray>("way");  // deadline, cancel or delete
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<int>("leastPieces");  // the sink took at least these
        QTest::addColumn<qint64>("heldMs");    // the window held less than this at a time
        QTest::newRow("2 ms a piece, to the deadline") << 2 << QByteArray("deadline") << 1500 << 4 << kHeldMs;
        QTest::newRow("20 ms a piece, to the deadline") << 20 << QByteArray("deadline") << 1500 << 4 << kHeldMs;
        QTest::newRow("20 ms a piece, cancelled") << 20 << QByteArray("cancel") << 0 << 4 << kHeldMs;
        QTest::newRow("20 ms a piece, deleted") << 20 << QByteArray("delete") << 0 << 4 << kHeldMs;
        QTest::newRow("1.3 s a piece, past the idle time, to the deadline")
            << 1300 << QByteArray("deadline") << 4000 << 2 << qint64(1950);
        QTest::newRow("1.3 s a piece, cancelled") << 1300 << QByteArray("cancel") << 0 << 1 << qint64(1950);
    }
    void slowSinkHoldsNoWindow() {
        QFETCH(int, pieceMs);
        QFETCH(QByteArray, way);
        QFETCH(int, deadlineMs);
        QFETCH(int, leastPieces);
        QFETCH(qint64, heldMs);
        const bool cancelled = way != "deadline";
        constexpr int kGivesUpMs = 8000;
        const ProxyEnvironment direct;
        FloodServer server;  // every path floods
        shell::FetchLimits limits;
        limits.deadlineMs = deadlineMs;
        limits.idleTimeoutMs = 1000;  // the sink's time is not the network's silence
        const Heartbeat heartbeat;
        const support::HeapPeak peak;
        auto* f = new BoundedFetch;
        const QPointer<BoundedFetch> alive(f);
        const auto gone = qScopeGuard([&alive] { delete alive.data(); });
        Reports reports(f);
        QSignalSpy progressed(f, &BoundedFetch::progress);
        QElapsedTimer sinking;
        sinking.start();
        int pieces = 0;
        int afterCancel = 0;
        bool cancelledYet = false;
        reports.started();
        f->start(QUrl(server.baseAddress() + "flood"), limits, [&](const QByteArray&, QString* why) {
            ++pieces;
            if (cancelledYet) ++afterCancel;
            std::this_thread::sleep_for(std::chrono::milliseconds(pieceMs));
            *why = QStringLiteral("the sink gave up");
            return sinking.elapsed() < kGivesUpMs;
        });
        qint64 cancelLateMs = -1;
        qint64 ranMs = 0;
        if (cancelled) {
            QElapsedTimer due;
            due.start();
            QTimer::singleShot(1000, Qt::PreciseTimer, f, [&] {
                cancelLateMs = due.elapsed() - 1000;
                ranMs = sinking.elapsed();
                if (way == "delete") delete f;
                else f->cancel();
                cancelledYet = true;
            });
            QVERIFY(execUntil([&] { return cancelledYet; }, kGivesUpMs + 5000));
            QTest::qWait(300);
            // Cancel waits for the rest of the piece at work (the first, 1.3 s, ends some
            // 300 ms after it), not for another.
            QVERIFY2(cancelLateMs < (pieceMs < 1000 ? kHeldMs : pieceMs * 3 / 4),
                     qPrintable(QString::number(cancelLateMs)));
            QVERIFY(reports.results.isEmpty());
            QCOMPARE(afterCancel, 0);
        } else {
            QVERIFY(execUntil([&] { return !reports.results.isEmpty(); }, kGivesUpMs + 5000));
            const FetchResult& r = reports.results.first();
            ranMs = reports.at.first();
            QCOMPARE(nameOf(r.end), nameOf(FetchResult::End::Deadline));
            QVERIFY2(byTheBound(ranMs, limits.deadlineMs), qPrintable(QString::number(ranMs)));
            QCOMPARE(r.received, f->received());
        }
        const qint64 held = heartbeat.longestGapMs();
        qInfo("%d pieces, %lld progress reports in %lld ms", pieces, qint64(progressed.size()), ranMs);
        QVERIFY(pieces >= leastPieces);
        // The progress went on while the sink worked, not once at its end, and not more
        // often than a person reads it (a coarse timer may come a twentieth early).
        QVERIFY2(progressed.size() >= qMin(pieces - 1, 4), qPrintable(QString::number(progressed.size())));
        QVERIFY2(progressed.size() <= ranMs / 95 + 2,
                 qPrintable(QStringLiteral("%1 in %2 ms").arg(progressed.size()).arg(ranMs)));
        QVERIFY2(held < heldMs, qPrintable(QString::number(held)));
        QVERIFY2(peak.aboveStart() < kSocketsHold, qPrintable(QString::number(peak.aboveStart())));
        QTRY_COMPARE(BoundedFetch::threadsAtWork(), 0);
        const support::AfterTheEnd after = support::watchAfterTheEnd(server, 300);
        QVERIFY2(after.openConnections == 0 && after.flooded == 0, qPrintable(after.text()));
    }

    // The progress is told at most every tenth of a second however small the pieces and
    // quick the sink, and the last count comes before the report, however the transfer
    // ends: the whole body, or what was handed on when the deadline, the cap or the
    // sink's stop ended it.
    void progressIsPacedToTheLastCount_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<bool>("sinkStops");
        QTest::addColumn<FetchResult::End>("end");
        QTest::newRow("the whole body") << QByteArray("body") << 0 << qint64(0) << false << FetchResult::End::Ok;
        QTest::newRow("the deadline") << QByteArray("flood") << 700 << qint64(0) << false << FetchResult::End::Deadline;
        QTest::newRow("the cap") << QByteArray("flood") << 0 << qint64(3 * 1024 * 1024) << false
                                 << FetchResult::End::TooLarge;
        QTest::newRow("the sink's stop") << QByteArray("flood") << 0 << qint64(0) << true << FetchResult::End::Stopped;
    }
    void progressIsPacedToTheLastCount() {
        QFETCH(QByteArray, path);
        QFETCH(int, deadlineMs);
        QFETCH(qint64, maxBytes);
        QFETCH(bool, sinkStops);
        QFETCH(FetchResult::End, end);
        const ProxyEnvironment direct;
        FloodServer server;
        const QByteArray body(4 * 1024 * 1024, 'b');
        server.serve("/body", body);
        BoundedFetch f;
        QList<std::pair<qint64, qint64>> told;
        bool toldAfterTheEnd = false;
        std::optional<FetchResult> ended;
        connect(&f, &BoundedFetch::progress, &f, [&](qint64 received, qint64 total) {
            told.append({received, total});
            toldAfterTheEnd = toldAfterTheEnd || ended;
        });
        connect(&f, &BoundedFetch::finished, &f, [&ended](const FetchResult& r) { ended = r; });
        QElapsedTimer clock;
        clock.start();
        shell::FetchLimits limits;
        limits.pieceBytes = 16 * 1024;
        limits.deadlineMs = deadlineMs;
        limits.maxBytes = maxBytes;
        qint64 taken = 0;
        f.start(QUrl(server.baseAddress() + path), limits, [&](const QByteArray& piece, QString*) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            taken += piece.size();
            return !sinkStops || taken < 2 * 1024 * 1024;
        });
        QTRY_VERIFY_WITH_TIMEOUT(ended, 30000);
        const qint64 ranMs = clock.elapsed();
        QCOMPARE(nameOf(ended->end), nameOf(end));
        QVERIFY(!toldAfterTheEnd);
        QVERIFY(!told.isEmpty());
        QCOMPARE(told.last().first, taken);
        if (end == FetchResult::End::Ok) {
            QCOMPARE(told.last(), std::make_pair(qint64(body.size()), qint64(body.size())));
        } else {
            QVERIFY(taken >= 64 * 1024);
            if (end != FetchResult::End::TooLarge) QCOMPARE(ended->received, taken);  // else the byte past the cap
        }
        // 256 pieces of a millisecond or more: a count a share of pieces would tell 64 times.
        QVERIFY2(told.size() <= ranMs / 95 + 2, qPrintable(QStringLiteral("%1 in %2 ms").arg(told.size()).arg(ranMs)));
    }

    // An https address goes through the proxy's tunnel (CONNECT), whichever variable
    // names the proxy: the answer is the server's, the result names the proxy and the
    // variable, and nothing is left open at either.
    void httpsThroughTheProxy_data() {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("noProxy");
        QTest::newRow("https_proxy") << QByteArray("https_proxy") << QByteArray();
        QTest::newRow("HTTPS_PROXY") << QByteArray("HTTPS_PROXY") << QByteArray();
        QTest::newRow("all_proxy") << QByteArray("all_proxy") << QByteArray();
        QTest::newRow("a host of no_proxy") << QByteArray("https_proxy") << QByteArray("localhost,127.0.0.1");
    }
    void httpsThroughTheProxy() {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, noProxy);
        FloodServer server(FloodServer::Scheme::Https);
        server.serve("/a.txt", "the server's");
        FloodServer proxy;
        proxy.tunnels(FloodServer::Tunnel::Open);
        const QByteArray proxyAddress = "http://127.0.0.1:" + QByteArray::number(proxy.port());
        QList<std::pair<const char*, QByteArray>> variables{{variable.constData(), proxyAddress}};
        if (!noProxy.isEmpty()) variables.append({"no_proxy", noProxy});
        const ProxyEnvironment environment(variables);
        const Trusting trusting(server.certificate());
        BoundedFetch f;
        QByteArray body;
        const FetchResult r = fetch(f, server.baseAddress() + "a.txt", {}, &body);
        QVERIFY2(r.end == FetchResult::End::Ok, qPrintable(r.networkError));
        QCOMPARE(body, QByteArray("the server's"));
        if (noProxy.isEmpty()) {
            QCOMPARE(proxy.tunnelled(), 1);
            QCOMPARE(r.proxy.address, QString::fromLatin1(proxyAddress));
            QCOMPARE(r.proxy.variable, QString::fromLatin1(variable));
        } else {
            QCOMPARE(proxy.tunnelled(), 0);
            QVERIFY(!r.proxy.used());
        }
        QTRY_COMPARE(BoundedFetch::threadsAtWork(), 0);
        for (const FloodServer* s : {&server, &proxy}) {
            const support::AfterTheEnd after = support::watchAfterTheEnd(*s, 300);
            QVERIFY2(after.openConnections == 0, qPrintable(after.text()));
        }
    }

    // A proxy's answer to CONNECT is bounded like a server's: a refusal ends once the
    // proxy's head is in, however its body comes (without end, dribbled, a petabyte
    // announced), named by its status and reason, nothing of the body read; a gateway's
    // 502 says the proxy could not reach the server; a head without end is cut at the
    // header cap, or ends by the deadline when dribbled; a proxy that does not answer ends
    // by the idle time, and a cancel during its silence returns at once and reports
    // nothing. The window is never held; afterwards nothing is at work, nothing open at
    // the proxy, and the processor is left alone.
    void proxyAnswerIsBounded_data() {
        QTest::addColumn<FloodServer::Tunnel>("answer");
        QTest::addColumn<bool>("serverDown");  // the server the tunnel is asked for listens on nothing
        QTest::addColumn<int>("idleMs");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<int>("cancelAfterMs");  // 0: not cancelled
        QTest::addColumn<FetchResult::End>("end");
        QTest::addColumn<int>("proxyStatus");
        QTest::addColumn<QString>("proxyReason");
        using Tunnel = FloodServer::Tunnel;
        using End = FetchResult::End;
        const QString refused = QStringLiteral("Proxy Authentication Required");
        const auto row = [](const char* name, Tunnel answer, int idleMs, int deadlineMs, End end, int status = 0,
                            const QString& reason = {}, bool serverDown = false, int cancelAfterMs = 0) {
            QTest::newRow(name) << answer << serverDown << idleMs << deadlineMs << cancelAfterMs << end << status
                                << reason;
        };
        row("a 407 chunked without end", Tunnel::RefusedEndless, 10000, 20000, End::Failed, 407, refused);
        row("a 407 dribbled", Tunnel::RefusedDribbled, 10000, 20000, End::Failed, 407, refused);
        row("a 407 of a petabyte", Tunnel::RefusedHugeLength, 10000, 20000, End::Failed, 407, refused);
        row("a 502: the server cannot be reached", Tunnel::Open, 10000, 20000, End::Failed, 502,
            QStringLiteral("Bad Gateway"), true);
        row("a 407 whose head never ends", Tunnel::RefusedHeadEndless, 10000, 20000, End::HeaderTooLarge, 407, refused);
        row("a 407 whose head is dribbled", Tunnel::RefusedHeadDribbled, 10000, 2000, End::Deadline);
        row("no answer", Tunnel::Silent, 2000, 20000, End::TimedOut);
        row("no answer, cancelled", Tunnel::Silent, 0, 0, End::Ok, 0, {}, false, 1000);
    }
    void proxyAnswerIsBounded() {
        QFETCH(FloodServer::Tunnel, answer);
        QFETCH(bool, serverDown);
        QFETCH(int, idleMs);
        QFETCH(int, deadlineMs);
        QFETCH(int, cancelAfterMs);
        QFETCH(FetchResult::End, end);
        QFETCH(int, proxyStatus);
        QFETCH(QString, proxyReason);
        FloodServer server(FloodServer::Scheme::Https);
        server.serve("/a.txt", "the server's");
        const QString address = serverDown ? QStringLiteral("https://127.0.0.1:%1/a.txt").arg(closedPort())
                                           : server.baseAddress() + "a.txt";
        FloodServer proxy;
        proxy.tunnels(answer);
        const QByteArray proxyAddress = "http://127.0.0.1:" + QByteArray::number(proxy.port());
        const ProxyEnvironment environment({{"https_proxy", proxyAddress}});
        const Trusting trusting(server.certificate());
        shell::FetchLimits limits;
        limits.idleTimeoutMs = idleMs;
        limits.deadlineMs = deadlineMs;
        const Heartbeat heartbeat;
        BoundedFetch f;
        Reports reports(&f);
        int pieces = 0;
        reports.started();
        f.start(QUrl(address), limits, [&pieces](const QByteArray&, QString*) {
            ++pieces;
            return true;
        });
        if (cancelAfterMs > 0) {
            QTest::qWait(cancelAfterMs);
            QVERIFY(reports.results.isEmpty());
            QElapsedTimer call;
            call.start();
            f.cancel();
            QVERIFY2(call.elapsed() < kHeldMs, qPrintable(QStringLiteral("cancel() took %1 ms").arg(call.elapsed())));
            QVERIFY(!f.running());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!reports.results.isEmpty(), 25000);
            const FetchResult& r = reports.results.first();
            const qint64 ms = reports.at.first();
            const QString said = QStringLiteral("%1 after %2 ms, proxyFailed %3, proxyStatus %4 %5: %6")
                                     .arg(nameOf(r.end))
                                     .arg(ms)
                                     .arg(r.proxyFailed)
                                     .arg(r.proxyStatus)
                                     .arg(r.proxyReason, r.networkError);
            qInfo("%s", qPrintable(said));
            QVERIFY2(r.end == end, qPrintable(said));
            QCOMPARE(r.proxyStatus, proxyStatus);
            QCOMPARE(r.proxyReason, proxyReason);
            QCOMPARE(r.proxyFailed, proxyStatus != 0);
            if (end == FetchResult::End::Failed) QVERIFY2(r.networkError.isEmpty(), qPrintable(said));
            if (end == FetchResult::End::Deadline) QVERIFY2(byTheBound(ms, deadlineMs), qPrintable(said));
            else if (end == FetchResult::End::TimedOut) QVERIFY2(byTheBound(ms, idleMs), qPrintable(said));
            // With its head: long before the idle time that a body read would run into.
            else QVERIFY2(ms < idleMs, qPrintable(said));
            QCOMPARE(r.proxy.address, QString::fromLatin1(proxyAddress));
            QCOMPARE(r.proxy.variable, QStringLiteral("https_proxy"));
        }
        QTRY_COMPARE(BoundedFetch::threadsAtWork(), 0);
        const support::AfterTheEnd after = support::watchAfterTheEnd(proxy, 1000);
        const qint64 held = heartbeat.longestGapMs();
        QVERIFY2(after.quiet(), qPrintable(after.text()));
        QCOMPARE(reports.results.size(), qsizetype(cancelAfterMs > 0 ? 0 : 1));
        QCOMPARE(pieces, 0);
        QVERIFY(held < kHeldMs);
        // The refusal's body was not read: at most what the sockets took before the end.
        QVERIFY2(proxy.flooded() < kSocketsHold, qPrintable(QString::number(proxy.flooded())));
    }

    // The proxy's answer to CONNECT is held to the header cap byte for byte: an answer of
    // exactly the cap opens the tunnel, one byte more is refused, at the default cap and a
    // small one. A single line longer than libcurl keeps of one (16 KB) is refused as
    // too large too.
    void proxyAnswerIsCappedInBytes_data() {
        QTest::addColumn<int>("cap");
        QTest::addColumn<int>("answerBytes");
        QTest::addColumn<int>("longestLine");
        QTest::addColumn<bool>("opened");
        QTest::newRow("4 KB, an answer of 4 KB") << 4096 << 4096 << 1000 << true;
        QTest::newRow("4 KB, one byte more") << 4096 << 4097 << 1000 << false;
        QTest::newRow("64 KB, an answer of 64 KB") << 65536 << 65536 << 1000 << true;
        QTest::newRow("64 KB, one byte more") << 65536 << 65537 << 1000 << false;
        QTest::newRow("64 KB, a line of 20 KB") << 65536 << 20000 << 20000 << false;
    }
    void proxyAnswerIsCappedInBytes() {
        QFETCH(int, cap);
        QFETCH(int, answerBytes);
        QFETCH(int, longestLine);
        QFETCH(bool, opened);
        FloodServer server(FloodServer::Scheme::Https);
        server.serve("/a.txt", "the server's");
        FloodServer proxy;
        proxy.tunnels(FloodServer::Tunnel::OpenPadded, answerBytes, longestLine);
        const ProxyEnvironment environment({{"https_proxy", proxy.baseAddress().toUtf8()}});
        const Trusting trusting(server.certificate());
        shell::FetchLimits limits;
        limits.maxHeaderBytes = cap;
        BoundedFetch f;
        QByteArray body;
        const FetchResult r = fetch(f, server.baseAddress() + "a.txt", limits, &body);
        const QString said =
            QStringLiteral("%1, proxyStatus %2: %3").arg(nameOf(r.end)).arg(r.proxyStatus).arg(r.networkError);
        if (opened) {
            QVERIFY2(r.end == FetchResult::End::Ok, qPrintable(said));
            QCOMPARE(body, QByteArray("the server's"));
        } else {
            QVERIFY2(r.end == FetchResult::End::HeaderTooLarge, qPrintable(said));
            QVERIFY(r.proxyFailed);
            QVERIFY(body.isEmpty());
        }
        QCOMPARE(proxy.tunnelled(), 1);
        QTRY_COMPARE(BoundedFetch::threadsAtWork(), 0);
    }

    // Without a tunnel (plain http) a proxy passes the server's answers on; its own 407
    // is told as the proxy's refusal, its body unread.
    void proxysOwn407OverHttp() {
        FloodServer proxy;
        const QString address = QStringLiteral("http://updates.example/a.txt");
        proxy.flood(address.toUtf8(), 407);
        const ProxyEnvironment environment({{"http_proxy", proxy.baseAddress().toUtf8()}});
        BoundedFetch f;
        QByteArray body;
        const FetchResult r = fetch(f, address, {}, &body);
        QCOMPARE(r.end, FetchResult::End::Status);
        QCOMPARE(r.status, 407);
        QVERIFY(r.proxyFailed);
        QCOMPARE(r.proxyStatus, 407);
        QCOMPARE(r.proxyReason, QStringLiteral("Proxy Authentication Required"));
        QCOMPARE(r.proxy.variable, QStringLiteral("http_proxy"));
        QVERIFY(body.isEmpty());
        QTRY_COMPARE(BoundedFetch::threadsAtWork(), 0);
    }

    // A proxy of the environment that cannot be reached, or an https proxy whose own
    // certificate is not trusted: the transfer fails at once as the proxy's failure, and
    // the result names the proxy and its variable.
    void proxyThatIsDown_data() {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("untrustedHttpsProxy");
        QTest::newRow("https_proxy") << QByteArray("https_proxy") << QStringLiteral("https") << false;
        QTest::newRow("http_proxy") << QByteArray("http_proxy") << QStringLiteral("http") << false;
        QTest::newRow("ALL_PROXY") << QByteArray("ALL_PROXY") << QStringLiteral("https") << false;
        QTest::newRow("an https proxy not trusted, for https")
            << QByteArray("https_proxy") << QStringLiteral("https") << true;
        QTest::newRow("an https proxy not trusted, for http")
            << QByteArray("http_proxy") << QStringLiteral("http") << true;
    }
    void proxyThatIsDown() {
        QFETCH(QByteArray, variable);
        QFETCH(QString, scheme);
        QFETCH(bool, untrustedHttpsProxy);
        FloodServer httpsProxy(FloodServer::Scheme::Https);
        const QByteArray proxyAddress = untrustedHttpsProxy
                                            ? "https://127.0.0.1:" + QByteArray::number(httpsProxy.port())
                                            : "http://127.0.0.1:" + QByteArray::number(closedPort());
        const ProxyEnvironment environment({{variable.constData(), proxyAddress}});
        BoundedFetch f;
        QByteArray body;
        QElapsedTimer clock;
        clock.start();
        const FetchResult r = fetch(f, scheme + "://127.0.0.1:9/a.txt", {}, &body);
        QVERIFY2(r.end == FetchResult::End::Failed, qPrintable(r.networkError));
        QVERIFY(r.proxyFailed);
        QVERIFY(!r.networkError.isEmpty());
        QCOMPARE(r.proxy.address, QString::fromLatin1(proxyAddress));
        QCOMPARE(r.proxy.variable, QString::fromLatin1(variable));
        QCOMPARE(r.tls, untrustedHttpsProxy ? FetchResult::Tls::Untrusted : FetchResult::Tls::None);
        // At once: the fetch's own 30 s wait is what a transfer that went on would show.
        QVERIFY(clock.elapsed() < kHeldMs);
        QTRY_COMPARE(BoundedFetch::threadsAtWork(), 0);
    }

    // A proxy variable's credentials are never shown, however the value is written and
    // however long they are: they never stand in the address libcurl is given (whose words
    // repeat it, cut at 255 bytes), but go to the proxy apart, decoded as the value means
    // them. A value that cannot be read is not given to libcurl at all: the result names
    // its variable alone, in the program's own words. Nothing of the credentials is in the
    // result's words, the proxy as shown or what the program logs, whether the proxy is
    // down or answers; short passwords leave the address in libcurl's words whole.
    void proxyCredentialsAreNeverShown_data() {
        QTest::addColumn<QByteArray>("value");     // {closed}, {live}: a port; {P}, {U}: the long secrets
        QTest::addColumn<QString>("target");       // http or https
        QTest::addColumn<QString>("shown");        // empty: named by its variable only
        QTest::addColumn<QByteArray>("sent");      // the user:password the live proxy is sent, decoded
        QTest::addColumn<QStringList>("secrets");  // none of whose runs (8 letters, 3 when short) shows
        QTest::addColumn<QString>("whole");        // shown whole in libcurl's words
        const QStringList long_{QStringLiteral("{P}"), QStringLiteral("{U}")};
        const QString none;
        for (const char* target : {"http", "https"}) {
            const auto row = [target](const QString& name, const QByteArray& value, const QString& shown,
                                      const QByteArray& sent, const QStringList& secrets, const QString& whole) {
                QTest::newRow(qPrintable(name + QStringLiteral(", ") + QLatin1String(target)))
                    << value << QString::fromLatin1(target) << shown << sent << secrets << whole;
            };
            row("a long password, a port out of range", "http://me:{P}@127.0.0.1:99999", none, {}, long_, none);
            row("a long password, ftp, a port out of range", "ftp://me:{P}@127.0.0.1:99999", none, {}, long_, none);
            row("a long password, cut short", "http://me:{P}@[::1:1", none, {}, long_, none);
            row("a long password, the proxy down", "http://me:{P}@127.0.0.1:{closed}", "http://127.0.0.1:{closed}", {},
                long_, "127.0.0.1");
            row("a long password, the proxy answers", "http://me:{P}@127.0.0.1:{live}", "http://127.0.0.1:{live}",
                "me:{P}", long_, none);
            row("a long user name, the proxy down", "http://{U}:{P}@127.0.0.1:{closed}", "http://127.0.0.1:{closed}",
                {}, long_, "127.0.0.1");
            row("a long user name, the proxy answers", "http://{U}:{P}@127.0.0.1:{live}", "http://127.0.0.1:{live}",
                "{U}:{P}", long_, none);
        }
        const auto row = [](const char* name, const QByteArray& value, const QString& shown, const QByteArray& sent,
                            const QStringList& secrets, const QString& whole) {
            QTest::newRow(name) << value << QStringLiteral("https") << shown << sent << secrets << whole;
        };
        const QStringList s3cret{QStringLiteral("s3cret")};
        row("no scheme", "me:s3cret@127.0.0.1:{closed}", "127.0.0.1:{closed}", {}, s3cret, "127.0.0.1");
        row("a scheme libcurl does not speak", "ftp://me:s3cret@127.0.0.1:{closed}", "ftp://127.0.0.1:{closed}", {},
            s3cret, none);
        row("a password written encoded", "http://me:s%33cret@127.0.0.1:{live}", "http://127.0.0.1:{live}", "me:s3cret",
            s3cret, none);
        // Decoded once, as command-line programs decode them.
        row("a password written encoded twice", "http://me:p%2541ss@127.0.0.1:{live}", "http://127.0.0.1:{live}",
            "me:p%41ss", {QStringLiteral("p%41ss")}, none);
        row("a user name written encoded twice", "http://u%2541:pw@127.0.0.1:{live}", "http://127.0.0.1:{live}",
            "u%41:pw", {}, none);
        row("a NUL written encoded twice", "http://me:a%2500b@127.0.0.1:{live}", "http://127.0.0.1:{live}", "me:a%00b",
            {}, none);
        row("a NUL written encoded", "http://me:a%00b@127.0.0.1:{live}", none, {}, {}, none);
        row("a user name with a NUL", "http://m%00e:pw@127.0.0.1:{live}", none, {}, {}, none);
        row("a byte outside UTF-8", "http://me:p\xe9ss@127.0.0.1:{live}", "http://127.0.0.1:{live}", "me:p\xe9ss", {},
            none);
        row("@ and : in the password, / # ? written encoded", "http://me:p@ss%2Fw%23o%3Fr:d@127.0.0.1:{live}",
            "http://127.0.0.1:{live}", "me:p@ss/w#o?r:d", {QStringLiteral("p@ss/w#o?r:d")}, none);
        // Where the authority ends before the last "@", command-line programs send the
        // credentials to the host before the mark: which is meant is not sure.
        for (const char* mark : {"/", "?", "#"})
            row(qPrintable(QStringLiteral("%1 before the last @").arg(QLatin1String(mark))),
                "http://me:pw@127.0.0.1:{live}" + QByteArray(mark) + "@127.0.0.1:{other}", none, {}, {}, none);
        row("/ before the last @, no scheme", "me:pw@127.0.0.1:{live}/@127.0.0.1:{other}", none, {}, {}, none);
        row("letters outside ASCII", "http://m\xc3\xa9:p\xc3\xa4ssw\xc3\xb6rd@127.0.0.1:{live}",
            "http://127.0.0.1:{live}", "m\xc3\xa9:p\xc3\xa4ssw\xc3\xb6rd", {QStringLiteral("p\u00e4ssw\u00f6rd")},
            none);
        for (const char* password : {"1", "0", "127", "port"})
            row(qPrintable(QStringLiteral("the password %1, the proxy down").arg(QLatin1String(password))),
                "http://me:" + QByteArray(password) + "@127.0.0.1:{closed}", "http://127.0.0.1:{closed}", {}, {},
                "127.0.0.1");
    }
    void proxyCredentialsAreNeverShown() {
        QFETCH(QByteArray, value);
        QFETCH(QString, target);
        QFETCH(QString, shown);
        QFETCH(QByteArray, sent);
        QFETCH(QStringList, secrets);
        QFETCH(QString, whole);
        // Letters drawn at random, so that no run of them is a word of libcurl's.
        const auto letters = [](int n, quint32 seed) {
            QByteArray out;
            for (int i = 0; i < n; ++i) {
                seed ^= seed << 13;
                seed ^= seed >> 17;
                seed ^= seed << 5;
                out += char('a' + seed % 26);
            }
            return out;
        };
        FloodServer server(target == QLatin1String("https") ? FloodServer::Scheme::Https : FloodServer::Scheme::Http);
        server.serve("/a.txt", "the server's");
        FloodServer proxy;
        FloodServer other;
        const QString address = server.baseAddress() + "a.txt";
        for (FloodServer* p : {&proxy, &other}) {
            p->tunnels(FloodServer::Tunnel::Open);
            p->serve(address.toUtf8(), "the server's, through the proxy");  // plain http: the proxy answers
        }
        const QList<std::pair<QByteArray, QByteArray>> fill{{"{P}", letters(300, 2463534242u)},
                                                            {"{U}", letters(215, 88172645u)},
                                                            {"{closed}", QByteArray::number(closedPort())},
                                                            {"{live}", QByteArray::number(proxy.port())},
                                                            {"{other}", QByteArray::number(other.port())}};
        for (const auto& [from, to] : fill) {
            value.replace(from, to);
            sent.replace(from, to);
            shown.replace(QString::fromLatin1(from), QString::fromLatin1(to));
            for (QString& secret : secrets) secret.replace(QString::fromLatin1(from), QString::fromLatin1(to));
        }
        const ProxyEnvironment environment({{target == QLatin1String("https") ? "https_proxy" : "http_proxy", value}});
        const Trusting trusting(server.certificate());
        static QStringList logged;
        logged.clear();
        const QtMessageHandler before =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { logged << m; });
        BoundedFetch f;
        QByteArray body;
        const FetchResult r = fetch(f, address, {}, &body);
        QTRY_COMPARE(BoundedFetch::threadsAtWork(), 0);
        qInstallMessageHandler(before);
        const QString all = r.proxy.address + u' ' + r.networkError + u' ' + logged.join(u' ');
        qInfo("%s", qPrintable(all.left(300)));
        QCOMPARE(r.proxy.variable,
                 target == QLatin1String("https") ? QStringLiteral("https_proxy") : QStringLiteral("http_proxy"));
        QCOMPARE(r.proxy.address, shown);
        QCOMPARE(BoundedFetch::proxyFor(QUrl(address)).address, shown);
        if (shown.isEmpty()) QCOMPARE(r.networkError, QStringLiteral("该变量的值不是可用的代理服务器地址"));
        if (sent.isEmpty()) {
            QCOMPARE(nameOf(r.end), nameOf(FetchResult::End::Failed));
            QVERIFY(r.proxyFailed);
            QVERIFY2(!r.networkError.isEmpty(), qPrintable(all));
            for (const FloodServer* p : {&proxy, &other}) {
                QCOMPARE(p->proxyAuthorization(), QByteArray());
                QCOMPARE(p->tunnelled(), 0);
            }
        } else {
            QVERIFY2(r.end == FetchResult::End::Ok, qPrintable(all));
            QVERIFY(!body.isEmpty());
            QCOMPARE(proxy.proxyAuthorization(), "Basic " + sent.toBase64());
        }
        if (!whole.isEmpty()) QVERIFY2(r.networkError.contains(whole), qPrintable(all));
        for (const QString& secret : secrets) {
            const int run = secret.size() >= 8 ? 8 : 3;
            for (qsizetype i = 0; i + run <= secret.size(); ++i)
                QVERIFY2(!all.contains(secret.mid(i, run)),
                         qPrintable(secret.mid(i, run) + QStringLiteral(" in ") + all));
        }
    }

    // A SOCKS proxy's credentials are read and decoded as for any other proxy: once, the
    // bytes as the environment holds them; a NUL among them leaves the value unused.
    void socksProxyCredentials_data() {
        QTest::addColumn<QByteArray>("value");  // {socks}: the proxy's port
        QTest::addColumn<bool>("used");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("password");
        QTest::newRow("written encoded twice") << QByteArray("socks5://u%2541:p%2541ss@127.0.0.1:{socks}") << true
                                               << QByteArray("u%41") << QByteArray("p%41ss");
        QTest::newRow("written encoded") << QByteArray("socks5h://me:p%41ss@127.0.0.1:{socks}") << true
                                         << QByteArray("me") << QByteArray("pAss");
        QTest::newRow("a byte outside UTF-8")
            << QByteArray("socks5://me:p\xe9ss@127.0.0.1:{socks}") << true << QByteArray("me") << QByteArray("p\xe9ss");
        QTest::newRow("a NUL written encoded")
            << QByteArray("socks5://me:a%00b@127.0.0.1:{socks}") << false << QByteArray() << QByteArray();
    }
    void socksProxyCredentials() {
        QFETCH(QByteArray, value);
        QFETCH(bool, used);
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, password);
        SocksProxy socks;
        value.replace("{socks}", QByteArray::number(socks.port()));
        const ProxyEnvironment environment({{"http_proxy", value}});
        BoundedFetch f;
        QByteArray body;
        const FetchResult r = fetch(f, QStringLiteral("http://127.0.0.1:%1/a.txt").arg(closedPort()), {}, &body);
        QCOMPARE(nameOf(r.end), nameOf(FetchResult::End::Failed));
        QVERIFY(r.proxyFailed);
        QCOMPARE(r.proxy.variable, QStringLiteral("http_proxy"));
        QCOMPARE(socks.asked, used);
        if (used) {
            QCOMPARE(socks.user, user);
            QCOMPARE(socks.password, password);
        } else {
            QCOMPARE(r.proxy.address, QString());
            QCOMPARE(r.networkError, QStringLiteral("该变量的值不是可用的代理服务器地址"));
        }
    }

    // The test's stand-in for a name server that cannot be reached: a name of
    // *.slow-lookup.test takes its time on the thread that looks it up, what libcurl
    // binds to included, while other names are looked up at once.
    void slowLookupStandsIn() {
        QVERIFY(slowlookup::inPlace());
        const int before = slowlookup::begun();
        std::atomic<int> failed{1};
        QElapsedTimer clock;
        clock.start();
        std::thread lookup([&failed] {
            addrinfo* found = nullptr;
            failed = getaddrinfo("updates.slow-lookup.test", "80", nullptr, &found);
            if (found) freeaddrinfo(found);
        });
        const auto end = [&lookup] {
            slowlookup::endAll();
            if (lookup.joinable()) lookup.join();
        };
        const auto ended = qScopeGuard(end);
        QTRY_COMPARE(slowlookup::begun(), before + 1);
        QTest::qWait(500);
        QCOMPARE(slowlookup::underWay(), 1);
        QElapsedTimer other;
        other.start();
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        QCOMPARE(getaddrinfo("localhost", "80", &hints, &found), 0);
        freeaddrinfo(found);
        QVERIFY(other.elapsed() < kHeldMs);  // not the stand-in's 30 s
        end();
        QCOMPARE(failed.load(), EAI_AGAIN);
        QVERIFY(clock.elapsed() >= 500);
        QCOMPARE(slowlookup::underWay(), 0);
    }

    // A name lookup that never comes back (the name server out of reach) holds neither
    // the window nor the fetch: the deadline ends the transfer in time, and a cancel or
    // the fetch's end returns at once, the lookup left behind.
    void slowNameLookup_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("way");  // deadline, cancel or delete
        const QString http = QStringLiteral("http://updates.slow-lookup.test/a.txt");
        const QString https = QStringLiteral("https://updates.slow-lookup.test/a.txt");
        QTest::newRow("deadline, http") << http << QByteArray("deadline");
        QTest::newRow("deadline, https") << https << QByteArray("deadline");
        QTest::newRow("cancel") << https << QByteArray("cancel");
        QTest::newRow("delete") << https << QByteArray("delete");
    }
    void slowNameLookup() {
        QFETCH(QString, address);
        QFETCH(QByteArray, way);
        const ProxyEnvironment direct;
        const Heartbeat heartbeat;
        shell::FetchLimits limits;
        limits.deadlineMs = way == "deadline" ? 1000 : 0;
        auto* f = new BoundedFetch;
        QPointer<BoundedFetch> alive(f);
        const auto gone = qScopeGuard([&alive] { delete alive.data(); });
        Reports reports(f);
        const int before = slowlookup::begun();
        reports.started();
        f->start(QUrl(address), limits);
        QTRY_VERIFY(slowlookup::begun() > before);
        QElapsedTimer call;
        if (way == "deadline") {
            QTRY_VERIFY_WITH_TIMEOUT(!reports.results.isEmpty(), 3000);
            QCOMPARE(reports.results.first().end, FetchResult::End::Deadline);
            QVERIFY2(byTheBound(reports.at.first(), limits.deadlineMs),
                     qPrintable(QStringLiteral("after %1 ms").arg(reports.at.first())));
            delete f;
        } else if (way == "cancel") {
            QTest::qWait(200);
            call.start();
            f->cancel();
            QVERIFY2(call.elapsed() < kHeldMs, qPrintable(QStringLiteral("cancel() took %1 ms").arg(call.elapsed())));
            QTest::qWait(300);
            QVERIFY(reports.results.isEmpty());
            delete f;
        } else {
            QTest::qWait(200);
            call.start();
            delete f;
            QVERIFY2(call.elapsed() < kHeldMs, qPrintable(QStringLiteral("delete took %1 ms").arg(call.elapsed())));
            QTest::qWait(300);
            QVERIFY(reports.results.isEmpty());
        }
        QVERIFY(!alive);
        QTRY_COMPARE(BoundedFetch::threadsAtWork(), 0);
        QCOMPARE(reports.results.size(), qsizetype(way == "deadline" ? 1 : 0));
        QVERIFY(heartbeat.longestGapMs() < kHeldMs);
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
        limits.maxBytes = 1024LL * 1024;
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

    // An answer other than 200 or a redirect ends once its head is in, whatever its body:
    // reported with its status and reason, nothing read of the body, nothing handed on,
    // and the server's flood stopped at what the sockets hold.
    void otherAnswerEndsWithItsHead_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("401") << 401 << QStringLiteral("Unauthorized");
        QTest::newRow("407") << 407 << QStringLiteral("Proxy Authentication Required");
        QTest::newRow("404") << 404 << QStringLiteral("Not Found");
        QTest::newRow("500") << 500 << QStringLiteral("Error");  // as the flood server words it
    }
    void otherAnswerEndsWithItsHead() {
        QFETCH(int, status);
        QFETCH(QString, reason);
        const ProxyEnvironment direct;
        FloodServer server;
        server.flood("/a.txt", status);
        shell::FetchLimits limits;
        limits.deadlineMs = 5000;
        BoundedFetch f;
        Reports reports(&f);
        int pieces = 0;
        reports.started();
        f.start(QUrl(server.baseAddress() + "a.txt"), limits, [&pieces](const QByteArray&, QString*) {
            ++pieces;
            return true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(!reports.results.isEmpty(), limits.deadlineMs + 3000);
        const FetchResult& r = reports.results.first();
        QCOMPARE(r.end, FetchResult::End::Status);
        QCOMPARE(r.status, status);
        QCOMPARE(r.reason, reason);
        QCOMPARE(r.received, qint64(0));
        QCOMPARE(f.received(), qint64(0));
        QCOMPARE(pieces, 0);
        // Reading the flood would run to the deadline.
        QVERIFY2(reports.at.first() < limits.deadlineMs,
                 qPrintable(QStringLiteral("after %1 ms").arg(reports.at.first())));
        QTRY_COMPARE(BoundedFetch::threadsAtWork(), 0);
        const support::AfterTheEnd after = support::watchAfterTheEnd(server, 300);
        QVERIFY2(after.openConnections == 0 && after.flooded == 0, qPrintable(after.text()));
        QVERIFY2(server.flooded() < kSocketsHold, qPrintable(QStringLiteral("%1 bytes flooded").arg(server.flooded())));
        QCOMPARE(reports.results.size(), qsizetype(1));
    }

    // A server keeps the connection open after a whole answer, for the next request; the
    // fetch closes it when its transfer has ended, after a redirect's hop too.
    void keptAliveConnectionIsClosed_data() {
        QTest::addColumn<FloodServer::Scheme>("scheme");
        QTest::addColumn<bool>("redirected");
        QTest::newRow("http") << FloodServer::Scheme::Http << false;
        QTest::newRow("https") << FloodServer::Scheme::Https << false;
        QTest::newRow("http, after a redirect") << FloodServer::Scheme::Http << true;
    }
    void keptAliveConnectionIsClosed() {
        QFETCH(FloodServer::Scheme, scheme);
        QFETCH(bool, redirected);
        const ProxyEnvironment direct;
        FloodServer server(scheme);
        const Trusting trusting(server.certificate());
        server.serve("/doc", "kept alive");
        server.redirect("/old", "/doc");
        BoundedFetch f;
        QByteArray body;
        const FetchResult r = fetch(f, server.baseAddress() + (redirected ? "old" : "doc"), {}, &body);
        QVERIFY2(r.end == FetchResult::End::Ok, qPrintable(r.networkError));
        QCOMPARE(body, QByteArray("kept alive"));
        QCOMPARE(r.redirects, redirected ? 1 : 0);
        QTRY_COMPARE(BoundedFetch::threadsAtWork(), 0);
        const support::AfterTheEnd after = support::watchAfterTheEnd(server, 300);
        QVERIFY2(after.openConnections == 0, qPrintable(after.text()));
    }

    // A transfer's thread counts as gone only once it has ended: what a test then reads
    // of the process (its threads, its heap) holds nothing of it. Read at once, again
    // and again, as the count falls to 0, each thread lingering a while between marking
    // itself done and its exit.
    void threadIsGoneWhenCountedGone() {
        const ProxyEnvironment direct;
        FloodServer server;
        server.serve("/doc", "short");
        QTRY_COMPARE(BoundedFetch::threadsAtWork(), 0);
        shell::testing::setLingerWhenDone(50);
        const auto lingerNoMore = qScopeGuard([] { shell::testing::setLingerWhenDone(0); });
        const int before = threadsOfTheProcess();
        for (int i = 0; i < 30; ++i) {
            BoundedFetch f;
            QByteArray body;
            const FetchResult r = fetch(f, server.baseAddress() + "doc", {}, &body);
            QVERIFY2(r.end == FetchResult::End::Ok, qPrintable(r.networkError));
            QElapsedTimer waited;
            waited.start();
            while (BoundedFetch::threadsAtWork() > 0 && waited.elapsed() < 10000) {
            }
            QCOMPARE(BoundedFetch::threadsAtWork(), 0);
            QCOMPARE(threadsOfTheProcess(), before);
        }
    }

    // The server of the row above keeps a connection open for a client that does, and
    // closes one whose answer says so.
    void serverKeepsConnectionsAlive_data() {
        QTest::addColumn<FloodServer::Connection>("connection");
        QTest::newRow("kept alive") << FloodServer::Connection::KeepAlive;
        QTest::newRow("closed") << FloodServer::Connection::Close;
    }
    void serverKeepsConnectionsAlive() {
        QFETCH(FloodServer::Connection, connection);
        FloodServer server;
        server.serve("/doc", "answer", connection);
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, quint16(server.port()));
        QVERIFY(client.waitForConnected(5000));
        for (int i = 0; i < 2; ++i) {
            client.write("GET /doc HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            QTRY_VERIFY(client.bytesAvailable() > 0 && client.peek(client.bytesAvailable()).endsWith("answer"));
            client.readAll();
            if (connection == FloodServer::Connection::Close) break;
        }
        QTest::qWait(300);
        if (connection == FloodServer::Connection::KeepAlive) {
            QCOMPARE(server.openConnections(), 1);
            client.close();
        } else {
            QTRY_COMPARE(client.state(), QAbstractSocket::UnconnectedState);
        }
        QTRY_COMPARE(server.openConnections(), 0);
    }

    // The sink and the handlers may start the fetch anew or end it: the new transfer gets
    // its own answer whole, none of the old one's pieces; and nothing is touched once the
    // fetch is gone.
    void handlersMayRestartOrEndTheFetch_data() {
        QTest::addColumn<QByteArray>("way");
        QTest::newRow("start anew from the sink") << QByteArray("start anew from the sink");
        QTest::newRow("deleteLater from the sink") << QByteArray("deleteLater from the sink");
        QTest::newRow("deleteLater from progress") << QByteArray("deleteLater from progress");
        QTest::newRow("delete from finished") << QByteArray("delete from finished");
    }
    void handlersMayRestartOrEndTheFetch() {
        QFETCH(QByteArray, way);
        const ProxyEnvironment direct;
        FloodServer server;  // every other path floods
        server.serve("/second", "the second answer");
        auto* f = new BoundedFetch;
        QPointer<BoundedFetch> alive(f);
        const auto gone = qScopeGuard([&alive] { delete alive.data(); });
        Reports reports(f);
        QByteArray second;
        int firstPieces = 0;
        int afterRestart = 0;
        const auto secondSink = [&second](const QByteArray& piece, QString*) {
            second += piece;
            return true;
        };
        const QString flood = server.baseAddress() + "flood";
        if (way == "delete from finished") {
            QObject::connect(f, &BoundedFetch::finished, f, [f] { delete f; });
            f->start(QUrl(server.baseAddress() + "second"), {}, secondSink);
        } else if (way == "deleteLater from progress") {
            QObject::connect(f, &BoundedFetch::progress, f, [f] { f->deleteLater(); });
            f->start(QUrl(flood), {}, [&firstPieces](const QByteArray&, QString*) { return ++firstPieces > 0; });
        } else {
            const bool restart = way == "start anew from the sink";
            f->start(QUrl(flood), {}, [&, f, restart](const QByteArray&, QString*) {
                if (++firstPieces > 1 && restart) ++afterRestart;
                if (firstPieces == 1) {
                    if (restart) f->start(QUrl(server.baseAddress() + "second"), {}, secondSink);
                    else f->deleteLater();
                }
                return true;
            });
        }
        if (way == "start anew from the sink") {
            QTRY_COMPARE(reports.results.size(), 1);
            const FetchResult& r = reports.results.first();
            QVERIFY2(r.end == FetchResult::End::Ok, qPrintable(r.networkError));
            QCOMPARE(r.url.path(), QStringLiteral("/second"));
            QCOMPARE(second, QByteArray("the second answer"));
            QCOMPARE(afterRestart, 0);
            delete f;
        } else {
            QTRY_VERIFY(!alive);
            if (way == "delete from finished") QCOMPARE(second, QByteArray("the second answer"));
            if (way == "deleteLater from the sink") QVERIFY(firstPieces > 0);
        }
        QVERIFY(!alive);
        QTRY_COMPARE(BoundedFetch::threadsAtWork(), 0);
        const support::AfterTheEnd after = support::watchAfterTheEnd(server, 300);
        QVERIFY2(after.openConnections == 0 && after.flooded == 0, qPrintable(after.text()));
        QCOMPARE(afterRestart, 0);
        QCOMPARE(reports.results.size(), qsizetype(way == "start anew from the sink" || way == "delete from finished"));
    }

    // Lookups left behind end with the tests: nothing of them is at work at the exit.
    void cleanupTestCase() {
        slowlookup::endAll();
        QTRY_COMPARE(slowlookup::underWay(), 0);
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
