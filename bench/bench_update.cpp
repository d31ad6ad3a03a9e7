// The update wizard's download against servers that send much: a signed release
// archive of many megabytes, and an archive that never ends, sent as fast as the socket
// takes it (refused at the size cap). The wizard is measured as a user has it: its
// window shown, Update pressed, its timers, progress bar and labels running and drawn
// while the archive comes. The archive goes to its file as it arrives, so the process
// stays small whatever the archive's size or the server's speed; printed: time,
// throughput, the peak resident memory above the start (VmHWM) and the most heap held
// above the start (without the sanitizer's quarantine of freed blocks), for each; and
// the longest the window's event loop was held, during the transfer and at its end
// (from the archive's end to the wizard's word: the digest, the signature, the archive
// synced and named).
// The signed archive's time is set beside two transfers from the same server that do
// the same work, round by round in turn, the median of each: a bare libcurl transfer
// (to a file, hashed as it comes, synced at the end), and the command-line programs one
// after the other (curl -s -o FILE, openssl dgst -sha256 FILE, sync FILE) when they are
// installed.
//
//   bench_update [archive MB] [cap MB] [rounds]     (defaults 1024, 512 and 3)

#include <curl/curl.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "BenchKit.h"
#include "TestSigning.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "shell/frame/Shell.h"
#include "support/FloodServer.h"
#include "update/Inet.h"
#include "update/UpdateEnv.h"
#include "update/Wizard.h"
#include "update/frmUpdate1.h"

namespace {

// Answers every message with its first button, shows nothing.
class SilentPrompt : public ui::Prompt {
public:
    ui::Answer message(const QString&, ui::Buttons b, ui::Icon, const QString&) override {
        return b == ui::Buttons::YesNo || b == ui::Buttons::YesNoCancel ? ui::Answer::Yes : ui::Answer::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    bool openDocument(const QString&, bool) override { return false; }
    bool startProgram(const QString&, const QStringList&) override { return false; }
    void setBusy(bool) override {}
};

// The peak resident memory of the process in kB, and its reset.
long peakKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}
long currentKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

constexpr qint64 kBlock = 64LL * 1024;

// The archive's bytes: a block that changes with its number, so the digest covers
// every one.
QByteArray block(qint64 n) {
    QByteArray b(kBlock, '\0');
    quint64 x = 0x9E3779B97F4A7C15ULL ^ quint64(n);
    for (qint64 i = 0; i < kBlock; i += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        memcpy(b.data() + i, &x, 8);
    }
    return b;
}

// Serves the release from its own thread: the archive is made block by block as the
// socket takes it, so the server holds little itself.
class Server : public QObject {
public:
    qint64 blocks = 0;  // the archive's size in blocks; 0: an archive without end
    QByteArray digestFile;
    QByteArray signatureFile;
    quint16 port = 0;

