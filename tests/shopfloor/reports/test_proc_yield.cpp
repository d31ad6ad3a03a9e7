/*
 * Drives the process yield window end to end against a test database and checks its grid, prompts,
 * pop-up, chart and spreadsheet export. The helper fillYield seeds one part with a two-step route
 * and three lots grouped into two master lots, then adds history lines described in a short text
 * form. The Yield fixture opens the window over a fixed period with part Y chosen, ticks master
 * lots and reads five-cell result blocks. DemoYield does the same over the demo data for two real
 * master lots. Each fixture unloads every screen on destruction, so each test starts from a fresh
 * window.
 */
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "WipFixture.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/ChartWindow.h"
#include "shopfloor/reports/QY_PROC_YIELD.h"
#include "shopfloor/reports/Register.h"
#include "shopfloor/wip/QY_WIP_MAST.h"
#include "shopfloor/wip/Register.h"
#include "support/Drive.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingSpreadsheet.h"
#include "support/TestDb.h"

using shell::FlexGrid;
using shopfloor::reports::QY_PROC_YIELD;
using shopfloor::reports::registerReportsScreens;
using shopfloor::wip::QY_WIP_MAST;

using support::clickCell;
using wipfx::at;

namespace {

// Part Y (route P1, P2); master lot MA of lots L1 and L2, master lot MB of lot L3.
// A history line: "lot proc in out" (out "-" for an open step).
void fillYield(TestDb& db, const QStringList& history) {
    db.exec("INSERT INTO part_info (ltcc_pn, proj_id) VALUES ('Y', 'PRJ')");
    db.exec("INSERT INTO ltcc_master (ltcc_pn, ltcc_desc) VALUES ('Y', 'Part Y')");
    db.exec("INSERT INTO proc_list (proc_id, proc_desc) VALUES ('P1', 'Step 1')");
    db.exec("INSERT INTO proc_list (proc_id, proc_desc) VALUES ('P2', 'Step 2')");
    db.exec("INSERT INTO proc_seq (ltcc_pn, sub_item, proc_seq, proc_id) VALUES ('Y', 'S', 1, 'P1')");
    db.exec("INSERT INTO proc_seq (ltcc_pn, sub_item, proc_seq, proc_id) VALUES ('Y', 'S', 2, 'P2')");
    db.exec("INSERT INTO marking_list (priority, marking_id, marking_desc) VALUES (1, 'HOT', 'Hot lot')");
    const QMap<QString, QString> masters{{"L1", "MA"}, {"L2", "MA"}, {"L3", "MB"}};
    // Per-lot history sequence counter: each lot's incoming record takes 1, and every later line
    // for that lot takes the next number.
    QMap<QString, int> seq;
    // QMap iterates in key order, so L1, L2 and L3 are created in that order; all three enter at
    // step 00000 at at(1, 8), which the lot list shows as 03/01/2024 08:00:00, with 10 in and out.
    for (auto it = masters.begin(); it != masters.end(); ++it) {
        wipfx::lot(db, it.key(), "Y", 1, "LP", it.value());
        wipfx::history(db, it.key(), ++seq[it.key()], "00000", "Y", at(1, 8), 10, at(1, 8, 30), it.value());
    }
    // History lines start on day 2 at 09:00 and each takes the next hour, so records keep the
    // order of the list and stay inside the period the fixtures set.
    int hour = 9;
    for (const QString& line : history) {
        // Fields are lot, process, input quantity and output, for example "L2 P2 10 -" is an open
        // P2 step of 10 for L2.
        const QStringList f = line.split(' ');
        const QString& lot = f[0];
        wipfx::history(db, lot, ++seq[lot], f[1], "Y", at(2, hour), f[2].toInt(),
                       f[3] == "-" ? QDateTime() : at(2, hour, 30), masters[lot]);
        // Only finished steps get an out quantity, written to the record with the lot's current
        // sequence, that is the one just added.
        if (f[3] != "-")
            db.exec("UPDATE wip_info SET out_qty = ? WHERE lot_no = ? AND proc_seq = ?", {f[3].toInt(), lot, seq[lot]});
        ++hour;
    }
}

// Opens the yield window over a seeded history with part Y already picked, and gives tests helpers
// to tick master lots and read result cells.
struct Yield {
    RecordingPrompt prompt;
    TestDb db;
    QY_PROC_YIELD* w = nullptr;

