#pragma once
// Unpacking the release archive (minizip) and the folder routines it needs.
// Paths use '/' between folders; entry names may use '/' or '\'.

#include <QString>
#include <QStringList>

namespace update {

namespace modZip {

inline constexpr int kBlockSize = 2048;
inline constexpr int kNameBufferSize = 260;

// The path unchanged when it ends in the folder separator, else with one appended.
QString AddBackSlash(const QString& path);
// Creates every missing folder of the path; returns the path ending in one separator.
// ok (when given) tells whether the whole path exists afterwards.
QString CreateFolderPath(const QString& path, bool* ok = nullptr);
// The text after the last separator; the whole text when there is none.
QString FileNameOfPath(const QString& path);
// The text up to and including the last separator; empty when there is none.
QString FolderOfPath(const QString& path);

// The relative path ('/' between folders, a trailing '/' kept) an entry name stands
// for, or an empty text when the name could lead outside the destination: an
// absolute name, a drive, "..", control characters.
QString safeEntryPath(const QString& name);

struct UnzipResult {
    bool ok = false;
    QString error;    // what went wrong, for the user
    int entries = 0;  // entries unpacked
};

// Unpacks every entry of the archive below the destination folder. Stops at the
// first entry that cannot be unpacked whole; what was written so far stays, so the
// caller unpacks into a folder of its own.
UnzipResult UnzipToFolder(const QString& destination, const QString& archive);

}  // namespace modZip

}  // namespace update
