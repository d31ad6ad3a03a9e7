// The lot-history and queue-time windows on a synthetic shop floor of 1,000,000 wip_info
// rows, against their statements through SQLite's C interface (the floor) and in the
// sqlite3 command-line program.
//
//   bench_wip [database file] [rounds] [history|alert]
//       (default: $TMPDIR/hrms_bench_wip.db, kept between runs; 5 rounds; both)
//
// Measured, each the median of the rounds (window, floor and program in turn):
//   - the master-lot history of a master lot of 20 lots ("<ALL>"): QY_WIP_MAST's Search,
//     against the statements it sends (panels, steps, part type, each step's material
//     change, remark marks, then the master lot's defects and remarks);
//   - the queue-time alert over all parts, packing lots included: QY_QTIME_ALERT's Show.
// Goals: the history within 1.5x, the alert within 1.3x of the floor that keeps its
// statements; the exit status is 0 when both are met.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "BenchKit.h"
#include "platform/Db.h"
#include "platform/Schema.h"
#include "platform/StartUp.h"
#include "shell/frame/Module.h"
#include "shell/grid/FlexGrid.h"
#include "shopfloor/common/History.h"
#include "shopfloor/wip/QY_QTIME_ALERT.h"
#include "shopfloor/wip/QY_WIP_MAST.h"

namespace Module = shell::Module;
using shopfloor::wip::QY_QTIME_ALERT;
using shopfloor::wip::QY_WIP_MAST;

namespace {

// With kSteps at 10, the wip_info row count is kLots times kSteps, so 100,000 lots give 1,000,000
// rows; bench::sized chooses between the two counts given.
const int kLots = bench::sized(100000, 2600);
constexpr int kSteps = 10;  // 1,000,000 wip_info rows
constexpr int kPanels = 2;
constexpr int kParts = 10;
// Lots share a master lot in runs of 20 (master = lot / 20), so M00000123 holds lots 2460 to 2479;
// this needs at least 2,480 lots.
constexpr int kLotsPerMaster = 20;
const QString kMaster = QStringLiteral("M00000123");
// The alert's clock is fixed to this instant so queue times against the 2024 data come out the
// same in every run.
const QDateTime kClock(QDate(2024, 6, 1), QTime(8, 0));

// Any failed statement while building prints the driver's error and ends the process with status
// 2, the same status main uses when a window shows nothing.
void check(QSqlQuery& q, bool ok) {
    if (!ok) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        std::exit(2);
    }
}

// Fixed-width timestamps, so their text order is also their time order.
QString ts(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }
// Step 1 is "00000" and steps 2 to 10 are "P0002" to "P0010"; proc_seq lists only steps 2 to 10.
QString procOf(int step) {
    return step == 1 ? QStringLiteral("00000") : QStringLiteral("P%1").arg(step, 4, 10, QLatin1Char('0'));
}
// Lots cycle over the ten parts, e.g. lot 2467 gives PN-0007; build inserts the same names.
QString partOf(int lot) { return QStringLiteral("PN-%1").arg(lot % kParts, 4, 10, QLatin1Char('0')); }

