#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "WipFixture.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/ChartWindow.h"
#include "shopfloor/reports/QY_PROC_YIELD.h"
#include "shopfloor/reports/Register.h"
#include "support/Drive.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingSpreadsheet.h"
#include "support/TestDb.h"

using reports::QY_PROC_YIELD;
using reports::registerReportsScreens;
using shell::FlexGrid;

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
    QMap<QString, int> seq;
    for (auto it = masters.begin(); it != masters.end(); ++it) {
        wipfx::lot(db, it.key(), "Y", 1, "LP", it.value());
        wipfx::history(db, it.key(), ++seq[it.key()], "00000", "Y", at(1, 8), 10, at(1, 8, 30), it.value());
    }
    int hour = 9;
    for (const QString& line : history) {
        const QStringList f = line.split(' ');
        const QString lot = f[0];
        wipfx::history(db, lot, ++seq[lot], f[1], "Y", at(2, hour), f[2].toInt(),
                       f[3] == "-" ? QDateTime() : at(2, hour, 30), masters[lot]);
        if (f[3] != "-")
            db.exec("UPDATE wip_info SET out_qty = ? WHERE lot_no = ? AND proc_seq = ?", {f[3].toInt(), lot, seq[lot]});
        ++hour;
    }
}

struct Yield {
    RecordingPrompt prompt;
    TestDb db;
    QY_PROC_YIELD* w = nullptr;

    explicit Yield(const QStringList& history) {
        fillYield(db, history);
        db.installAsHRConn();
        registerReportsScreens();
        w = qobject_cast<QY_PROC_YIELD*>(shell::showScreen("QY_PROC_YIELD"));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QY_PROC_YIELD::setPicker(w->dtpFr, at(1, 7));
        QY_PROC_YIELD::setPicker(w->dtpTo, at(3, 7));
        QVERIFY(support::pick(w->cboPartNo, "Y"));
    }
    ~Yield() { shell::unloadAllScreens(); }

