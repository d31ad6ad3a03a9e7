#pragma once
// Files and folders that hold what only their owner may read (the embedded databases
// with every user's password digest and the personnel records, the day log, kept
// exports): made for the owner alone, folders 0700 and files 0600.

#include <QFile>
#include <QString>

namespace platform {

// Makes the folder and the missing folders above it, each for its owner alone; a
// folder that already exists keeps its modes. False when the folder is not there.
bool makeOwnerFolder(const QString& path);
// Opens a file; one that does not exist yet is made for its owner alone, and one that
// exists with wider modes is narrowed to them.
bool openOwnerFile(QFile& file, QIODevice::OpenMode mode);
// Narrows an existing file to its owner's reading and writing; true when it is so (or
// is not there, or is no file: a folder keeps its modes, a symbolic link and its target
// theirs).
bool keepToOwner(const QString& path);

}  // namespace platform
