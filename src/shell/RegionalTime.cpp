/*
 * Formats a date-time as the regional short date followed by the long time, with the zone part
 * removed.
 */
#include "shell/RegionalTime.h"

#include <QLocale>
#include <QRegularExpression>

namespace shell {

QString RegionalDateTimeText(const QDateTime& t) {
    if (!t.isValid()) return {};
    const QLocale loc;
    // Strips each whole-word run of t (the zone token) with the spaces before it; "HH:mm:ss t"
    // becomes "HH:mm:ss".
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    QString timeFormat = loc.timeFormat(QLocale::LongFormat);
    timeFormat.remove(zone);
    return loc.toString(t.date(), QLocale::ShortFormat) + QLatin1Char(' ') + loc.toString(t.time(), timeFormat.trimmed());
}

}  // namespace shell