    void generate(const QStringList& masters) {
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

}  // namespace

class TestProcYield : public QObject {
    Q_OBJECT

private slots:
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
    }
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
        QTest::newRow("every lot through")
            << QStringList{"L1 P1 10 9", "L2 P1 10 10", "L1 P2 9 9", "L2 P2 10 8"} << QStringList{"MA"} << "MA"
            << QStringList{"20|20|0|100%|100%", "20|19|1|95.%|95.%", "19|17|2|89.47%|85.%"};
        QTest::newRow("a lot missing at a step")
            << QStringList{"L1 P1 10 9", "L2 P1 10 10", "L1 P2 9 9", "L2 P2 10 -"} << QStringList{"MA"} << "MA"
            << QStringList{"20|20|0|100%|100%", "20|19|1|95.%|95.%", "||||"};
        // One lot reworked at P1 while the other has not finished it: not complete.
        QTest::newRow("rework with a lot missing") << QStringList{"L1 P1 10 10", "L1 P1 10 9"} << QStringList{"MA"}
                                                   << "MA" << QStringList{"20|20|0|100%|100%", "||||", "||||"};
        // Both lots passed P1 twice: complete, every row summed.
        QTest::newRow("every lot twice") << QStringList{"L1 P1 10 10", "L1 P1 10 9", "L2 P1 10 10", "L2 P1 10 10"}
                                         << QStringList{"MA"} << "MA"
                                         << QStringList{"20|20|0|100%|100%", "40|39|1|97.5%|97.5%", "||||"};
        // No input, no yield; the next step starts the product afresh.
        QTest::newRow("zero input") << QStringList{"L1 P1 0 0", "L2 P1 0 0", "L1 P2 10 9", "L2 P2 10 9"}
                                    << QStringList{"MA"} << "MA"
                                    << QStringList{"20|20|0|100%|100%", "0|0|0||", "20|18|2|90.%|90.%"};
        // Defects of 10 and -5: the TOTAL Defect is Input less Output.
        QTest::newRow("negative defect in the total")
            << QStringList{"L1 P1 10 5", "L2 P1 10 5", "L3 P1 10 15"} << QStringList{"MA", "MB"} << "TOTAL"
            << QStringList{"30|30|0|100%|100%", "30|25|5|83.33%|83.33%", "||||"};
        QTest::newRow("total output zero")
            << QStringList{"L1 P1 10 0", "L2 P1 10 0", "L3 P1 10 0"} << QStringList{"MA", "MB"} << "TOTAL"
            << QStringList{"30|30|0|100%|100%", "30|0|30|.%|.%", "||||"};
    }
    void calculation() {
        QFETCH(QStringList, history);
        QFETCH(QStringList, masters);
        QFETCH(QString, head);
        QFETCH(QStringList, cells);
        Yield t(history);
        t.generate(masters);
        QCOMPARE(t.prompt.messages.size(), 0);
        QCOMPARE(QStringList({t.block("INCOMING", head), t.block("P1", head), t.block("P2", head)}), cells);
        QCOMPARE(t.w->msfgResult->cols(), masters.size() > 1 ? 17 : 7);
        QVERIFY(t.w->cmdExport->isEnabled());
        QVERIFY(t.w->cmdViewChart->isEnabled());
    }

    void masterLotsAndCounter() {
        Yield t({});
        FlexGrid* g = t.w->msfgLotList();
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
        QCOMPARE(t.w->lstProc->topLevelItemCount(), 3);
        t.w->lstProc->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        QVERIFY(t.w->msfgResult->rowHidden(2));
        support::press(t.w->cmdViewChart);
        auto* chart = qobject_cast<shell::ChartWindow*>(shell::findScreen("QY_PROCYIELD_CHART"));
        QVERIFY(chart);
        QCOMPARE(chart->windowTitle(), QString("Enquiry - Process Yield Chart"));
        QCOMPARE(chart->ChartLabels, (QStringList{"P1", "P2"}));
        for (int i = 1; i < 3; ++i) t.w->lstProc->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        QVERIFY(!t.w->cmdViewChart->isEnabled());
        QVERIFY(!t.w->cmdExport->isEnabled());
        for (int i = 0; i < 3; ++i) t.w->lstProc->topLevelItem(i)->setCheckState(0, Qt::Checked);

        clickCell(t.w->msfgResult, 3, 2);  // Input of MA at P1
        QVERIFY(t.w->frameInfo->isVisible());
        QCOMPARE(t.w->msfgLotID->rows(), 3);
        QCOMPARE(t.w->msfgLotID->textMatrix(1, 2), QString("L1"));
        QCOMPARE(t.w->msfgLotID->textMatrix(1, 7), QString("1"));
        clickCell(t.w->msfgResult, 3, 5);  // a Yield text
        QVERIFY(t.w->frameInfo->isHidden());
    }

    // A run that fails half-way leaves nothing to chart or export.
    void failedRunClears() {
        Yield t({"L1 P1 10 9", "L2 P1 10 10"});
        FlexGrid* g = t.w->msfgLotList();
        clickCell(g, 1, 0);
        t.db.exec("DROP TABLE lot_info");
        support::press(t.w->cmdGenerate);
        QCOMPARE(t.prompt.messages.size(), 1);
        QCOMPARE(t.prompt.messages[0].icon, ui::Icon::Critical);
        QCOMPARE(t.w->msfgResult->rows(), 2);
        QVERIFY(!t.w->cmdExport->isEnabled());
        QVERIFY(!t.w->cmdViewChart->isEnabled());
    }

    void exportBlocksAndChart() {
        RecordingSpreadsheet book;
        Yield t({"L1 P1 10 9", "L2 P1 10 10", "L1 P2 9 9", "L2 P2 10 8", "L3 P1 10 10"});
        t.generate({"MA", "MB"});
        support::press(t.w->cmdExport);
        QCOMPARE(book.cell(1, 1), QString("Process Yield"));
        QCOMPARE(book.cell(1, 2), QString("Part No: Y"));
        QCOMPARE(book.cell(2, 2), QString("Incoming From: 03/01/2024 07:00:00"));
        QCOMPARE(book.rowTexts(6), (QStringList{"Master Lot", "INCOMING", "P1", "P2"}));
        QCOMPARE(book.rowTexts(7), (QStringList{"MA", "1", "0.95", "0.85"}));
        QCOMPARE(book.rowTexts(8), (QStringList{"MB", "1", "1"}));
        QCOMPARE(book.cell(9, 1), QString("TOTAL"));
        // L = 9: the Detail block from L + 2.
        QCOMPARE(book.cell(11, 1), QString("Detail"));
        QCOMPARE(book.rowTexts(13),
                 (QStringList{"INCOMING", "MA", "L1", "03/01/2024 08:00:00", "10", "03/01/2024 08:30:00", "10", "0"}));
        const int D = t.w->LotRecords.size();
        QCOMPARE(book.cell(9 + 5 + D, 1), QString("Summary"));
        QCOMPARE(book.charts().size(), 1);
        const spreadsheet::Chart c = book.charts()[0];
        QCOMPARE(c.type, spreadsheet::ChartType::Line);
        QCOMPARE(c.title, QString("Process Yield Chart"));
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

QTEST_MAIN(TestProcYield)
#include "test_proc_yield.moc"
