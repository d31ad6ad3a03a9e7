// Grid fill against the bare fetch of the same rows, on a synthetic shop-floor
// database: 1,000,000 wip_info rows with their lot_info and lot_master rows.
//
//   bench_grid [database file] [largest lot count]
//              (default: $TMPDIR/hrms_bench_grid.db, kept between runs; 100000 lots)
//
// Prints the bare fetch time, the query + grid fill time, their ratio and the peak
// memory (VmHWM), for a plain grid and for one with three merged and three frozen
// columns (scrolled to the last row and the last column and drawn again). Targets:
// ratio within 2.5, peak under 150 MB, for both.
//
// Then the step histories of a lot range of 1,000, 10,000 and 100,000 lots (10,000,
// 100,000 and 1,000,000 rows): the sqlite3 command-line program printing the rows (the
// anchor), the bare fetch, the data layer's query, and the query + grid fill with the
// peak memory of a process doing only that; the CPU times of the program and of the query
// + grid fill next to the wall times. Targets: query + grid fill within 1.5x the
// command-line program at 100,000 and 1,000,000 rows; peak under 60 MB at 100,000 rows
// and under 300 MB at 1,000,000.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <algorithm>
#include <cstdio>

#include "BenchKit.h"
#include "platform/Db.h"
#include "platform/Schema.h"
#include "platform/StartUp.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"

using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::StripeGridRow;

