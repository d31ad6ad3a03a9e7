// The shop-floor report windows on a synthetic shop floor of 1,000,000 wip_info rows,
// against the statements each Generate sends, through SQLite's C interface (the floor)
// and in the sqlite3 command-line program.
//
//   bench_reports [database file] [rounds] [loading|yield|output|year]
//       (default: $TMPDIR/hrms_bench_reports-<tag>.db and hrms_bench_year-<tag>.db, kept
//       between runs; 5 rounds; all four)
//
// Measured, each the median of the rounds (window, floor and program in turn):
//   - Process Loading Analysis (QY_WIP_QUEUE) of 10 parts, at a past cut-off and at the
//     present one;
//   - Process Yield (QY_PROC_YIELD) of one part and 50 master lots;
//   - Process Output (QY_PROC_OUTPUT) of 10 parts over 30 production days;
//   - Process Output of one part over a year (942,080 move-outs, at most 3 rounds), on a
//     shop floor of its own, with the peak memory of its Generates above the start (the
//     table and every counted move-out, kept for the pop-up and the export).
// The statements a Generate sent are traced in SQLite with their values written in.
// Goals: loading within 1.2x of the floor and under 1 s, yield within 1.5x, output within
// 1.3x, the year's output within 2x, at most 64 MB above the start beside what the
// connection's page cache holds (itself at most its set size), and within 1.3x of the
// sqlite3 program with the same page cache; the exit status is 0 when all are met.

#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateTimeEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "BenchKit.h"
#include "platform/Db.h"
#include "platform/Prompt.h"
#include "platform/Schema.h"
#include "platform/StartUp.h"
#include "shell/frame/Module.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shopfloor/reports/QY_PROC_OUTPUT.h"
#include "shopfloor/reports/QY_PROC_YIELD.h"
#include "shopfloor/reports/QY_WIP_QUEUE.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shell::ToggleGridCheck;
using shopfloor::reports::QY_PROC_OUTPUT;
using shopfloor::reports::QY_PROC_YIELD;
using shopfloor::reports::QY_WIP_QUEUE;

namespace {

// The shape of the shop floor built: the reports' (lots over about 112 days, ten parts)
// or the year's (one part's lots over a year).
constexpr int kFullLots = 100000;
int kLots = bench::sized(kFullLots, 4000);
qint64 kSpacing = qint64(97) * kFullLots / kLots;  // seconds between lot starts
constexpr int kSteps = 10;                         // 1,000,000 wip_info rows
constexpr int kPanels = 2;
int kParts = 10;
constexpr int kLotsPerMaster = 20;  // a master lot's lots are of one part
constexpr int kMarkings = 50;
const int kYieldMasters = bench::sized(50, 1);
const QString kYieldPart = QStringLiteral("PN-0003");
const QDateTime kBase(QDate(2024, 1, 1), QTime(6, 0));
// The year's output holds its table, the move-outs it counted (16 bytes each, a lot's
// text once), a block of rows read and the engines' caches.
constexpr long kYearMemoryKb = 64 * 1024;

void check(QSqlQuery& q, bool ok) {
    if (!ok) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        std::exit(2);
    }
}

QString ts(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }
QString procOf(int step) {
    return step == 1 ? QStringLiteral("00000") : QStringLiteral("P%1").arg(step, 4, 10, QLatin1Char('0'));
}
QString partName(int p) { return QStringLiteral("PN-%1").arg(p, 4, 10, QLatin1Char('0')); }
int masterOf(int lot) { return lot / kLotsPerMaster; }
QString masterName(int m) { return QStringLiteral("M%1").arg(m, 8, 10, QLatin1Char('0')); }
// One lot of every third master lot stops part-way (at step 2..kSteps) and goes on hold;
// 0 for a lot that runs through.
int stallStep(int lot) {
    const int m = masterOf(lot);
    return m % 3 == 0 && lot % kLotsPerMaster == 7 ? 2 + (m / 3) % (kSteps - 1) : 0;
}
// Names the database file, so that a change of the data builds a new one.
constexpr int kDataVersion = 2;

