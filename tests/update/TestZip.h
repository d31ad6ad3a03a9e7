#pragma once
// Builds test archives with minizip's zip interface.

#include <QByteArray>
#include <QList>
#include <QString>

struct ZipEntry {
    QByteArray name;  // the stored name, as is
    QByteArray data;
    bool directory = false;  // sets the directory attribute
    unsigned unixMode = 0;   // when set: made on Unix, with this mode (type bits included)
    bool stored = false;     // no compression
};

inline ZipEntry fileEntry(const QByteArray& name, const QByteArray& data, unsigned unixMode = 0) {
    ZipEntry e;
    e.name = name;
    e.data = data;
    e.unixMode = unixMode;
    return e;
}
inline ZipEntry folderEntry(const QByteArray& name) {
    ZipEntry e;
    e.name = name;
    e.directory = true;
    return e;
}

bool writeZip(const QString& path, const QList<ZipEntry>& entries);
QByteArray zipBytes(const QList<ZipEntry>& entries);
// Bytes that cover several 2,048-byte blocks without repeating.
QByteArray patternBytes(int size, int seed = 0);
