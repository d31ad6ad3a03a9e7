#include <QtTest>

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "LoopbackServer.h"
#include "TestSigning.h"
#include "TestZip.h"
#include "UpdateFixture.h"
#include "platform/Settings.h"
#include "shell/frame/BoundedFetch.h"
#include "shell/frame/Shell.h"
#include "support/Drive.h"
#include "support/FloodServer.h"
#include "support/Heartbeat.h"
#include "support/SlowLookup.h"
#include "update/Digest.h"
#include "update/Inet.h"
#include "update/InfoPage.h"
#include "update/Register.h"
#include "update/StagedFile.h"
#include "update/StagedFileTesting.h"
#include "update/UpdateEnv.h"
#include "update/Wizard.h"
#include "update/frmOpenZIP.h"
#include "update/frmUpdate.h"
#include "update/frmUpdate1.h"

using update::registerUpdateScreens;

using update::frmUpdate1;

Q_DECLARE_METATYPE(support::FloodServer::EndlessHead)
Q_DECLARE_METATYPE(support::FloodServer::Tunnel)

namespace {

// Counts the events of one type that an object receives.
class Counting : public QObject {
public:
    Counting(QObject* watched, QEvent::Type type) : type_(type) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == type_) ++count;
        return false;
    }

private:
    QEvent::Type type_;
};
// Past this, the window was held by what it waited on: a held window shows as the stall
// it waits on (a proxy silent for 20 s, a 30 s lookup) or the heartbeat's 10 s watchdog,
// while a busy machine's scheduler takes a few hundred ms at most.
constexpr qint64 kHeldMs = 5000;

// Run as its own child by endDuringTheSyncLeavesNothing (before main, the variable naming
// a folder): a commit syncing for 10 s as the program ends. Prints the staged name.
constexpr int kChildSyncMs = 10000;
[[maybe_unused]] const bool g_endDuringTheSync = [] {
    const QString folder = qEnvironmentVariable("HRMS_TEST_END_DURING_SYNC");
    if (folder.isEmpty()) return false;
    update::testing::setSyncDelay(kChildSyncMs);
    update::StagedFile file(folder + QStringLiteral("/Fenwarel.zip"));
    if (!file.open() || !file.write("the new archive")) std::exit(2);
    file.commit();
    std::printf("%s\n", qPrintable(file.stagedName()));
    std::fflush(stdout);
    std::exit(0);  // the file as it is: no discard
}();
}  // namespace

class TestUpdateWizard : public QObject {
    Q_OBJECT

    QTemporaryDir config;
    LoopbackServer server;
    int ended = 0;
    QByteArray archive;  // the release the server offers

    QString caption(const QString& step) const {
        return "Brevantis " + QUrl(server.baseAddress()).authority() + QStringLiteral(" 【Fenwarel】 - ") + step;
    }
    static QList<int> redBars(const frmUpdate1* w) {
        QList<int> r;
        for (int i = 1; i <= 13; ++i)
            if (w->barColor(i) == QColor(255, 0, 0)) r << i;
        return r;
    }

    // Once: a whole update from the ordinary server, so that what the network and the
    // windows set up for good on their first use is not counted.
    void warmUp(const ProgramFolder& pf) {
        static bool warm = false;
        if (std::exchange(warm, true)) return;
        frmUpdate1* w = update::step2();
        w->cmdupdate->setEnabled(true);
        QSignalSpy finished(w, &frmUpdate1::downloadFinished);
        support::press(w->cmdupdate);
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(finished.first().first().toBool());
        QTRY_VERIFY(w->WebBrowser2->loaded());
        update::unloadWizard();
        QFile::remove(pf.archive());
    }

    // Puts the flood that the path's download meets behind the way: "straight" (a path
    // without an answer floods), a 302 to another path of the same server (absolute or
    // relative), a chain of ten 302s, a 302 whose own body never ends.
    static void floodBehind(support::FloodServer& flood, const QByteArray& path, const QByteArray& way) {
        const QByteArray there = "/elsewhere" + path;
        const QByteArray absolute = flood.baseAddress().toUtf8() + there.mid(1);
        if (way == "behind a 302") flood.redirect(path, absolute);
        if (way == "behind a relative 302") flood.redirect(path, there);
        if (way == "behind a chain of 302s") {
            flood.redirect(path, "/hop/1" + path);
            for (int i = 1; i < 10; ++i)
                flood.redirect("/hop/" + QByteArray::number(i) + path, "/hop/" + QByteArray::number(i + 1) + path);
            flood.redirect("/hop/10" + path, absolute);
        }
        if (way == "behind a 302 that floods") flood.redirect(path, there, true);
    }

    // The four downloads of an update and the caps they are cut at.
    static QMap<QByteArray, QPair<QByteArray, qint64>> capped() {
        return {{"archive", {LoopbackServer::kArchive, qint64(4) * 1024 * 1024}},
                {"digest", {LoopbackServer::kDigest, update::kSmallFileMaxBytes}},
                {"signature", {LoopbackServer::kSignature, update::kSmallFileMaxBytes}},
                {"information page", {LoopbackServer::kInformationPage, update::kInfoPageMaxBytes}}};
    }

    // A server from a process of its own with the release on it (the path's download
    // left to the test), trusted over https; the wizard set to use it.
    void releaseOn(support::FloodServer& flood, const QByteArray& except) {
        const QByteArray digestFile = LoopbackServer::digestFileOf(archive);
        const QMap<QByteArray, QByteArray> release{
            {LoopbackServer::kArchive, archive},
            {LoopbackServer::kDigest, digestFile},
            {LoopbackServer::kSignature, testsigning::signatureFileOf(digestFile)},
            {LoopbackServer::kInformationPage, "<html><body>release-notes-marker</body></html>"}};
        for (auto it = release.cbegin(); it != release.cend(); ++it)
            if (it.key() != except) flood.serve(it.key(), it.value());
        shell::BoundedFetch::setTrustedCertificates(flood.certificate());
        settings::setValue("Update/BaseAddress", flood.baseAddress());
    }

    // Presses Download on step 2, then either closes the wizard after a second (which
    // must return at once, end the program and report nothing, not even afterMs later)
    // or waits for the download to fail; took runs from the press.
    struct Watched {
        QElapsedTimer took;
        qint64 endedMs = -1;
    };
    Watched downloadWatched(bool closed, int afterMs = 0) {
        Watched watched;
        frmUpdate1* w = update::step2();
        w->cmdupdate->setEnabled(true);
        QSignalSpy finished(w, &frmUpdate1::downloadFinished);
        watched.took.start();
        support::press(w->cmdupdate);
        if (closed) {
            QTest::qWait(1000);
            QElapsedTimer closing;
            closing.start();
            w->close();
            const qint64 closeMs = closing.elapsed();
            qInfo("closing took %lld ms", closeMs);
            [&] {
                QVERIFY2(closeMs < kHeldMs, qPrintable(QString::number(closeMs)));
                QCOMPARE(ended, 1);
            }();
            QTest::qWait(afterMs);
            [&] { QCOMPARE(finished.size(), 0); }();
        } else {
            [&] {
                QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
                watched.endedMs = watched.took.elapsed();
                qInfo("the download ended after %lld ms", watched.endedMs);
                QVERIFY(!finished.first().first().toBool());
            }();
        }
        return watched;
    }

