#include "shell/frame/DayLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "platform/DbError.h"
#include "platform/OwnerOnly.h"
#include "platform/Settings.h"

namespace shell {

QString DayLogPath(const QDate& day) {
    return QDir(settings::logFolder())
        .filePath(QStringLiteral("HR_%1%2%3.Log").arg(day.year()).arg(day.month()).arg(day.day()));
}

void NarrowDayLogs() {
    const QDir folder(settings::logFolder());
    // Only the day logs themselves: links are left alone, so no file elsewhere is changed.
    const QStringList logs = folder.entryList({QStringLiteral("HR_*.Log")},
                                              QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::CaseSensitive);
    for (const QString& name : logs) platform::keepToOwner(folder.filePath(name));
}

void WriteLog(const QString& text) { WriteLog(text, QDateTime::currentDateTime()); }

void WriteLog(const QString& text, const QDateTime& now) {
    const QString path = DayLogPath(now.date());
    const QString folder = QFileInfo(path).absolutePath();
    // The log names users and what they did: for the owner alone.
    platform::makeOwnerFolder(folder);
    QFile f(path);
    if (!platform::openOwnerFile(f, QIODevice::WriteOnly | QIODevice::Append))
        throw db::DbError(75, "Path/File access error (" + path + ")");
    // The system's long time format, without a time zone.
    QString fmt = QLocale::system().timeFormat(QLocale::LongFormat);
    fmt.remove(QLatin1Char('t'));
    fmt = fmt.trimmed();
    const QString line = QLocale::system().toString(now.time(), fmt) + "  " + text + "\r\n";
    const QByteArray bytes = line.toUtf8();
    if (f.write(bytes) != bytes.size()) throw db::DbError(75, "Path/File access error (" + path + ")");
    f.close();
}

}  // namespace shell
