#pragma once
// Employees' photos: hrt_employee.photo names a picture file. An absolute path is used
// as it is; a relative one is looked up in the data folder (settings::dataFolder()),
// then among the demo photos built into the program (db/demo/photos).
// The file is only ever read as an image.

#include <QImage>
#include <QString>
#include <QVariant>

namespace personnel {

// The file a photo path names, or the path itself when nothing is found.
QString resolvePhotoPath(const QString& path);

// Reads the photo named by a field value. A NULL value or a file that is missing or
// not a picture throws db::DbError (the number and text of the error box); an empty
// text gives a null image (the picture is cleared).
QImage loadPhoto(const QVariant& field);

}  // namespace personnel