    // Presses Download against a server whose download of the path (capped at cap, one
    // byte past it read at most) ends in a refusal that says said: the wizard goes on
    // without the information page, and stops with a message for any other. held: the
    // heap's peak above the start; after: what happened once it had ended, the wizard
    // still open; tookMs: from the press to the refusal.
    void refusedDownload(support::FloodServer& flood, const QByteArray& path, qint64 cap, const QString& said,
                         RecordingPrompt& prompt, const ProgramFolder& pf, qint64* held, bool* busied,
                         support::AfterTheEnd* after, qint64* tookMs = nullptr) {
        std::optional<support::HeapPeak> peak(std::in_place);
        std::optional<support::BusyAtTheFlood> busy(std::in_place, flood);
        frmUpdate1* w = update::step2();
        w->cmdupdate->setEnabled(true);
        QSignalSpy finished(w, &frmUpdate1::downloadFinished);
        QElapsedTimer took;
        took.start();
        support::press(w->cmdupdate);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        const bool ok = finished.first().first().toBool();
        if (path == LoopbackServer::kInformationPage) {
            QTRY_VERIFY_WITH_TIMEOUT(!w->WebBrowser2->failure().isEmpty(), 20000);
            if (tookMs) *tookMs = took.elapsed();
            QVERIFY2(w->WebBrowser2->received() <= cap + 1, qPrintable(QString::number(w->WebBrowser2->received())));
            QVERIFY2(w->WebBrowser2->failure().contains(said), qPrintable(w->WebBrowser2->failure()));
            QVERIFY(ok);
            QCOMPARE(pf.read("Fenwarel.zip"), archive);
        } else {
            QTRY_VERIFY(w->WebBrowser2->loaded());
            QVERIFY(!ok);
            if (tookMs) *tookMs = took.elapsed();
            QCOMPARE(prompt.messages.size(), 1);
            QVERIFY2(prompt.lastText().contains(said), qPrintable(prompt.lastText()));
            QVERIFY2(w->Inet1->received() <= cap + 1, qPrintable(QString::number(w->Inet1->received())));
            QVERIFY(!QFileInfo::exists(pf.archive()));
        }
        *held = peak->aboveStart();
        *busied = busy->happened();
        peak.reset();
        busy.reset();
        if (after) *after = support::watchAfterTheEnd(flood);
        update::unloadWizard();
    }

private slots:
    void initTestCase() {
        qputenv("HRMS_CONFIG", QFile::encodeName(config.filePath("hrms.ini")));
        QVERIFY(server.start());
        settings::setValue("Update/BaseAddress", server.baseAddress());
        shell::endProgramHook() = [this] { ++ended; };
    }
    void cleanupTestCase() { shell::endProgramHook() = nullptr; }
    void init() {
        ended = 0;
        archive = zipBytes({fileEntry("hrms", standinRelease("NEW")), fileEntry("readme.txt", "new readme")});
        server.serveRelease("1.1.2", archive, "release-notes-marker", LoopbackServer::digestFileOf(archive));
        server.setRoute(LoopbackServer::kSignature,
                        {200, testsigning::signatureFileOf(LoopbackServer::digestFileOf(archive)), "text/plain"});
        settings::setValue("Update/PublicKey", testsigning::publicKey());
        server.requests.clear();
        // What a test that failed half-way may have left.
        settings::setValue("Update/BaseAddress", server.baseAddress());
        settings::setValue("Update/MaxArchiveMB", "");
        update::setTransferTimeoutMs(30000);
        update::setMaxArchiveBytes(0);
        update::setTransferDeadlineMs(0);
        shell::BoundedFetch::setTrustedCertificates({});
    }
    void cleanup() { update::unloadWizard(); }

