#pragma once
// Material ids: the last digit of the year, two-digit month and day (the day's prefix),
// then a four-digit running number of the day, from 0001. The date is the database's.

#include <QDate>
#include <QString>

#include "platform/Session.h"

namespace shopfloor::settings {

// The most materials one prefix can number.
inline constexpr int kMaxPerPrefix = 9999;

// "70814" for 14 August 2017 (and for 14 August 2027).
QString idPrefix(const QDate& day);
// The id after the highest id stored under the prefix (empty: none yet); throws
// db::DbError when the prefix has no number left.
QString idAfter(const QString& prefix, const QString& highest);
// The next id of the database's current day.
QString NextMaterialId(const db::Session& s);
// Whether a material with this id is stored.
bool materialStored(const db::Session& s, const QString& id);

}  // namespace shopfloor::settings