// Lots start every 97 s (about 112 days in all; a tiny run spreads its lots as far); each step takes an hour from the
// step before and is moved out after half an hour. A stalled lot's step stays open and the rest of its rows are holds.
// Complete master lots are packed half a day after their last lot.
void build(db::Connection& c) {
    std::printf("building the database (once) ...\n");
    std::fflush(stdout);
    QElapsedTimer t;
    t.start();
    db::createSchema(c);
    QSqlDatabase d = QSqlDatabase::database(c.connectionName());
    QSqlQuery(d).exec("PRAGMA journal_mode = OFF");
    QSqlQuery(d).exec("PRAGMA synchronous = OFF");
    d.transaction();
    auto run = [&](const QString& sql) {
        QSqlQuery q(d);
        check(q, q.exec(sql));
    };
    for (int p = 0; p < kMarkings; ++p)
        run(QStringLiteral(
                "INSERT INTO marking_list (Priority, marking_id, marking_desc) VALUES (%1, 'MK%1', 'Marking %1')")
                .arg(p));
    run("INSERT INTO proj_info (proj_id) VALUES ('BENCH')");
    run("INSERT INTO proc_list (proc_id, proc_desc) VALUES ('HOLD', 'Hold')");
    for (int s = 1; s <= kSteps; ++s)
        run(QStringLiteral("INSERT INTO proc_list (proc_id, proc_desc) VALUES ('%1', 'Step %2')")
                .arg(procOf(s))
                .arg(s));
    for (int p = 0; p < kParts; ++p) {
        run(QStringLiteral(
                "INSERT INTO ltcc_master (ltcc_pn, ltcc_desc, max_chips, pn_type) VALUES ('%1', 'Part %2', 20, NULL)")
                .arg(partName(p))
                .arg(p));
        run(QStringLiteral("INSERT INTO part_info (ltcc_pn, proj_id) VALUES ('%1', 'BENCH')").arg(partName(p)));
        for (int s = 2; s <= kSteps; ++s)
            run(QStringLiteral(
                    "INSERT INTO proc_seq (ltcc_pn, sub_item, proc_seq, proc_id) VALUES ('%1', 'S', %2, '%3')")
                    .arg(partName(p))
                    .arg(s - 1)
                    .arg(procOf(s)));
    }
    run("INSERT INTO ltcc_master (ltcc_pn, ltcc_desc, max_chips, pn_type) VALUES ('PK-BENCH', 'Packing', 500, 'P')");
    run("INSERT INTO part_info (ltcc_pn, proj_id) VALUES ('PK-BENCH', 'BENCH')");

    QSqlQuery li(d), lm(d), wi(d), pl(d), pd(d);
    check(li, li.prepare("INSERT INTO lot_info (lot_no, master_lot, ltcc_pn, proc_id, proc_seq, in_time, in_qty, "
                         "out_time, out_qty, status, priority) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    check(lm, lm.prepare("INSERT INTO lot_master (lot_no, panel_no, master_lot, sub_item, status, marking_id) "
                         "VALUES (?, ?, ?, 'S', ?, ?)"));
    check(wi, wi.prepare("INSERT INTO wip_info (lot_no, proc_seq, proc_id, in_time, in_qty, out_time, out_qty, "
                         "operator_id, mc_id, ltcc_pn, status, master_lot, update_user, update_time) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, 'OP001', ?, ?, ?, ?, 'BENCH', ?)"));
    check(pl,
          pl.prepare(
              "INSERT INTO pt_list (pt_no, ltcc_pn, pack_date, chips_qty, status) VALUES (?, 'PK-BENCH', ?, ?, 'PZ')"));
    check(pd, pd.prepare("INSERT INTO pt_detail (pt_no, lot_no, chips_qty) VALUES (?, ?, ?)"));
    QStringList packed;
    QDateTime lastOut;
    int packedQty = 0;
    for (int lot = 0; lot < kLots; ++lot) {
        const QString lotNo = QStringLiteral("L%1").arg(lot, 9, 10, QLatin1Char('0'));
        const int m = masterOf(lot);
        const QString master = masterName(m);
        const QString part = partName(m % kParts);
        const QDateTime start = kBase.addSecs(qint64(lot) * kSpacing);
        const int stall = stallStep(lot);
        int qty = 500;
        QDateTime in, out;
        int lastStep = kSteps;
        for (int s = 1; s <= kSteps; ++s) {
            const bool hold = stall && s > stall;
            const bool open = s == stall;
            in = hold ? start.addSecs(stall * 3600 + (s - stall) * 7200) : start.addSecs(s * 3600);
            out = in.addSecs(1800);
            const int outQty = qty - (lot + s) % 4;
            wi.bindValue(0, lotNo);
            wi.bindValue(1, s);
            wi.bindValue(2, hold ? QStringLiteral("HOLD") : procOf(s));
            wi.bindValue(3, ts(in));
            wi.bindValue(4, qty);
            wi.bindValue(5, open ? QVariant(QMetaType(QMetaType::QString)) : QVariant(ts(out)));
            wi.bindValue(6, open ? QVariant(QMetaType(QMetaType::Int)) : QVariant(outQty));
            wi.bindValue(7, QStringLiteral("MC%1").arg(s, 3, 10, QLatin1Char('0')));
            wi.bindValue(8, part);
            wi.bindValue(9, hold ? QStringLiteral("LH") : QStringLiteral("LP"));
            wi.bindValue(10, master);
            wi.bindValue(11, ts(in));
            check(wi, wi.exec());
            if (!stall || s < stall) qty = outQty;
            if (open) lastStep = s;
        }
        li.bindValue(0, lotNo);
        li.bindValue(1, master);
        li.bindValue(2, part);
        li.bindValue(3, procOf(lastStep));
        li.bindValue(4, lastStep);
        li.bindValue(5, ts(start.addSecs(lastStep * 3600)));
        li.bindValue(6, 500);
        li.bindValue(7, stall ? QVariant(QMetaType(QMetaType::QString)) : QVariant(ts(out)));
        li.bindValue(8, stall ? QVariant(QMetaType(QMetaType::Int)) : QVariant(qty));
        li.bindValue(9, stall ? QStringLiteral("LH") : QStringLiteral("LZ"));
        li.bindValue(10, lot % kMarkings);
        check(li, li.exec());
        for (int p = 0; p < kPanels; ++p) {
            lm.bindValue(0, lotNo);
            lm.bindValue(1, lotNo + QStringLiteral("-P%1").arg(p));
            lm.bindValue(2, master);
            lm.bindValue(3, stall ? QStringLiteral("LH") : QStringLiteral("LZ"));
            lm.bindValue(4, QStringLiteral("MK%1").arg(lot % kMarkings));
            check(lm, lm.exec());
        }
        if (!stall) {
            packed << lotNo;
            packedQty += qty;
            lastOut = out;
        }
        if ((lot + 1) % kLotsPerMaster == 0 && !packed.isEmpty()) {
            const QString pt = QStringLiteral("PT%1").arg(m, 8, 10, QLatin1Char('0'));
            pl.bindValue(0, pt);
            pl.bindValue(1, ts(lastOut.addSecs(12 * 3600)));
            pl.bindValue(2, packedQty);
            check(pl, pl.exec());
            for (const QString& l : packed) {
                pd.bindValue(0, pt);
                pd.bindValue(1, l);
                pd.bindValue(2, 490);
                check(pd, pd.exec());
            }
            packed.clear();
            packedQty = 0;
        }
    }
    d.commit();
    QSqlQuery(d).exec("ANALYZE");
    std::printf("built in %.1f s\n", t.elapsed() / 1000.0);
}

