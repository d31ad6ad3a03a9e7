#pragma once
// Date-times as the workstation's regional settings show them.

#include <QDateTime>
#include <QString>

namespace shell {

// The regional short date and the long time of day without its time-zone part,
// e.g. "3/14/24 9:05:07 AM". An invalid value gives an empty text.
QString RegionalDateTimeText(const QDateTime& t);

// The workstation's clock as the personnel side stores it in update_time: the regional
// short date and the time of day with seconds, e.g. "3/14/24 9:05:07 AM".
QString ClientNowText();

}  // namespace shell
