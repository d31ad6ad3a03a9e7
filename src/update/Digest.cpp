#include "update/Digest.h"

#include <QCryptographicHash>
#include <QFile>

namespace update {

QByteArray parseDigestFile(const QByteArray& text) {
    QByteArray word = text.trimmed().split(' ').value(0).split('\t').value(0).trimmed().toLower();
    if (word.size() != 64) return {};
    for (const char c : word)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
    return word;
}

QByteArray sha256Hex(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

QByteArray sha256HexOfFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) return {};
    return h.result().toHex();
}

}  // namespace update
