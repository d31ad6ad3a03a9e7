#pragma once
// Fixtures and hands for the route, queue-time and usage-control windows: a small
// factory (processes, projects, parts, routes), list views read and clicked as a user
// sees them, and drop-down choices made with the keyboard.

#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "shopfloor/masterdata/MasterDataKit.h"
#include "support/ComboPick.h"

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
        const QVariant noInt(QMetaType(QMetaType::Int));
        const QVariant noNum(QMetaType(QMetaType::Double));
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

// The items of a list view, each as its texts joined by "|".
inline QStringList items(QTreeWidget* lv) {
    QStringList out;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        QStringList texts;
        for (int c = 0; c < lv->columnCount(); ++c) texts << lv->topLevelItem(i)->text(c);
        out << texts.join('|');
    }
    return out;
}

inline QStringList headers(QTreeWidget* lv) {
    QStringList out;
    for (int c = 0; c < lv->columnCount(); ++c) out << lv->headerItem()->text(c);
    return out;
}

// A click on the item at a position (0-based), as the user picks it.
inline void clickItem(QTreeWidget* lv, int index, Qt::KeyboardModifiers mods = {}) {
    QTreeWidgetItem* it = lv->topLevelItem(index);
    const QRect r = lv->visualItemRect(it);
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, mods, r.center());
}

inline QStringList comboItems(QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

inline void pick(QComboBox* c, const QString& text) { QVERIFY2(support::pick(c, text), qPrintable(text)); }

}  // namespace setkit
