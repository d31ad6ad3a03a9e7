#include "update/UpdateEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "platform/Settings.h"
#include "shell/Shell.h"
#include "shell/SysConfig.h"

namespace update {

namespace {

QString g_programFile;
int g_timeoutMs = 30000;

FileOps defaultOps() {
    FileOps ops;
    ops.makeFolder = [](const QString& p) { return QDir().mkdir(p); };
    ops.rename = [](const QString& from, const QString& to) { return QFile::rename(from, to); };
    ops.remove = [](const QString& p) { return QFile::remove(p); };
    ops.open = [](QFile& f, QIODevice::OpenMode m) { return f.open(m); };
    return ops;
}

}  // namespace

QString programFile() {
    return g_programFile.isEmpty() ? QCoreApplication::applicationFilePath() : g_programFile;
}

void setProgramFile(const QString& path) {
    g_programFile = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

QString programFolder() { return QFileInfo(programFile()).absolutePath(); }

QString archivePath() { return programFolder() + '/' + QLatin1String(kArchiveName); }

QString baseAddress() { return settings::updateBaseAddress(); }

QString informationPageAddress() {
    const QString b = baseAddress();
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

int transferTimeoutMs() { return g_timeoutMs; }
void setTransferTimeoutMs(int ms) { g_timeoutMs = ms > 0 ? ms : 30000; }

void endProgram() { shell::EndProgram(); }

FileOps& fileOps() {
    static FileOps ops = defaultOps();
    return ops;
}

void resetFileOps() { fileOps() = defaultOps(); }

}  // namespace update