namespace {

const int kLots = bench::sized(100000, 1000);
constexpr int kStepsPerLot = 10;  // 1,000,000 wip_info rows
constexpr int kPanelsPerLot = 2;
constexpr int kParts = 10;  // one part: 10,000 lots, 100,000 history rows

const QString kQuery =
    QStringLiteral("SELECT w.lot_no, w.proc_seq, w.proc_id, w.in_time, w.in_qty, w.out_time, w.out_qty, "
                   "w.operator_id, w.mc_id, w.status, l.master_lot, l.priority "
                   "FROM wip_info w JOIN lot_info l ON l.lot_no = w.lot_no "
                   "WHERE w.ltcc_pn = ? "
                   "ORDER BY w.lot_no, w.proc_seq");
const QString kPart = QStringLiteral("PN-0003");

// The same history over a lot range.
const QString kRangeQuery =
    QStringLiteral("SELECT w.lot_no, w.proc_seq, w.proc_id, w.in_time, w.in_qty, w.out_time, w.out_qty, "
                   "w.operator_id, w.mc_id, w.status, l.master_lot, l.priority "
                   "FROM wip_info w JOIN lot_info l ON l.lot_no = w.lot_no "
                   "WHERE w.lot_no >= ? AND w.lot_no < ? "
                   "ORDER BY w.lot_no, w.proc_seq");

QString lotNumber(int lot) { return QStringLiteral("L%1").arg(lot, 9, 10, QLatin1Char('0')); }

// CPU seconds (user + system) of this process, or of its children waited for.
double cpuSeconds(int who = RUSAGE_SELF) {
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long statusKb(const char* field) {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(int(strlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

// Starts a new peak-memory measurement (Linux 4.0 and later).
void resetPeak() {
    QFile f("/proc/self/clear_refs");
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

void check(QSqlQuery& q, bool ok) {
    if (!ok) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        std::exit(2);
    }
}

void build(db::Connection& c) {
    std::printf("building the database (once) ...\n");
    std::fflush(stdout);
    QElapsedTimer t;
    t.start();
    db::createSchema(c);
    QSqlDatabase d = QSqlDatabase::database(c.connectionName());
    QSqlQuery pragma(d);
    pragma.exec("PRAGMA journal_mode = OFF");
    pragma.exec("PRAGMA synchronous = OFF");
    d.transaction();
    QSqlQuery li(d), lm(d), wi(d);
    check(li, li.prepare("INSERT INTO lot_info (lot_no, master_lot, ltcc_pn, proc_id, proc_seq, in_time, "
                         "in_qty, status, operator_id, priority, update_user, update_time) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, 'LP', ?, ?, 'BENCH', ?)"));
    check(lm, lm.prepare("INSERT INTO lot_master (lot_no, panel_no, master_lot, sub_item, status, marking_id) "
                         "VALUES (?, ?, ?, '1.SMT phase', 'LP', 'MK1')"));
    check(wi, wi.prepare("INSERT INTO wip_info (lot_no, proc_seq, proc_id, in_time, in_qty, out_time, out_qty, "
                         "operator_id, mc_id, gw21_ip, ltcc_pn, status, master_lot, update_user, update_time) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '10.0.0.1', ?, 'LP', ?, 'BENCH', ?)"));
    const QDateTime base(QDate(2024, 1, 1), QTime(6, 0));
    for (int lot = 0; lot < kLots; ++lot) {
        const QString lotNo = lotNumber(lot);
        const QString master = QStringLiteral("M%1").arg(lot / 20, 8, 10, QLatin1Char('0'));
        const QString part = QStringLiteral("PN-%1").arg(lot % kParts, 4, 10, QLatin1Char('0'));
        const QDateTime start = base.addSecs(qint64(lot) * 97);
        for (int s = 1; s <= kStepsPerLot; ++s) {
            const QDateTime in = start.addSecs(s * 3600);
            const QString inText = in.toString("yyyy-MM-dd hh:mm:ss");
            wi.bindValue(0, lotNo);
            wi.bindValue(1, s);
            wi.bindValue(2, s == 1 ? QStringLiteral("00000") : QStringLiteral("P%1").arg(s, 4, 10, QLatin1Char('0')));
            wi.bindValue(3, inText);
            wi.bindValue(4, 500 - s);
            wi.bindValue(5, in.addSecs(1800).toString("yyyy-MM-dd hh:mm:ss"));
            wi.bindValue(6, 499 - s);
            wi.bindValue(7, QStringLiteral("OP%1").arg(lot % 37, 3, 10, QLatin1Char('0')));
            wi.bindValue(8, QStringLiteral("MC%1").arg(s, 3, 10, QLatin1Char('0')));
            wi.bindValue(9, part);
            wi.bindValue(10, master);
            wi.bindValue(11, inText);
            check(wi, wi.exec());
        }
        li.bindValue(0, lotNo);
        li.bindValue(1, master);
        li.bindValue(2, part);
        li.bindValue(3, QStringLiteral("P%1").arg(kStepsPerLot, 4, 10, QLatin1Char('0')));
        li.bindValue(4, kStepsPerLot);
        li.bindValue(5, start.toString("yyyy-MM-dd hh:mm:ss"));
        li.bindValue(6, 500);
        li.bindValue(7, QStringLiteral("OP%1").arg(lot % 37, 3, 10, QLatin1Char('0')));
        li.bindValue(8, lot % 50);
        li.bindValue(9, start.toString("yyyy-MM-dd hh:mm:ss"));
        check(li, li.exec());
        for (int p = 0; p < kPanelsPerLot; ++p) {
            lm.bindValue(0, lotNo);
            lm.bindValue(1, lotNo + QStringLiteral("-P%1").arg(p));
            lm.bindValue(2, master);
            check(lm, lm.exec());
        }
    }
    d.commit();
    QSqlQuery(d).exec("ANALYZE");
    std::printf("built in %.1f s\n", t.elapsed() / 1000.0);
}

bool alreadyBuilt(db::Connection& c) {
    try {
        return db::Session(c, db::Side::ShopFloor).scalar("SELECT count(*) FROM wip_info").toLongLong() ==
               qint64(kLots) * kStepsPerLot;
    } catch (const db::DbError&) {
        return false;
    }
}

// The plain forward-only loop over the rows, reading every value.
double bareFetch(db::Connection& c, int* rows, const QString& sql = kQuery, const QVariantList& params = {kPart}) {
    QElapsedTimer t;
    t.start();
    QSqlQuery q(QSqlDatabase::database(c.connectionName()));
    q.setForwardOnly(true);
    check(q, q.prepare(sql));
    for (const QVariant& v : params) q.addBindValue(v);
    check(q, q.exec());
    const int n = q.record().count();
    int count = 0;
    qint64 sink = 0;
    while (q.next()) {
        for (int i = 0; i < n; ++i) sink += q.value(i).isNull() ? 0 : 1;
        ++count;
    }
    *rows = count;
    if (sink < 0) std::printf("-");
    return t.nsecsElapsed() / 1e6;
}

enum class Look { Plain, Merged };

// The screens' way: the data layer's query, then the grid filled and shown. Merged:
// lot number, master lot and priority merge down (restricted to the columns), the
// sequence, lot number and step stay at the left; the grid is also drawn scrolled
// to its last row and its last column.
double gridFill(db::Connection& c, int* rows, bool rowByRow, Look look = Look::Plain, const QString& sql = kQuery,
                const QVariantList& params = {kPart}) {
    QElapsedTimer t;
    t.start();
    FlexGrid g("msfgBench");
    FormatFlexGrid(&g, true);
    g.setRows(1);
    g.setCols(13);
    g.setTextMatrix(0, 0, "Seq");
    if (look == Look::Merged) {
        g.setFixedCols(3);
        g.setMergeCells(FlexGrid::MergeMode::RestrictColumns);
        for (int col : {1, 11, 12}) g.setMergeCol(col, true);
    }
    {
        const db::Recordset rs = db::Session(c, db::Side::ShopFloor).query(sql, params);
        if (rowByRow) {
            // Rows + 1, stripe, one text per cell.
            const int nf = rs.fieldCount();
            for (int i = 0; i < rs.RecordCount(); ++i) {
                const int r = g.rows();
                g.setRows(r + 1);
                StripeGridRow(&g, r);
                g.setTextMatrix(r, 0, QString::number(r));
                for (int f = 0; f < nf; ++f) g.setTextMatrix(r, f + 1, rs.textAt(i, f));
            }
        } else {
            g.setData(rs, 1);
        }
    }
    g.resize(1000, 700);
    g.show();
    QApplication::processEvents();
    g.view()->viewport()->repaint();
    if (look == Look::Merged) {
        g.setTopRow(g.rows() - 1);
        g.view()->horizontalScrollBar()->setValue(g.view()->horizontalScrollBar()->maximum());
        QApplication::processEvents();
        g.view()->viewport()->repaint();
        g.view()->horizontalHeader()->viewport()->repaint();
    }
    *rows = g.rows() - 1;
    const double ms = t.nsecsElapsed() / 1e6;
    return ms;
}

double median(QVector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The data layer's query alone.
double queryOnly(db::Connection& c, int* rows, const QString& sql, const QVariantList& params) {
    QElapsedTimer t;
    t.start();
    const db::Recordset rs = db::Session(c, db::Side::ShopFloor).query(sql, params);
    *rows = rs.RecordCount();
    return t.nsecsElapsed() / 1e6;
}

// The range query with its values written in, for the command-line program.
QString literalRangeQuery(int lots) {
    QString sql = kRangeQuery;
    sql.replace(sql.indexOf('?'), 1, "'" + lotNumber(0) + "'");
    sql.replace(sql.indexOf('?'), 1, "'" + lotNumber(lots) + "'");
    return sql + ";";
}

// The sqlite3 program printing every row (to /dev/null), start-up included; -1 when
// it is not installed. *cpuMs: the program's CPU time.
double sqliteProgram(const QString& file, int lots, double* cpuMs) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    const double cpu0 = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer t;
    t.start();
    p.start("sqlite3", {"-batch", file, literalRangeQuery(lots)});
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
    const double ms = t.nsecsElapsed() / 1e6;
    *cpuMs = (cpuSeconds(RUSAGE_CHILDREN) - cpu0) * 1000;
    return ms;
}

// One size of the range runs, in a process of its own (its peak memory is the grid's):
// the command-line program and the grid fill in turn, three times (so that a change of
// the machine's load falls on both), then the bare fetch and the query alone three times
// each. Prints "rows fill bare query peakKb fillCpu cli cliCpu cacheKb", times in ms;
// cacheKb is what the connection's page cache holds, which the peak includes.
int rangeChild(const QString& file, int lots) {
    db::Connection c("sqlite:" + file, {}, {});
    c.open();
    const QVariantList params{lotNumber(0), lotNumber(lots)};
    int rows = 0, n = 0;
    bareFetch(c, &n, kRangeQuery, params);  // warms the page cache
    resetPeak();
    QVector<double> fill, fillCpu, cli, cliCpu, bare, query;
    for (int i = 0; i < 3; ++i) {
        double cpu = -1;
        cli.append(sqliteProgram(file, lots, &cpu));
        cliCpu.append(cpu);
        const double cpu0 = cpuSeconds();
        fill.append(gridFill(c, &rows, false, Look::Plain, kRangeQuery, params));
        fillCpu.append((cpuSeconds() - cpu0) * 1000);
    }
    const long peakKb = statusKb("VmHWM:");
    for (int i = 0; i < 3; ++i) bare.append(bareFetch(c, &n, kRangeQuery, params));
    for (int i = 0; i < 3; ++i) query.append(queryOnly(c, &n, kRangeQuery, params));
    const bool cliRan = *std::min_element(cli.begin(), cli.end()) >= 0;
    int cacheBytes = 0, highwater = 0;
    sqlite3_db_status(bench::sqliteOf(c.connectionName()), SQLITE_DBSTATUS_CACHE_USED, &cacheBytes, &highwater, 0);
    std::printf("%d %.3f %.3f %.3f %ld %.3f %.3f %.3f %d\n", rows, median(fill), median(bare), median(query), peakKb,
                median(fillCpu), cliRan ? median(cli) : -1.0, median(cliCpu), cacheBytes / 1024);
    return 0;
}

struct RangeRun {
    int lots = 0, rows = 0;
    double cli = -1, bare = -1, query = -1, fill = -1;
    double cliCpu = -1, fillCpu = -1;  // CPU time of the program and of the query + grid fill
    long peakKb = -1;
    long cacheKb = 0;  // held by the page cache, within peakKb
};

RangeRun rangeRun(const QString& self, const QString& file, int lots) {
    RangeRun r;
    r.lots = lots;
    QProcess p;
    p.start(self, {file, "--range-child", QString::number(lots)});
    if (!p.waitForFinished(1800000)) return r;
    const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(' ');
    if (f.size() != 9) return r;
    r.rows = f[0].toInt();
    r.fill = f[1].toDouble();
    r.bare = f[2].toDouble();
    r.query = f[3].toDouble();
    r.peakKb = f[4].toLong();
    r.fillCpu = f[5].toDouble();
    r.cli = f[6].toDouble();
    r.cliCpu = f[7].toDouble();
    r.cacheKb = f[8].toLong();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    startup::prepareProcess();  // as the program starts
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 3 && qstrcmp(argv[2], "--range-child") == 0)
        return rangeChild(QString::fromLocal8Bit(argv[1]), std::atoi(argv[3]));
    const QString file = bench::databaseFile(argc, argv, QStringLiteral("hrms_bench_grid.db"));
    const int largest = argc > 2 ? std::max(1, std::min(kLots, std::atoi(argv[2]))) : kLots;
    db::Connection c("sqlite:" + file, {}, {});
    c.open();
    if (!alreadyBuilt(c)) {
        c.close();
        QFile::remove(file);
        QFile(file).open(QIODevice::WriteOnly);
        c.open();
        build(c);
    }

    int rows = 0;
    bareFetch(c, &rows);  // warms the page cache
    resetPeak();
    const long baseKb = statusKb("VmRSS:");

    QVector<double> bare, bulk, byRow;
    for (int i = 0; i < 3; ++i) bare.append(bareFetch(c, &rows));
    const long barePeakKb = statusKb("VmHWM:");
    { const db::Recordset rs = db::Session(c, db::Side::ShopFloor).query(kQuery, {kPart}); }
    const long queryPeakKb = statusKb("VmHWM:");
    int gridRows = 0;
    for (int i = 0; i < 3; ++i) bulk.append(gridFill(c, &gridRows, false));
    const long bulkPeakKb = statusKb("VmHWM:");
    // Merged and frozen columns: the same fill, the peak since the start.
    QVector<double> merged;
    int mergedRows = 0;
    for (int i = 0; i < 3; ++i) merged.append(gridFill(c, &mergedRows, false, Look::Merged));
    const long mergedPeakKb = statusKb("VmHWM:");
    int byRowRows = 0;
    for (int i = 0; i < 3; ++i) byRow.append(gridFill(c, &byRowRows, true));
    const long peakKb = statusKb("VmHWM:");

    const double b = median(bare), g = median(bulk), r = median(byRow), m = median(merged);
    std::printf("database           %s\n", qPrintable(file));
    std::printf("rows               %d (grid %d, row by row %d)\n", rows, gridRows, byRowRows);
    std::printf("bare fetch         %8.1f ms\n", b);
    std::printf("query + grid fill  %8.1f ms   ratio %.2f (target <= 2.5)\n", g, g / b);
    std::printf("row-by-row fill    %8.1f ms   ratio %.2f\n", r, r / b);
    std::printf("merged and frozen  %8.1f ms   ratio %.2f (target <= 2.5)\n", m, m / b);
    std::printf("memory at start    %8.1f MB\n", baseKb / 1024.0);
    std::printf("peak, bare fetch   %8.1f MB\n", barePeakKb / 1024.0);
    std::printf("peak, query alone  %8.1f MB\n", queryPeakKb / 1024.0);
    std::printf("peak, bulk fill    %8.1f MB (target < 150)\n", bulkPeakKb / 1024.0);
    std::printf("peak, merged fill  %8.1f MB (target < 150)\n", mergedPeakKb / 1024.0);
    std::printf("peak, all          %8.1f MB\n", peakKb / 1024.0);
    bool ok = gridRows == rows && mergedRows == rows && g / b <= 2.5 && bulkPeakKb < 150 * 1024 && m / b <= 2.5 &&
              mergedPeakKb < 150 * 1024;
    std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");

    // The lot ranges, each against the command-line program.
    c.close();
    std::printf("\nstep histories of a lot range (medians of 3; peak: a process filling the grid)\n");
    std::printf("%10s %10s %10s %12s %12s %9s %9s %13s %9s\n", "rows", "sqlite3", "bare", "query", "query+grid",
                "/sqlite3", "peak MB", "CPU: sqlite3", "q+grid");
    const QString self = QCoreApplication::applicationFilePath();
    bool rangeOk = true;
    for (int lots = 1000; lots <= largest; lots *= 10) {
        const RangeRun r = rangeRun(self, file, lots);
        const double ratio = r.fill / r.cli;
        const double cpuRatio = r.fillCpu / r.cliCpu;
        std::printf("%10d %7.0f ms %7.0f ms %9.0f ms %9.0f ms %8.2fx %9.1f %10.0f ms %6.0f ms (%.2fx)\n", r.rows, r.cli,
                    r.bare, r.query, r.fill, ratio, r.peakKb / 1024.0, r.cliCpu, r.fillCpu, cpuRatio);
        if (r.rows != lots * kStepsPerLot || r.cli < 0 || r.fill < 0) {
            std::printf("  run failed\n");
            rangeOk = false;
            continue;
        }
        if (r.rows >= 100000) {
            // The page cache is the setting's, filled as pages are read: judged on its own
            // (at most its set size, and a little for its headers), the rest against the target.
            const double peakTarget = r.rows >= 1000000 ? 300 : 60;
            const long ownKb = r.peakKb - r.cacheKb;
            const bool met =
                ratio <= 1.5 && ownKb < peakTarget * 1024 && r.cacheKb <= db::Connection::kSqliteCacheKb * 11 / 10;
            std::printf("  target: within 1.5x (%.2fx; CPU %.2fx), peak under %.0f MB beside the page cache (%.1f MB, "
                        "of %.1f MB, the cache %.1f MB): %s\n",
                        ratio, cpuRatio, peakTarget, ownKb / 1024.0, r.peakKb / 1024.0, r.cacheKb / 1024.0,
                        met ? "met" : "MISSED");
            rangeOk = rangeOk && met;
        }
    }
    std::printf("%s\n", rangeOk ? "range targets met" : "RANGE TARGETS MISSED");
    ok = ok && rangeOk;
    return bench::verdict(ok);
}
