/*
 * Builds file names from modZip's folder and name split and works on the disk only through
 * fileOps(). The program file is renamed to a kept name with a fixed ending, and the downloaded
 * archive is deleted.
 */
#include "update/ProgramFile.h"

#include <QFileInfo>

#include "update/UpdateEnv.h"
#include "update/modZip.h"

namespace update {

namespace {

QString withExtension(const QString& file, const QString& extension) {
    const QString folder = modZip::FolderOfPath(file);
    const QString name = modZip::FileNameOfPath(file);
    const int dot = name.lastIndexOf(u'.');
    // Only the last dot counts: "run" with "x" gives "run.x", "run.bin" gives "run.x", and "a.b.c"
    // gives "a.b.x".
    return folder + (dot < 0 ? name + u'.' : name.left(dot + 1)) + extension;
}

}  // namespace

QString GetFileExt(const QString& fileName) {
    const QString name = modZip::FileNameOfPath(fileName);
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

bool ChangeFileExt(const QString& file, const QString& extension) {
    const QString target = withExtension(file, extension);
    // A dangling link at the target is removed too; the result of the removal is ignored and the
    // rename alone decides.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) fileOps().remove(target);
    return fileOps().rename(file, target);
}

QString oldProgramFile() {
    const QString file = programFile();
    // A program file that already has the kept ending is its own kept name.
    return GetFileExt(file) == QLatin1String(kOldProgramExt) ? file
                                                             : withExtension(file, QLatin1String(kOldProgramExt));
}

bool RenameOldExecutable() {
    const QString file = programFile();
    if (!QFileInfo(file).isFile()) return false;
    // Already renamed: true, with nothing changed.
    if (GetFileExt(file) == QLatin1String(kOldProgramExt)) return true;
    return ChangeFileExt(file, QLatin1String(kOldProgramExt));
}

void DeleteUpdateArchive() {
    const QString archive = archivePath();
    if (QFileInfo::exists(archive)) fileOps().remove(archive);
}

}  // namespace update
