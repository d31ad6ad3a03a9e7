/*
 * Turns an employee's photo field into an image. resolvePhotoPath looks for a relative path first
 * under the data folder and then among the built-in demo pictures. loadPhoto reads the file it
 * finds and throws db::DbError for a null field, a missing file or an unreadable picture.
 */
#include "personnel/Photo.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include "platform/DbError.h"
#include "platform/Settings.h"

// The demo photos live in the platform library's resources.
static void initPhotoResources() {
    // The function-local static runs its lambda once, so the resources are registered only when a
    // lookup first gets past the data folder.
    static const bool done = [] {
        Q_INIT_RESOURCE(db);
        return true;
    }();
    (void)done;
}

namespace personnel {

QString resolvePhotoPath(const QString& path) {
    // Empty and absolute paths come back unchanged, with no lookup.
    if (path.isEmpty() || QDir::isAbsolutePath(path)) return path;
    QString inData = QDir(settings::dataFolder()).filePath(path);
    if (QFileInfo::exists(inData)) return inData;
    initPhotoResources();
    QString builtIn = QStringLiteral(":/db/demo/") + QDir::fromNativeSeparators(path);
    if (QFileInfo::exists(builtIn)) return builtIn;
    // When neither place has the file, the unchanged path goes back, so loadPhoto's isFile check
    // reports it as not found.
    return path;
}

QImage loadPhoto(const QVariant& field) {
    if (field.isNull()) throw db::DbError(94, QStringLiteral("Invalid use of Null"));
    const QString path = field.toString();
    // Text of only spaces gives a null image rather than an error.
    if (path.trimmed().isEmpty()) return QImage();
    const QString file = resolvePhotoPath(path);
    if (!QFileInfo(file).isFile()) throw db::DbError(53, QStringLiteral("File not found"));
    QImageReader reader(file);
    QImage img = reader.read();
    if (img.isNull()) throw db::DbError(481, QStringLiteral("Invalid picture"));
    return img;
}

}  // namespace personnel
