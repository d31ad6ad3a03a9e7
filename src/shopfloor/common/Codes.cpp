/*
 * Builds SQL for one CodeTable descriptor by splicing its table and column names into the
 * statement text, while every key, description and user is passed as a bound value. The list
 * selects under the alias a and, when listsWriter is set, left-joins user_list for the writer's
 * name. Inserts and updates splice the dialect's now() expression into the text, so update_time
 * comes from the database.
 */
#include "shopfloor/common/Codes.h"

namespace shopfloor::common {

namespace {

QString name(const char* n) { return QString::fromLatin1(n); }

}  // namespace

db::Recordset listCodes(const db::Session& s, const CodeTable& t) {
    const QString key = name(t.key);
    // For kTerminals this gives the columns a.gw21_ip, a.dt200_id, a.dt200_desc and ORDER BY
    // a.gw21_ip, a.dt200_id.
    QString columns = "a." + key;
    if (t.before) columns += ", a." + name(t.before);
    columns += ", a." + name(t.description);
    QString order = " ORDER BY a." + key;
    if (t.thenBy) order += ", a." + name(t.thenBy);
    if (!t.listsWriter) return s.query("SELECT " + columns + " FROM " + name(t.table) + " a" + order);
    // The writer's name stays empty when the writer is no longer a user.
    return s.query("SELECT " + columns + ", a.update_user, b.user_name, a.update_time FROM " + name(t.table) +
                   " a LEFT JOIN user_list b ON a.update_user = b.user_id" + order);
}

void insertCode(const db::Session& s, const CodeTable& t, const QString& key, const QString& desc,
                const QString& user) {
    // The bound values follow the placeholders: key, description, user.
    s.execute(QStringLiteral("INSERT INTO %1 (%2, %3, update_user, update_time) VALUES (?, ?, ?, %4)")
                  .arg(name(t.table), name(t.key), name(t.description), s.dialect().now()),
              {key, desc, user});
}

void updateCode(const db::Session& s, const CodeTable& t, const QString& key, const QString& desc,
                const QString& user) {
    // Here the order is description, then user, then key, matching SET before WHERE.
    s.execute(QStringLiteral("UPDATE %1 SET %2 = ?, update_user = ?, update_time = %3 WHERE %4 = ?")
                  .arg(name(t.table), name(t.description), s.dialect().now(), name(t.key)),
              {desc, user, key});
}

// Every row with the key is deleted, so a terminal address shared by several nodes loses all of
// its rows.
void deleteCode(const db::Session& s, const CodeTable& t, const QString& key) {
    s.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(name(t.table), name(t.key)), {key});
}

}  // namespace shopfloor::common
