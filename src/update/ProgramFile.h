#pragma once
// The step-3 window's file steps on the program folder: setting the program file
// aside and deleting the downloaded archive.

#include <QString>

namespace update {

// The text after the last "." of the file name; empty when the name has no ".".
// Dots in folder names do not count.
QString GetFileExt(const QString& fileName);
// Renames the file to the same name with the given ending (a name without "." gets
// "." and the ending). An existing file of the new name is deleted first.
// False when the rename failed.
bool ChangeFileExt(const QString& file, const QString& extension);
// The name the program file is kept under while the new one takes its place.
QString oldProgramFile();
// Gives the program file the ending "exec", unless that already is its ending.
// False when the program file is missing or cannot be renamed.
bool RenameOldExecutable();
// Deletes the downloaded archive when it exists.
void DeleteUpdateArchive();

}  // namespace update
