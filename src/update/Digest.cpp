/*
 * parseDigestFile picks the digest out of a published digest file; Sha256 keeps one OpenSSL
 * context that add feeds and hex finishes on a copy. Once an OpenSSL call fails, failed_ makes add
 * do nothing and hex return empty until a reset succeeds.
 */
#include "update/Digest.h"

#include <openssl/evp.h>

#include <QFile>
#include <new>

namespace update {

QByteArray parseDigestFile(const QByteArray& text) {
    // Takes the first word before a space or tab, lower-cased: "  9F…(64 digits)  app.zip" gives
    // the 64 digits in lower case; anything but 64 hex digits gives empty.
    QByteArray word = text.trimmed().split(' ').value(0).split('\t').value(0).trimmed().toLower();
    if (word.size() != 64) return {};
    for (const char c : word)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
    return word;
}

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) {
    if (!ctx_) throw std::bad_alloc();
    reset();
}

Sha256::~Sha256() { EVP_MD_CTX_free(ctx_); }

void Sha256::reset() { failed_ = EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr) != 1; }

void Sha256::add(QByteArrayView data) {
    if (!failed_ && !data.isEmpty()) failed_ = EVP_DigestUpdate(ctx_, data.data(), size_t(data.size())) != 1;
}

QByteArray Sha256::hex() const {
    if (failed_) return {};
    // Finished on a copy, so that the running digest can go on.
    EVP_MD_CTX* done = EVP_MD_CTX_new();
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    const bool ok = done && EVP_MD_CTX_copy_ex(done, ctx_) == 1 && EVP_DigestFinal_ex(done, md, &size) == 1;
    EVP_MD_CTX_free(done);
    if (!ok) return {};
    return QByteArray(reinterpret_cast<const char*>(md), qsizetype(size)).toHex();
}

QByteArray sha256Hex(const QByteArray& data) {
    Sha256 h;
    h.add(data);
    return h.hex();
}

QByteArray sha256HexOfFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    Sha256 h;
    QByteArray buffer(qsizetype(1024) * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = f.read(buffer.data(), buffer.size());
        // A read error gives empty, never the digest of part of the file.
        if (n < 0) return {};
        if (n == 0) return h.hex();
        h.add(QByteArrayView(buffer.constData(), qsizetype(n)));
    }
}

}  // namespace update
