// The defect import of a 20,000-row workbook into a lot of 20,000 chips, through the
// import window (Load, then Save with its re-balance and the reload that follows),
// against reading the same workbook and running the same chip updates directly on the
// database (one prepared statement, one transaction).
//
//   bench_defect_import [rows] [runs]      (default 20,000 rows; 5 rounds, each the
//                                          window then the direct run; medians)
//
// The database and the workbook (.xlsx) are made afresh in $TMPDIR. Prints both times
// (wall and CPU) and their ratios. Goal: the import within 2x, on the wall times; the
// exit status is 0 when it is met.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "BenchKit.h"
#include "platform/Db.h"
#include "platform/Prompt.h"
#include "platform/Schema.h"
#include "platform/SpreadsheetReader.h"
#include "platform/SpreadsheetXlsx.h"
#include "platform/StartUp.h"
#include "shell/frame/Module.h"
#include "shell/grid/FlexGrid.h"
#include "shopfloor/processing/OPT_DefectImport.h"

namespace Module = shell::Module;
using shopfloor::processing::OPT_DefectImport;

namespace {

// Twenty chips per panel, the same figure as the part's 4 x 5 layout and max_chips of 20 in build;
// the lot is padded up to whole panels, so 205 chips make 11 panels and 220 panel_info rows.
constexpr int kChipsPerPanel = 20;
const QString kLot = QStringLiteral("LBENCH");
const QString kPart = QStringLiteral("PN-BENCH");

// Answers Yes and Ok, hands out the workbook, and counts the messages.
class BenchPrompt : public ui::Prompt {
public:
    // Returned by openFileName, so the window's file prompt opens the benchmark's workbook without
    // a dialog.
    QString workbook;
    // Every message text in the order shown; main requires it empty after the lot loads and
    // exactly the confirm-then-completed pair after each window round.
    QStringList messages;
    ui::Answer message(const QString& text, ui::Buttons buttons, ui::Icon, const QString&) override {
        messages << text;
        // A Yes/No question is answered Yes so the save's confirmation goes ahead; any other
        // button set gets Ok.
        return buttons == ui::Buttons::YesNo ? ui::Answer::Yes : ui::Answer::Ok;
    }
    // No input is ever given: the empty optional, like the declined documents and programs below.
    std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString openFileName(const QString&, const QString&, const QString&) override { return workbook; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    bool openDocument(const QString&, bool) override { return false; }
    bool startProgram(const QString&, const QStringList&) override { return false; }
    void setBusy(bool) override {}
};

// Zero-padded to eight digits, e.g. i = 42 gives "B00000042"; build and the workbook both name
// chip i with it, so each workbook row matches one panel_info sn_no.
QString serial(int i) { return QStringLiteral("B%1").arg(i, 8, 10, QLatin1Char('0')); }
// Cycles through D1 to D5 by i % 5 (i = 7 gives "D3"), exactly the five defect_code rows build
// inserts.
QString code(int i) { return QStringLiteral("D%1").arg(i % 5 + 1); }

// Any failed prepare or exec prints the driver's error and exits with 2, a setup failure rather
// than a missed goal.
void check(QSqlQuery& q, bool ok) {
    if (!ok) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        std::exit(2);
    }
}

// The schema, then every row in one transaction committed at the end.
void build(db::Connection& c, int chips) {
    db::createSchema(c);
    QSqlDatabase d = QSqlDatabase::database(c.connectionName());
    d.transaction();
    QSqlQuery q(d);
    // Prepares and binds positionally for one-off rows; the bulk loops below prepare once and
    // rebind per row.
    auto run = [&](const QString& sql, const QVariantList& values) {
        check(q, q.prepare(sql));
        for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
        check(q, q.exec());
    };
    run("INSERT INTO user_list (user_id, user_name, user_group) VALUES (?, ?, ?)", {"BENCH", "Bench", "SYSADMIN"});
    for (int i = 1; i <= 5; ++i) run("INSERT INTO defect_code (defect_id) VALUES (?)", {code(i - 1)});
    run("INSERT INTO proc_list (proc_id, proc_type) VALUES ('00000', NULL)", {});
    run("INSERT INTO proc_list (proc_id, proc_type) VALUES ('P10', NULL)", {});
    run("INSERT INTO proc_list (proc_id, proc_type) VALUES ('P20', 'SN')", {});
    run("INSERT INTO proc_list (proc_id, proc_type) VALUES ('P30', NULL)", {});
    // Grants the three route processes to SYSADMIN, the group of user BENCH, who runs the window.
    for (const char* p : {"P10", "P20", "P30"})
        run("INSERT INTO proc_grant (proc_id, user_group) VALUES (?, 'SYSADMIN')", {QString::fromLatin1(p)});
    run("INSERT INTO ltcc_master (ltcc_pn, panel_rows, panel_cols, max_chips, action1, action2) "
        "VALUES (?, 4, 5, 20, 'L', 'U')",
        {kPart});
    const char* route[] = {"P10", "P20", "P30"};
    for (int i = 0; i < 3; ++i)
        run("INSERT INTO proc_seq (ltcc_pn, sub_item, proc_seq, proc_id) VALUES (?, '1.SMT phase', ?, ?)",
            {kPart, i + 1, route[i]});
    // Ceiling division: 200 chips give 10 panels, 201 give 11.
    const int panels = (chips + kChipsPerPanel - 1) / kChipsPerPanel;
    check(q, q.prepare("INSERT INTO lot_master (lot_no, panel_no, master_lot, sub_item, status) "
                       "VALUES (?, ?, 'MBENCH', '1.SMT phase', 'LP')"));
    for (int p = 0; p < panels; ++p) {
        q.bindValue(0, kLot);
        // Panel p is "PB" plus six digits (p = 3 gives "PB000003"); the three loops use the same
        // format so lot_master, prod_master and panel_info line up.
        q.bindValue(1, QStringLiteral("PB%1").arg(p, 6, 10, QLatin1Char('0')));
        check(q, q.exec());
    }
    check(q, q.prepare("INSERT INTO prod_master (panel_no, ltcc_pn) VALUES (?, ?)"));
    for (int p = 0; p < panels; ++p) {
        q.bindValue(0, QStringLiteral("PB%1").arg(p, 6, 10, QLatin1Char('0')));
        q.bindValue(1, kPart);
        check(q, q.exec());
    }
    check(q, q.prepare("INSERT INTO panel_info (panel_no, map_id, sn_no, defect_qty, update_user) "
                       "VALUES (?, ?, ?, 0, 'BENCH')"));
    // Chip i lands on panel i / 20 at map_id i % 20 + 1, 1 to 20; the padding chips past `chips`
    // get serials too but no workbook row.
    for (int i = 0; i < panels * kChipsPerPanel; ++i) {
        q.bindValue(0, QStringLiteral("PB%1").arg(i / kChipsPerPanel, 6, 10, QLatin1Char('0')));
        q.bindValue(1, i % kChipsPerPanel + 1);
        q.bindValue(2, serial(i));
        check(q, q.exec());
    }
    const int n = panels * kChipsPerPanel;
    // The lot's history at sequences 1 to 4; the last step, P30, has a typed null out_qty, the
    // earlier ones out_qty n.
    const char* history[][2] = {{"00000", "1"}, {"P10", "2"}, {"P20", "3"}, {"P30", "4"}};
    for (int i = 0; i < 4; ++i)
        run("INSERT INTO wip_info (lot_no, proc_seq, proc_id, in_qty, out_qty, ltcc_pn, status) "
            "VALUES (?, ?, ?, ?, ?, ?, 'LP')",
            {kLot, QString::fromLatin1(history[i][1]).toInt(), QString::fromLatin1(history[i][0]), n,
             i == 3 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(n), kPart});
    run("INSERT INTO lot_info (lot_no, master_lot, ltcc_pn, proc_id, proc_seq, status) "
        "VALUES (?, 'MBENCH', ?, 'P30', 4, 'LP')",
        {kLot, kPart});
    d.commit();
}

}  // namespace

