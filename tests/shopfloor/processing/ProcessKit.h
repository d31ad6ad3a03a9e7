#pragma once
// Fixtures for the lot processing tests: a small factory (users, processes, two parts
// with their routes, machines), lots made to order with their panels, chips and history,
// and the lot screen's usual steps made of support/Drive.h's acts.

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "platform/Db.h"
#include "shell/frame/Module.h"
#include "shell/grid/FlexGrid.h"
#include "shopfloor/processing/OPT_Process.h"
#include "support/Drive.h"
#include "support/RecordingPrompt.h"
#include "support/TestDb.h"

namespace pkit {

using namespace support;

inline const QVariant kNull = QVariant(QMetaType(QMetaType::QString));

// CHIP: a 2 x 3 chip map (6 chips a panel), route P10, P20, P30 (serial-number step),
// P40. NOMAP: no chip map ("NN"), route P10, P20. LONE: route P50 alone. BARE: a chip
// map but its lots get no chip rows, route P10. NOROUTE: no route. TWO: P10 in
// "1.SMT phase", then P20 in "2.Test". P40 and P30 have one machine each,
// P10 one, P20 three rows (M2 served by two operators, one of them unknown to
// user_list). P50 is a process without machines. ADMIN (group ADMIN) may run every
// process, LEE (group PROD) only P10.
struct Fixture {
    TestDb db;
    RecordingPrompt prompt;

    explicit Fixture(TestDb::Data data = TestDb::Data::SchemaOnly) : db(data) {
        if (data == TestDb::Data::SchemaOnly) standardRows();
        db.installAsHRConn("ADMIN", "ADMIN", "Administrator");
    }

    void rows(const QString& table, const QString& columns, const QList<QVariantList>& values) {
        db.insert(table, columns, values);
    }

    void standardRows() {
        rows("user_list", "user_id, user_name, user_group",
             {{"ADMIN", "Administrator", "ADMIN"},
              {"LEE", "Lee Wai Man", "PROD"},
              {"OP1", "Operator One", "PROD"},
              {"OP2", "Operator Two", "PROD"}});
        rows("status_list", "status, status_desc",
             {{"LP", "In Process"}, {"LH", "On Hold"}, {"LZ", "Completed"}, {"IN", "Incoming"}});
        rows("proc_list", "proc_id, proc_desc, proc_type",
             {{"00000", "INCOMING", kNull},
              {"P10", "Printing", kNull},
              {"P20", "Firing", kNull},
              {"P30", "Marking", "SN"},
              {"P40", "Final QA", kNull},
              {"P50", "Testing", kNull}});
        for (const char* p : {"P10", "P20", "P30", "P40", "P50"})
            rows("proc_grant", "proc_id, user_group", {{p, "ADMIN"}});
        rows("proc_grant", "proc_id, user_group", {{"P10", "PROD"}});
        rows("ltcc_master", "ltcc_pn, panel_rows, panel_cols, max_chips, action1, action2",
             {{"CHIP", 2, 3, 6, "L", "U"}, {"NOMAP", 2, 5, 10, "N", "N"}});
        route("CHIP", "1.SMT phase", {"P10", "P20", "P30", "P40"});
        route("NOMAP", "1.SMT phase", {"P10", "P20"});
        rows("ltcc_master", "ltcc_pn, panel_rows, panel_cols, max_chips, action1, action2",
             {{"LONE", 2, 3, 6, "L", "U"},
              {"BARE", 2, 3, 6, "L", "U"},
              {"NOROUTE", 2, 3, 6, "L", "U"},
              {"TWO", 2, 3, 6, "L", "U"}});
        route("LONE", "1.SMT phase", {"P50"});
        route("BARE", "1.SMT phase", {"P10"});
        route("TWO", "1.SMT phase", {"P10"});
        route("TWO", "2.Test", {"P20"});
        rows("equip_list", "proc_id, mc_id, operator, gw21_ip",
             {{"P10", "M1", "OP1", "10.0.0.1"},
              {"P20", "M2", "OP1", "10.0.0.2"},
              {"P20", "M2", "OPX", "10.0.0.2"},
              {"P20", "M3", "OP2", "10.0.0.3"},
              {"P30", "M4", "OP1", "10.0.0.4"},
              {"P40", "M5", "OP2", "10.0.0.5"}});
    }

    void route(const QString& part, const QString& subItem, const QStringList& procs) {
        for (int i = 0; i < procs.size(); ++i)
            rows("proc_seq", "ltcc_pn, sub_item, proc_seq, proc_id", {{part, subItem, i + 1, procs[i]}});
    }

