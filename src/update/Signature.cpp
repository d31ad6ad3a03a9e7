/*
 * Decodes the public key and the signature from strict base64, checks their sizes, and verifies
 * the message with a one-shot Ed25519 check. The key is checked before the signature, so a bad key
 * is reported even when the signature is missing.
 */
#include "update/Signature.h"

#include <openssl/evp.h>

#include <memory>

namespace update {

SignatureCheck verifySignature(const QString& publicKey, const QByteArray& message, const QByteArray& signature) {
    const auto key =
        QByteArray::fromBase64Encoding(publicKey.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Any base64 error or a length other than 32 bytes counts as a bad key; the key text is
    // trimmed first.
    if (!key || key.decoded.size() != 32) return SignatureCheck::BadKey;
    const QByteArray sigText = signature.trimmed();
    if (sigText.isEmpty()) return SignatureCheck::Missing;
    const auto sig = QByteArray::fromBase64Encoding(sigText, QByteArray::AbortOnBase64DecodingErrors);
    if (!sig || sig.decoded.size() != 64) return SignatureCheck::Invalid;

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(key.decoded.constData()),
                                    size_t(key.decoded.size())),
        &EVP_PKEY_free);
    if (!pkey) return SignatureCheck::BadKey;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 hashes the message itself, so no digest is given and the whole message goes to one
    // EVP_DigestVerify call.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return SignatureCheck::Invalid;
    const int ok = EVP_DigestVerify(
        ctx.get(), reinterpret_cast<const unsigned char*>(sig.decoded.constData()), size_t(sig.decoded.size()),
        reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()));
    // Only a result of 1 is a match; 0 and negative errors both count as Invalid.
    return ok == 1 ? SignatureCheck::Valid : SignatureCheck::Invalid;
}

}  // namespace update
