/*
 * Unpacks a zip archive with minizip into a destination folder, one entry at a time, and supplies
 * the path helpers that unpacking needs. Each entry name is decoded, reduced by safeEntryPath to a
 * relative path and then checked once more against the cleaned destination before anything is
 * written; link entries are refused outright. Files are streamed in kBlockSize blocks, their
 * length is compared with the header and their CRC is checked when the entry is closed. Unix
 * permission bits are applied when the archive was made on Unix. ArchiveHandle closes the archive
 * on every return, and folders and files are made through update::fileOps.
 */
#include "update/modZip.h"

#include <minizip/unzip.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "update/UpdateEnv.h"

namespace update {

namespace modZip {

namespace {

constexpr QChar kSep = u'/';
constexpr unsigned long kDirectoryAttribute = 0x10;
constexpr unsigned long kMadeOnUnix = 3;
constexpr unsigned long kTypeMask = 0170000;
constexpr unsigned long kTypeLink = 0120000;
constexpr unsigned long kTypeDirectory = 0040000;
constexpr unsigned short kNameIsUtf8 = 0x800;

// One replace pass is not enough: "///" becomes "//" after it, because the replaced pairs do not
// overlap, so the loop runs until no pair is left ("///" then "//" then "/").
QString singleSeparators(QString p) {
    while (p.contains(QLatin1String("//"))) p.replace(QLatin1String("//"), QLatin1String("/"));
    return p;
}

// Strict UTF-8 is tried first. The local 8-bit encoding is used only when the entry lacks the
// UTF-8 flag, so a flagged name that is not valid UTF-8 comes back with ok false. A local decode
// counts as failed when it produced replacement characters.
QString decodeName(const QByteArray& raw, bool flaggedUtf8, bool* ok) {
    // Zip tools on this platform write UTF-8 with or without the flag.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString s = utf8(raw);
    *ok = !utf8.hasError();
    if (!*ok && !flaggedUtf8) {
        s = QString::fromLocal8Bit(raw);
        *ok = !s.contains(QChar::ReplacementCharacter);
    }
    return s;
}

// Only the nine rwx bits are read, and bits above 0777 are ignored. Owner bits set both the Owner
// and the User flags, since Qt keeps a separate flag for the current user.
QFileDevice::Permissions permissionsOf(unsigned long mode) {
    QFileDevice::Permissions p;
    if (mode & 0400) p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & 0200) p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & 0100) p |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (mode & 0040) p |= QFileDevice::ReadGroup;
    if (mode & 0020) p |= QFileDevice::WriteGroup;
    if (mode & 0010) p |= QFileDevice::ExeGroup;
    if (mode & 0004) p |= QFileDevice::ReadOther;
    if (mode & 0002) p |= QFileDevice::WriteOther;
    if (mode & 0001) p |= QFileDevice::ExeOther;
    return p;
}

// Closes the archive on every way out.
struct ArchiveHandle {
    unzFile h = nullptr;
    ~ArchiveHandle() {
        if (h) unzClose(h);
    }
};

}  // namespace

QString AddBackSlash(const QString& path) { return path.endsWith(kSep) ? path : path + kSep; }

// Walks the path one separator at a time and makes each missing prefix. The walk stops as soon as
// the whole path is already a folder, and the bare root "/" is skipped. For example, "a//b"
// becomes "a/b/": "a/" is made if missing, then "a/b/". A failing makeFolder is not reported on
// its own; ok comes only from the final check.
QString CreateFolderPath(const QString& path, bool* ok) {
    QString p = singleSeparators(path + kSep);
    for (int i = p.indexOf(kSep); i >= 0; i = p.indexOf(kSep, i + 1)) {
        if (QFileInfo(p).isDir()) break;
        const QString prefix = p.left(i + 1);
        if (prefix == QString(kSep)) continue;
        if (!QFileInfo(prefix).isDir()) update::fileOps().makeFolder(prefix);
    }
    if (ok) *ok = QFileInfo(p).isDir();
    return p;
}

