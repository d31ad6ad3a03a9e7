#pragma once
// A small shop floor for the report tests: parts A (route P1 P2 P4) and B (route P1 P3
// P4 P5), a packing part PKA (route P5), two markings and a handful of lots.
//
//   A  L1 pri 1: INCOMING 03-01 08:00 (10), P1 03-01 10:00 (10) open
//   A  L2 pri 5: INCOMING, P1, P2 03-02 08:00 (20), P4 03-03 08:00 moved out 03-03 12:00:
//               finished since (status LZ now)
//   A  L3 pri 5: INCOMING 03-02 08:00 (5) open
//   A  L5 pri 1: P1 03-01 08:00 (7) moved out, then a hold
//   B  M1 pri 1: INCOMING, P3 03-01 09:00 (3) open
//   B  M2 pri 5: P5 03-01 09:00, move-in quantity not recorded
//   B  M9 pri 9: a marking nobody ticks (not in marking_list)
//   PKA PT1:     packing lot, INCOMING, P5 03-02 08:00 (4) open; not in lot_master

#include <QDateTime>

#include "support/TestDb.h"

namespace wipfx {

inline QDateTime at(int day, int hour, int minute = 0) { return QDateTime(QDate(2024, 3, day), QTime(hour, minute)); }

inline void history(TestDb& db, const QString& lot, int seq, const QString& proc, const QString& part,
                    const QDateTime& in, const QVariant& qty, const QDateTime& out = {}, const QString& master = "MA") {
    db.exec("INSERT INTO wip_info (lot_no, proc_seq, proc_id, ltcc_pn, in_time, in_qty, out_time, out_qty, "
            "master_lot) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {lot, seq, proc, part, in, qty, out.isValid() ? QVariant(out) : QVariant(QMetaType(QMetaType::QDateTime)),
             out.isValid() ? qty : QVariant(QMetaType(QMetaType::Int)),
             master.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(master)});
}

inline void lot(TestDb& db, const QString& lot, const QString& part, int priority, const QString& status,
                const QString& master = "MA") {
    db.exec("INSERT INTO lot_info (lot_no, master_lot, ltcc_pn, priority) VALUES (?, ?, ?, ?)",
            {lot, master, part, priority});
    db.exec("INSERT INTO lot_master (lot_no, panel_no, master_lot, status) VALUES (?, ?, ?, ?)",
            {lot, lot + "-01", master, status});
}

inline void fill(TestDb& db) {
    for (const char* p : {"A", "B", "PKA"})
        db.exec("INSERT INTO part_info (ltcc_pn, proj_id) VALUES (?, 'PRJ')", {QString(p)});
    db.exec("INSERT INTO ltcc_master (ltcc_pn, ltcc_desc, pn_type) VALUES ('A', 'Part A', NULL)");
    db.exec("INSERT INTO ltcc_master (ltcc_pn, ltcc_desc, pn_type) VALUES ('B', NULL, NULL)");
    db.exec("INSERT INTO ltcc_master (ltcc_pn, ltcc_desc, pn_type) VALUES ('PKA', 'Packing of A', 'P')");
    for (int i = 1; i <= 5; ++i)
        db.exec("INSERT INTO proc_list (proc_id, proc_desc) VALUES (?, ?)",
                {QString("P%1").arg(i),
                 i == 3 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QString("Step %1").arg(i))});
    auto route = [&](const QString& part, const QStringList& procs) {
        for (int i = 0; i < procs.size(); ++i)
            db.exec("INSERT INTO proc_seq (ltcc_pn, sub_item, proc_seq, proc_id) VALUES (?, 'S', ?, ?)",
                    {part, i + 1, procs[i]});
    };
    route("A", {"P1", "P2", "P4"});
    route("B", {"P1", "P3", "P4", "P5"});
    route("PKA", {"P5"});
    db.exec("INSERT INTO marking_list (priority, marking_id, marking_desc) VALUES (1, 'HOT', 'Hot lot')");
    db.exec("INSERT INTO marking_list (priority, marking_id, marking_desc) VALUES (5, 'NORMAL', NULL)");

    lot(db, "L1", "A", 1, "LP");
    history(db, "L1", 1, "00000", "A", at(1, 8), 10, at(1, 8, 30));
    history(db, "L1", 2, "P1", "A", at(1, 10), 10);
    lot(db, "L2", "A", 5, "LZ");
    history(db, "L2", 1, "00000", "A", at(1, 8), 20, at(1, 8, 30));
    history(db, "L2", 2, "P1", "A", at(1, 9), 20, at(1, 12));
    history(db, "L2", 3, "P2", "A", at(2, 8), 20, at(2, 10));
    history(db, "L2", 4, "P4", "A", at(3, 8), 20, at(3, 12));
    lot(db, "L3", "A", 5, "LP");
    history(db, "L3", 1, "00000", "A", at(2, 8), 5);
    lot(db, "L5", "A", 1, "LH");
    history(db, "L5", 1, "P1", "A", at(1, 8), 7, at(1, 9));
    history(db, "L5", 2, "HOLD", "A", at(1, 10), 7);
    lot(db, "M1", "B", 1, "LP", "MB");
    history(db, "M1", 1, "00000", "B", at(1, 8), 3, at(1, 8, 30), "MB");
    history(db, "M1", 2, "P3", "B", at(1, 9), 3, {}, "MB");
    lot(db, "M2", "B", 5, "LP", "MB");
    history(db, "M2", 1, "P5", "B", at(1, 9), QVariant(QMetaType(QMetaType::Int)), {}, "MB");
    lot(db, "M9", "B", 9, "LP", "MB");
    history(db, "M9", 1, "P1", "B", at(1, 9), 50, {}, "MB");
    db.exec("INSERT INTO pt_list (pt_no, ltcc_pn, status) VALUES ('PT1', 'PKA', NULL)");
    history(db, "PT1", 1, "00000", "PKA", at(2, 7), 4, at(2, 7, 30), "");
    history(db, "PT1", 2, "P5", "PKA", at(2, 8), 4, {}, "");
}

}  // namespace wipfx
