#include "shell/frame/RegionalTime.h"

#include <QLocale>
#include <QRegularExpression>

namespace shell {

QString RegionalDateTimeText(const QDateTime& t) {
    if (!t.isValid()) return {};
    const QLocale loc;
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    QString timeFormat = loc.timeFormat(QLocale::LongFormat);
    timeFormat.remove(zone);
    return loc.toString(t.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           loc.toString(t.time(), timeFormat.trimmed());
}

QString ClientNowText() {
    const QDateTime now = QDateTime::currentDateTime();
    QString text = RegionalDateTimeText(now);
    // The column holds 30 characters; a locale with longer texts gets the plain form.
    if (text.size() > 30) text = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return text;
}

}  // namespace shell