int main(int argc, char** argv) {
    startup::prepareProcess();  // as the program starts
    // Offscreen unless a platform is already chosen, so the window can be shown without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // At least 1 row; an argument that is not a number reads as 0 and so becomes 1.
    const int rows = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : bench::sized(20000, 200);
    // rounds() forces a single round on a tiny run whatever the argument says.
    const int runs = bench::rounds(argc > 2 ? qMax(1, QString::fromLocal8Bit(argv[2]).toInt()) : 5);
    QTemporaryDir dir;
    const QString file = dir.filePath("bench_defects.db");
    const QString workbook = dir.filePath("defects.xlsx");
    // The database file must exist before the connection opens it.
    QFile(file).open(QIODevice::WriteOnly);

    std::printf("building a lot of %d chips and a workbook of %d rows ...\n", rows, rows);
    std::fflush(stdout);
    {
        db::Connection c("sqlite:" + file, {}, {});
        c.open();
        build(c, rows);
    }
    {
        // Header in row 1, then row i + 2 holds serial(i) and code(i).
        spreadsheet::XlsxSpreadsheetWriter w;
        w.setText(1, 1, QStringLiteral("Serial No"));
        w.setText(1, 2, QStringLiteral("Defect Code"));
        for (int i = 0; i < rows; ++i) {
            w.setText(i + 2, 1, serial(i));
            w.setText(i + 2, 2, code(i));
        }
        w.saveAs(workbook);
    }

    auto conn = std::make_unique<db::Connection>("sqlite:" + file, QString(), QString());
    conn->open();
    Module::setHRConn(std::move(conn));
    // Declared before prompt and w, so it is destroyed after them: the window goes before its
    // connection is released.
    struct ReleaseConnection {
        ~ReleaseConnection() { Module::releaseHRConn(); }
    } release;
    // The user build inserted, in the SYSADMIN group holding the grants.
    Module::CurrentUserID = "BENCH";
    BenchPrompt prompt;
    prompt.workbook = workbook;
    ui::setPrompt(&prompt);

    OPT_DefectImport w;
    w.show();
    QApplication::processEvents();
    w.txtLot->setText(kLot);
    // Chooses P30 as if picked from a search; the lot counts as loaded only when the combo shows
    // P30 and no message was raised.
    w.sSearchResult(QStringLiteral("P30"), QString());
    if (w.cboProc->currentText() != QLatin1String("P30") || !prompt.messages.isEmpty()) {
        std::fprintf(stderr, "the lot was not loaded: %s\n", qPrintable(prompt.messages.join(" / ")));
        return 2;
    }

    // The window's round and the direct round in turn, so that both meet the machine as
    // it is at the time; medians of wall and CPU time.
    auto window = [&] {
        // Cleared so the check below sees only this round's messages.
        prompt.messages.clear();
        w.cmdNew_Click();
        w.cmdSave_Click();
        // Flushed before counting; rows() less the title row must equal the workbook's rows.
        w.msfgData->flush();
        if (prompt.messages != QStringList{"Confirm to Save?", "Save completed"} || w.msfgData->rows() - 1 != rows) {
            std::fprintf(stderr, "the import did not complete: %s, %d rows shown\n",
                         qPrintable(prompt.messages.join(" / ")), w.msfgData->rows() - 1);
            std::exit(2);
        }
    };
    // The same workbook read, and the same updates run straight on the database.
    auto direct = [&] {
        // Reads from row 2, below the header, until the first empty serial.
        const auto sheet = spreadsheet::openFirstSheet(workbook);
        QVector<QPair<QString, QString>> values;
        for (int r = 2;; ++r) {
            const QString s = sheet->text(r, 1).trimmed();
            if (s.isEmpty()) break;
            values.append({s, sheet->text(r, 2).trimmed()});
        }
        // The window's own connection, so both contenders share its file and page cache.
        QSqlDatabase d = QSqlDatabase::database(Module::shopFloor().connection().connectionName());
        d.transaction();
        QSqlQuery q(d);
        check(q, q.prepare("UPDATE panel_info SET proc_id = ?, defect_id = ?, defect_qty = 1, update_user = ?, "
                           "update_time = datetime('now', 'localtime') WHERE sn_no = ?"));
        // One update per workbook row matched on sn_no, with the same process, user and defect
        // fields for every row.
        for (const auto& [s, c] : values) {
            q.bindValue(0, QStringLiteral("P30"));
            q.bindValue(1, c);
            q.bindValue(2, QStringLiteral("BENCH"));
            q.bindValue(3, s);
            check(q, q.exec());
        }
        d.commit();
    };
    bench::Times windowTimes, directTimes;
    // Window and direct run alternate each round, so a passing load falls on both.
    for (int run = 0; run < runs; ++run) {
        windowTimes.add(bench::timed(window));
        directTimes.add(bench::timed(direct));
    }

    // A ratio of the two wall-time medians; the CPU ratio is printed only.
    const double ratio = windowTimes.ms() / directTimes.ms();
    std::printf("import through the window (load + save + reload): %.0f ms (CPU %.0f ms)\n", windowTimes.ms(),
                windowTimes.cpuMs());
    std::printf("workbook read + the same updates directly:         %.0f ms (CPU %.0f ms)\n", directTimes.ms(),
                directTimes.cpuMs());
    std::printf("ratio: %.2f (CPU %.2f; goal: within 2x) %s\n", ratio, windowTimes.cpuMs() / directTimes.cpuMs(),
                ratio <= 2 ? "met" : "MISSED");
    // On a tiny run the verdict is 0 whatever the ratio.
    return bench::verdict(ratio <= 2);
}
