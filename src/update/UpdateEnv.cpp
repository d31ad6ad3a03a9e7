/*
 * Gathers the update's paths, server addresses and limits. Each limit comes from the settings
 * unless a setter stored a positive override. Addresses build on one another from the base
 * address, so an empty base empties them all. File operations go through one replaceable FileOps
 * table.
 */
#include "update/UpdateEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "platform/Settings.h"
#include "shell/frame/Shell.h"
#include "shell/frame/SysConfig.h"

namespace SysConfig = shell::SysConfig;

namespace update {

namespace {

// Empty means the running executable's own path.
QString g_programFile;
int g_timeoutMs = 30000;
qint64 g_maxArchiveBytes = 0;
int g_deadlineMs = 0;

// Plain Qt calls; fileOps() hands out this table by reference, so an assignment replaces it for
// every caller.
FileOps defaultOps() {
    FileOps ops;
    ops.makeFolder = [](const QString& p) { return QDir().mkdir(p); };
    ops.rename = [](const QString& from, const QString& to) { return QFile::rename(from, to); };
    ops.remove = [](const QString& p) { return QFile::remove(p); };
    ops.open = [](QFile& f, QIODevice::OpenMode m) { return f.open(m); };
    return ops;
}

}  // namespace

QString programFile() { return g_programFile.isEmpty() ? QCoreApplication::applicationFilePath() : g_programFile; }

void setProgramFile(const QString& path) {
    g_programFile = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

QString programFolder() { return QFileInfo(programFile()).absolutePath(); }

QString archivePath() { return programFolder() + '/' + QLatin1String(kArchiveName); }

QString baseAddress() { return settings::updateBaseAddress(); }

QString informationPageAddress() {
    const QString b = baseAddress();
    // The digest address is the archive address plus kDigestEnding, and the signature address adds
    // kSignatureEnding to that.
    return b.isEmpty() ? QString() : b + QLatin1String(SysConfig::kInformationPage);
}

QString archiveAddress() {
    const QString b = baseAddress();
    return b.isEmpty() ? QString() : b + QLatin1String(SysConfig::kDownloadFolder) + QLatin1String(kArchiveName);
}

QString digestAddress() {
    const QString a = archiveAddress();
    return a.isEmpty() ? QString() : a + QLatin1String(kDigestEnding);
}

QString makerAddress() {
    const QUrl u(baseAddress());
    if (!u.isValid() || u.host().isEmpty()) return {};
    return u.port() > 0 ? u.host() + ':' + QString::number(u.port()) : u.host();
}

QString signatureAddress() {
    const QString d = digestAddress();
    return d.isEmpty() ? QString() : d + QLatin1String(kSignatureEnding);
}

QString releasePublicKey() { return settings::value(QStringLiteral("Update/PublicKey")).trimmed(); }

qint64 maxArchiveBytes() {
    if (g_maxArchiveBytes > 0) return g_maxArchiveBytes;
    bool ok = false;
    const qint64 mb = settings::value(QStringLiteral("Update/MaxArchiveMB")).trimmed().toLongLong(&ok);
    // A setting of "64" gives 64 × 1024 × 1024 = 67108864 bytes; a missing, non-numeric, zero or
    // above-16384 value gives 512 MiB. The sum is computed in qint64, so 16384 MB does not
    // overflow.
    return (ok && mb > 0 && mb <= 16LL * 1024 ? mb : 512) * 1024 * 1024;
}
void setMaxArchiveBytes(qint64 bytes) { g_maxArchiveBytes = bytes > 0 ? bytes : 0; }

int transferDeadlineMs() {
    if (g_deadlineMs > 0) return g_deadlineMs;
    bool ok = false;
    const int s = settings::value(QStringLiteral("Update/DeadlineSeconds")).trimmed().toInt(&ok);
    // "90" gives 90000 ms; anything outside 1 to 86400 seconds gives 1800 s, that is 1800000 ms.
    return (ok && s > 0 && s <= 86400 ? s : 1800) * 1000;
}
void setTransferDeadlineMs(int ms) { g_deadlineMs = ms > 0 ? ms : 0; }

int transferTimeoutMs() { return g_timeoutMs; }
// A non-positive value restores the 30000 ms default, unlike the other setters, which clear their
// override to 0.
void setTransferTimeoutMs(int ms) { g_timeoutMs = ms > 0 ? ms : 30000; }

void endProgram() { shell::EndProgram(); }

FileOps& fileOps() {
    // Built on the first call and kept for the program's life; resetFileOps() assigns the defaults
    // back.
    static FileOps ops = defaultOps();
    return ops;
}

void resetFileOps() { fileOps() = defaultOps(); }

}  // namespace update
