#pragma once
// Where the update comes from and where it goes: the update server's addresses, the
// program file and its folder, and the file operations that change the program
// folder. Tests replace each of them.

#include <QFile>
#include <QString>
#include <functional>

namespace update {

inline constexpr const char* kArchiveName = "Fenwarel.zip";
// The server publishes the archive's SHA-256 digest beside it under this ending.
inline constexpr const char* kDigestEnding = ".sha256";
// ... and the digest file's Ed25519 signature beside that.
inline constexpr const char* kSignatureEnding = ".sig";
// The digest file and its signature are a line each: neither is read beyond this.
inline constexpr qint64 kSmallFileMaxBytes = 64LL * 1024;
// The information page is release notes: a longer one is not shown.
inline constexpr qint64 kInfoPageMaxBytes = 512LL * 1024;
// The ending the previous program file is kept under.
inline constexpr const char* kOldProgramExt = "exec";

// The program file: the running executable unless a test set another.
QString programFile();
void setProgramFile(const QString& path);  // empty: the running executable again
// The folder that holds the program file, without a trailing separator.
QString programFolder();
// The downloaded archive in the program folder.
QString archivePath();

// The update server's base address (ending in "/"), empty when there is none.
QString baseAddress();
QString informationPageAddress();  // empty without a server
QString archiveAddress();
QString digestAddress();
// The server's host as shown in the wizard's captions.
QString makerAddress();

// The signature of the digest file, beside it.
QString signatureAddress();
// The maker's Ed25519 public key (base64); empty: none set, and only an https
// update server is accepted.
QString releasePublicKey();
// The largest archive the wizard downloads, and the time a whole transfer may take
// (settings; tests set their own).
qint64 maxArchiveBytes();
void setMaxArchiveBytes(qint64 bytes);  // 0: the setting again
int transferDeadlineMs();
void setTransferDeadlineMs(int ms);  // 0: the setting again

// A transfer that exchanges no data for this long is given up.
int transferTimeoutMs();
void setTransferTimeoutMs(int ms);

// Ends the program (the shell's end, whose hook tests replace to watch for it).
void endProgram();

// Every change that an update makes in the program folder goes through these, so a
// test can make any single one of them fail.
struct FileOps {
    std::function<bool(const QString& path)> makeFolder;
    std::function<bool(const QString& from, const QString& to)> rename;
    std::function<bool(const QString& path)> remove;
    std::function<bool(QFile& file, QIODevice::OpenMode mode)> open;
};
FileOps& fileOps();
void resetFileOps();

}  // namespace update
