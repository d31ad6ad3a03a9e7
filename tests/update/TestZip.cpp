/*
 * Writes zip archives entry by entry through minizip, either to a path or, through a temporary
 * file, into a byte array. Each entry controls its attributes, Unix mode and compression.
 * patternBytes supplies repeatable pseudo-random content for the entries.
 */
#include "TestZip.h"

#include <minizip/zip.h>
#include <zlib.h>
#include <QFile>
#include <QTemporaryDir>

bool writeZip(const QString& path, const QList<ZipEntry>& entries) {
    zipFile z = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!z) return false;
    bool ok = true;
    for (const ZipEntry& e : entries) {
        zip_fileinfo info{};
        // A fixed modification time makes the same entries produce identical archives.
        info.tmz_date = {0, 0, 12, 1, 0, 2024};
        // The low byte carries the MS-DOS attributes, where 0x10 marks a directory. The upper 16
        // bits carry the Unix mode, so 0100755 becomes 0x81ED0000.
        info.external_fa = (e.directory ? 0x10u : 0u) | (static_cast<uLong>(e.unixMode) << 16);
        // A high byte of 3 tells readers the entry was made on Unix, so they read the upper
        // attribute bits.
        const uLong madeBy = e.unixMode ? (3u << 8) | 20u : 20u;
        const int method = e.stored || e.directory ? 0 : Z_DEFLATED;
        // Negative window bits select raw deflate, as zip entries need. Once ok is false, the
        // short-circuit skips all later calls, but the archive is still closed.
        ok = ok && zipOpenNewFileInZip4(z, e.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                        Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                        nullptr, 0, madeBy, 0) == ZIP_OK;
        if (ok && !e.data.isEmpty())
            ok = zipWriteInFileInZip(z, e.data.constData(), static_cast<unsigned>(e.data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(z) == ZIP_OK;
    }
    // zipClose runs even after a failed entry, so the file is always released.
    return zipClose(z, nullptr) == ZIP_OK && ok;
}

QByteArray zipBytes(const QList<ZipEntry>& entries) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.zip");
    // Any failure yields an empty array. The temporary directory and its file disappear when dir
    // goes out of scope.
    if (!writeZip(path, entries)) return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray patternBytes(int size, int seed) {
    QByteArray b(size, '\0');
    quint32 x = 2463534242u + static_cast<quint32>(seed);
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Each 32-bit xorshift step contributes only its low byte.
        b[i] = static_cast<char>(x & 0xff);
    }
    return b;
}