    void firstStepLoads() {
        ProgramFolder pf;
        update::frmUpdate* w = update::step1();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), caption(QStringLiteral("第一步骤")));
        QCOMPARE(w->Connectionstatus->text(), QString("Connecting..."));
        QVERIFY(w->cmdCloseUpdate->isVisible() && w->cmdCloseUpdate->isEnabled());
        QVERIFY(!w->cmdNext->isEnabled());
        QVERIFY(w->UpdateYes->isHidden());
        QVERIFY(w->UpdateTimer->isActive());
        QCOMPARE(w->UpdateTimer->interval(), 1);
        QCOMPARE(w->WebBrowser2->address(), QUrl(server.baseAddress() + "Soft/UpdateInfo/Fenwarel/index.asp"));
        QTRY_VERIFY(w->WebBrowser2->toPlainText().contains("release-notes-marker"));
    }

    void pageLinksOpenInTheWebBrowser() {
        RecordingPrompt prompt;
        update::InfoPage* page = update::step1()->WebBrowser2;
        emit page->anchorClicked(QUrl("../../../download/Fenwarel.zip"));
        emit page->anchorClicked(QUrl("file:///etc/passwd"));  // not a web address: ignored
        const QStringList opened{"xdg-open", server.baseAddress() + "download/Fenwarel.zip"};
        QCOMPARE(prompt.startedPrograms, QList<QStringList>{opened});
    }

    // The page cannot make the program read a file of this computer (a device file
    // such as /dev/zero would be read without end); a picture inside the page shows.
    void pageReadsNoLocalFile() {
        QTemporaryDir dir;
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(dir.filePath("a.png")));
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && red.save(&buffer, "PNG"));
        const QUrl local = QUrl::fromLocalFile(dir.filePath("a.png"));
        const QUrl inside("data:image/png;base64," + QString::fromLatin1(png.toBase64()));
        update::InfoPage page;
        page.setHtml("<img src=\"" + local.toString() + "\"><img src=\"" + inside.toString() + "\">");
        page.resize(200, 200);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QVariant read = page.document()->resource(QTextDocument::ImageResource, local);
        QVERIFY(read.value<QImage>().isNull() && read.value<QPixmap>().isNull() && read.toByteArray().isEmpty());
        QVERIFY(!page.document()->resource(QTextDocument::ImageResource, inside).value<QImage>().isNull());
    }

    void connectionProgressEnablesNextOnFiftiethTick() {
        update::frmUpdate* w = update::step1();
        for (int i = 0; i < 49; ++i) w->UpdateTimer_Timer();
        QCOMPARE(w->UpdateStatus->value(), 98);
        QVERIFY(!w->cmdNext->isEnabled());
        QVERIFY(w->UpdateTimer->isActive());
        w->UpdateTimer_Timer();
        QCOMPARE(w->UpdateStatus->value(), 100);
        QVERIFY(w->cmdNext->isEnabled());
        QVERIFY(!w->UpdateTimer->isActive());
        QVERIFY(w->UpdateYes->isVisible());
        QCOMPARE(w->Connectionstatus->text(), QStringLiteral("连接已建立！"));
    }

    void interruptStopsTheProgress() {
        update::frmUpdate* w = update::step1();
        for (int i = 0; i < 10; ++i) w->UpdateTimer_Timer();
        support::press(w->cmdCloseUpdate);
        QCOMPARE(w->UpdateStatus->value(), 0);
        QVERIFY(!w->UpdateTimer->isActive());
        QCOMPARE(w->Connectionstatus->text(), QStringLiteral("网络已中断！"));
        QVERIFY(w->isVisible());  // Exit stays the way out
        QVERIFY(!w->cmdNext->isEnabled());
        QCOMPARE(ended, 0);
    }

    void everyWayOutEndsTheProgram_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("step 1 Exit") << "exit1";
        QTest::newRow("step 1 closed") << "close1";
        QTest::newRow("step 2 Exit, nothing running") << "exit2";
        QTest::newRow("step 2 closed") << "close2";
        QTest::newRow("step 3 closed") << "close3";
    }
    void everyWayOutEndsTheProgram() {
        QFETCH(QString, way);
        RecordingPrompt prompt;
        QWidget* w = way.endsWith('1')   ? static_cast<QWidget*>(update::step1())
                     : way.endsWith('2') ? static_cast<QWidget*>(update::step2())
                                         : static_cast<QWidget*>(update::step3());
        w->show();
        if (way == "exit1") support::press(update::loadedStep1()->cmdCancel);
        else if (way == "exit2") support::press(update::loadedStep2()->cmdCancel);
        else w->close();
        QCOMPARE(ended, 1);
        QVERIFY(prompt.messages.isEmpty());
        if (way == "exit1") {
            QVERIFY(w->isHidden());
            QVERIFY(!update::loadedStep1()->UpdateTimer->isActive());
        }
    }

    void sweepStaysBelowTheEnd() {
        frmUpdate1* w = update::step2();
        QList<int> shown;
        for (int i = 0; i < 100; ++i) {
            w->Timer2_Timer();
            shown << w->UpdateStatus->paced();
        }
        QCOMPARE(shown.first(), 2);
        QCOMPARE(shown[47], 96);
        QCOMPARE(shown[48], 2);
        QCOMPARE(*std::max_element(shown.begin(), shown.end()), 96);
    }

    // The sweep moves the bar every millisecond, far more often than a screen shows: the
    // bar takes each value at once but is drawn at most once a frame, with the latest.
    void sweptBarIsDrawnOnceAFrame() {
        frmUpdate1* w = update::step2();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::qWait(50);  // the first drawing done, and the frame after it
        Counting drawn(w->UpdateStatus, QEvent::Paint);
        for (int i = 1; i <= 100; ++i) {
            w->UpdateStatus->pace(i);
            QCOMPARE(w->UpdateStatus->paced(), i);
        }
        QTRY_COMPARE(w->UpdateStatus->value(), 100);
        QTest::qWait(50);
        QVERIFY2(drawn.count <= 2, qPrintable(QString::number(drawn.count)));
        QVERIFY(drawn.count >= 1);
    }

    // A value set through QProgressBar itself, as any of its users may, stands over a paced
    // one still waiting for its frame; accessibility, the property and the bar agree.
    void valueSetThroughTheBarStands() {
        frmUpdate1* w = update::step2();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QProgressBar* bar = w->UpdateStatus;
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(bar);
        QVERIFY(shown && shown->valueInterface());
        const auto agree = [&](int value) {
            QTest::qWait(100);  // frames pass
            QCOMPARE(shown->valueInterface()->currentValue().toInt(), value);
            QCOMPARE(bar->property("value").toInt(), value);
            QCOMPARE(bar->value(), value);
            QCOMPARE(w->UpdateStatus->paced(), value);
        };
        for (int i = 20; i <= 60; ++i) w->UpdateStatus->pace(i);  // 20 drawn, 60 waiting
        bar->setValue(10);
        agree(10);
        if (QTest::currentTestFailed()) return;
        for (int i = 30; i <= 50; ++i) w->UpdateStatus->pace(i);
        bar->reset();
        agree(-1);
    }

    void chaseRunsAlongTheBars() {
        frmUpdate1* w = update::step2();
        QCOMPARE(redBars(w), QList<int>{});
        w->Timer1_Timer();
        QCOMPARE(redBars(w), QList<int>{2});
        QCOMPARE(w->image2Picture(), QString("Image4"));
        for (int i = 2; i <= 12; ++i) w->Timer1_Timer();
        QCOMPARE(redBars(w), QList<int>{13});
        w->Timer1_Timer();  // 13th
        QCOMPARE(redBars(w), QList<int>{1});
        QCOMPARE(w->image2Picture(), QString("Image3"));
        QCOMPARE(w->chasePosition(), 0);
        w->Timer1_Timer();  // 14th
        QCOMPARE(redBars(w), QList<int>{2});
        QCOMPARE(w->image2Picture(), QString("Image4"));
    }

    void download_data() {
        QTest::addColumn<QString>("serve");
        QTest::addColumn<QString>("said");  // empty: the download succeeds
        QTest::newRow("completes") << "release"
                                   << "";
        QTest::newRow("no archive on the server") << "no archive" << QStringLiteral("下载更新文件失败");
        QTest::newRow("short download") << "short" << QStringLiteral("应为");
        // Without a length, how many bytes came is all there is to say.
        QTest::newRow("short download without a length") << "short chunked" << QStringLiteral("字节后连接就断开了");
        QTest::newRow("server error") << "error" << QStringLiteral("服务器的回答是 500 Error");
        QTest::newRow("server silent") << "silent" << QStringLiteral("连接超时");
        QTest::newRow("no digest") << "no digest" << QStringLiteral("无法取得更新文件的 SHA-256 校验值");
        // The error page is not the digest, nor counted against the digest's cap.
        QTest::newRow("no digest, a large error page") << "404 page" << QStringLiteral("服务器的回答是 404 Not Found");
        QTest::newRow("digest does not match") << "wrong digest" << QStringLiteral("校验值不符");
        QTest::newRow("digest unreadable") << "bad digest" << QStringLiteral("格式不正确");
        QTest::newRow("no signature") << "no signature" << QStringLiteral("无法取得更新文件的签名");
        QTest::newRow("signature of other bytes") << "wrong signature" << QStringLiteral("不是发布者的签名");
        QTest::newRow("signature unreadable") << "bad signature" << QStringLiteral("不是发布者的签名");
        QTest::newRow("key setting unreadable") << "bad key" << QStringLiteral("不是 Ed25519 公钥");
        QTest::newRow("endless body") << "endless" << QStringLiteral("超过允许的大小");
        QTest::newRow("announced too long") << "too long" << QStringLiteral("超过允许的大小");
        QTest::newRow("endless digest") << "endless digest" << QStringLiteral("超过允许的大小");
        QTest::newRow("endless information page") << "endless page"
                                                  << "";
        QTest::newRow("dripping server") << "drip" << QStringLiteral("超过了允许的时间");
        QTest::newRow("redirect to another server") << "redirect" << QStringLiteral("转向了另一个服务器");
    }
    void download() {
        QFETCH(QString, serve);
        QFETCH(QString, said);
        ProgramFolder pf;
        // A longer archive from an earlier attempt.
        const QByteArray earlier(archive.size() * 2, 'z');
        pf.write("Fenwarel.zip", earlier);
        RecordingPrompt prompt;
        LoopbackServer::Route r;
        r.body = archive;
        if (serve == "no archive") server.removeRoute(LoopbackServer::kArchive);
        if (serve == "error") r.status = 500;
        if (serve == "short") r.mode = LoopbackServer::Mode::Short;
        if (serve == "short chunked") r.mode = LoopbackServer::Mode::ShortChunked;
        if (serve == "silent") {
            r.mode = LoopbackServer::Mode::Hang;
            update::setTransferTimeoutMs(300);
        }
        if (serve == "endless") {
            r.mode = LoopbackServer::Mode::Endless;
            update::setMaxArchiveBytes(qint64(1024) * 1024);
        }
        if (serve == "too long") update::setMaxArchiveBytes(archive.size() - 1);
        if (serve == "drip") {
            r.mode = LoopbackServer::Mode::Drip;
            update::setTransferDeadlineMs(500);
        }
        if (serve == "redirect") {
            r.status = 302;
            r.location = QUrl(server.baseAddress())
                             .resolved(QUrl("download/Fenwarel.zip"))
                             .toString()
                             .replace("127.0.0.1", "localhost")
                             .toUtf8();
        }
        const bool archiveRoute = serve == "error" || serve == "short" || serve == "short chunked" ||
                                  serve == "silent" || serve == "endless" || serve == "drip" || serve == "redirect";
        if (archiveRoute) server.setRoute(LoopbackServer::kArchive, r);
        if (serve == "no signature") server.removeRoute(LoopbackServer::kSignature);
        if (serve == "wrong signature")
            server.setRoute(LoopbackServer::kSignature, {200, testsigning::signatureFileOf("other"), "text/plain"});
        if (serve == "bad signature") server.setRoute(LoopbackServer::kSignature, {200, "!!\n", "text/plain"});
        if (serve == "bad key") settings::setValue("Update/PublicKey", "AAAA");
        if (serve == "no digest") server.removeRoute(LoopbackServer::kDigest);
        if (serve == "404 page")
            server.setRoute(LoopbackServer::kDigest, {404, QByteArray(100 * 1024, 'x'), "text/html"});
        if (serve == "wrong digest")
            server.setRoute(LoopbackServer::kDigest, {200, LoopbackServer::digestFileOf("other"), "text/plain"});
        if (serve == "bad digest") server.setRoute(LoopbackServer::kDigest, {200, "not a digest\n", "text/plain"});
        if (serve == "endless digest") {
            server.setRoute(LoopbackServer::kDigest, {200, {}, "text/plain", LoopbackServer::Mode::Endless});
            update::setTransferDeadlineMs(3000);  // only the size stops it in time
        }
        if (serve == "endless page") {
            LoopbackServer::Route page;
            page.contentType = "text/html";
            page.mode = LoopbackServer::Mode::Endless;
            server.setRoute(LoopbackServer::kInformationPage, page);
            update::setTransferDeadlineMs(3000);
        }

        frmUpdate1* w = update::step2();
        w->show();
        w->cmdupdate->setEnabled(true);
        QSignalSpy finished(w, &frmUpdate1::downloadFinished);
        support::press(w->cmdupdate);
        QCOMPARE(w->Dw_Url, server.baseAddress() + "download/Fenwarel.zip");
        QCOMPARE(w->Label2->text(),
                 QStringLiteral("请稍候...当我们下载并更新您的相应软件......这个过程应该不会超过几分钟..."));
        QCOMPARE(w->Label3->text(), QStringLiteral("请等待,正在下载更新..."));
        QVERIFY(w->Timer1->isActive() && w->Timer2->isActive());
        QVERIFY(w->Inet1->StillExecuting());
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(!w->Timer1->isActive() && !w->Timer2->isActive());

        if (said.isEmpty()) {
            QVERIFY(finished.first().first().toBool());
            QVERIFY2(prompt.messages.isEmpty(), qPrintable(prompt.texts().join('\n')));
            QCOMPARE(pf.read("Fenwarel.zip"), archive);  // exactly the new bytes
            QCOMPARE(w->verifiedDigest(), update::sha256Hex(archive));
            QCOMPARE(w->UpdateStatus->value(), 100);
            QCOMPARE(w->Welcometext->text(), QStringLiteral("完成..."));
            QCOMPARE(w->Label3->text(), QStringLiteral("下载完成"));
            QCOMPARE(w->Label6->text(), QStringLiteral("您已成功下载了此更新的文件") + pf.path() +
                                            QStringLiteral("/Fenwarel.zip 请稍候，我们会自动安装这个软件 "));
            QVERIFY(w->cmdFin->isEnabled());
            QVERIFY(!w->cmdCancel->isEnabled());
            QVERIFY(!w->cmdupdate->isEnabled());
            if (serve == "endless page") {
                // Cut at its cap, before the deadline: the wizard goes on without it.
                QTRY_VERIFY(!w->WebBrowser2->failure().isEmpty());
                QVERIFY2(w->WebBrowser2->failure().contains(QStringLiteral("超过允许的大小")),
                         qPrintable(w->WebBrowser2->failure()));
                QVERIFY(!w->WebBrowser2->loaded());
                QVERIFY(w->WebBrowser2->toPlainText().isEmpty());
            }
        } else {
            QVERIFY(!finished.first().first().toBool());
            QCOMPARE(prompt.messages.size(), 1);
            QVERIFY2(prompt.lastText().contains(said), qPrintable(prompt.lastText()));
            QCOMPARE(prompt.messages.first().icon, ui::Icon::Exclamation);
            QCOMPARE(pf.read("Fenwarel.zip"), earlier);  // nothing written
            QVERIFY(w->verifiedDigest().isEmpty());
            QVERIFY(!w->cmdFin->isEnabled());  // step 3 is not offered
            QVERIFY(w->cmdupdate->isEnabled());
            QVERIFY(w->cmdCancel->isEnabled());
            QCOMPARE(w->UpdateStatus->value(), 0);
        }
        QTest::qWait(50);  // a frame or two: the sweep's last value does not come back
        QCOMPARE(w->UpdateStatus->value(), said.isEmpty() ? 100 : 0);
        QCOMPARE(ended, 0);
    }

    // A disk slow to sync the archive holds no window: the archive takes its name, and
    // the wizard says it is done, only once the sync is over, the window answering all
    // along. Cancel (answered Yes) or closing the wizard during the sync returns at once and
    // leaves neither the new archive nor its staged file; its thread ends by itself, and
    // nothing more is told.
    void slowSyncHoldsNoWindow_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("to the end") << "end";
        QTest::newRow("cancelled during the sync") << "cancel";
        QTest::newRow("closed during the sync") << "close";
    }
    void slowSyncHoldsNoWindow() {
        QFETCH(QString, way);
        ProgramFolder pf;
        RecordingPrompt prompt;
        warmUp(pf);
        const QByteArray earlier(archive.size() * 2, 'z');
        pf.write("Fenwarel.zip", earlier);
        const QMap<QString, QByteArray> before = pf.snapshot();
        QTRY_COMPARE(update::StagedFile::threadsAtWork(), 0);
        constexpr int kSyncMs = 2000;
        update::testing::setSyncDelay(kSyncMs);
        const auto undo = qScopeGuard([] { update::testing::setSyncDelay(0); });

        frmUpdate1* w = update::step2();
        w->show();
        w->cmdupdate->setEnabled(true);
        QSignalSpy finished(w, &frmUpdate1::downloadFinished);
        QElapsedTimer took;  // from the press
        qint64 namedMs = -1;
        QTimer named;
        QObject::connect(&named, &QTimer::timeout, [&] {
            if (namedMs < 0 && pf.read("Fenwarel.zip") == archive) namedMs = took.elapsed();
        });
        qint64 finishedMs = -1;
        bool namedAtTheEnd = false;
        bool finishOffered = false;
        const QObject watching;  // the watchers go with this test's locals
        connect(w, &frmUpdate1::downloadFinished, &watching, [&] {
            finishedMs = took.elapsed();
            namedAtTheEnd = pf.read("Fenwarel.zip") == archive;
            finishOffered = w->cmdFin->isEnabled();
        });
        // Halfway through the sync: the earlier archive, the staged file beside it.
        bool halfway = false;
        QTimer half;
        half.setSingleShot(true);
        QObject::connect(&half, &QTimer::timeout, [&] {
            halfway = finished.isEmpty() && !w->cmdFin->isEnabled() && pf.read("Fenwarel.zip") == earlier &&
                      pf.snapshot().size() == before.size() + 1;
        });
        const support::Heartbeat heartbeat;
        took.start();
        named.start(10);
        half.start(kSyncMs / 2);
        support::press(w->cmdupdate);
        if (way == "end") {
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kSyncMs + kHeldMs);
            QVERIFY2(heartbeat.longestGapMs() < kSyncMs / 2, "the window waited on the sync");
            QVERIFY2(prompt.messages.isEmpty(), qPrintable(prompt.texts().join('\n')));
            QVERIFY(finished.first().first().toBool());
            QVERIFY(halfway);
            qInfo("named after %lld ms, finished after %lld ms", namedMs, finishedMs);
            QVERIFY2(namedMs >= kSyncMs, qPrintable(QString::number(namedMs)));
            QVERIFY2(finishedMs >= kSyncMs, qPrintable(QString::number(finishedMs)));
            QVERIFY(namedAtTheEnd && finishOffered);
            QCOMPARE(pf.read("Fenwarel.zip"), archive);
            QCOMPARE(pf.snapshot().size(), before.size());
            QTRY_COMPARE(update::StagedFile::threadsAtWork(), 0);
            return;
        }
        QTRY_COMPARE(update::StagedFile::threadsAtWork(), 1);  // the sync has begun
        QCOMPARE(pf.snapshot().size(), before.size() + 1);     // the staged file
        prompt.answers << ui::Answer::Yes;
        QElapsedTimer ending;
        ending.start();
        if (way == "cancel") support::press(w->cmdCancel);
        else w->close();
        const qint64 endingMs = ending.elapsed();
        QVERIFY2(endingMs < kSyncMs / 2, qPrintable(QString::number(endingMs)));
        QCOMPARE(ended, 1);
        QVERIFY(w->isHidden());
        QCOMPARE(prompt.texts(), way == "cancel" ? QStringList{QStringLiteral("您确定要取消更新...")} : QStringList{});
        QCOMPARE(pf.snapshot().keys(), before.keys());  // at once: the staged file's name is gone
        QTRY_COMPARE_WITH_TIMEOUT(update::StagedFile::threadsAtWork(), 0, kSyncMs + kHeldMs);
        QTest::qWait(100);  // what the thread might have posted is delivered
        QCOMPARE(pf.snapshot().keys(), before.keys());
        QCOMPARE(pf.read("Fenwarel.zip"), earlier);
        QCOMPARE(namedMs, qint64(-1));
        QCOMPARE(finished.size(), 0);
        QCOMPARE(prompt.messages.size(), way == "cancel" ? 1 : 0);
        QVERIFY2(heartbeat.longestGapMs() < kSyncMs / 2, "the window waited on the sync");
    }

    // The archive that cannot be synced or named is refused like any other that cannot be
    // saved: nothing of it stays, and the folder's archive stays as it was.
    void unsavedArchiveLeavesTheOldOne_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("the sync fails") << "sync";
        QTest::newRow("the name is a folder's") << "rename";
    }
    void unsavedArchiveLeavesTheOldOne() {
        QFETCH(QString, way);
        ProgramFolder pf;
        RecordingPrompt prompt;
        if (way == "sync") pf.write("Fenwarel.zip", "earlier");
        else pf.write("Fenwarel.zip/inside", "earlier");
        const QMap<QString, QByteArray> before = pf.snapshot();
        update::testing::setSyncError(way == "sync" ? EIO : 0);
        const auto undo = qScopeGuard([] { update::testing::setSyncError(0); });
        frmUpdate1* w = update::step2();
        w->cmdupdate->setEnabled(true);
        QSignalSpy finished(w, &frmUpdate1::downloadFinished);
        support::press(w->cmdupdate);
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(!finished.first().first().toBool());
        QCOMPARE(prompt.messages.size(), 1);
        const QString said = QStringLiteral("无法保存更新文件：") + pf.archive() + QStringLiteral("（") +
                             qt_error_string(way == "sync" ? EIO : EISDIR) + QStringLiteral("）");
        QCOMPARE(prompt.lastText(), said);
        QCOMPARE(pf.snapshot(), before);
        QVERIFY(w->verifiedDigest().isEmpty());
        QVERIFY(!w->cmdFin->isEnabled() && w->cmdupdate->isEnabled());
    }

    // A commit still syncing as the program ends: its staged file loses its name as the
    // program ends, neither name is left, and the end waits a moment for the thread, not
    // for the sync.
    void endDuringTheSyncLeavesNothing() {
        QTemporaryDir folder;
        {
            QFile f(folder.filePath("Fenwarel.zip"));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("earlier") == 7);
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HRMS_TEST_END_DURING_SYNC", folder.path());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer took;
        took.start();
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(3 * kChildSyncMs));
        const qint64 tookMs = took.elapsed();
        qInfo("the program ended after %lld ms", tookMs);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QString staged = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
        QVERIFY2(staged.startsWith(folder.filePath("Fenwarel.zip.")), qPrintable(staged));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Fenwarel.zip"});
        QFile f(folder.filePath("Fenwarel.zip"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("earlier"));
        QVERIFY2(tookMs < kChildSyncMs, qPrintable(QString::number(tookMs)));
    }

    // A server that sends without end as fast as it can, from a process of its own: each
    // download stops at its cap (the archive's set in the settings), reading at most one
    // byte past it, and the program holds a few buffers' worth meanwhile, and nothing of
    // it afterwards; whether the flood comes straight or behind redirects on the same
    // server, over http or https. The program is busy for a moment as the flood starts,
    // so what the transfer may take from the socket meanwhile, it takes. Over https the
    // download is also watched once it has ended: its connection closed, and nothing of
    // it using the processor or memory.
    void floodIsCutAtItsCap_data() {
        QTest::addColumn<QByteArray>("flooded");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<QByteArray>("way");  // how the flood is reached (floodBehind)
        QTest::addColumn<bool>("https");
        QTest::addColumn<bool>("watched");
        const auto downloads = capped();
        const auto rows = [&downloads](const QList<QByteArray>& ways, bool https, bool watched) {
            for (const QByteArray& way : ways)
                for (auto it = downloads.cbegin(); it != downloads.cend(); ++it)
                    QTest::newRow((it.key() + ", " + way + (https ? ", over https" : "")).constData())
                        << it.value().first << it.value().second << way << https << watched;
        };
        rows(
            {"straight", "behind a 302", "behind a relative 302", "behind a chain of 302s", "behind a 302 that floods"},
            false, false);
        rows({"straight", "behind a 302"}, true, true);
    }
    void floodIsCutAtItsCap() {
        QFETCH(QByteArray, flooded);
        QFETCH(qint64, cap);
        QFETCH(QByteArray, way);
        QFETCH(bool, https);
        QFETCH(bool, watched);
        ProgramFolder pf;
        RecordingPrompt prompt;
        warmUp(pf);
        support::FloodServer flood(https ? support::FloodServer::Scheme::Https : support::FloodServer::Scheme::Http);
        QVERIFY(!flood.baseAddress().isEmpty());
        releaseOn(flood, flooded);
        floodBehind(flood, flooded, way);
        settings::setValue("Update/MaxArchiveMB", "4");
        update::setTransferDeadlineMs(10000);  // only the cap stops a flood in time

        // What the program holds meanwhile: pages and buffers, not the flood.
        const qint64 start = support::heapInUse();
        qint64 held = 0;
        bool busied = false;
        support::AfterTheEnd after;
        refusedDownload(flood, flooded, cap, QStringLiteral("超过允许的大小"), prompt, pf, &held, &busied,
                        watched ? &after : nullptr);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(busied);
        QVERIFY(flood.flooded() > 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Read once the transfer's thread is gone, its own allocations with it.
        QTRY_COMPARE(shell::BoundedFetch::threadsAtWork(), 0);
        const qint64 kept = support::heapInUse() - start;
        settings::setValue("Update/MaxArchiveMB", "");
        settings::setValue("Update/BaseAddress", server.baseAddress());
        constexpr qint64 kHeld = 12LL * 1024 * 1024;
        QVERIFY2(held < kHeld, qPrintable(QStringLiteral("%1 bytes held").arg(held)));
        QVERIFY2(kept < qint64(256) * 1024, qPrintable(QStringLiteral("%1 bytes kept").arg(kept)));
        if (watched) QVERIFY2(after.quiet(), qPrintable(after.text()));
    }

    // An answer other than 200 whose body never ends (an error, or a request for
    // credentials the program does not give) ends each download once its head is in: the
    // message names the status, nothing of the body is read or counted as downloaded
    // (the archive's cap is the default 512 MB, which reading would reach), and nothing
    // of it goes on afterwards.
    void errorAnswerEndsWithItsHead_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("https");
        const auto downloads = capped();
        const QList<QPair<int, QString>> answers{{401, "401 Unauthorized"},
                                                 {407, "407 Proxy Authentication Required"},
                                                 {404, "404 Not Found"},
                                                 {500, "500 Error"}};
        for (auto it = downloads.cbegin(); it != downloads.cend(); ++it) {
            for (const auto& [status, said] : answers)
                QTest::newRow((it.key() + ", " + QByteArray::number(status)).constData())
                    << it.value().first << status << said << false;
            QTest::newRow((it.key() + ", 401, over https").constData())
                << it.value().first << 401 << QStringLiteral("401 Unauthorized") << true;
        }
    }
    void errorAnswerEndsWithItsHead() {
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(QString, said);
        QFETCH(bool, https);
        ProgramFolder pf;
        RecordingPrompt prompt;
        warmUp(pf);
        support::FloodServer flood(https ? support::FloodServer::Scheme::Https : support::FloodServer::Scheme::Http);
        QVERIFY(!flood.baseAddress().isEmpty());
        releaseOn(flood, path);
        flood.flood(path, status);
        update::setTransferDeadlineMs(10000);
        qint64 held = 0;
        bool busied = false;
        support::AfterTheEnd after;
        qint64 tookMs = 0;
        // Nothing of the body counts: at most 0 bytes received.
        refusedDownload(flood, path, -1, QStringLiteral("服务器的回答是 ") + said, prompt, pf, &held, &busied, &after,
                        &tookMs);
        QVERIFY(!QTest::currentTestFailed());
        settings::setValue("Update/BaseAddress", server.baseAddress());
        // With the head: reading the body would run to the cap or the 10 s deadline.
        QVERIFY2(tookMs < 5000, qPrintable(QStringLiteral("%1 ms").arg(tookMs)));
        QVERIFY2(after.quiet(), qPrintable(after.text()));
    }

    // A proxy of the environment that refuses the tunnel holds no window: however the
    // refusal's body comes (without end, a petabyte, dribbled), each download ends once
    // the proxy's head is in, the message naming the proxy, its variable and its answer;
    // a head without end is cut at the header cap. A proxy that does not answer at all
    // ends the archive and the information page by the time-out without data, and
    // closing the wizard during its silence returns at once. The window's timers run all
    // along, and nothing of the transfers is left afterwards.
    void stallingProxyHoldsNoWindow_data() {
        QTest::addColumn<support::FloodServer::Tunnel>("tunnel");
        QTest::addColumn<bool>("closed");  // the wizard closed after a second
        QTest::addColumn<QString>("said");
        using Tunnel = support::FloodServer::Tunnel;
        const QString refused =
            QStringLiteral("拒绝了到 127.0.0.1 的连接，它的回答是 407 Proxy Authentication Required");
        QTest::newRow("endless 407") << Tunnel::RefusedEndless << false << refused;
        QTest::newRow("407 of a petabyte") << Tunnel::RefusedHugeLength << false << refused;
        QTest::newRow("dribbled 407") << Tunnel::RefusedDribbled << false << refused;
        QTest::newRow("407 whose head never ends")
            << Tunnel::RefusedHeadEndless << false << QStringLiteral("对连接请求的回答（407）超过了允许的大小");
        QTest::newRow("silent proxy") << Tunnel::Silent << false << QStringLiteral("连接超时");
        QTest::newRow("silent proxy, closed") << Tunnel::Silent << true << QString();
    }
    void stallingProxyHoldsNoWindow() {
        QFETCH(support::FloodServer::Tunnel, tunnel);
        QFETCH(bool, closed);
        QFETCH(QString, said);
        ProgramFolder pf;
        RecordingPrompt prompt;
        warmUp(pf);
        support::FloodServer target(support::FloodServer::Scheme::Https);
        support::FloodServer proxy;
        QVERIFY(!target.baseAddress().isEmpty() && !proxy.baseAddress().isEmpty());
        releaseOn(target, {});
        proxy.tunnels(tunnel);
        constexpr int kQuietMs = 2000;
        update::setTransferTimeoutMs(kQuietMs);
        update::setTransferDeadlineMs(20000);
        const bool timedOut = tunnel == support::FloodServer::Tunnel::Silent;
        {
            const support::ProxyEnvironment environment({{"https_proxy", proxy.baseAddress().toUtf8()}});
            const support::Heartbeat heartbeat;
            const Watched watched = downloadWatched(closed, kQuietMs + 500);  // past where the time-out would come
            QVERIFY(!QTest::currentTestFailed());
            if (!closed) {
                frmUpdate1* w = update::step2();
                QTRY_VERIFY_WITH_TIMEOUT(!w->WebBrowser2->failure().isEmpty(), 10000);
                const qint64 pageMs = watched.took.elapsed();
                qInfo("information page ended after %lld ms: %s", pageMs, qPrintable(prompt.lastText()));
                // By the time-out; or with the proxy's head, long before the 20 s that its
                // dribbled body or the deadline would take.
                const qint64 byMs = timedOut ? kQuietMs + kHeldMs : kHeldMs;
                QVERIFY2(watched.endedMs < byMs && (!timedOut || watched.endedMs >= kQuietMs - 50),
                         qPrintable(QString::number(watched.endedMs)));
                QVERIFY2(pageMs < byMs, qPrintable(QString::number(pageMs)));
                // Refused by the proxy, or timed out through it: the proxy is named either way.
                const QString named = proxy.baseAddress() + (timedOut ? QStringLiteral("，取自环境变量 https_proxy")
                                                                      : QStringLiteral("（取自环境变量 https_proxy"));
                QVERIFY2(prompt.lastText().contains(said) && prompt.lastText().contains(named),
                         qPrintable(prompt.lastText()));
                QVERIFY2(w->WebBrowser2->failure().contains(named), qPrintable(w->WebBrowser2->failure()));
            }
            QVERIFY(heartbeat.longestGapMs() < kHeldMs);
        }
        update::unloadWizard();
        QTRY_COMPARE(shell::BoundedFetch::threadsAtWork(), 0);
        const support::AfterTheEnd after = support::watchAfterTheEnd(proxy);
        QVERIFY2(after.quiet(), qPrintable(after.text()));
        settings::setValue("Update/BaseAddress", server.baseAddress());
    }

    // An update server whose name takes 30 s to look up holds no window: the download
    // ends at its deadline, within half a second of it, and closing the wizard during
    // the lookup returns at once; the window's timers run all along.
    void slowLookupHoldsNoWindow_data() {
        QTest::addColumn<bool>("closed");
        QTest::newRow("to the deadline") << false;
        QTest::newRow("closed after a second") << true;
    }
    void slowLookupHoldsNoWindow() {
        QFETCH(bool, closed);
        ProgramFolder pf;
        RecordingPrompt prompt;
        warmUp(pf);
        settings::setValue("Update/BaseAddress", QStringLiteral("https://updates") + slowlookup::kSuffix + "/");
        constexpr int kDeadlineMs = 1500;
        update::setTransferDeadlineMs(kDeadlineMs);
        {
            const support::Heartbeat heartbeat;
            const Watched watched = downloadWatched(closed);
            QVERIFY(!QTest::currentTestFailed());
            QVERIFY(slowlookup::underWay() >= 1);  // the lookup still waits
            if (!closed) {
                QVERIFY2(watched.endedMs >= kDeadlineMs - 50 && watched.endedMs < kDeadlineMs + kHeldMs,
                         qPrintable(QString::number(watched.endedMs)));
                QVERIFY2(prompt.lastText().contains(QStringLiteral("下载超过了允许的时间")),
                         qPrintable(prompt.lastText()));
            }
            QVERIFY(heartbeat.longestGapMs() < kHeldMs);
        }
        slowlookup::endAll();
        update::unloadWizard();
        settings::setValue("Update/BaseAddress", server.baseAddress());
        QTRY_COMPARE(shell::BoundedFetch::threadsAtWork(), 0);
    }

    // A server whose identity cannot be verified, or a proxy that is down, is not trusted,
    // cannot reach the server or is written so that it does not parse, is named for what
    // it is, in the program's words, libcurl's after them; a proxy's credentials never
    // show, in the box nor on the information page.
    void unverifiedServerIsNamed_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("said");  // %1: the proxy's port
        QTest::newRow("not trusted") << "untrusted"
                                     << QStringLiteral("无法验证更新服务器的身份：它的证书不是由受信任的机构签发的（");
        QTest::newRow("made for another host")
            << "other host" << QStringLiteral("无法验证更新服务器的身份：它的证书是为另一个主机签发的（");
        QTest::newRow("expired") << "expired" << QStringLiteral("无法验证更新服务器的身份：它的证书已过期或尚未生效（");
        QTest::newRow("TLS older than 1.2")
            << "old" << QStringLiteral("无法验证更新服务器的身份：它只支持比 TLS 1.2 更旧的协议（");
        QTest::newRow("proxy down")
            << "proxy down"
            << QStringLiteral("下载更新文件失败：无法连接代理服务器 http://127.0.0.1:%1（取自环境变量 https_proxy）（");
        QTest::newRow("an https proxy not trusted")
            << "proxy untrusted"
            << QStringLiteral("下载更新文件失败：无法验证代理服务器 https://127.0.0.1:%1（取自环境变量 https_proxy）"
                              "的身份：它的证书不是由受信任的机构签发的（");
        QTest::newRow("a proxy that cannot reach the server")
            << "proxy without server"
            << QStringLiteral("下载更新文件失败：代理服务器 http://127.0.0.1:%1（取自环境变量 https_proxy）"
                              "无法连接到 127.0.0.1，它的回答是 502 Bad Gateway");
        QTest::newRow("a proxy's own 407 over http")
            << "proxy 407"
            << QStringLiteral("下载更新文件失败：代理服务器 http://127.0.0.1:%1（取自环境变量 http_proxy）"
                              "要求验证身份，它的回答是 407 Proxy Authentication Required：");
        QTest::newRow("a proxy with a long password that does not parse")
            << "proxy unparsed"
            << QStringLiteral("下载更新文件失败：无法连接环境变量 https_proxy 所设的代理服务器（该变量的值不是可用的"
                              "代理服务器地址）");
        QTest::newRow("a proxy with a long password, down")
            << "proxy long password"
            << QStringLiteral("下载更新文件失败：无法连接代理服务器 http://127.0.0.1:%1（取自环境变量 https_proxy）（");
        QTest::newRow("a proxy with credentials libcurl does not speak")
            << "proxy ftp" << QStringLiteral("代理服务器 ftp://127.0.0.1:%1（取自环境变量 https_proxy）");
    }
    void unverifiedServerIsNamed() {
        QFETCH(QString, way);
        QFETCH(QString, said);
        ProgramFolder pf;
        RecordingPrompt prompt;
        warmUp(pf);
        support::FloodServer::Options options;
        options.scheme = support::FloodServer::Scheme::Https;
        if (way == "other host") options.certifiedHost = "updates.example";
        options.expired = way == "expired";
        options.oldProtocol = way == "old";
        support::FloodServer target(options);
        QVERIFY(!target.baseAddress().isEmpty());
        releaseOn(target, {});
        if (way == "untrusted") shell::BoundedFetch::setTrustedCertificates({});
        QTcpServer gone;  // a port nothing listens on once it is closed
        QVERIFY(gone.listen(QHostAddress::LocalHost));
        const int gonePort = gone.serverPort();
        const QByteArray goneAt = "127.0.0.1:" + QByteArray::number(gonePort);
        gone.close();
        // Past what libcurl's words hold (255 bytes), in letters no word of its has.
        QByteArray longSecret;
        for (int i = 0; i < 300; ++i) longSecret += char('a' + (i * 7 + i / 26) % 26);
        support::FloodServer proxy(way == "proxy untrusted" ? support::FloodServer::Scheme::Https
                                                            : support::FloodServer::Scheme::Http);
        proxy.tunnels(support::FloodServer::Tunnel::Open);
        const QByteArray proxyAt = "127.0.0.1:" + QByteArray::number(proxy.port());
        QList<std::pair<const char*, QByteArray>> proxies;
        if (way == "proxy down") {
            said = said.arg(gonePort);
            proxies.append({"https_proxy", "http://" + goneAt});
        } else if (way == "proxy untrusted") {
            said = said.arg(proxy.port());
            proxies.append({"https_proxy", "https://" + proxyAt});
        } else if (way == "proxy without server") {
            said = said.arg(proxy.port());
            proxies.append({"https_proxy", "http://" + proxyAt});
            settings::setValue("Update/BaseAddress", "https://" + goneAt + "/");
        } else if (way == "proxy 407") {
            said = said.arg(proxy.port());
            proxies.append({"http_proxy", "http://" + proxyAt});
            const QByteArray base = "http://updates.example/";
            proxy.flood(base + QByteArray(LoopbackServer::kArchive).mid(1), 407);
            settings::setValue("Update/BaseAddress", QString::fromLatin1(base));
        } else if (way == "proxy unparsed") {
            proxies.append({"https_proxy", "http://me:" + longSecret + "@127.0.0.1:99999"});
        } else if (way == "proxy long password") {
            said = said.arg(gonePort);
            proxies.append({"https_proxy", "http://me:" + longSecret + '@' + goneAt});
        } else if (way == "proxy ftp") {
            said = said.arg(gonePort);
            proxies.append({"https_proxy", "ftp://me:s3cret@" + goneAt});
        }
        const support::ProxyEnvironment environment(proxies);
        frmUpdate1* w = update::step2();
        w->cmdupdate->setEnabled(true);
        QSignalSpy finished(w, &frmUpdate1::downloadFinished);
        support::press(w->cmdupdate);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!w->WebBrowser2->failure().isEmpty(), 20000);
        settings::setValue("Update/BaseAddress", server.baseAddress());
        QVERIFY(!finished.first().first().toBool());
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY2(prompt.lastText().contains(said), qPrintable(prompt.lastText()));
        for (const QString& shown :
             {prompt.lastText(), w->Label6->text(), w->WebBrowser2->failure(), w->WebBrowser2->toPlainText()}) {
            QVERIFY2(!shown.contains("s3cret") && !shown.contains("me:"), qPrintable(shown));
            for (qsizetype i = 0; i + 8 <= longSecret.size(); ++i)
                QVERIFY2(!shown.contains(QLatin1String(longSecret.mid(i, 8))), qPrintable(shown));
        }
        QVERIFY(!QFileInfo::exists(pf.archive()));
    }

    // A head that does not end (a redirect's Location without a line end, header lines
    // without end, a Location of 64 MB) is cut at once at the header cap: each download
    // says so well before its deadline, the program holds a few buffers' worth, and once
    // it has ended its connection is closed and nothing of it goes on.
    void endlessHeadIsCut_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<support::FloodServer::EndlessHead>("head");
        QTest::addColumn<bool>("https");
        using Head = support::FloodServer::EndlessHead;
        const QList<QPair<QByteArray, Head>> heads{{"a Location without a line end", Head::LocationWithoutEnd},
                                                   {"header lines without end", Head::LinesWithoutEnd},
                                                   {"a Location of 64 MB", Head::HugeLocation}};
        const auto downloads = capped();
        for (const auto& [name, head] : heads) {
            for (auto it = downloads.cbegin(); it != downloads.cend(); ++it)
                QTest::newRow((it.key() + ", " + name).constData()) << it.value().first << head << false;
            QTest::newRow(("archive, " + name + ", over https").constData())
                << QByteArray(LoopbackServer::kArchive) << head << true;
        }
    }
    void endlessHeadIsCut() {
        QFETCH(QByteArray, path);
        QFETCH(support::FloodServer::EndlessHead, head);
        QFETCH(bool, https);
        ProgramFolder pf;
        RecordingPrompt prompt;
        warmUp(pf);
        support::FloodServer flood(https ? support::FloodServer::Scheme::Https : support::FloodServer::Scheme::Http);
        QVERIFY(!flood.baseAddress().isEmpty());
        releaseOn(flood, path);
        flood.endlessHead(path, head);
        update::setTransferDeadlineMs(30000);  // the header cap ends it long before
        qint64 held = 0;
        bool busied = false;
        support::AfterTheEnd after;
        qint64 cap = 0;
        for (const auto& download : capped())
            if (download.first == path) cap = download.second;
        refusedDownload(flood, path, cap, QStringLiteral("头部超过了允许的大小"), prompt, pf, &held, &busied, &after);
        QVERIFY(!QTest::currentTestFailed());
        // The program was busy as a head without end started, and took what came meanwhile.
        if (head != support::FloodServer::EndlessHead::HugeLocation) QVERIFY(busied);
        settings::setValue("Update/BaseAddress", server.baseAddress());
        QVERIFY2(held < 12LL * 1024 * 1024, qPrintable(QStringLiteral("%1 bytes held").arg(held)));
        QVERIFY2(after.quiet(), qPrintable(after.text()));
    }

    // The archive behind redirects: the downloads follow them themselves, one request a
    // hop, within the hop limit (50), to the same scheme, host and port alone, never to
    // an address that is not http or https, without reading a redirect's own body; a 3xx
    // without a place to go is an answer like any other.
    void redirectsOfTheArchive_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("hops");             // redirects before the location
        QTest::addColumn<QByteArray>("location");  // {base}, {port}, {file} filled in
        QTest::addColumn<bool>("endless");         // the first redirect's body never ends
        QTest::addColumn<int>("delayMs");          // each redirect comes this late
        QTest::addColumn<int>("deadlineMs");       // the transfer deadline; 0: the setting's
        QTest::addColumn<QString>("said");         // empty: the download succeeds
        const auto row = [](const char* name, int status, int hops, const QByteArray& location, const QString& said,
                            bool endless = false, int delayMs = 0, int deadlineMs = 0) {
            QTest::newRow(name) << status << hops << location << endless << delayMs << deadlineMs << said;
        };
        const QByteArray real = "/real/Fenwarel.zip";
        const QString refused = QStringLiteral("转向了另一个服务器");
        const QString tooMany = QStringLiteral("超过了 50 次");
        const QString notWeb = QStringLiteral("不是 http 或 https 的地址");
        row("301", 301, 1, real, "");
        row("302", 302, 1, real, "");
        row("303", 303, 1, real, "");
        row("307", 307, 1, real, "");
        row("308", 308, 1, real, "");
        row("absolute location", 302, 1, "{base}real/Fenwarel.zip", "");
        row("relative location", 302, 1, "../real/Fenwarel.zip", "");
        row("a 302 whose own body never ends", 302, 1, real, "", true);
        row("50 redirects", 302, 50, real, "");
        row("51 redirects", 302, 51, real, tooMany);
        row("a redirect to itself", 302, 1, LoopbackServer::kArchive, tooMany);
        row("to another host", 302, 1, "http://localhost:{port}/real/Fenwarel.zip", refused);
        row("to another port", 302, 1, "http://127.0.0.1:1/real/Fenwarel.zip", refused);
        row("to https", 302, 1, "https://127.0.0.1:{port}/real/Fenwarel.zip", refused);
        row("to a file of this computer", 302, 1, "file://{file}", notWeb);
        row("to a file after a hop", 302, 2, "file://{file}", notWeb);
        row("302 without a location", 302, 1, {}, QStringLiteral("服务器的回答是 302"));
        // Each hop well within the deadline, all of them together past it.
        row("hops slower together than the deadline", 302, 10, real, QStringLiteral("超过了允许的时间"), false, 150,
            1000);
    }
    void redirectsOfTheArchive() {
        QFETCH(int, status);
        QFETCH(int, hops);
        QFETCH(QByteArray, location);
        QFETCH(bool, endless);
        QFETCH(int, delayMs);
        QFETCH(int, deadlineMs);
        QFETCH(QString, said);
        update::setTransferDeadlineMs(deadlineMs);
        ProgramFolder pf;
        RecordingPrompt prompt;
        warmUp(pf);
        const QByteArray earlier(archive.size() * 2, 'z');
        pf.write("Fenwarel.zip", earlier);
        pf.write("local/Fenwarel.zip", archive);  // what a file: address would read

        support::FloodServer server;
        QVERIFY(!server.baseAddress().isEmpty());
        const QByteArray digestFile = LoopbackServer::digestFileOf(archive);
        server.serve("/real/Fenwarel.zip", archive);
        server.serve(LoopbackServer::kDigest, digestFile);
        server.serve(LoopbackServer::kSignature, testsigning::signatureFileOf(digestFile));
        server.serve(LoopbackServer::kInformationPage, "<html><body>release-notes-marker</body></html>");
        location.replace("{base}", server.baseAddress().toUtf8());
        location.replace("{port}", QByteArray::number(QUrl(server.baseAddress()).port()));
        location.replace("{file}", QFile::encodeName(pf.path("local/Fenwarel.zip")));
        QByteArray from = LoopbackServer::kArchive;
        for (int i = 1; i < hops; ++i) {
            const QByteArray next = "/hop/" + QByteArray::number(i);
            server.redirect(from, next, endless && i == 1, status, delayMs);
            from = next;
        }
        server.redirect(from, location, endless && hops == 1, status, delayMs);
        settings::setValue("Update/BaseAddress", server.baseAddress());

        bool ok = false;
        qint64 held = 0;
        {
            support::HeapPeak peak;
            frmUpdate1* w = update::step2();
            w->cmdupdate->setEnabled(true);
            QSignalSpy finished(w, &frmUpdate1::downloadFinished);
            support::press(w->cmdupdate);
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
            ok = finished.first().first().toBool();
            held = peak.aboveStart();
            update::unloadWizard();
        }
        settings::setValue("Update/BaseAddress", this->server.baseAddress());
        QVERIFY2(held < 12LL * 1024 * 1024, qPrintable(QStringLiteral("%1 bytes held").arg(held)));
        if (said.isEmpty()) {
            QVERIFY2(ok && prompt.messages.isEmpty(), qPrintable(prompt.texts().join('\n')));
            QCOMPARE(pf.read("Fenwarel.zip"), archive);
        } else {
            QVERIFY(!ok);
            QCOMPARE(prompt.messages.size(), 1);
            QVERIFY2(prompt.lastText().contains(said), qPrintable(prompt.lastText()));
            QCOMPARE(pf.read("Fenwarel.zip"), earlier);
        }
    }

    // A genuine release of about 100 MB behind a 302, from a server in a process of its
    // own that sends as fast as the socket takes it: downloaded, verified and installed
    // whole while the program holds a few buffers' worth; over http with the maker's key,
    // and over https without one (the wizard's path where no key is set).
    void largeReleaseBehindARedirectIsInstalled_data() {
        QTest::addColumn<bool>("https");
        QTest::newRow("http, signed") << false;
        QTest::newRow("https, no key") << true;
    }
    void largeReleaseBehindARedirectIsInstalled() {
        QFETCH(bool, https);
        ProgramFolder pf;
        RecordingPrompt prompt;
        warmUp(pf);
        QTemporaryDir made;
        const QString zipFile = made.filePath("Fenwarel.zip");
        constexpr qsizetype kLarge = qsizetype(100) * 1024 * 1024;
        QByteArray dataDigest;
        {
            // Bytes that do not compress, stored as they are.
            QByteArray data(kLarge, Qt::Uninitialized);
            QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);
            dataDigest = update::sha256Hex(data);
            ZipEntry big = fileEntry("data.bin", data);
            big.stored = true;
            QVERIFY(writeZip(zipFile, {fileEntry("hrms", standinRelease("NEW")), big}));
        }
        QVERIFY(QFileInfo(zipFile).size() > kLarge);
        const QByteArray digestFile = update::sha256HexOfFile(zipFile) + "  Fenwarel.zip\n";

        support::FloodServer server(https ? support::FloodServer::Scheme::Https : support::FloodServer::Scheme::Http);
        QVERIFY(!server.baseAddress().isEmpty());
        shell::BoundedFetch::setTrustedCertificates(server.certificate());
        if (https) settings::setValue("Update/PublicKey", "");
        server.serveFile("/release/1.1.2/Fenwarel.zip", zipFile);
        server.redirect(LoopbackServer::kArchive, "/release/1.1.2/Fenwarel.zip");
        server.serve(LoopbackServer::kDigest, digestFile);
        server.serve(LoopbackServer::kSignature, testsigning::signatureFileOf(digestFile));
        server.serve(LoopbackServer::kInformationPage, "<html><body>release-notes-marker</body></html>");
        settings::setValue("Update/BaseAddress", server.baseAddress());

        qint64 held = 0;
        {
            support::HeapPeak peak;
            frmUpdate1* w = update::step2();
            w->cmdupdate->setEnabled(true);
            QSignalSpy finished(w, &frmUpdate1::downloadFinished);
            support::press(w->cmdupdate);
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 120000);
            QVERIFY2(finished.first().first().toBool(), qPrintable(prompt.texts().join('\n')));
            support::press(w->cmdFin);
            update::frmOpenZIP* s3 = update::loadedStep3();
            QVERIFY(s3 && s3->cmdOK->isEnabled());
            support::press(s3->cmdOK);
            held = peak.aboveStart();
            update::unloadWizard();
        }
        settings::setValue("Update/BaseAddress", this->server.baseAddress());
        QVERIFY2(prompt.messages.isEmpty(), qPrintable(prompt.texts().join('\n')));
        QCOMPARE(prompt.startedPrograms, QList<QStringList>{{pf.program()}});
        QCOMPARE(update::sha256HexOfFile(pf.path("data.bin")), dataDigest);
        QCOMPARE(pf.run(pf.program()), QString("NEW"));
        QVERIFY(!QFileInfo::exists(pf.archive()));
        QVERIFY2(held < 12LL * 1024 * 1024, qPrintable(QStringLiteral("%1 bytes held").arg(held)));
    }

    // Without the maker's key, an update server reached over plain http is refused
    // before anything is fetched; over https the download goes ahead.
    void withoutKeyOnlyHttpsIsAccepted() {
        ProgramFolder pf;
        RecordingPrompt prompt;
        settings::setValue("Update/PublicKey", "");
        frmUpdate1* w = update::step2();
        w->show();
        w->cmdupdate->setEnabled(true);
        server.requests.clear();
        support::press(w->cmdupdate);
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY2(prompt.lastText().contains("https"), qPrintable(prompt.lastText()));
        QVERIFY(!w->Inet1->StillExecuting());
        QVERIFY(server.requests.isEmpty());
        QVERIFY(!w->cmdFin->isEnabled());

        update::unloadWizard();
        settings::setValue("Update/BaseAddress", "https://127.0.0.1:1/");
        w = update::step2();
        w->cmdupdate->setEnabled(true);
        support::press(w->cmdupdate);
        QCOMPARE(prompt.messages.size(), 1);  // no refusal: the download started
        QCOMPARE(w->Dw_Url, QString("https://127.0.0.1:1/download/Fenwarel.zip"));
        w->Inet1->Cancel();
        settings::setValue("Update/BaseAddress", server.baseAddress());
    }

    void noUpdateServerIsSaid() {
        ProgramFolder pf;
        RecordingPrompt prompt;
        settings::setValue("Update/BaseAddress", "");
        frmUpdate1* w = update::step2();
        w->cmdupdate->setEnabled(true);
        QSignalSpy finished(w, &frmUpdate1::downloadFinished);
        support::press(w->cmdupdate);
        QTRY_COMPARE(finished.size(), 1);
        settings::setValue("Update/BaseAddress", server.baseAddress());
        QCOMPARE(prompt.texts(), QStringList{QStringLiteral("下载更新文件失败：没有设置更新服务器的地址。")});
        QVERIFY(!w->cmdFin->isEnabled());
        QVERIFY(!QFileInfo::exists(pf.archive()));
    }

    void exitDuringDownloadAsks() {
        ProgramFolder pf;
        RecordingPrompt prompt;
        LoopbackServer::Route r;
        r.mode = LoopbackServer::Mode::Hang;
        server.setRoute(LoopbackServer::kArchive, r);
        frmUpdate1* w = update::step2();
        w->show();
        w->cmdupdate->setEnabled(true);
        support::press(w->cmdupdate);
        QTRY_VERIFY(server.requests.contains(LoopbackServer::kArchive));

        prompt.answers << ui::Answer::No;
        support::press(w->cmdCancel);
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages.first().text, QStringLiteral("您确定要取消更新..."));
        QCOMPARE(prompt.messages.first().buttons, ui::Buttons::YesNo);
        QCOMPARE(prompt.messages.first().icon, ui::Icon::None);
        QVERIFY(prompt.messages.first().title.isEmpty());  // the application title
        QCOMPARE(ended, 0);
        QVERIFY(w->isVisible());
        QVERIFY(w->Inet1->StillExecuting());

        prompt.answers << ui::Answer::Yes;
        support::press(w->cmdCancel);
        QCOMPARE(ended, 1);
        QVERIFY(w->isHidden());
        QVERIFY(!w->Inet1->StillExecuting());
        QVERIFY(!QFileInfo::exists(pf.archive()));
    }

    void wholeWizardStartsTheNewProgram() {
        ProgramFolder pf;
        StartingPrompt prompt;
        shell::updateWizardLauncher() = nullptr;
        registerUpdateScreens();
        QVERIFY(shell::updateWizardLauncher());
        shell::updateWizardLauncher()();

        update::frmUpdate* s1 = update::loadedStep1();
        QVERIFY(s1 && s1->isVisible());
        QTRY_VERIFY(s1->cmdNext->isEnabled());  // the paced progress has run to its end
        QCOMPARE(s1->UpdateStatus->value(), 100);
        support::press(s1->cmdNext);

        frmUpdate1* s2 = update::loadedStep2();
        QVERIFY(s2 && s2->isVisible());
        QVERIFY(s1->isHidden());
        QCOMPARE(s1->UpdateStatus->value(), 0);
        QCOMPARE(s2->windowTitle(), caption(QStringLiteral("第二步骤")));
        QVERIFY(!s2->cmdFin->isEnabled());
        QTRY_VERIFY(s2->WebBrowser2->toPlainText().contains("release-notes-marker"));
        support::press(s2->cmdupdate);
        QTRY_VERIFY(s2->cmdFin->isEnabled());
        QCOMPARE(pf.read("Fenwarel.zip"), archive);
        support::press(s2->cmdFin);

        update::frmOpenZIP* s3 = update::loadedStep3();
        QVERIFY(s3 && s3->isVisible());
        QVERIFY(s2->isHidden());
        QCOMPARE(s2->UpdateStatus->value(), 0);
        QCOMPARE(s3->windowTitle(), caption(QStringLiteral("第三步骤")));
        QVERIFY(s3->cmdOK->isEnabled());
        support::press(s3->cmdOK);

        QVERIFY2(prompt.messages.isEmpty(), qPrintable(prompt.texts().join('\n')));
        QCOMPARE(prompt.startedPrograms, QList<QStringList>{{pf.program()}});
        QTRY_COMPARE(pf.read("started.txt"), QByteArray("NEW"));
        QCOMPARE(ended, 1);
        QVERIFY(s3->isHidden());
        QCOMPARE(pf.run(pf.path("hrms.exec")), QString("OLD"));
        QCOMPARE(pf.read("readme.txt"), QByteArray("new readme"));
        QVERIFY(!QFileInfo::exists(pf.archive()));
        QVERIFY(server.requests.contains(LoopbackServer::kDigest));
        shell::updateWizardLauncher() = nullptr;
    }
};

QTEST_MAIN(TestUpdateWizard)
#include "test_update_wizard.moc"