    // A lot of `panels` panels of the part, with its lot_info row. Chip-map parts get
    // their chip rows (with serial numbers when asked), "NN" parts none.
    void lot(const QString& lotNo, const QString& part, int panels = 1, bool serials = true,
             const QVariant& master = QStringLiteral("M-1"), const QString& subItem = QStringLiteral("1.SMT phase"),
             const QString& status = QStringLiteral("LP")) {
        const int chips = (part == QLatin1String("NOMAP") || part == QLatin1String("BARE")) ? 0 : 6;
        for (int p = 1; p <= panels; ++p) {
            const QString panel = lotNo + "-" + QString::number(p);
            rows("lot_master", "lot_no, panel_no, master_lot, sub_item, status",
                 {{lotNo, panel, master, subItem, status}});
            rows("prod_master", "panel_no, ltcc_pn", {{panel, part}});
            for (int k = 1; k <= chips; ++k)
                rows("panel_info", "panel_no, map_id, sn_no, defect_qty",
                     {{panel, k,
                       serials
                           ? QVariant(lotNo.right(5) + QString::number(p) + QString::number(k).rightJustified(2, '0'))
                           : kNull,
                       0}});
        }
        rows("lot_info", "lot_no, master_lot, ltcc_pn, proc_id, proc_seq, status",
             {{lotNo, master, part, "00000", 1, "LP"}});
    }

    // A history row; outQty null leaves the step open.
    void step(const QString& lotNo, int seq, const QString& proc, int inQty, const QVariant& outQty,
              const QString& status = QStringLiteral("LP"), const QString& part = QStringLiteral("CHIP"),
              const QString& op = QStringLiteral("OP1"), const QString& mc = QStringLiteral("M1")) {
        const QDateTime in(QDate(2024, 3, 1), QTime(8, 0).addSecs(seq * 600));
        const QVariant out = outQty.isNull() ? QVariant(QMetaType(QMetaType::QDateTime)) : QVariant(in.addSecs(300));
        rows("wip_info",
             "lot_no, proc_seq, proc_id, in_time, in_qty, out_time, out_qty, operator_id, mc_id, ltcc_pn, status, "
             "master_lot",
             {{lotNo, seq, proc, in, inQty, out, outQty.isNull() ? QVariant(QMetaType(QMetaType::Int)) : outQty, op, mc,
               part, status, "M-1"}});
    }

    void defect(const QString& panel, int mapId, const QString& proc, const QString& code) {
        db.exec("UPDATE panel_info SET proc_id = ?, defect_id = ?, defect_qty = 1 WHERE panel_no = ? AND map_id = ?",
                {proc, code, panel, mapId});
    }

    // Makes the database refuse a write of one row, as a failing server would.
    void failOn(const QString& table, const QString& event, const QString& column, const QString& value) {
        db.failOn(table, event, column, value);
    }

    // One row's columns as text, "|"-joined; "(none)" without a row.
    QString row(const QString& sql, const QVariantList& params = {}) {
        const db::Recordset rs = db.personnel().query(sql, params);
        if (rs.isEmpty()) return QStringLiteral("(none)");
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i) out << rs.textAt(0, i);
        return out.join('|');
    }
    QStringList column(const QString& sql, const QVariantList& params = {}) { return db.column(sql, params); }
    long long count(const QString& sql, const QVariantList& params = {}) { return db.scalar(sql, params).toLongLong(); }
};

inline std::unique_ptr<shopfloor::processing::OPT_Process> openScreen() {
    auto w = std::make_unique<shopfloor::processing::OPT_Process>();
    showActive(*w);
    return w;
}

// Types the lot as the keyboard does and presses Enter.
inline void lookup(shopfloor::processing::OPT_Process* w, const QString& lot) { retypeEnter(w->txtLot, lot); }

// The decision the screen shows: direction and process (when shown), the quantity,
// and the controls a user can use, e.g. "Move In P10 | qty 6 | txtMC cmdContinue".
inline QString state(shopfloor::processing::OPT_Process* w) {
    QStringList parts;
    QString head = w->lblStatus->isHidden() ? QStringLiteral("-") : w->lblStatus->text();
    head += ' ';
    head += w->lblProc->isHidden() ? QStringLiteral("-") : w->lblProc->text();
    parts << head << "qty " + w->txtQTY->text();
    QStringList on;
    const QList<QWidget*> controls{
        static_cast<QWidget*>(w->txtQTY), w->cmdMap, w->txtMC, w->cmdRemark, w->cmdImport, w->cmdContinue};
    for (QWidget* c : controls)
        if (c->isEnabled()) on << c->objectName();
    parts << on.join(' ');
    return parts.join(" | ");
}

// Ticks a machine row with the mouse and presses Ok.
inline void pickMachine(shopfloor::processing::OPT_Process* w, int row) {
    clickCell(w->msfgMC, row, 1);
    press(w->cmdOk);
}

}  // namespace pkit
