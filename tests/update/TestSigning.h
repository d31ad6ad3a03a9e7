#pragma once
// A release key of the tests' own: an Ed25519 pair made once per run.

#include <QByteArray>
#include <QString>

namespace testsigning {

// The public key in base64, as the settings hold it.
QString publicKey();
// The signature file's text for the bytes (base64 of the 64-byte signature).
QByteArray signatureFileOf(const QByteArray& bytes);

}  // namespace testsigning
