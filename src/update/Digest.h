#pragma once
// The SHA-256 digest that the update server publishes beside the archive.

#include <QByteArray>
#include <QString>

namespace update {

// The digest in a digest file ("<64 hex digits>" or "<64 hex digits>  <name>"), in
// lower case; empty when the text holds none.
QByteArray parseDigestFile(const QByteArray& text);
QByteArray sha256Hex(const QByteArray& data);
// Empty when the file cannot be read.
QByteArray sha256HexOfFile(const QString& path);

}  // namespace update