    void start() {
        server_.listen(QHostAddress::LocalHost, 0);
        port = server_.serverPort();
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

private:
    void answer(QTcpSocket* s) {
        const QByteArray request = s->property("request").toByteArray() + s->readAll();
        s->setProperty("request", request);
        if (!request.contains("\r\n\r\n") || s->property("answered").toBool()) return;
        s->setProperty("answered", true);
        const QByteArray path = request.left(request.indexOf("\r\n")).split(' ').value(1);
        const auto small = [s](const QByteArray& body) {
            s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                     "\r\nConnection: close\r\n\r\n" + body);
            s->disconnectFromHost();
        };
        if (path.endsWith(".sha256")) return small(digestFile);
        if (path.endsWith(".sig")) return small(signatureFile);
        if (!path.endsWith("Fenwarel.zip")) {
            s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\n";
        if (blocks > 0) head += "Content-Length: " + QByteArray::number(blocks * kBlock) + "\r\n";
        s->write(head + "Connection: close\r\n\r\n");
        auto next = std::make_shared<qint64>(0);
        const auto feed = [this, s, next] {
            while (s->bytesToWrite() < 4 * kBlock && (blocks == 0 || *next < blocks)) s->write(block((*next)++));
            if (blocks > 0 && *next >= blocks && s->bytesToWrite() == 0) s->disconnectFromHost();
        };
        connect(s, &QTcpSocket::bytesWritten, s, feed);
        feed();
    }
    QTcpServer server_{this};  // a child, so it moves to the server's thread
};

struct Run {
    bool ok = false;
    double seconds = 0;
    long peakAboveStartKb = 0;
    long afterKb = 0;
    qint64 heldBytes = 0;
    double transferHoldMs = 0;  // the window's event loop held longest while the archive came
    double endHoldMs = 0;       // ... from the archive's end to downloadFinished
};

// Beats every 2 ms in the window's thread: the longest gap between beats, before the
// archive's end and after it, is the longest the event loop was held then.
class Holds {
public:
    Holds() {
        beat_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&beat_, &QTimer::timeout, &beat_, [this] { beat(); });
    }
    void start() {
        clock_.start();
        last_ = 0;
        mark_ = -1;
        beat_.start(2);
    }
    void archiveEnded() {
        if (mark_ >= 0) return;
        mark_ = clock_.nsecsElapsed();
        transfer_ = std::max(transfer_, mark_ - last_);
    }
    void stop() {
        beat();
        beat_.stop();
    }
    double transferMs() const { return double(transfer_) / 1e6; }
    double endMs() const { return double(end_) / 1e6; }

private:
    void beat() {
        const qint64 now = clock_.nsecsElapsed();
        if (mark_ < 0) transfer_ = std::max(transfer_, now - last_);
        else end_ = std::max(end_, now - std::max(last_, mark_));
        last_ = now;
    }
    QTimer beat_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 mark_ = -1;  // when the archive ended
    qint64 transfer_ = 0;
    qint64 end_ = 0;
};

// The wizard's second step shown, as a user has it, and its Update pressed.
Run download(const QString& base) {
    settings::setValue(QStringLiteral("Update/BaseAddress"), base);
    std::optional<support::HeapPeak> held;
    held.emplace();
    update::frmUpdate1* w = update::step2();
    std::optional<bool> finished;
    Holds holds;
    QEventLoop loop;
    QObject::connect(w, &update::frmUpdate1::downloadFinished, w, [&finished, &holds, &loop](bool ok) {
        holds.stop();
        finished = ok;
        loop.quit();
    });
    // The wizard's own slot runs first: the archive's end, and the digest's start.
    QObject::connect(w->Inet1, &update::Inet::done, w, [&holds] { holds.archiveEnded(); });
    w->show();
    QElapsedTimer shown;
    shown.start();
    while (!(w->windowHandle() && w->windowHandle()->isExposed()) && shown.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();  // drawn once before the download starts
    w->cmdupdate->setEnabled(true);
    const long start = currentKb();
    resetPeak();
    QElapsedTimer t;
    t.start();
    holds.start();
    w->cmdupdate->click();
    // The program's own loop (exec()), which orders timers and posted calls otherwise than
    // processEvents() does.
    if (!finished) loop.exec();
    Run r;
    r.seconds = double(t.nsecsElapsed()) / 1e9;
    r.ok = *finished;
    r.peakAboveStartKb = peakKb() - start;
    r.afterKb = currentKb() - start;
    r.heldBytes = held->aboveStart();
    r.transferHoldMs = holds.transferMs();
    r.endHoldMs = holds.endMs();
    held.reset();
    update::unloadWizard();
    return r;
}

// The digest of what an OpenSSL context has taken, in lower-case hex.
QByteArray hexOf(EVP_MD_CTX* sha) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(sha, md, &size) != 1) return {};
    return QByteArray(reinterpret_cast<const char*>(md), qsizetype(size)).toHex();
}

