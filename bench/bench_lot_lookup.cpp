// The lot processing screen's lot lookup against the same statements through SQLite's C
// interface (the floor) and in the sqlite3 command-line program, on a synthetic
// shop-floor database of 1,000,000 wip_info rows: 99,980 lots of 10 steps and one lot of
// 200 steps (the one looked up), with their panels, parts, chip rows, routes and machines.
//
//   bench_lot_lookup [database file] [lookups a round]
//       (default: $TMPDIR/hrms_bench_lot.db, kept between runs; 50 lookups, 3 rounds)
//
// Prints the lookup's time (the median round, per lookup), the floor's and the
// program's, and the ratios. Goal: within 1.5x the kept floor; the exit status is 0 when it is
// met.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>

#include "BenchKit.h"
#include "platform/Db.h"
#include "platform/Prompt.h"
#include "platform/Schema.h"
#include "platform/StartUp.h"
#include "shell/frame/Module.h"
#include "shell/grid/FlexGrid.h"
#include "shopfloor/processing/OPT_Process.h"

namespace Module = shell::Module;
using shopfloor::processing::OPT_Process;

namespace {

// Builds a synthetic shop-floor database once, or reuses it, then times the lot processing
// window's lookup of one long lot against the same statements run through SQLite's C interface and
// the sqlite3 program. The setup order matters: the database is checked or built on a throwaway
// connection, then the window's connection is installed in Module, then the prompt, the statement
// trace and the C floor are set up. A warm-up lookup must show 200 history rows, no message and a
// next step, or the run exits with 2. bench::anchored then measures the rounds, a second loop
// times the lookup with repaint against the bare statements, and bench::verdict turns the goal
// into the exit status.
const int kLots = bench::sized(99980, 1000);
constexpr int kStepsPerLot = 10;
constexpr int kLongSteps = 200;  // 99,980 x 10 + 200 = 1,000,000 history rows
constexpr int kPanelsPerLot = 2;
constexpr int kChipsPerPanel = 5;
constexpr int kParts = 10;
const QString kLot = QStringLiteral("LBENCH");
const QString kMaster = QStringLiteral("MBENCH");
const QString kPart = QStringLiteral("PN-0003");

// Answers every message with its default and says it was asked: the lookup of the
// benchmark lot shows none.
class SilentPrompt : public ui::Prompt {
public:
    int messages = 0;
    // Only the first message's text is printed; later ones are just counted. main treats any
    // nonzero count after the warm-up as a failed lookup.
    ui::Answer message(const QString& text, ui::Buttons, ui::Icon, const QString&) override {
        if (++messages == 1) std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
        return ui::Answer::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    bool openDocument(const QString&, bool) override { return false; }
    bool startProgram(const QString&, const QStringList&) override { return false; }
    void setBusy(bool) override {}
};

// Every insert of the build goes through this, so the build stops with status 2 at the first
// failed statement, printing the driver's error, instead of going on.
void check(QSqlQuery& q, bool ok) {
    if (!ok) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        std::exit(2);
    }
}

// Step 1 is the incoming process "00000"; every other step is "P" with four digits, so step 7
// gives "P0007".
QString proc(int step) {
    return step == 1 ? QStringLiteral("00000") : QStringLiteral("P%1").arg(step, 4, 10, QLatin1Char('0'));
}

void build(db::Connection& c) {
    std::printf("building the database (once) ...\n");
    std::fflush(stdout);
    QElapsedTimer t;
    t.start();
    db::createSchema(c);
    QSqlDatabase d = QSqlDatabase::database(c.connectionName());
    // Journaling and syncing are off, and all inserts share one transaction, to speed the one-time
    // load of about a million rows.
    QSqlQuery(d).exec("PRAGMA journal_mode = OFF");
    QSqlQuery(d).exec("PRAGMA synchronous = OFF");
    d.transaction();
    QSqlQuery q(d);
    // Reference rows: statuses, processes, operators, parts with their routes and machines.
    check(q, q.exec("INSERT INTO status_list (status, status_desc) VALUES ('LP', 'In Process')"));
    check(q, q.exec("INSERT INTO proc_list (proc_id, proc_desc) VALUES ('00000', 'INCOMING')"));
    for (int s = 2; s <= kStepsPerLot; ++s) {
        q.prepare("INSERT INTO proc_list (proc_id, proc_desc) VALUES (?, ?)");
        q.addBindValue(proc(s));
        q.addBindValue(QStringLiteral("Process %1").arg(s));
        check(q, q.exec());
    }
    // There are 37 operators, OP000 to OP036, which the history rows pick as lotIndex % 37.
    for (int o = 0; o < 37; ++o) {
        q.prepare("INSERT INTO user_list (user_id, user_name, user_group) VALUES (?, ?, 'PROD')");
        q.addBindValue(QStringLiteral("OP%1").arg(o, 3, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("Operator %1").arg(o));
        check(q, q.exec());
    }
    for (int p = 0; p < kParts; ++p) {
        const QString part = QStringLiteral("PN-%1").arg(p, 4, 10, QLatin1Char('0'));
        q.prepare("INSERT INTO ltcc_master (ltcc_pn, panel_rows, panel_cols, max_chips, action1, action2) "
                  "VALUES (?, 1, 5, 5, 'L', 'U')");
        q.addBindValue(part);
        check(q, q.exec());
        // Each part's route starts after the incoming step: proc_seq 1 to 9 map to steps 2 to 10,
        // so proc_seq 1 is P0002.
        for (int s = 2; s <= kStepsPerLot; ++s) {
            q.prepare("INSERT INTO proc_seq (ltcc_pn, sub_item, proc_seq, proc_id) VALUES (?, '1.SMT phase', ?, ?)");
            q.addBindValue(part);
            q.addBindValue(s - 1);
            q.addBindValue(proc(s));
            check(q, q.exec());
        }
    }
    // Each routed step gets two machines, MC<step>-0 and MC<step>-1, while the history rows name
    // only machine 0.
    for (int s = 2; s <= kStepsPerLot; ++s)
        for (int m = 0; m < 2; ++m) {
            q.prepare("INSERT INTO equip_list (proc_id, mc_id, operator, gw21_ip) VALUES (?, ?, ?, '10.0.0.1')");
            q.addBindValue(proc(s));
            q.addBindValue(QStringLiteral("MC%1-%2").arg(s).arg(m));
            q.addBindValue(QStringLiteral("OP%1").arg(m, 3, 10, QLatin1Char('0')));
            check(q, q.exec());
        }

    QSqlQuery lm(d), pm(d), pi(d), li(d), wi(d);
    check(lm, lm.prepare("INSERT INTO lot_master (lot_no, panel_no, master_lot, sub_item, status) "
                         "VALUES (?, ?, ?, '1.SMT phase', 'LP')"));
    check(pm, pm.prepare("INSERT INTO prod_master (panel_no, ltcc_pn) VALUES (?, ?)"));
    check(pi,
          pi.prepare("INSERT INTO panel_info (panel_no, map_id, sn_no, defect_id, defect_qty) VALUES (?, ?, ?, ?, ?)"));
    check(li, li.prepare("INSERT INTO lot_info (lot_no, master_lot, ltcc_pn, proc_id, proc_seq, status) "
                         "VALUES (?, ?, ?, ?, ?, 'LP')"));
    check(wi, wi.prepare("INSERT INTO wip_info (lot_no, proc_seq, proc_id, in_time, in_qty, out_time, out_qty, "
                         "operator_id, mc_id, ltcc_pn, status, master_lot, update_user, update_time) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'LP', ?, 'BENCH', ?)"));
    const QDateTime base(QDate(2024, 1, 1), QTime(6, 0));
    qint64 serial = 0;
    // A lot gets kPanelsPerLot panels, each with kChipsPerPanel chip rows. Chip 3 carries defect
    // D1 with quantity 1; the others have a NULL defect and 0. Then come `steps` history rows and
    // one lot_info row whose proc_seq is `steps`.
    auto addLot = [&](const QString& lotNo, const QString& master, const QString& part, int steps, int lotIndex) {
        for (int p = 0; p < kPanelsPerLot; ++p) {
            const QString panel = lotNo + QStringLiteral("-P%1").arg(p);
            lm.addBindValue(lotNo);
            lm.addBindValue(panel);
            lm.addBindValue(master);
            check(lm, lm.exec());
            pm.addBindValue(panel);
            pm.addBindValue(part);
            check(pm, pm.exec());
            for (int k = 1; k <= kChipsPerPanel; ++k) {
                pi.addBindValue(panel);
                pi.addBindValue(k);
                // The serial runs across all lots, so every chip's S-number is unique, for example
                // S00000001 for the first chip built.
                pi.addBindValue(QStringLiteral("S%1").arg(++serial, 8, 10, QLatin1Char('0')));
                pi.addBindValue(k == 3 ? QVariant(QStringLiteral("D1")) : QVariant(QMetaType(QMetaType::QString)));
                pi.addBindValue(k == 3 ? 1 : 0);
                check(pi, pi.exec());
            }
        }
        // Lots start 97 s apart from the base time, so lot 3 starts at 06:04:51.
        const QDateTime start = base.addSecs(qint64(lotIndex) * 97);
        for (int s = 1; s <= steps; ++s) {
            // Long histories pass the route's steps again and again.
            const int routeStep = s == 1 ? 1 : 2 + (s - 2) % (kStepsPerLot - 1);
            // Each step comes in one hour after the previous one and moves out half an hour later;
            // update_time repeats in_time.
            const QDateTime in = start.addSecs(qint64(s) * 3600);
            wi.addBindValue(lotNo);
            wi.addBindValue(s);
            wi.addBindValue(proc(routeStep));
            wi.addBindValue(in.toString("yyyy-MM-dd hh:mm:ss"));
            wi.addBindValue(10);
            wi.addBindValue(in.addSecs(1800).toString("yyyy-MM-dd hh:mm:ss"));
            wi.addBindValue(10);
            wi.addBindValue(QStringLiteral("OP%1").arg(lotIndex % 37, 3, 10, QLatin1Char('0')));
            wi.addBindValue(QStringLiteral("MC%1-0").arg(routeStep));
            wi.addBindValue(part);
            wi.addBindValue(master);
            wi.addBindValue(in.toString("yyyy-MM-dd hh:mm:ss"));
            check(wi, wi.exec());
        }
        li.addBindValue(lotNo);
        li.addBindValue(master);
        li.addBindValue(part);
        li.addBindValue(proc(kStepsPerLot));
        li.addBindValue(steps);
        check(li, li.exec());
    };
    // Lot numbers are L plus nine digits. Twenty consecutive lots share a master lot, and parts
    // cycle over kParts, so lot 13 gets M00000000 and PN-0003.
    for (int lot = 0; lot < kLots; ++lot)
        addLot(QStringLiteral("L%1").arg(lot, 9, 10, QLatin1Char('0')),
               QStringLiteral("M%1").arg(lot / 20, 8, 10, QLatin1Char('0')),
               QStringLiteral("PN-%1").arg(lot % kParts, 4, 10, QLatin1Char('0')), kStepsPerLot, lot);
    // The looked-up lot comes last, with index kLots, so its times follow every other lot's, and
    // it has a master lot of its own.
    addLot(kLot, kMaster, kPart, kLongSteps, kLots);
    d.commit();
    // ANALYZE runs after the commit so the query planner has statistics for the lookup's
    // statements.
    QSqlQuery(d).exec("ANALYZE");
    std::printf("built in %.1f s\n", t.elapsed() / 1000.0);
}

// Only an exact row count counts as built: at full size, 99,980 x 10 + 200 = 1,000,000. A count
// for another size, or any database error such as a missing table in a new file, means a rebuild.
bool alreadyBuilt(db::Connection& c) {
    try {
        return db::Session(c, db::Side::ShopFloor).scalar("SELECT count(*) FROM wip_info").toLongLong() ==
               qint64(kLots) * kStepsPerLot + kLongSteps;
    } catch (const db::DbError&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    startup::prepareProcess();  // as the program starts
    // The window runs offscreen unless a platform is already set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString file = bench::databaseFile(argc, argv, QStringLiteral("hrms_bench_lot.db"));
    // The second argument is the lookups a round, at least 1 and 50 by default, passed through
    // bench::rounds.
    const int runs = bench::rounds(argc > 2 ? qMax(1, QString::fromLocal8Bit(argv[2]).toInt()) : 50);
    {
        db::Connection c("sqlite:" + file, {}, {});
        c.open();
        if (!alreadyBuilt(c)) {
            // The connection is closed before the file is removed and recreated empty, so the
            // build starts on a blank database.
            c.close();
            QFile::remove(file);
            QFile(file).open(QIODevice::WriteOnly);
            c.open();
            build(c);
        }
    }

    // This connection, not the one above (already closed at the end of its block), becomes
    // Module's connection, which the window and the trace use.
    auto conn = std::make_unique<db::Connection>("sqlite:" + file, QString(), QString());
    conn->open();
    Module::setHRConn(std::move(conn));
    // The connection goes before the database drivers do at exit.
    struct ReleaseConnection {
        ~ReleaseConnection() { Module::releaseHRConn(); }
    } release;
    Module::CurrentUserID = "BENCH";
    SilentPrompt prompt;
    ui::setPrompt(&prompt);
    bench::StatementTrace trace(Module::shopFloor().connection().connectionName());
    bench::CFloor floor(file);

    OPT_Process w;
    w.show();
    QApplication::processEvents();
    w.txtLot->setText(kLot);
    // This lookup warms the caches and checks the result: the grid's rows minus its header row
    // must equal kLongSteps.
    w.cmdSearch_Click();  // warms the caches
    const QString next = w.lblProc->text();
    if (w.MsfgInfo->rows() - 1 != kLongSteps || prompt.messages != 0 || next.isEmpty()) {
        std::fprintf(stderr, "the lookup did not decide: %d history rows, next step '%s'\n", w.MsfgInfo->rows() - 1,
                     qPrintable(next));
        return 2;
    }

    // The lookup: its statements, the history grid filled and handed to its view, the
    // decision shown; `runs` lookups a round, against as many runs of its statements.
    QStringList statements;
    // Each timed lookup includes flush, so handing the filled grid to its view is counted.
    // `statements` receives what one lookup sent, for the replay below.
    const bench::Anchored a = bench::anchored(
        file, trace, floor, bench::rounds(3),
        [&] {
            w.cmdSearch_Click();
            w.MsfgInfo->flush();
        },
        &statements, runs);

    // Apart: the lookup with the window's repaint, and the statements through the data
    // layer alone.
    QVector<double> painted, bare;
    const db::Session session = Module::shopFloor();
    // Each pass times one lookup plus the repaint that processEvents runs, then replays the traced
    // statements through the data layer alone; the medians of both are printed.
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        w.cmdSearch_Click();
        QApplication::processEvents();
        painted.append(t.nsecsElapsed() / 1e6);
        t.restart();
        for (const QString& st : statements) session.query(st);
        bare.append(t.nsecsElapsed() / 1e6);
    }

    std::printf("database                %s\n", qPrintable(file));
    std::printf("lot                     %s, %d history rows, next step %s\n", qPrintable(kLot), kLongSteps,
                qPrintable(next));
    std::printf("lookup and repaint      %.2f ms\n", bench::median(painted));
    std::printf("statements alone        %.2f ms\n", bench::median(bare));
    // print reports the ratios and returns whether the lookup is within 1.5x the kept floor, which
    // bench::verdict turns into the exit status.
    const bool ok = a.print("lot lookup",
                            QStringLiteral("%1 statements, %2 lookups a round").arg(statements.size()).arg(runs), 1.5);
    // The prompt is unset before the local SilentPrompt is destroyed at return, so no pointer to
    // it outlives it.
    ui::setPrompt(nullptr);
    return bench::verdict(ok);
}
