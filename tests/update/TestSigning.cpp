/*
 * Makes one Ed25519 key per process on first use, then exposes its raw public key in base64 and
 * base64 signatures over arbitrary bytes. Tests use these to produce matching key settings and
 * signature files.
 */
#include "TestSigning.h"

#include <openssl/evp.h>

namespace testsigning {

namespace {

EVP_PKEY* key() {
    // The lambda runs once, on the first call. The key is shared by both functions and is never
    // freed.
    static EVP_PKEY* k = [] {
        EVP_PKEY* p = nullptr;
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &p);
        EVP_PKEY_CTX_free(ctx);
        return p;
    }();
    return k;
}

}  // namespace

QString publicKey() {
    unsigned char raw[32];
    size_t len = sizeof raw;
    // A raw Ed25519 public key is 32 bytes, which gives 44 base64 characters.
    EVP_PKEY_get_raw_public_key(key(), raw, &len);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(raw), int(len)).toBase64());
}

QByteArray signatureFileOf(const QByteArray& bytes) {
    unsigned char sig[64];
    size_t len = sizeof sig;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // With no digest given, Ed25519 signs the message bytes directly in a single EVP_DigestSign
    // call.
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key());
    EVP_DigestSign(ctx, sig, &len, reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()));
    EVP_MD_CTX_free(ctx);
    return QByteArray(reinterpret_cast<const char*>(sig), int(len)).toBase64() + '\n';
}

}  // namespace testsigning