// The anchor: the wizard's work without the wizard. libcurl alone, pieces of the
// wizard's size, each written to the file and added to the digest as it comes; the
// file synced at the end, as the wizard's archive is before it takes its name.
struct Bare {
    int fd = -1;
    EVP_MD_CTX* sha = nullptr;
};
size_t bareBody(char* data, size_t, size_t size, void* p) {
    const auto* b = static_cast<const Bare*>(p);
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(b->fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;  // libcurl stops with a write error
        done += size_t(n);
    }
    return EVP_DigestUpdate(b->sha, data, size) == 1 ? size : 0;
}

struct BareRun {
    bool ok = false;
    double seconds = 0;
};

BareRun bareTransfer(const QByteArray& url, const QString& path, const QByteArray& digest) {
    QElapsedTimer t;
    t.start();
    Bare b;
    b.fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    b.sha = EVP_MD_CTX_new();
    CURL* e = curl_easy_init();
    bool ok = b.fd >= 0 && b.sha && e && EVP_DigestInit_ex(b.sha, EVP_sha256(), nullptr) == 1;
    if (ok) {
        curl_easy_setopt(e, CURLOPT_URL, url.constData());
        curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 64L * 1024);  // Inet's piece
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &bareBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &b);
        ok = curl_easy_perform(e) == CURLE_OK;
    }
    ok = ok && ::fdatasync(b.fd) == 0;
    if (b.fd >= 0) ok = ::close(b.fd) == 0 && ok;
    ok = ok && hexOf(b.sha) == digest;
    BareRun r;
    r.seconds = double(t.nsecsElapsed()) / 1e9;
    r.ok = ok;
    curl_easy_cleanup(e);
    EVP_MD_CTX_free(b.sha);
    QFile::remove(path);
    return r;
}