// Fills every table in one transaction on a new schema, then runs ANALYZE; main calls it only when
// alreadyBuilt reports too few wip_info rows.
void build(db::Connection& c) {
    std::printf("building the database (once) ...\n");
    std::fflush(stdout);
    QElapsedTimer t;
    t.start();
    db::createSchema(c);
    QSqlDatabase d = QSqlDatabase::database(c.connectionName());
    // Journal and sync are off to speed up the one-time bulk load.
    QSqlQuery(d).exec("PRAGMA journal_mode = OFF");
    QSqlQuery(d).exec("PRAGMA synchronous = OFF");
    d.transaction();
    auto run = [&](const QString& sql) {
        QSqlQuery q(d);
        check(q, q.exec(sql));
    };
    run("INSERT INTO status_list (status, status_desc) VALUES ('LP', 'In Process'), ('LZ', 'Completed'), "
        "('PP', 'Packing In Process')");
    // Markings MK0 to MK49 match the lot % 50 used for each lot's priority and marking_id.
    for (int p = 0; p < 50; ++p)
        run(QStringLiteral(
                "INSERT INTO marking_list (Priority, marking_id, marking_desc) VALUES (%1, 'MK%1', 'Marking %1')")
                .arg(p));
    // Operators OP000 to OP036 match the lot % 37 bound as each wip row's operator.
    for (int o = 0; o < 37; ++o)
        run(QStringLiteral(
                "INSERT INTO user_list (user_id, user_name, user_group) VALUES ('OP%1', 'Operator %1', 'PROD')")
                .arg(o, 3, 10, QLatin1Char('0')));
    run("INSERT INTO proj_info (proj_id) VALUES ('BENCH')");
    for (int s = 1; s <= kSteps; ++s)
        run(QStringLiteral("INSERT INTO proc_list (proc_id, proc_desc) VALUES ('%1', 'Step %2')")
                .arg(procOf(s))
                .arg(s));
    for (int p = 0; p < kParts; ++p) {
        const QString pn = QStringLiteral("PN-%1").arg(p, 4, 10, QLatin1Char('0'));
        run(QStringLiteral("INSERT INTO ltcc_master (ltcc_pn, max_chips, pn_type) VALUES ('%1', 20, NULL)").arg(pn));
        run(QStringLiteral("INSERT INTO part_info (ltcc_pn, proj_id) VALUES ('%1', 'BENCH')").arg(pn));
        // Step s is sequence s - 1 of every part, so step 2 is sequence 1 and step 10 is sequence
        // 9, each with queue time 24 and remind time 120.
        for (int s = 2; s <= kSteps; ++s)
            run(QStringLiteral("INSERT INTO proc_seq (ltcc_pn, sub_item, proc_seq, proc_id, send_msg, std_queue_time, "
                               "remind_time) VALUES ('%1', 'S', %2, '%3', 1, 24, 120)")
                    .arg(pn)
                    .arg(s - 1)
                    .arg(procOf(s)));
    }
    // A packing part (pn_type 'P') with one step, P0010, which the 200 packing lots at the end use
    // so the alert takes in packing lots.
    run("INSERT INTO ltcc_master (ltcc_pn, max_chips, pn_type) VALUES ('PK-BENCH', 500, 'P')");
    run("INSERT INTO part_info (ltcc_pn, proj_id) VALUES ('PK-BENCH', 'BENCH')");
    run("INSERT INTO proc_seq (ltcc_pn, sub_item, proc_seq, proc_id, send_msg, std_queue_time, remind_time) "
        "VALUES ('PK-BENCH', 'S', 1, 'P0010', 1, 24, 120)");

    // Five prepared inserts, each rebound by position for every row in the loop below.
    QSqlQuery li(d), lm(d), pm(d), wi(d), pi(d);
    check(li, li.prepare("INSERT INTO lot_info (lot_no, master_lot, ltcc_pn, proc_id, proc_seq, in_time, in_qty, "
                         "out_time, out_qty, status, operator_id, priority, update_user, update_time) "
                         "VALUES (?, ?, ?, ?, ?, ?, 500, ?, 490, ?, 'OP001', ?, 'BENCH', ?)"));
    check(lm, lm.prepare("INSERT INTO lot_master (lot_no, panel_no, master_lot, sub_item, status, marking_id) "
                         "VALUES (?, ?, ?, 'S', 'LP', ?)"));
    check(pm, pm.prepare("INSERT INTO prod_master (panel_no, ltcc_pn, sub_item, chips_qty) VALUES (?, ?, 'S', 250)"));
    check(wi, wi.prepare("INSERT INTO wip_info (lot_no, proc_seq, proc_id, in_time, in_qty, out_time, out_qty, "
                         "operator_id, mc_id, gw21_ip, ltcc_pn, status, master_lot, update_user, update_time) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '10.0.0.1', ?, 'LP', ?, 'BENCH', ?)"));
    check(pi, pi.prepare("INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty) "
                         "VALUES (?, ?, NULL, ?, 'D1', 1)"));
    const QDateTime base(QDate(2024, 1, 1), QTime(6, 0));
    // Each lot gets 10 wip_info rows, one lot_info row and 2 panels, each panel with a lot_master
    // row, a prod_master row and 3 panel_info defects.
    for (int lot = 0; lot < kLots; ++lot) {
        const QString lotNo = QStringLiteral("L%1").arg(lot, 9, 10, QLatin1Char('0'));
        const QString master = QStringLiteral("M%1").arg(lot / kLotsPerMaster, 8, 10, QLatin1Char('0'));
        const QString part = partOf(lot);
        // Lot starts are 97 s apart, so lot 99,999 starts about 112 days after base, inside the
        // 120 days of material changes inserted below.
        const QDateTime start = base.addSecs(qint64(lot) * 97);
        for (int s = 1; s <= kSteps; ++s) {
            // Step s enters s hours after the lot's start and leaves half an hour later, with 500
            // - s in and 499 - s out, e.g. step 3 gives 497 in and 496 out.
            const QDateTime in = start.addSecs(s * 3600);
            wi.bindValue(0, lotNo);
            wi.bindValue(1, s);
            wi.bindValue(2, procOf(s));
            wi.bindValue(3, ts(in));
            wi.bindValue(4, 500 - s);
            wi.bindValue(5, ts(in.addSecs(1800)));
            wi.bindValue(6, 499 - s);
            wi.bindValue(7, QStringLiteral("OP%1").arg(lot % 37, 3, 10, QLatin1Char('0')));
            // Machine MC003 for step 3 and so on; the change history uses the same machine names,
            // so each step finds matching material changes.
            wi.bindValue(8, QStringLiteral("MC%1").arg(s, 3, 10, QLatin1Char('0')));
            wi.bindValue(9, part);
            wi.bindValue(10, master);
            wi.bindValue(11, ts(in));
            check(wi, wi.exec());
        }
        // One lot in ten still waits after its last step; the others are complete.
        li.bindValue(0, lotNo);
        li.bindValue(1, master);
        li.bindValue(2, part);
        li.bindValue(3, procOf(kSteps));
        li.bindValue(4, kSteps);
        // lot_info repeats the last step's times: in at start + 10 h and out at start + 10.5 h.
        li.bindValue(5, ts(start.addSecs(kSteps * 3600)));
        li.bindValue(6, ts(start.addSecs(kSteps * 3600 + 1800)));
        // Lots 0, 10, 20 and so on stay LP (in process) and the rest are LZ; e.g. lot 2460 is LP
        // and lot 2467 is LZ.
        li.bindValue(7, lot % 10 == 0 ? QStringLiteral("LP") : QStringLiteral("LZ"));
        li.bindValue(8, lot % 50);
        li.bindValue(9, ts(start));
        check(li, li.exec());
        for (int p = 0; p < kPanels; ++p) {
            // Panels are named after the lot, e.g. L000002467-P0 and L000002467-P1.
            const QString panel = lotNo + QStringLiteral("-P%1").arg(p);
            lm.bindValue(0, lotNo);
            lm.bindValue(1, panel);
            lm.bindValue(2, master);
            lm.bindValue(3, QStringLiteral("MK%1").arg(lot % 50));
            check(lm, lm.exec());
            pm.bindValue(0, panel);
            pm.bindValue(1, part);
            check(pm, pm.exec());
            for (int k = 0; k < 3; ++k) {
                pi.bindValue(0, panel);
                pi.bindValue(1, k + 1);
                // Defects fall on steps 2 to 10, never "00000"; for lot 2467 (2467 % 9 = 1) k = 0,
                // 1 and 2 give P0003, P0004 and P0005.
                pi.bindValue(2, procOf(2 + (lot + k) % (kSteps - 1)));
                check(pi, pi.exec());
            }
        }
    }
    // Material changes: every machine of every part's steps, every other day.
    QSqlQuery cl(d), ch(d);
    check(cl, cl.prepare(
                  "INSERT INTO component_list (comp_id, comp_code, vendor_lot_no, vendor_id) VALUES (?, ?, ?, 'V1')"));
    check(ch, ch.prepare("INSERT INTO component_chg_hist (comp_id, proc_id, ltcc_pn, mc_id, chg_time, update_user) "
                         "VALUES (?, ?, ?, ?, ?, 'OP001')"));
    // 100 components, C00000000 to C00000099, for the change history to reference.
    for (int m = 0; m < 100; ++m) {
        cl.bindValue(0, QStringLiteral("C%1").arg(m, 8, 10, QLatin1Char('0')));
        cl.bindValue(1, QStringLiteral("CODE%1").arg(m));
        cl.bindValue(2, QStringLiteral("VL%1").arg(m));
        check(cl, cl.exec());
    }
    // 10 parts times 9 steps times 60 days (0, 2, ..., 118) gives 5,400 change rows.
    for (int p = 0; p < kParts; ++p)
        for (int s = 2; s <= kSteps; ++s)
            for (int day = 0; day < 120; day += 2) {
                // The component rotates with part, step and day, e.g. part 2, step 3, day 4 gives
                // (14 + 3 + 4) % 100 = 21, so C00000021.
                ch.bindValue(0, QStringLiteral("C%1").arg((p * 7 + s + day) % 100, 8, 10, QLatin1Char('0')));
                ch.bindValue(1, procOf(s));
                ch.bindValue(2, QStringLiteral("PN-%1").arg(p, 4, 10, QLatin1Char('0')));
                ch.bindValue(3, QStringLiteral("MC%1").arg(s, 3, 10, QLatin1Char('0')));
                ch.bindValue(4, ts(base.addDays(day)));
                check(ch, ch.exec());
            }
    // Remarks on every hundredth lot; a few open packing lots.
    for (int lot = 0; lot < kLots; lot += 100) {
        const QString lotNo = QStringLiteral("L%1").arg(lot, 9, 10, QLatin1Char('0'));
        run(QStringLiteral("INSERT INTO remark_list (rmk_id, lot_no, proc_id, status, update_time) VALUES "
                           "('R%1', '%1', 'P0003', 'QA', '2024-02-01 08:00:00')")
                .arg(lotNo));
        run(QStringLiteral("INSERT INTO remark_detail (rmk_id, rmk_info, update_user, update_time) VALUES "
                           "('R%1', 'Checked', 'OP001', '2024-02-01 08:00:00')")
                .arg(lotNo));
    }
    // Packing lots PT000000 to PT000199 each get a pt_list row with a NULL status and a single PP
    // wip_info row at P0010, but no lot_info row.
    for (int k = 0; k < 200; ++k) {
        const QString pt = QStringLiteral("PT%1").arg(k, 6, 10, QLatin1Char('0'));
        run(QStringLiteral(
                "INSERT INTO pt_list (pt_no, ltcc_pn, chips_qty, status) VALUES ('%1', 'PK-BENCH', 500, NULL)")
                .arg(pt));
        run(QStringLiteral("INSERT INTO wip_info (lot_no, proc_seq, proc_id, in_time, in_qty, out_time, out_qty, "
                           "ltcc_pn, status) VALUES ('%1', 1, 'P0010', '2024-03-01 08:00:00', 500, "
                           "'2024-03-01 09:00:00', 500, 'PK-BENCH', 'PP')")
                .arg(pt));
    }
    d.commit();
    // ANALYZE runs after the commit so the planner's statistics cover the full data.
    QSqlQuery(d).exec("ANALYZE");
    std::printf("built in %.1f s\n", t.elapsed() / 1000.0);
}

