#pragma once
// Fixtures for the route, queue-time and usage-control windows: a small factory
// (processes, projects, parts, routes) and a part's route as stored.

#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "shopfloor/masterdata/MasterDataKit.h"

namespace setkit {

using namespace mdkit;

// The login's database with a small factory: processes P1..P4 and the incoming
// step; project PR1 with parts A (routed P2, P1; P4 under another sub item), B
// (unrouted) and C; project PR2 without parts.
struct Factory : Fixture {
    Factory() {
        const QDateTime t(QDate(2024, 1, 2), QTime(8, 0));
        const QVariant noText;
        rows("proc_list", "proc_id, proc_desc, proc_group, proc_type, update_user, update_time",
             {{"00000", "INCOMING", "G1", noText, "ADMIN", t},
              {"P1", "Printing", "G1", noText, "ADMIN", t},
              {"P2", "Laminating", "G1", noText, "ADMIN", t},
              {"P3", noText, "G1", noText, "ADMIN", t},
              {"P4", "Marking", "G1", "SN", "ADMIN", t}});
        rows("proj_info", "proj_id, proj_desc, update_user, update_time",
             {{"PR1", "Project one", "ADMIN", t}, {"PR2", "Project two", "ADMIN", t}});
        rows("part_info", "ltcc_pn, proj_id, update_user, update_time",
             {{"C", "PR1", "ADMIN", t}, {"A", "PR1", "ADMIN", t}, {"B", "PR1", "ADMIN", t}});
        routeStep("A", 1, "P2", 1, 2.5, 30);
        routeStep("A", 2, "P1");
        routeStep("A", 1, "P4", QVariant(), QVariant(), QVariant(), "2.SIP phase");
    }
    void routeStep(const QString& part, int seq, const QString& proc, const QVariant& sendMsg = QVariant(),
                   const QVariant& stdTime = QVariant(), const QVariant& remind = QVariant(),
                   const QString& subItem = "1.SMT phase") {
        const QVariant noInt{QMetaType(QMetaType::Int)};
        const QVariant noNum{QMetaType(QMetaType::Double)};
        db.exec("INSERT INTO proc_seq (ltcc_pn, sub_item, proc_seq, proc_id, send_msg, std_queue_time, remind_time, "
                "update_user, update_time) VALUES (?, ?, ?, ?, ?, ?, ?, 'OLD', '2024-01-03 08:00:00')",
                {part, subItem, seq, proc, sendMsg.isValid() ? sendMsg : noInt, stdTime.isValid() ? stdTime : noNum,
                 remind.isValid() ? remind : noInt});
    }
    // A part's route as stored: "seq:proc" in route order.
    QStringList route(const QString& part, const QString& subItem = "1.SMT phase") {
        const db::Recordset rs = db.personnel().query(
            "SELECT proc_seq, proc_id FROM proc_seq WHERE ltcc_pn = ? AND sub_item = ? ORDER BY proc_seq",
            {part, subItem});
        QStringList out;
        for (int i = 0; i < rs.RecordCount(); ++i) out << rs.textAt(i, 0) + ":" + rs.textAt(i, 1);
        return out;
    }
};

}  // namespace setkit