// The command-line programs one after the other, as a person would check a download by
// hand: curl to a file, openssl's digest of the file, sync of the file. Not run (ok
// false, seconds 0) when curl or openssl is not installed.
BareRun commandLine(const QByteArray& url, const QString& path, const QByteArray& digest) {
    BareRun r;
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    const QString sync = QStandardPaths::findExecutable(QStringLiteral("sync"));
    if (curl.isEmpty() || openssl.isEmpty() || sync.isEmpty()) return r;
    const auto run = [](const QString& program, const QStringList& arguments, QByteArray* out = nullptr) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(program, arguments);
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return false;
        if (out) *out = p.readAllStandardOutput();
        return true;
    };
    QElapsedTimer t;
    t.start();
    QByteArray said;
    r.ok = run(curl, {QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("--noproxy"), QStringLiteral("*"),
                      QStringLiteral("-o"), path, QString::fromLatin1(url)}) &&
           run(openssl, {QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-r"), path}, &said) &&
           run(sync, {path});
    r.seconds = double(t.nsecsElapsed()) / 1e9;
    r.ok = r.ok && said.split(' ').value(0).trimmed() == digest;
    QFile::remove(path);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const qint64 archiveMb = argc > 1 ? QByteArray(argv[1]).toLongLong() : bench::sized(1024, 8);
    const qint64 capMb = argc > 2 ? QByteArray(argv[2]).toLongLong() : bench::sized(512, 4);
    const int rounds = argc > 3 ? std::max(1, QByteArray(argv[3]).toInt()) : bench::rounds(3);
    QTemporaryDir dir;
    qputenv("HRMS_CONFIG", QFile::encodeName(dir.filePath(QStringLiteral("hrms.ini"))));
    update::setProgramFile(dir.filePath(QStringLiteral("hrms")));
    settings::setValue(QStringLiteral("Update/PublicKey"), testsigning::publicKey());
    update::setMaxArchiveBytes(capMb * 1024 * 1024);
    shell::endProgramHook() = [] {};
    SilentPrompt prompt;
    ui::setPrompt(&prompt);

    // The release: its digest worked out block by block, then signed.
    Server server;
    server.blocks = archiveMb * 1024 * 1024 / kBlock;
    QByteArray digest;
    {
        EVP_MD_CTX* sha = EVP_MD_CTX_new();
        EVP_DigestInit_ex(sha, EVP_sha256(), nullptr);
        for (qint64 n = 0; n < server.blocks; ++n) {
            const QByteArray b = block(n);
            EVP_DigestUpdate(sha, b.constData(), size_t(b.size()));
        }
        digest = hexOf(sha);
        EVP_MD_CTX_free(sha);
    }
    server.digestFile = digest + "  Fenwarel.zip\n";
    server.signatureFile = testsigning::signatureFileOf(server.digestFile);
    QThread thread;
    server.moveToThread(&thread);
    thread.start();
    QMetaObject::invokeMethod(
        &server, [&server] { server.start(); }, Qt::BlockingQueuedConnection);

    // Within the cap (raised for the run when the archive is larger). The wizard and its
    // two anchors take turns; each file is removed outside the timing.
    if (archiveMb > capMb) update::setMaxArchiveBytes((archiveMb + 1) * 1024 * 1024);
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server.port);
    settings::setValue(QStringLiteral("Update/BaseAddress"), base);
    const QByteArray url = update::archiveAddress().toUtf8();
    const QString archive = dir.filePath(QStringLiteral("Fenwarel.zip"));
    Run whole;
    whole.ok = true;
    bool bareOk = true;
    bool commandsOk = true;
    bool commandsThere = true;
    qint64 written = -1;
    QVector<double> wizardSeconds, bareSeconds, commandSeconds;
    const QString copy = dir.filePath(QStringLiteral("copy.zip"));
    for (int round = 0; round < rounds; ++round) {
        QString holdsOfRound;
        // Each goes first in turn, so that a load that comes and goes falls on all alike.
        for (int turn = 0; turn < 3; ++turn) {
            switch ((turn + round) % 3) {
            case 0: {
                const Run r = download(base);
                whole.ok = whole.ok && r.ok;
                whole.peakAboveStartKb = std::max(whole.peakAboveStartKb, r.peakAboveStartKb);
                whole.afterKb = std::max(whole.afterKb, r.afterKb);
                whole.heldBytes = std::max(whole.heldBytes, r.heldBytes);
                whole.transferHoldMs = std::max(whole.transferHoldMs, r.transferHoldMs);
                whole.endHoldMs = std::max(whole.endHoldMs, r.endHoldMs);
                wizardSeconds << r.seconds;
                holdsOfRound = QStringLiteral(" (the window held %1 ms at most in the transfer, %2 ms at the end)")
                                   .arg(r.transferHoldMs, 0, 'f', 1)
                                   .arg(r.endHoldMs, 0, 'f', 1);
                const qint64 size = QFileInfo(archive).size();
                if (written >= 0 && size != written) whole.ok = false;
                written = size;
                QFile::remove(archive);
                break;
            }
            case 1: {
                const BareRun r = bareTransfer(url, copy, digest);
                bareOk = bareOk && r.ok;
                bareSeconds << r.seconds;
                break;
            }
            default: {
                const BareRun r = commandLine(url, copy, digest);
                commandsThere = commandsThere && r.seconds > 0;
                commandsOk = commandsOk && r.ok;
                if (r.seconds > 0) commandSeconds << r.seconds;
                break;
            }
            }
        }
        std::printf(
            "round %d: wizard shown %.2f s%s, bare libcurl %.2f s, curl + openssl + sync %s\n", round + 1,
            wizardSeconds.last(), qPrintable(holdsOfRound), bareSeconds.last(),
            commandsThere ? qPrintable(QString::number(commandSeconds.last(), 'f', 2) + " s") : "(not installed)");
    }
    whole.seconds = bench::median(wizardSeconds);
    const double bareSecondsMedian = bench::median(bareSeconds);
    const double ratio = whole.seconds / bareSecondsMedian;
    std::printf("signed archive of %lld MB, the wizard shown: %s, median %.2f s (%.0f MB/s), file %lld bytes; peak %ld "
                "MB above the start, %ld MB after, heap held %.1f MB (the worst round)\n",
                archiveMb, whole.ok ? "accepted" : "REFUSED", whole.seconds, double(archiveMb) / whole.seconds, written,
                whole.peakAboveStartKb / 1024, whole.afterKb / 1024, double(whole.heldBytes) / 1048576.0);
    std::printf("the window's event loop held at most %.1f ms while the archive came, %.1f ms at its end (the worst "
                "round)\n",
                whole.transferHoldMs, whole.endHoldMs);
    std::printf("bare libcurl from the same server to a file, SHA-256 (OpenSSL) as it comes, synced: %s, median %.2f s "
                "(%.0f MB/s); the wizard %.2fx\n",
                bareOk ? "digest matches" : "FAILED", bareSecondsMedian, double(archiveMb) / bareSecondsMedian, ratio);
    double commandRatio = 0;
    if (commandsThere) {
        const double commandSecondsMedian = bench::median(commandSeconds);
        commandRatio = whole.seconds / commandSecondsMedian;
        std::printf("curl -s -o FILE, openssl dgst -sha256 FILE, sync FILE from the same server: %s, median %.2f s "
                    "(%.0f MB/s); the wizard %.2fx\n",
                    commandsOk ? "digest matches" : "FAILED", commandSecondsMedian,
                    double(archiveMb) / commandSecondsMedian, commandRatio);
    } else {
        std::printf("curl -s -o FILE, openssl dgst -sha256 FILE, sync FILE: curl or openssl is not installed\n");
    }

    // An archive without end, sent as fast as the socket takes it, refused at the cap.
    update::setMaxArchiveBytes(capMb * 1024 * 1024);
    Run endless;
    {
        const support::FloodServer flood;
        endless = download(flood.baseAddress());
    }
    std::printf("endless archive at full speed, cap %lld MB: %s in %.1f s (%.0f MB/s); peak %ld MB above the start, "
                "%ld MB after, heap held %.1f MB; the window held %.1f ms at most\n",
                capMb, endless.ok ? "ACCEPTED" : "refused", endless.seconds, double(capMb) / endless.seconds,
                endless.peakAboveStartKb / 1024, endless.afterKb / 1024, double(endless.heldBytes) / 1048576.0,
                std::max(endless.transferHoldMs, endless.endHoldMs));

    thread.quit();
    thread.wait();
    ui::setPrompt(nullptr);
    curl_global_cleanup();
    // Targets: the download holds no archive in memory: the window and a few buffers of
    // heap (the first run also counts what the network and the windows set up on first
    // use, and the in-process server's own), whatever the server's speed; and, shown, it
    // takes at most half as long again as the bare transfer, whose hashing overlaps its
    // transfer, and at most 1.3 times as long as the command-line programs; its end (the
    // digest, the signature, the archive synced and named) holds the window under 100 ms.
    const long limitKb = 64L * 1024;
    const qint64 heldLimit = 16LL * 1024 * 1024;
    const bool memoryMet = whole.ok && !endless.ok && whole.peakAboveStartKb < limitKb &&
                           endless.peakAboveStartKb < limitKb && whole.heldBytes < heldLimit &&
                           endless.heldBytes < heldLimit;
    const bool timeMet = whole.ok && bareOk && ratio <= 1.5 && (!commandsThere || (commandsOk && commandRatio <= 1.3));
    const bool endMet = whole.ok && whole.endHoldMs < 100;
    std::printf("target: peak under 64 MB and heap held under 16 MB above the start for both: %s; the signed archive, "
                "the wizard shown, within 1.5x of the bare transfer and 1.3x of the command-line programs: %s; the "
                "end's longest hold under 100 ms: %s\n",
                memoryMet ? "met" : "NOT MET", timeMet ? "met" : "NOT MET", endMet ? "met" : "NOT MET");
    return bench::verdict(memoryMet && timeMet && endMet);
}
