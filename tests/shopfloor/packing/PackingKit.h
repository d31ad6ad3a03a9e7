#pragma once
// Small fixtures for the packing and serial-number windows: a fresh database with the
// logged-in user, rows of any table, counts and a failing database. The windows are
// driven through support/Drive.h.

#include <QtTest>

#include "platform/Db.h"
#include "platform/Settings.h"
#include "shell/frame/Module.h"
#include "shell/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/RecordingPrompt.h"
#include "support/TestDb.h"
#include "support/Workstations.h"

namespace pkit {

using namespace support;

inline QDateTime at(int day, int hour = 8) { return QDateTime(QDate(2024, 3, day), QTime(hour, 0)); }
inline const QVariant kNull;

struct Fixture {
    TestDb db;
    RecordingPrompt prompt;
    explicit Fixture(TestDb::Data data = TestDb::Data::SchemaOnly) : db(data) {
        if (data == TestDb::Data::SchemaOnly) {
            rows("user_list", "user_id, user_name, user_group",
                 {{"ADMIN", "Administrator", "ADMIN"},
                  {"OP1", "Operator One", "PROD"},
                  {"OP2", "Operator Two", "PROD"}});
            rows("status_list", "status, status_desc",
                 {{"LP", "In Process"}, {"LH", "On Hold"}, {"LZ", "Completed"}, {"PP", "Packing In Process"}});
        }
        db.installAsHRConn("ADMIN", "ADMIN", "Administrator");
    }
    // Rows of a table: its columns and one list of values per row.
    void rows(const QString& table, const QString& columns, const QList<QVariantList>& values) {
        db.insert(table, columns, values);
    }
    long long count(const QString& sql, const QVariantList& params = {}) { return db.scalar(sql, params).toLongLong(); }
    QStringList column(const QString& sql, const QVariantList& params = {}) {
        const db::Recordset rs = db.personnel().query(sql, params);
        QStringList out;
        for (int i = 0; i < rs.RecordCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c) {
                const QVariant v = rs.at(i, c);
                cells << (v.isNull() ? QStringLiteral("-") : rs.textAt(i, c));
            }
            out << cells.join('|');
        }
        return out;
    }
    // The database refuses a write of a row, as a failing server would.
    void failOn(const QString& table, const QString& event, const QString& when) { db.failWhen(table, event, when); }
    void stopFailing(const QString& table, const QString& event) { db.stopFailing(table, event); }
    QStringList shown() const { return prompt.texts(); }

    // On a server: another workstation writes sql in a transaction that it keeps open
    // while act runs, until this workstation waits for its row, and then commits. So a
    // write of act meets the other's key after its own checks found nothing.
    void writeWhileWaitedFor(const QString& sql, const std::function<void()>& act) {
        whileAnotherSaves(
            db, [&](const db::Session& s) { s.execute(sql); }, act);
    }
};

}  // namespace pkit