bool alreadyBuilt(db::Connection& c) {
    try {
        return db::Session(c, db::Side::ShopFloor).scalar("SELECT count(*) FROM wip_info").toLongLong() >=
               qint64(kLots) * kSteps;
    } catch (const db::DbError&) {
        return false;
    }
}

// Answers every message with its default and says it was asked: none is expected.
class SilentPrompt : public ui::Prompt {
public:
    int messages = 0;
    ui::Answer message(const QString& text, ui::Buttons buttons, ui::Icon, const QString&) override {
        ++messages;
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
        return buttons == ui::Buttons::YesNo || buttons == ui::Buttons::YesNoCancel ? ui::Answer::Yes : ui::Answer::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    bool openDocument(const QString&, bool) override { return false; }
    bool startProgram(const QString&, const QStringList&) override { return false; }
    void setBusy(bool) override {}
};

// Ticks the first n rows of a report's tick grid, as clicks in its tick column do.
void tickFirst(shell::ReportWindow& w, int n) {
    FlexGrid* g = w.tickGrid;
    int ticked = 0;
    for (int r = 1; r < g->rows() && ticked < n; ++r, ++ticked) ToggleGridCheck(g, r);
    w.txtChoose->setText(QString::number(ticked));
}

// What the page cache of the window's connection holds, which the process's peak
// memory includes: the setting's, filled as pages are read, not the report's.
long pageCacheKb() {
    int cacheBytes = 0, highwater = 0;
    sqlite3_db_status(bench::sqliteOf(Module::shopFloor().connection().connectionName()), SQLITE_DBSTATUS_CACHE_USED,
                      &cacheBytes, &highwater, 0);
    return cacheBytes / 1024;
}

// The year's output against the sqlite3 program given the program's page cache: the
// statement's own time, read through the same cache, is what the window waits on.
constexpr double kYearToProgram = 1.3;
bool yearAgainstProgram(const bench::Anchored& y) {
    const bool met = y.toCli() <= kYearToProgram;
    std::printf("  against sqlite3 with the same page cache (%d MB): %.2fx (CPU %.2fx); goal <= %.1fx: %s\n",
                db::Connection::kSqliteCacheKb / 1024, y.toCli(), y.window.cpuMs() / y.cli.cpuMs(), kYearToProgram,
                met ? "met" : "MISSED");
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    startup::prepareProcess();  // as the program starts
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Another schema (other indexes) or other data is a database of its own.
    const QString schemaTag =
        QString::fromLatin1(QCryptographicHash::hash((db::schemaScript() + QString::number(kDataVersion)).toUtf8(),
                                                     QCryptographicHash::Sha1)
                                .toHex()
                                .left(8));
    const int runs = bench::rounds(argc > 2 ? qMax(1, atoi(argv[2])) : 5);
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    auto wanted = [&only](const char* report) { return only.isEmpty() || only == QLatin1String(report); };
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) {
        std::fprintf(stderr, "sqlite3 is not installed\n");
        return 2;
    }
    // Closed while the application still stands: its connection would otherwise go
    // down with the program's statics, after Qt's SQL layer.
    struct ReleaseConnection {
        ~ReleaseConnection() { Module::releaseHRConn(); }
    } release;
    Module::CurrentUserID = QStringLiteral("SYSADMIN");
    // The database of the shape set, built once, as the windows' connection.
    QString file;
    std::unique_ptr<bench::StatementTrace> trace;
    std::unique_ptr<bench::CFloor> floor;
    auto useDatabase = [&](const QString& name, int fileArgs) {
        floor.reset();
        trace.reset();
        Module::releaseHRConn();
        file = bench::databaseFile(fileArgs, argv, QStringLiteral("hrms_bench_%1-%2.db").arg(name, schemaTag));
        auto conn = std::make_unique<db::Connection>("sqlite:" + file, QString(), QString());
        conn->open();
        if (!alreadyBuilt(*conn)) build(*conn);
        Module::setHRConn(std::move(conn));
        trace = std::make_unique<bench::StatementTrace>(Module::shopFloor().connection().connectionName());
        floor = std::make_unique<bench::CFloor>(file);
    };
    // The window's Generate against its statements, each the median of the rounds.
    auto measure = [&](const char* name, double goal, const std::function<void()>& generate,
                       const std::function<QString()>& describe, int rounds) {
        QStringList sent;
        const bench::Anchored a = bench::anchored(file, *trace, *floor, rounds, generate, &sent);
        a.print(name, QStringLiteral("%1; %2 statements").arg(describe()).arg(sent.size()), goal);
        return a;
    };
    SilentPrompt prompt;
    ui::setPrompt(&prompt);
    bool ok = true;
    if (only != QLatin1String("year")) useDatabase(QStringLiteral("reports"), argc);

