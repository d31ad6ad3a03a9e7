#pragma once
// The day log: one file a day in the log folder of the settings.

#include <QString>

class QDate;
class QDateTime;

namespace shell {

// Appends "time  text" and CRLF to HR_<year><month><day>.Log (no leading zeros) in
// the log folder of the settings, creating folder and file as needed. A log that
// cannot be written throws db::DbError (75, "Path/File access error ..."), which the
// caller shows in its error box.
void WriteLog(const QString& text);
void WriteLog(const QString& text, const QDateTime& now);
// The day log's file for a date.
QString DayLogPath(const QDate& day);
// Narrows every day log of the log folder to its owner alone: logs an earlier version
// left readable by others, also of days not written to again. Run at start-up.
void NarrowDayLogs();

}  // namespace shell
