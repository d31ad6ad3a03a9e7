#pragma once
// What the fuzz targets share: a scratch folder of their own for files the readers
// open by name.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace fuzz {

inline QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// Writes the bytes to a file of the scratch folder and returns its path.
inline QString writeFile(const QString& name, const uint8_t* data, size_t size) {
    const QString path = scratch().filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

}  // namespace fuzz
