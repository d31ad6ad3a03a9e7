#include "platform/OwnerOnly.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {
constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
}  // namespace

bool makeOwnerFolder(const QString& path) {
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(target).isDir()) return true;
    QStringList missing;
    for (QString p = target; !QFileInfo::exists(p); p = QFileInfo(p).path()) {
        missing.prepend(p);
        if (QFileInfo(p).path() == p) break;
    }
    // Made with the modes at once: never readable by others, not even for a moment.
    for (const QString& p : std::as_const(missing))
        if (!QDir().mkdir(p, kOwnerFolder) && !QFileInfo(p).isDir()) return false;
    return QFileInfo(target).isDir();
}

bool openOwnerFile(QFile& file, QIODevice::OpenMode mode) {
    const bool existed = file.exists();
    if (!existed && (mode & QIODevice::WriteOnly)) return file.open(mode, kOwnerFile);
    if (!file.open(mode)) return false;
    if (existed) keepToOwner(file.fileName());
    return true;
}

bool keepToOwner(const QString& path) {
    const QFileInfo info(path);
    // Files only: a folder in a file's place would lose its search right, and with it
    // everything in it. A link and the file it leads to are left as they are: that file
    // is kept elsewhere, on its own terms (one that several accounts share by group).
    if (info.isSymLink() || !info.isFile()) return true;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (!(info.permissions() & others)) return true;
    return QFile::setPermissions(path, info.permissions() & kOwnerFile);
}

}  // namespace platform