    // Process loading of every part, at a past cut-off and at the present: kept where it
    // was (within 1.2x the floor), under 1 s.
    if (wanted("loading")) {
        QY_WIP_QUEUE w;
        tickFirst(w, kParts);
        auto lots = [&w] { return QStringLiteral("%1 lots in WIP").arg(w.WipLotRecords.size()); };
        const QDateTime pastCutOff = kBase.addDays(80).addSecs(6 * 3600);
        QY_WIP_QUEUE::setPicker(w.dtpTo, pastCutOff);
        const bench::Anchored past = measure(
            "loading, past cut-off", 1.2, [&w] { w.cmdGenerate_Click(); }, lots, runs);
        QY_WIP_QUEUE::setPicker(w.dtpTo, kBase.addDays(200));
        const bench::Anchored now = measure(
            "loading, present", 1.2, [&w] { w.cmdGenerate_Click(); }, lots, runs);
        ok = ok && past.toKept() <= 1.2 && now.toKept() <= 1.2 && past.window.ms() < 1000 && now.window.ms() < 1000;
    }

    // Yield of one part's first 50 master lots in a period of 12 days.
    if (wanted("yield")) {
        QY_PROC_YIELD w;
        QY_PROC_YIELD::setPicker(w.dtpFr, kBase.addDays(20));
        QY_PROC_YIELD::setPicker(w.dtpTo, kBase.addDays(32));
        w.cboPartNo->setCurrentIndex(w.cboPartNo->findText(kYieldPart));
        if (w.msfgLotList()->rows() - 1 < kYieldMasters) {
            std::fprintf(stderr, "only %d master lots listed\n", w.msfgLotList()->rows() - 1);
            return 2;
        }
        tickFirst(w, kYieldMasters);
        const bench::Anchored y = measure(
            "yield, 50 master lots", 1.5, [&w] { w.cmdGenerate_Click(); },
            [&w] { return QStringLiteral("%1 step rows").arg(w.LotRecords.size()); }, runs);
        ok = ok && y.toKept() <= 1.5;
    }