    explicit Yield(const QStringList& history) {
        fillYield(db, history);
        // The database must be filled before the window opens, since picking the part and loading
        // master lots query it at once.
        db.installAsHRConn();
        registerReportsScreens();
        w = qobject_cast<QY_PROC_YIELD*>(shell::showScreen("QY_PROC_YIELD"));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Day 1 07:00 to day 3 07:00 covers the day 1 08:00 incoming records and every day 2
        // history line.
        QY_PROC_YIELD::setPicker(w->dtpFr, at(1, 7));
        QY_PROC_YIELD::setPicker(w->dtpTo, at(3, 7));
        QVERIFY(support::pick(w->cboPartNo, "Y"));
    }
    ~Yield() { shell::unloadAllScreens(); }

    void generate(const QStringList& masters) {
        // Row 0 of the lot list is its header; column 1 holds the master lot name and a click on
        // column 0 toggles the tick.
        FlexGrid* g = w->msfgLotList();
        for (int r = 1; r < g->rows(); ++r)
            if (masters.contains(g->textMatrix(r, 1))) clickCell(g, r, 0);
        support::press(w->cmdGenerate);
    }
    // A block's five cells in a row, joined by '|'.
    QString block(const QString& process, const QString& head) const {
        FlexGrid* g = w->msfgResult;
        int row = -1;
        for (int r = 2; r < g->rows(); ++r)
            if (g->textMatrix(r, 0) == process) row = r;
        for (int c = 2; c < g->cols(); c += 5)
            if (g->textMatrix(0, c) == head) {
                QStringList cells;
                for (int k = 0; k < 5; ++k) cells << g->textMatrix(row, c + k);
                return cells.join('|');
            }
        return "no block";
    }
};

// The yield of the demo's RM2403A and RM2403E (part LF2012-A100) over the period the
// README names.
struct DemoYield {
    RecordingPrompt prompt;
    // Loads the demo data set rather than an empty schema.
    TestDb db{TestDb::Data::Demo};
    QY_PROC_YIELD* w = nullptr;

    DemoYield() {
        db.installAsHRConn();
        registerReportsScreens();
        // The WIP screens are registered too, so a lot in the pop-up can open its history window.
        shopfloor::wip::registerWipScreens();
        w = qobject_cast<QY_PROC_YIELD*>(shell::showScreen("QY_PROC_YIELD"));
        QVERIFY(w);
        QY_PROC_YIELD::setPicker(w->dtpFr, QDateTime(QDate(2024, 3, 1), QTime(7, 0)));
        QY_PROC_YIELD::setPicker(w->dtpTo, QDateTime(QDate(2024, 3, 9), QTime(6, 59, 59)));
        QVERIFY(support::pick(w->cboPartNo, "LF2012-A100"));
        FlexGrid* lots = w->msfgLotList();
        // Each master lot must appear in the lot list for the period; the failure message names
        // the one that is missing.
        for (const QString master : {"RM2403A", "RM2403E"}) {
            int row = -1;
            for (int r = 1; r < lots->rows(); ++r)
                if (lots->textMatrix(r, 1) == master) row = r;
            QVERIFY2(row > 0, qPrintable(master));
            clickCell(lots, row, 0);
        }
        support::press(w->cmdGenerate);
    }
    ~DemoYield() { shell::unloadAllScreens(); }
};

}  // namespace

