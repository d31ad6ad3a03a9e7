#pragma once
// Fixtures for the master-data windows' tests: a fresh database with the logged-in
// user and rows of the code tables. The windows are driven through support/Drive.h.

#include <QCheckBox>
#include <QtTest>
#include <memory>

#include "platform/Db.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/RecordingPrompt.h"
#include "support/TestDb.h"

namespace mdkit {

using namespace support;

// A fresh database, installed as the login's connection, with the user "ADMIN" logged in.
struct Fixture {
    TestDb db;
    RecordingPrompt prompt;
    Fixture() {
        db.exec("INSERT INTO user_list (user_id, user_name, user_group) VALUES ('ADMIN', 'Administrator', 'ADMIN')");
        db.exec("INSERT INTO user_list (user_id, user_name, user_group) VALUES ('LEE', 'Lee Wai Man', 'PROD')");
        db.installAsHRConn("ADMIN", "ADMIN", "Administrator");
    }
    // Rows of a code table: columns and one row of values each.
    void rows(const QString& table, const QString& columns, const QList<QVariantList>& values) {
        db.insert(table, columns, values);
    }
    // Three rows in every code table the ten windows keep, and what they need.
    void standardRows() {
        const QDateTime t(QDate(2024, 1, 2), QTime(8, 0));
        const QVariant noText;                               // NULL
        const QVariant noNumber{QMetaType(QMetaType::Int)};  // NULL
        rows("line_master", "line_id, line_desc, update_user, update_time",
             {{"L1", "Line one", "ADMIN", t}, {"L2", "Line two", "ADMIN", t}, {"L3", "Line three", "OLDUSER", t}});
        rows("mc_master", "mc_id, mc_desc, line_id, update_user, update_time",
             {{"M1", "Machine one", "L1", "ADMIN", t},
              {"M2", "Machine two", "L1", "ADMIN", t},
              {"M3", "Machine three", "L2", "LEE", t}});
        rows("dt200_info", "gw21_ip, dt200_id, dt200_desc, update_user, update_time",
             {{"10.0.0.1", "1", "Terminal one", "ADMIN", t},
              {"10.0.0.2", "2", "Terminal two", "ADMIN", t},
              {"10.0.0.3", "3", "Terminal three", "ADMIN", t}});
        rows("proc_group", "proc_group, group_desc, update_user, update_time",
             {{"G1", "Group one", "ADMIN", t}, {"G2", "Group two", "ADMIN", t}, {"G3", "Group three", "ADMIN", t}});
        rows("proc_list", "proc_id, proc_desc, proc_group, proc_type, update_user, update_time",
             {{"00000", "INCOMING", "G1", noText, "ADMIN", t},
              {"P1", "Printing", "G1", noText, "ADMIN", t},
              {"P2", "Marking", "G2", "SN", "ADMIN", t}});
        rows("status_list", "status, status_desc, update_user, update_time",
             {{"LH", "On Hold", "ADMIN", t},
              {"LP", "In Process", "ADMIN", t},
              {"LZ", "Completed", "ADMIN", t},
              {"SN", "Serial Number", "ADMIN", t}});
        rows("defect_code", "defect_id, defect_desc, update_user, update_time",
             {{"D1", "Crack", "ADMIN", t}, {"D2", "Chipping", "ADMIN", t}, {"D3", "Short", "ADMIN", t}});
        rows("proj_info", "proj_id, proj_desc, update_user, update_time",
             {{"PR1", "Project one", "ADMIN", t},
              {"PR2", "Project two", "ADMIN", t},
              {"PR3", "Project three", "ADMIN", t}});
        rows("marking_list", "Priority, marking_id, marking_desc, update_user, update_time",
             {{1, "HOT", "Hot lot", "ADMIN", t}, {2, "URG", "Urgent", "ADMIN", t}, {5, "NORM", "Normal", "ADMIN", t}});
        rows("part_info", "ltcc_pn, proj_id, update_user, update_time",
             {{"A", "PR1", "ADMIN", t}, {"B", "PR1", "ADMIN", t}, {"PK", "PR2", "ADMIN", t}});
        rows("ltcc_master",
             "ltcc_pn, panel_rows, panel_cols, max_chips, ltcc_desc, pn_type, packing_pn, action1, action2, "
             "update_user, update_time",
             {{"A", 4, 5, 20, "Part A", noText, "PK", "L", "U", "ADMIN", t},
              {"B", 10, 10, 100, "Part B", noText, noText, "N", "N", "ADMIN", t},
              {"PK", noNumber, noNumber, 500, "Packing", "P", noText, noText, noText, "ADMIN", t}});
    }
    QStringList column(const QString& sql, const QVariantList& params = {}) { return db.column(sql, params); }
    long long count(const QString& sql, const QVariantList& params = {}) { return db.scalar(sql, params).toLongLong(); }
    // Makes the database refuse a write of one row, as a failing server would; with
    // the engine's words of a taken key, as when another workstation's row got there
    // first.
    void failOn(const QString& table, const QString& event, const QString& column, const QString& value,
                bool keyTaken = false) {
        db.failOn(table, event, column, value, keyTaken ? TestDb::Refusal::KeyTaken : TestDb::Refusal::Failure);
    }
    // Seconds between a stored time and the database's clock now.
    qint64 secondsFromDbNow(const QVariant& stored) {
        const QDateTime now =
            db.personnel().query("SELECT " + db.conn().dialect().now() + db.conn().dialect().fromDual()).dateTime(0);
        QDateTime t = stored.toDateTime();
        if (!t.isValid()) t = QDateTime::fromString(stored.toString(), "yyyy-MM-dd hh:mm:ss");
        if (!t.isValid() || !now.isValid()) return 1 << 30;
        return qAbs(t.secsTo(now));
    }
};

}  // namespace mdkit
