#pragma once
// Date-times as the workstation's regional settings show them.

#include <QDateTime>
#include <QString>

namespace shell {

// The regional short date and the long time of day without its time-zone part,
// e.g. "3/14/24 9:05:07 AM". An invalid value gives an empty text.
QString RegionalDateTimeText(const QDateTime& t);

}  // namespace shell