// A file counts as built once wip_info holds at least kLots * kSteps rows; any DbError, such as
// the table missing in a new file, means it must be built.
bool alreadyBuilt(db::Connection& c) {
    try {
        return db::Session(c, db::Side::ShopFloor).scalar("SELECT count(*) FROM wip_info").toLongLong() >=
               qint64(kLots) * kSteps;
    } catch (const db::DbError&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    startup::prepareProcess();  // as the program starts
    // Offscreen by default, so the windows can be created without a display; a value already set
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString file = bench::databaseFile(argc, argv, QStringLiteral("hrms_bench_wip.db"));
    // The second argument sets the rounds, at least 1 and 5 when absent, and goes through
    // bench::rounds.
    const int rounds = bench::rounds(argc > 2 ? qMax(1, atoi(argv[2])) : 5);
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    // The sqlite3 program is one of the three things measured, so without it the run stops with
    // status 2.
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) {
        std::fprintf(stderr, "sqlite3 is not installed\n");
        return 2;
    }
    {
        // The connection is opened, built if needed and then handed over to Module, which owns it
        // from then on.
        auto conn = std::make_unique<db::Connection>("sqlite:" + file, QString(), QString());
        conn->open();
        if (!alreadyBuilt(*conn)) build(*conn);
        Module::setHRConn(std::move(conn));
    }
    // The connection goes while the application, and Qt's SQL layer, still stand.
    struct ReleaseConnection {
        // Because release is declared after app, it is destroyed first, including on the early
        // return 2 paths.
        ~ReleaseConnection() { Module::releaseHRConn(); }
    } release;
    Module::CurrentUserID = QStringLiteral("SYSADMIN");
    // Attached to the shop-floor connection by name, so the statements the windows send there can
    // be collected, as into sent below.
    bench::StatementTrace trace(Module::shopFloor().connection().connectionName());
    bench::CFloor floor(file);
    bool ok = true;

    // Master-lot history of 20 lots.
    if (only.isEmpty() || only == QLatin1String("history")) {
        QY_WIP_MAST mast;
        // Selects the master lot in the combo; if findText fails, index -1 clears the selection
        // and the row check below stops the run.
        mast.cboMast->setCurrentIndex(mast.cboMast->findText(kMaster));
        QStringList sent;
        const bench::Anchored h = bench::anchored(
            file, trace, floor, rounds, [&] { mast.cmdSearch_Click(); }, &sent);
        // Row 0 is the grid's header, so the rest must cover 20 lots times 10 steps, that is at
        // least 200 rows.
        const int rows = mast.Msfginfo->rows() - 1;
        if (rows < kLotsPerMaster * kSteps) {
            std::fprintf(stderr, "the history shows %d steps\n", rows);
            return 2;
        }
        // print is called before && ok is tested, so each section reports even after an earlier
        // miss.
        ok = h.print("master-lot history",
                     QStringLiteral("%1 lots, %2 steps, %3 statements").arg(kLotsPerMaster).arg(rows).arg(sent.size()),
                     1.5) &&
             ok;
    }

    // Queue-time alert over all parts, packing lots included.
    if (only.isEmpty() || only == QLatin1String("alert")) {
        QY_QTIME_ALERT alert;
        alert.clock = [] { return kClock; };
        alert.chkPart->setChecked(true);
        alert.txtRefresh->setText(QStringLiteral("0"));
        // The alert's candidates are the one-in-ten LP lots and the 200 PP packing lots.
        const bench::Anchored a = bench::anchored(file, trace, floor, rounds, [&] { alert.LoadAlertList(false); });
        // Row 0 is the header again, so at least one listed lot is required.
        const int rows = alert.msfgData->rows() - 1;
        if (rows <= 0) {
            std::fprintf(stderr, "the alert lists no lot\n");
            return 2;
        }
        ok = a.print("queue-time alert", QStringLiteral("%1 lots listed").arg(rows), 1.3) && ok;
    }
    std::printf("goals (history within 1.5x, alert within 1.3x of the kept C floor): %s\n", ok ? "met" : "MISSED");
    // bench::verdict turns the combined result into the exit status.
    return bench::verdict(ok);
}
