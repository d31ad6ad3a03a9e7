/*
 * Builds material ids from the database's date, a five-character day prefix plus a four-digit
 * running number, and tells whether an id is stored. NextMaterialId reads the database clock and
 * the highest stored id under that day's prefix, then idAfter adds one to the last four digits of
 * that id.
 */
#include "shopfloor/settings/MaterialId.h"
#include "platform/DbError.h"

namespace shopfloor::settings {

QString idPrefix(const QDate& day) {
    // Only the year's last digit is kept, so prefixes come back every ten years.
    return QString::number(day.year() % 10) + QStringLiteral("%1").arg(day.month(), 2, 10, QLatin1Char('0')) +
           QStringLiteral("%1").arg(day.day(), 2, 10, QLatin1Char('0'));
}

QString idAfter(const QString& prefix, const QString& highest) {
    if (highest.isEmpty()) return prefix + QStringLiteral("0001");
    bool ok = false;
    // A highest id ending in 0041 gives 41, and the next id ends in 0042.
    const int last = highest.right(4).toInt(&ok);
    if (!ok) throw db::DbError(13, "Type mismatch: the material id " + highest + " has no running number");
    // A fifth digit would not fit the nine characters of the id.
    if (last >= kMaxPerPrefix)
        throw db::DbError(6, "Overflow: every material id of the day " + highest.left(5) + " is used (" +
                                 QString::number(kMaxPerPrefix) + " a day)");
    // The prefix is taken from the stored id; LIKE prefix% means it starts with the same prefix.
    return highest.left(5) + QStringLiteral("%1").arg(last + 1, 4, 10, QLatin1Char('0'));
}

QString NextMaterialId(const db::Session& s) {
    const db::Recordset now = s.query("SELECT " + s.dialect().now() + s.dialect().fromDual());
    const QDateTime t = now.dateTime(0);
    if (!t.isValid()) throw db::DbError(13, "Type mismatch: the database gave no current date");
    const QString prefix = idPrefix(t.date());
    const QVariant highest =
        s.scalar("SELECT max(comp_id) " + QStringLiteral(" FROM component_list ") + "WHERE comp_id LIKE ?",
                 {prefix + QLatin1Char('%')});
    return idAfter(prefix, highest.isNull() ? QString() : highest.toString());
}

bool materialStored(const db::Session& s, const QString& id) {
    return s.scalar("SELECT count(*) FROM component_list WHERE comp_id = ?", {id}).toLongLong() > 0;
}

}  // namespace shopfloor::settings
