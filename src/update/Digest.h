#pragma once
// The SHA-256 digest that the update server publishes beside the archive.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct evp_md_ctx_st;  // OpenSSL's EVP_MD_CTX

namespace update {

// The digest in a digest file ("<64 hex digits>" or "<64 hex digits>  <name>"), in
// lower case; empty when the text holds none.
QByteArray parseDigestFile(const QByteArray& text);
QByteArray sha256Hex(const QByteArray& data);
// Empty when the file cannot be read.
QByteArray sha256HexOfFile(const QString& path);

// SHA-256 fed piece by piece, through OpenSSL: its code uses the processor's SHA
// instructions where there are any, several times faster than Qt's own on an archive.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(QByteArrayView data);
    // The digest of what was added since the start or the last reset, in lower-case
    // hex; more may be added after. Empty when OpenSSL failed, which no digest matches.
    QByteArray hex() const;
    void reset();

private:
    evp_md_ctx_st* ctx_;
    bool failed_ = false;
};

}  // namespace update