// Qt Test runs every private slot as a test, and a slot with a matching _data slot once per data
// row.
class TestProcYield : public QObject {
    Q_OBJECT

private slots:
    // Yield texts are percentages with up to two decimals. Trailing zeros are dropped but the
    // point stays, except for exactly 1.0, which gives "100%". A leading zero is dropped, so 0.004
    // gives ".4%" and 0.0 gives ".%".
    void yieldTexts_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("exactly one") << 1.0 << "100%";
        QTest::newRow("two decimals") << 0.953333 << "95.33%";
        QTest::newRow("the point stays") << 0.95 << "95.%";
        QTest::newRow("above one") << 1.2 << "120.%";
        QTest::newRow("no leading zero") << 0.004 << ".4%";
        QTest::newRow("zero") << 0.0 << ".%";
        QTest::newRow("rounded up to one") << 0.99999 << "100.%";
        // Halves round up on the decimal value, whatever its binary value.
        QTest::newRow("a half just below in binary") << 57.0 / 800.0 << "7.13%";
        QTest::newRow("a half just above in binary") << 0.12345 << "12.35%";
        QTest::newRow("a half of a whole percent") << 0.20005 << "20.01%";
        QTest::newRow("below a half") << 0.071249 << "7.12%";
    }
    // Compares the static formatter directly, without opening the window.
    void yieldTexts() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(QY_PROC_YIELD::yieldText(value), text);
    }

    // Small histories and the cells of master lot MA (and the TOTAL with MB).
    void calculation_data() {
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QStringList>("masters");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QStringList>("cells");  // INCOMING, P1, P2
        // Worked case: at P1, L1 gives 10 to 9 and L2 10 to 10, so the Input is 20, Output 19,
        // Defect 1 and Yield 0.95. At P2, 19 in and 17 out gives 89.47%, and Assembly is the
        // running product 0.95 × 0.8947 ≈ 0.85, shown as "85.%".
        QTest::newRow("every lot through")
            << QStringList{"L1 P1 10 9", "L2 P1 10 10", "L1 P2 9 9", "L2 P2 10 8"} << QStringList{"MA"} << "MA"
            << QStringList{"20|20|0|100%|100%", "20|19|1|95.%|95.%", "19|17|2|89.47%|85.%"};
        // L2's P2 step is still open, so the whole P2 block of MA stays empty while INCOMING and
        // P1 keep their numbers.
        QTest::newRow("a lot missing at a step")
            << QStringList{"L1 P1 10 9", "L2 P1 10 10", "L1 P2 9 9", "L2 P2 10 -"} << QStringList{"MA"} << "MA"
            << QStringList{"20|20|0|100%|100%", "20|19|1|95.%|95.%", "||||"};
        // One lot reworked at P1 while the other has not finished it: not complete.
        QTest::newRow("rework with a lot missing") << QStringList{"L1 P1 10 10", "L1 P1 10 9"} << QStringList{"MA"}
                                                   << "MA" << QStringList{"20|20|0|100%|100%", "||||", "||||"};
        // A step some lot went through twice stays empty, as one a lot has not finished.
        QTest::newRow("every lot twice") << QStringList{"L1 P1 10 10", "L1 P1 10 9", "L2 P1 10 10", "L2 P1 10 10"}
                                         << QStringList{"MA"} << "MA"
                                         << QStringList{"20|20|0|100%|100%", "||||", "||||"};
        // L1 ran P1 twice, so P1 is blank, and P2 is blank as well because no lot has a P2 record.
        QTest::newRow("a reworked lot") << QStringList{"L1 P1 10 8", "L1 P1 8 8", "L2 P1 10 10"} << QStringList{"MA"}
                                        << "MA" << QStringList{"20|20|0|100%|100%", "||||", "||||"};
        // No input, no yield; the Assembly above passes through it.
        QTest::newRow("zero input") << QStringList{"L1 P1 10 9", "L2 P1 10 9", "L1 P2 0 0", "L2 P2 0 0"}
                                    << QStringList{"MA"} << "MA"
                                    << QStringList{"20|20|0|100%|100%", "20|18|2|90.%|90.%", "0|0|0||90.%"};
        QTest::newRow("zero input above a step")
            << QStringList{"L1 P1 0 0", "L2 P1 0 0", "L1 P2 10 9", "L2 P2 10 9"} << QStringList{"MA"} << "MA"
            << QStringList{"20|20|0|100%|100%", "0|0|0||100%", "20|18|2|90.%|90.%"};
        // Defects of 10 and -5: the TOTAL Defect is Input less Output.
        QTest::newRow("negative defect in the total")
            << QStringList{"L1 P1 10 5", "L2 P1 10 5", "L3 P1 10 15"} << QStringList{"MA", "MB"} << "TOTAL"
            << QStringList{"30|30|0|100%|100%", "30|25|5|83.33%|83.33%", "||||"};
        // A zero Output still yields a number, 0, shown as ".%", unlike a zero Input.
        QTest::newRow("total output zero")
            << QStringList{"L1 P1 10 0", "L2 P1 10 0", "L3 P1 10 0"} << QStringList{"MA", "MB"} << "TOTAL"
            << QStringList{"30|30|0|100%|100%", "30|0|30|.%|.%", "||||"};
    }
    void calculation() {
        QFETCH(QStringList, history);
        QFETCH(QStringList, masters);
        QFETCH(QString, head);
        QFETCH(QStringList, cells);
        // Each data row builds its own database and window; the fixture's destructor unloads the
        // screens before the next row.
        Yield t(history);
        t.generate(masters);
        QCOMPARE(t.prompt.messages.size(), 0);
        QCOMPARE(QStringList({t.block("INCOMING", head), t.block("P1", head), t.block("P2", head)}), cells);
        // One master lot gives 2 label columns and one block of 5, that is 7. Two master lots add
        // a second block and a TOTAL block, that is 2 + 3 × 5 = 17.
        QCOMPARE(t.w->msfgResult->cols(), masters.size() > 1 ? 17 : 7);
        QVERIFY(t.w->cmdExport->isEnabled());
        QVERIFY(t.w->cmdViewChart->isEnabled());
    }

    // Checks the master lot list, the ticked-lot counter and its label, which is singular for one
    // tick and plural for more.
    void masterLotsAndCounter() {
        Yield t({});
        FlexGrid* g = t.w->msfgLotList();
        // A header row plus the master lots MA and MB.
        QCOMPARE(g->rows(), 3);
        QCOMPARE(g->textMatrix(1, 1), QString("MA"));
        QCOMPARE(g->textMatrix(1, 2), QString("03/01/2024 08:00:00"));
        clickCell(g, 1, 0);
        QCOMPARE(t.w->lblLot->text(), QString("Lot"));
        clickCell(g, 2, 0);
        QCOMPARE(t.w->txtChoose->text(), QString("2"));
        QCOMPARE(t.w->lblLot->text(), QString("Lots"));
        // A marking change reloads the master lots and loses the ticks.
        t.w->lstMarking()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(t.prompt.lastText(), QString("Please select at least 1 marking type for searching..."));
        QCOMPARE(g->rows(), 1);
        QCOMPARE(t.w->txtChoose->text(), QString("0"));
    }

    void processFilterPopUpAndChart() {
        Yield t({"L1 P1 10 9", "L2 P1 10 10", "L1 P2 9 9", "L2 P2 10 8"});
        t.generate({"MA"});
        // One filter entry per result row: INCOMING, P1 and P2.
        QCOMPARE(t.w->lstProc->topLevelItemCount(), 3);
        t.w->lstProc->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        // Unticking INCOMING hides result row 2, and the chart then labels only the steps still
        // ticked.
        QVERIFY(t.w->msfgResult->rowHidden(2));
        support::press(t.w->cmdViewChart);
        auto* chart = qobject_cast<shell::ChartWindow*>(shell::findScreen("QY_PROCYIELD_CHART"));
        QVERIFY(chart);
        QCOMPARE(chart->windowTitle(), QString("Enquiry - Process Yield Chart"));
        QCOMPARE(chart->ChartLabels, (QStringList{"P1", "P2"}));
        for (int i = 1; i < 3; ++i) t.w->lstProc->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        // With every process unticked, both chart and export are disabled; all are ticked again
        // before the pop-up checks.
        QVERIFY(!t.w->cmdViewChart->isEnabled());
        QVERIFY(!t.w->cmdExport->isEnabled());
        for (int i = 0; i < 3; ++i) t.w->lstProc->topLevelItem(i)->setCheckState(0, Qt::Checked);

        clickCell(t.w->msfgResult, 3, 2);  // Input of MA at P1
        QVERIFY(t.w->frameInfo->isVisible());
        // A header row plus MA's two lots at P1.
        QCOMPARE(t.w->msfgLotID->rows(), 3);
        QCOMPARE(t.w->msfgLotID->textMatrix(1, 2), QString("L1"));
        QCOMPARE(t.w->msfgLotID->textMatrix(1, 7), QString("1"));
        // Column 5 is the Yield column of the first block; a click there hides the lot pop-up.
        clickCell(t.w->msfgResult, 3, 5);  // a Yield text
        QVERIFY(t.w->frameInfo->isHidden());
    }

    // What the window refuses, and where it stops.
    void refusals_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("message");
        QTest::newRow("no LTCC part") << "no LTCC part"
                                      << "No Part No. can be found, this function cannot be used...";
        QTest::newRow("a period change without a part") << "period"
                                                        << "Please selected a Part No first";
        QTest::newRow("Generate without a part") << "generate"
                                                 << "Please selected a Part No first";
        QTest::newRow("the last marking unticked") << "marking"
                                                   << "Please select at least 1 marking type for searching...";
        QTest::newRow("no master lot in the period")
            << "empty period"
            << "No Master Lot can be for this Part No. within the selected period of time";
        QTest::newRow("Generate without a ticked master lot") << "no tick"
                                                              << "No Master Lot has been selected to calculate...";
        QTest::newRow("a part without route") << "no route"
                                              << "Process cannot be found";
    }
    // Each row stops the window at one point and checks the last prompt, which carries no icon,
    // and that no lot records or export and chart actions were left behind.
    void refusals() {
        QFETCH(QString, step);
        QFETCH(QString, message);
        RecordingPrompt prompt;
        TestDb db;
        fillYield(db, {"L1 P1 10 9", "L2 P1 10 10"});
        // Marking every part with type 'P' leaves the part combo empty.
        if (step == "no LTCC part") db.exec("UPDATE ltcc_master SET pn_type = 'P'");
        // With the route deleted, a ticked master lot can be generated, but only the INCOMING row
        // appears.
        if (step == "no route") db.exec("DELETE FROM proc_seq");
        db.installAsHRConn();
        registerReportsScreens();
        auto* w = qobject_cast<QY_PROC_YIELD*>(shell::showScreen("QY_PROC_YIELD"));
        QVERIFY(w);
        QY_PROC_YIELD::setPicker(w->dtpFr, at(1, 7));
        QY_PROC_YIELD::setPicker(w->dtpTo, at(3, 7));
        if (step == "no LTCC part") {
            QCOMPARE(w->cboPartNo->count(), 0);
            QCOMPARE(w->lstMarking()->topLevelItemCount(), 0);
        } else if (step == "period") {
            // A change to the From date before any part is picked gives the part prompt.
            w->dtpFr->setDateTime(at(1, 6));
        } else if (step == "generate") {
            support::press(w->cmdGenerate);
        } else {
            // Ending the period at 07:30 on day 1 puts it before every 08:00 incoming record, so
            // no master lot is listed.
            if (step == "empty period") QY_PROC_YIELD::setPicker(w->dtpTo, at(1, 7, 30));
            QVERIFY(support::pick(w->cboPartNo, "Y"));
            if (step == "marking") w->lstMarking()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
            if (step == "no route") clickCell(w->msfgLotList(), 1, 0);
            if (step == "no tick" || step == "no route") support::press(w->cmdGenerate);
        }
        QCOMPARE(prompt.lastText(), message);
        QCOMPARE(prompt.messages.last().icon, ui::Icon::None);
        // Nothing was calculated.
        QVERIFY(w->LotRecords.isEmpty());
        QVERIFY(!w->cmdExport->isEnabled());
        QVERIFY(!w->cmdViewChart->isEnabled());
        if (step == "no route") {
            // Two header rows plus INCOMING.
            QCOMPARE(w->msfgResult->rows(), 3);
            QCOMPARE(w->msfgResult->textMatrix(2, 0), QString("INCOMING"));
            QCOMPARE(w->lstProc->topLevelItemCount(), 1);
        } else {
            // Only the two header rows remain.
            QCOMPARE(w->msfgResult->rows(), 2);
        }
        if (step == "marking" || step == "empty period") QCOMPARE(w->msfgLotList()->rows(), 1);
        shell::unloadAllScreens();
    }

    // A lot in the pop-up opens its history by master lot; a lot without a master lot
    // opens nothing and leaves an open history window as it was.
    void drillDown_data() {
        QTest::addColumn<bool>("inMasterLot");
        QTest::newRow("a lot of a master lot") << true;
        QTest::newRow("a lot without a master lot") << false;
    }
    // Double-clicking a lot in the pop-up asks for confirmation; the queued Yes answers it.
    void drillDown() {
        QFETCH(bool, inMasterLot);
        Yield t({"L1 P1 10 9", "L2 P1 10 10"});
        shopfloor::wip::registerWipScreens();
        t.generate({"MA"});
        // The QPointer turns null if this history window is destroyed, which tells a replaced
        // window apart from a kept one.
        const QPointer<QWidget> before = shell::showScreen("QY_WIP_MAST");
        QVERIFY(before);
        // Deleting L1's lot_master row after generating leaves it in the pop-up but with no master
        // lot to look up.
        if (!inMasterLot) t.db.exec("DELETE FROM lot_master WHERE lot_no = 'L1'");
        clickCell(t.w->msfgResult, 3, 2);  // Input of MA at P1
        QCOMPARE(t.w->msfgLotID->textMatrix(1, 2), QString("L1"));
        t.prompt.messages.clear();
        t.prompt.answers.enqueue(ui::Answer::Yes);
        support::doubleClickCell(t.w->msfgLotID, 1, 2);
        QCOMPARE(t.prompt.messages[0].text, QString("Confirm to retrieve the Lot WIP history? "));
        if (inMasterLot) {
            QCOMPARE(t.prompt.messages.size(), 1);
            // A successful drill-down replaces the open history window with a new one set to MA
            // and L1.
            QVERIFY(before.isNull());
            QWidget* history = shell::findScreen("QY_WIP_MAST");
            QVERIFY(history && history->isVisible());
            QCOMPARE(history->findChild<QComboBox*>("cboMast")->currentText(), QString("MA"));
            QCOMPARE(history->findChild<QComboBox*>("cboLot")->currentText(), QString("L1"));
        } else {
            QCOMPARE(t.prompt.lastText(), QString("Cannot found the master lot, please have a check"));
            QVERIFY(!before.isNull());
            // After the failed lookup, the same history window is still the one registered.
            QCOMPARE(shell::findScreen("QY_WIP_MAST"), before.data());
        }
    }

    // The demo's master lots over the period the README names: RM2403A, four lots of 40
    // of which one went through PRINTING and LAMINATION twice, has numbers at INCOMING
    // only (the later steps not finished by every lot); RM2403E, three lots of 40 each
    // once through the route, at every step. A lot of the pop-up opens its whole history.
    void demoMasterLot() {
        DemoYield t;
        QY_PROC_YIELD* w = t.w;
        RecordingPrompt& prompt = t.prompt;
        QCOMPARE(prompt.texts(), QStringList());
        FlexGrid* g = w->msfgResult;
        // Result rows: INCOMING and then the demo route's five processes.
        QCOMPARE(support::gridColumn(g, 0).mid(1),
                 (QStringList{"INCOMING", "10100", "10200", "20100", "30100", "40100"}));
        auto blockOf = [g](const QString& head) {
            QStringList steps;
            for (int c = 2; c < g->cols(); c += 5) {
                if (g->textMatrix(0, c) != head) continue;
                for (int r = 2; r < g->rows(); ++r) {
                    QStringList cells;
                    for (int k = 0; k < 5; ++k) cells << g->textMatrix(r, c + k);
                    steps << cells.join('|');
                }
            }
            return steps;
        };
        // RM2403A: 4 lots of 40 give 160 at INCOMING, and every later step is blank.
        QCOMPARE(blockOf("RM2403A"), (QStringList{"160|160|0|100%|100%", "||||", "||||", "||||", "||||", "||||"}));
        QCOMPARE(blockOf("RM2403E"),
                 (QStringList{"120|120|0|100%|100%", "120|119|1|99.17%|99.17%", "119|118|1|99.16%|98.33%",
                              "118|115|3|97.46%|95.83%", "115|115|0|100%|95.83%", "115|113|2|98.26%|94.17%"}));

        // RM2403A's INCOMING Input: its four lots; the reworked one's history, row by row.
        int a = -1;
        // Finds the first column of RM2403A's block, so the click below hits its Input cell on the
        // INCOMING row.
        for (int c = 2; c < g->cols(); c += 5)
            if (g->textMatrix(0, c) == "RM2403A") a = c;
        clickCell(g, 2, a);
        QVERIFY(w->frameInfo->isVisible());
        int lotRow = -1;
        for (int r = 1; r < w->msfgLotID->rows(); ++r)
            if (w->msfgLotID->textMatrix(r, 2) == "R2403A03") lotRow = r;
        QVERIFY(lotRow > 0);
        prompt.answers.enqueue(ui::Answer::Yes);
        support::doubleClickCell(w->msfgLotID, lotRow, 2);
        auto* history = qobject_cast<shopfloor::wip::QY_WIP_MAST*>(shell::findScreen("QY_WIP_MAST"));
        QVERIFY(history && history->isVisible());
        QCOMPARE(prompt.texts(), QStringList{"Confirm to retrieve the Lot WIP history? "});
        FlexGrid* h = history->Msfginfo;
        QCOMPARE(support::gridColumn(h, QY_WIP_MAST::ColSeq), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
        QStringList processes = support::gridColumn(h, QY_WIP_MAST::ColProcess);
        // History process names may carry a '#' mark, which is stripped before comparing.
        processes.replaceInStrings("#", "");
        // The reworked lot's eight records show 10100 and 10200 twice before the rest of the
        // route.
        QCOMPARE(processes, (QStringList{"INCOMING", "10100", "10200", "10100", "10200", "20100", "30100", "40100"}));
        QCOMPARE(support::gridColumn(h, QY_WIP_MAST::ColOutQty),
                 (QStringList{"40", "39", "39", "39", "38", "38", "38", "37"}));
        QCOMPARE(support::gridColumn(h, QY_WIP_MAST::ColStatus), QStringList(8, "In Process"));
    }

    // TOTAL over two master lots where one has no numbers at most steps (a lot of
    // RM2403A went through PRINTING and LAMINATION twice, and not every lot finished the
    // later steps) sums what was counted: RM2403A's INCOMING and RM2403E everywhere.
    // By hand from the demo's histories: RM2403A's four lots bring 40 each in and out of
    // INCOMING; RM2403E's three lots, in/out per step: INCOMING 40+40+40 / 40+40+40,
    // 10100 120 / 40+39+40, 10200 40+39+40 / 39+39+40, 20100 39+39+40 / 39+37+39,
    // 30100 39+37+39 / 39+37+39, 40100 39+37+39 / 38+37+38. Yield and Assembly follow
    // from the sums; every TOTAL value is bold.
    void totalOverAnEmptyStep() {
        DemoYield t;
        QCOMPARE(t.prompt.texts(), QStringList());
        FlexGrid* g = t.w->msfgResult;
        // The TOTAL block is always the last five columns.
        const int total = g->cols() - 5;
        QCOMPARE(g->textMatrix(0, total), QString("TOTAL"));
        QStringList steps, notBold;
        // Each entry joins the process name with the five TOTAL cells, and any non-bold cell is
        // recorded as "row/offset".
        for (int r = 2; r < g->rows(); ++r) {
            QStringList cells{g->textMatrix(r, 0)};
            for (int k = 0; k < 5; ++k) {
                cells << g->textMatrix(r, total + k);
                if (!g->cellFontBold(r, total + k)) notBold << QString("%1/%2").arg(r).arg(k);
            }
            steps << cells.join('|');
        }
        // INCOMING sums 160 from RM2403A and 120 from RM2403E to give 280. Every later row equals
        // RM2403E's own numbers.
        QCOMPARE(steps, (QStringList{"INCOMING|280|280|0|100%|100%", "10100|120|119|1|99.17%|99.17%",
                                     "10200|119|118|1|99.16%|98.33%", "20100|118|115|3|97.46%|95.83%",
                                     "30100|115|115|0|100%|95.83%", "40100|115|113|2|98.26%|94.17%"}));
        QCOMPARE(notBold, QStringList());
        // The TOTAL's lots at a step are the counted records there: RM2403E's three at
        // 10100, none of RM2403A's five rows.
        clickCell(g, 3, total);
        QVERIFY(t.w->frameInfo->isVisible());
        QCOMPARE(support::gridColumn(t.w->msfgLotID, 2), (QStringList{"R2403E01", "R2403E02", "R2403E03"}));
    }

    // A run that fails half-way leaves nothing to chart or export.
    void failedRunClears() {
        Yield t({"L1 P1 10 9", "L2 P1 10 10"});
        FlexGrid* g = t.w->msfgLotList();
        clickCell(g, 1, 0);
        // Dropping a table that Generate reads makes the run fail part way.
        t.db.exec("DROP TABLE lot_info");
        support::press(t.w->cmdGenerate);
        // The failure gives a single Critical prompt, and the result grid is back to its two
        // header rows.
        QCOMPARE(t.prompt.messages.size(), 1);
        QCOMPARE(t.prompt.messages[0].icon, ui::Icon::Critical);
        QCOMPARE(t.w->msfgResult->rows(), 2);
        QVERIFY(!t.w->cmdExport->isEnabled());
        QVERIFY(!t.w->cmdViewChart->isEnabled());
    }

    void exportBlocksAndChart() {
        RecordingSpreadsheet book;
        // L3 of MB runs P1 only, so MB's summary row stops after P1.
        Yield t({"L1 P1 10 9", "L2 P1 10 10", "L1 P2 9 9", "L2 P2 10 8", "L3 P1 10 10"});
        t.generate({"MA", "MB"});
        support::press(t.w->cmdExport);
        // Header cells give the title, the part and the start of the period.
        QCOMPARE(book.cell(1, 1), QString("Process Yield"));
        QCOMPARE(book.cell(1, 2), QString("Part No: Y"));
        QCOMPARE(book.cell(2, 2), QString("Incoming From: 03/01/2024 07:00:00"));
        QCOMPARE(book.rowTexts(6), (QStringList{"Master Lot", "INCOMING", "P1", "P2"}));
        // Yields are written as fractions, with one row per master lot in the order the grid has
        // them.
        QCOMPARE(book.rowTexts(7), (QStringList{"MA", "1", "0.95", "0.85"}));
        QCOMPARE(book.rowTexts(8), (QStringList{"MB", "1", "1"}));
        QCOMPARE(book.cell(9, 1), QString("TOTAL"));
        // L = 9: the Detail block from L + 2.
        QCOMPARE(book.cell(11, 1), QString("Detail"));
        QCOMPARE(book.rowTexts(13),
                 (QStringList{"INCOMING", "MA", "L1", "03/01/2024 08:00:00", "10", "03/01/2024 08:30:00", "10", "0"}));
        const int D = t.w->LotRecords.size();
        // The Summary title comes 5 rows after the TOTAL row plus one row for each lot record.
        QCOMPARE(book.cell(9 + 5 + D, 1), QString("Summary"));
        QCOMPARE(book.charts().size(), 1);
        const spreadsheet::Chart c = book.charts()[0];
        QCOMPARE(c.type, spreadsheet::ChartType::Line);
        QCOMPARE(c.title, QString("Process Yield Chart"));
        // One line series per master lot plus TOTAL, with the value axis formatted as whole
        // percentages.
        QCOMPARE(c.series.size(), 3);
        QCOMPARE(c.valueAxis.numberFormat, QString("0%"));
    }

    // A single lot record behind the result is listed too.
    void exportSingleRecord() {
        RecordingSpreadsheet book;
        Yield t({});
        t.generate({"MB"});
        QCOMPARE(t.w->LotRecords.size(), 1);
        support::press(t.w->cmdExport);
        // L = 7: the Detail block from L + 2, the Summary two rows below its one record.
        QCOMPARE(book.cell(9, 1), QString("Detail"));
        QCOMPARE(book.rowTexts(11),
                 (QStringList{"INCOMING", "MB", "L3", "03/01/2024 08:00:00", "10", "03/01/2024 08:30:00", "10", "0"}));
        QCOMPARE(book.cell(13, 1), QString("Summary"));
    }
};

// Creates the Qt application that the widgets need and runs every test slot of TestProcYield.
QTEST_MAIN(TestProcYield)
#include "test_proc_yield.moc"