    // Output of every part over 30 production days.
    if (wanted("output")) {
        QY_PROC_OUTPUT w;
        tickFirst(w, kParts);
        const QDateTime from = QDateTime(kBase.date().addDays(40), QTime(7, 0));
        QY_PROC_OUTPUT::setPicker(w.dtpFr, from);
        QY_PROC_OUTPUT::setPicker(w.dtpTo, from.addDays(30).addSecs(-1));
        const bench::Anchored o = measure(
            "output, 10 parts x 30 days", 1.3, [&w] { w.cmdGenerate_Click(); },
            [&w] { return QStringLiteral("%1 move-outs").arg(w.outputTable().moveOuts); }, runs);
        ok = ok && o.toKept() <= 1.3;
    }

    // Output of one part over a year: a shop floor of its own, one part's 95,000 lots
    // (950,000 move-outs) over 365 days; the peak memory of the window's Generate.
    if (wanted("year")) {
        kLots = bench::sized(95000, 950);
        kParts = 1;
        kSpacing = qint64(365) * 86400 / kLots;
        useDatabase(QStringLiteral("year"), only == QLatin1String("year") ? argc : 1);
        QY_PROC_OUTPUT w;
        tickFirst(w, 1);
        const QDateTime from = QDateTime(kBase.date(), QTime(7, 0));
        QY_PROC_OUTPUT::setPicker(w.dtpFr, from);
        QY_PROC_OUTPUT::setPicker(w.dtpTo, from.addDays(365).addSecs(-1));
        const long startKb = bench::statusKb("VmRSS:");
        bench::resetPeak();
        const bench::Anchored y = measure(
            "output, one part over a year", 2.0, [&w] { w.cmdGenerate_Click(); },
            [&w] { return QStringLiteral("%1 move-outs").arg(w.outputTable().moveOuts); }, qMin(runs, 3));
        const long peakKb = bench::statusKb("VmHWM:");
        // The table and the counted move-outs, compactly; never the rows as read. The page
        // caches (the window's connection's and the floor's, in this process too) are
        // judged on their own: each may hold no more than its set size (and a little for
        // its headers).
        const long cacheKb = pageCacheKb();
        const long floorCacheKb = floor->pageCacheKb();
        const long limitKb = kYearMemoryKb + cacheKb + floorCacheKb;
        const long cacheLimitKb = db::Connection::kSqliteCacheKb * 11 / 10;
        const bool bounded = peakKb - startKb <= limitKb && cacheKb <= cacheLimitKb && floorCacheKb <= cacheLimitKb;
        std::printf("  peak memory %.1f MB, %.1f MB above the start; the page caches hold %.1f MB (the window's) and "
                    "%.1f MB (the floor's); goal at most %ld MB above the start plus what they hold (%.1f MB), each "
                    "cache at most its %d MB: %s\n",
                    peakKb / 1024.0, (peakKb - startKb) / 1024.0, cacheKb / 1024.0, floorCacheKb / 1024.0,
                    kYearMemoryKb / 1024, limitKb / 1024.0, db::Connection::kSqliteCacheKb / 1024,
                    bounded ? "met" : "MISSED");
        ok = ok && y.toFloor() <= 2.0 && bounded;
        ok = yearAgainstProgram(y) && ok;
    }

    if (prompt.messages) ok = false;
    std::printf("goals (loading within 1.2x of the kept C floor and under 1 s, yield 1.5x, output 1.3x, the year's "
                "output 2x, 1.3x sqlite3 and 64 MB beside the page cache): %s\n",
                ok ? "met" : "MISSED");
    return bench::verdict(ok);
}
