#pragma once
// The release's signature: the digest file the server publishes is signed with the
// maker's Ed25519 key; the program holds the public key in its settings.

#include <QByteArray>
#include <QString>

namespace update {

enum class SignatureCheck {
    Valid,
    Missing,  // no signature text
    Invalid,  // not a signature of these bytes by this key
    BadKey    // the public key setting is not an Ed25519 key
};

// publicKey: the 32-byte Ed25519 public key in base64. signature: the signature
// file's text, the 64-byte signature in base64.
SignatureCheck verifySignature(const QString& publicKey, const QByteArray& message, const QByteArray& signature);

}  // namespace update