QString FileNameOfPath(const QString& path) {
    const int i = path.lastIndexOf(kSep);
    return i < 0 ? path : path.mid(i + 1);
}

QString FolderOfPath(const QString& path) {
    const int i = path.lastIndexOf(kSep);
    return i < 0 ? QString() : path.left(i + 1);
}

// Returns empty for an empty name, control characters, a leading separator, a ':' (a drive) or any
// ".." part. Empty and "." parts are dropped. For example, "dir\.\sub\f.txt" gives
// "dir/sub/f.txt", "docs/" keeps its slash as "docs/", and "./" leaves no parts and so gives
// empty.
QString safeEntryPath(const QString& name) {
    if (name.isEmpty()) return {};
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return {};
    QString p = name;
    p.replace(u'\\', kSep);  // archives made on Windows sometimes separate with '\'
    if (p.startsWith(kSep) || p.contains(u':')) return {};
    QStringList kept;
    for (const QString& part : p.split(kSep)) {
        if (part == QLatin1String("..")) return {};
        if (part.isEmpty() || part == QLatin1String(".")) continue;
        kept << part;
    }
    if (kept.isEmpty()) return {};
    QString out = kept.join(kSep);
    if (p.endsWith(kSep)) out += kSep;
    return out;
}

// Each entry passes the same chain: read its header, decode and check the name, make its folders,
// open it, write the file, check its length and set its permissions, then close it, which checks
// the CRC. The first failure returns with error set and ok false, and entries counts only the
// entries completed before it.
UnzipResult UnzipToFolder(const QString& destination, const QString& archive) {
    UnzipResult r;
    // One buffer is reused for every entry.
    QByteArray buffer(kBlockSize, '\0');

    ArchiveHandle zip;
    zip.h = unzOpen(QFile::encodeName(archive).constData());
    if (!zip.h) {
        r.error = QStringLiteral("无法打开更新文件：") + archive;
        return r;
    }

    const QString dest = singleSeparators(destination + kSep);
    if (!QFileInfo(dest).isDir()) {
        bool made = false;
        CreateFolderPath(dest, &made);
        if (!made) {
            r.error = QStringLiteral("无法创建文件夹：") + dest;
            return r;
        }
    }
    // cleanPath drops the trailing separator, so one is appended again. This keeps a sibling such
    // as "dest2/" from passing the prefix test against "dest/".
    const QString destClean = QDir::cleanPath(dest) + kSep;

    int walk = UNZ_OK;
    do {
        unz_file_info info{};
        char nameBuffer[kNameBufferSize];
        // A failure on the very first entry is reported as an archive with no files; a later one
        // is reported as an unreadable entry.
        if (unzGetCurrentFileInfo(zip.h, &info, nameBuffer, sizeof nameBuffer, nullptr, 0, nullptr, 0) != UNZ_OK) {
            r.error = r.entries == 0 ? QStringLiteral("更新文件中没有任何文件：") + archive
                                     : QStringLiteral("无法读取更新文件中的条目信息：") + archive;
            return r;
        }
        // A name longer than the buffer arrives truncated, so it is refused rather than decoded
        // from its first part.
        if (info.size_filename > static_cast<unsigned long>(kNameBufferSize)) {
            r.error =
                QStringLiteral("更新文件中的条目名称过长：") + QString::fromLocal8Bit(nameBuffer, kNameBufferSize);
            return r;
        }
        bool decoded = false;
        const QString name = decodeName(QByteArray(nameBuffer, static_cast<int>(info.size_filename)),
                                        (info.flag & kNameIsUtf8) != 0, &decoded);
        // The high byte of the made-by version names the host system, and Unix hosts keep the mode
        // in the upper 16 bits of the external attributes. Any other host gives 0, so neither the
        // type checks nor the permission step fires for it.
        const unsigned long unixMode = (info.version >> 8) == kMadeOnUnix ? info.external_fa >> 16 : 0;
        const QString rel = decoded ? safeEntryPath(name) : QString();
        const QString target = dest + rel;
        // There are three refusals: a name that did not decode or was reduced to empty, a symbolic
        // link entry, and a target that after cleaning lies outside destClean.
        if (rel.isEmpty() || (unixMode & kTypeMask) == kTypeLink ||
            !(QDir::cleanPath(target) + kSep).startsWith(destClean)) {
            r.error = QStringLiteral("更新文件中含有指向程序文件夹以外的条目，已拒绝：") + name;
            return r;
        }

        // An entry counts as a folder when any one of the DOS attribute, a trailing '/' or the
        // Unix directory type says so.
        const bool isDirectory = (info.external_fa & kDirectoryAttribute) != 0 || rel.endsWith(kSep) ||
                                 (unixMode & kTypeMask) == kTypeDirectory;
        QString folder = dest;
        QString fileName = rel;
        // A file at the top level needs no folder made: folder stays dest and fileName stays rel.
        if (rel.contains(kSep) || isDirectory) {
            bool made = false;
            folder = CreateFolderPath(isDirectory ? dest + rel : FolderOfPath(dest + rel), &made);
            if (!made) {
                r.error = QStringLiteral("无法创建文件夹：") + folder;
                return r;
            }
            fileName = isDirectory ? QString() : FileNameOfPath(rel);
        }

        // Folders are opened too, so that the close below balances every open.
        if (unzOpenCurrentFile(zip.h) != UNZ_OK) {
            r.error = QStringLiteral("无法读取更新文件中的条目：") + name;
            return r;
        }
        if (!isDirectory) {
            const QString path = folder + fileName;
            // A link already at the path is removed first, so that opening the path writes a plain
            // file instead of following the link.
            if (QFileInfo(path).isSymLink()) update::fileOps().remove(path);
            QFile out(path);
            if (!update::fileOps().open(out, QIODevice::WriteOnly | QIODevice::Truncate)) {
                unzCloseCurrentFile(zip.h);
                r.error = QStringLiteral("无法写入文件：") + path + QStringLiteral("（") + out.errorString() +
                          QStringLiteral("）");
                return r;
            }
            qint64 total = 0;
            for (;;) {
                const int n = unzReadCurrentFile(zip.h, buffer.data(), kBlockSize);
                if (n < 0) {
                    unzCloseCurrentFile(zip.h);
                    r.error = QStringLiteral("更新文件中的条目已损坏：") + name;
                    return r;
                }
                if (n == 0) break;
                if (out.write(buffer.constData(), n) != n) {
                    unzCloseCurrentFile(zip.h);
                    r.error = QStringLiteral("无法写入文件：") + path;
                    return r;
                }
                total += n;
                // A short read is taken as the end of the data; the length check below catches any
                // shortfall.
                if (n < kBlockSize) break;
            }
            if (!out.flush()) {
                unzCloseCurrentFile(zip.h);
                r.error = QStringLiteral("无法写入文件：") + path;
                return r;
            }
            out.close();
            // The byte count must equal the size the header declares.
            if (total != static_cast<qint64>(info.uncompressed_size)) {
                unzCloseCurrentFile(zip.h);
                r.error = QStringLiteral("更新文件中的条目已损坏：") + name;
                return r;
            }
            // Archives made on other hosts, or entries with no permission bits, keep the
            // permissions the file was created with.
            if (unixMode & 0777) QFile::setPermissions(path, permissionsOf(unixMode));
        }
        // Closing checks the entry's CRC.
        if (unzCloseCurrentFile(zip.h) != UNZ_OK) {
            r.error = QStringLiteral("更新文件中的条目已损坏：") + name;
            return r;
        }
        ++r.entries;
        walk = unzGoToNextFile(zip.h);
    } while (walk == UNZ_OK);

    // Any result other than end of list means the central directory could not be read past this
    // entry; everything written so far stays on disk.
    if (walk != UNZ_END_OF_LIST_OF_FILE) {
        r.error = QStringLiteral("无法读取更新文件中的条目信息：") + archive;
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace modZip

}  // namespace update
