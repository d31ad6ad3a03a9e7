// The queue-time alert on a fixed clock: the strict threshold, the colours and texts,
// the packing lots, the refresh timer on a manual clock, the drill-down by part type and
// the export's fills.
#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "WipFixture.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shopfloor/wip/QY_QTIME_ALERT.h"
#include "shopfloor/wip/QY_WIP_MAST.h"
#include "shopfloor/wip/QY_WIP_PARTNO.h"
#include "shopfloor/wip/Register.h"
#include "support/Drive.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingSpreadsheet.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shopfloor::wip::QY_QTIME_ALERT;
using shopfloor::wip::QY_WIP_MAST;
using shopfloor::wip::QY_WIP_PARTNO;
using shopfloor::wip::registerWipScreens;

namespace {

// Every clock in these tests is a moment in January 2024, given by day, hour, minute and an
// optional second.
QDateTime at(int day, int h, int m, int s = 0) { return QDateTime(QDate(2024, 1, day), QTime(h, m, s)); }

// Text colours of the lot and exceed cells: red for a lot past its standard time, blue for a lot
// inside its reminder window.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

}  // namespace

class TestQtimeAlert : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db_;
    // The time the window's clock returns; it is read on each call, so a test may set it after
    // fix().
    QDateTime now_;
    // Counts calls to the window's clock. The refresh test reads it as a count of loads, one clock
    // call per load.
    int loads_ = 0;

    // A window whose loads count queue time to now_.
    void fix(QY_QTIME_ALERT& w) {
        // Replaces the window's clock with one that counts the call and returns now_. The lambda
        // captures this, so the window must not outlive the test object.
        w.clock = [this] {
            ++loads_;
            return now_;
        };
    }

private slots:
    // With the manual clock, the refresh timer moves only when RefreshTimer::advance is called, so
    // minute counts are exact.
    void initTestCase() {
        registerWipScreens();
        shopfloor::wip::RefreshTimer::useManualClock(true);
    }
    // Each test gets a fresh database loaded with the WIP fixture and installed as the HR
    // connection, and the load count starts at 0.
    void init() {
        db_ = std::make_unique<TestDb>();
        wipfix::load(*db_);
        db_->installAsHRConn();
        loads_ = 0;
    }
    // Screens opened by drill-down and the module state are cleared before the database is
    // dropped.
    void cleanup() {
        shell::unloadAllScreens();
        Module::resetState();
        db_.reset();
    }

    // The window opens with a 30-minute refresh, and its timer is enabled but not running. Ticking
    // chkPart switches the part list to packing parts.
    void setUp() {
        RecordingPrompt p;
        QY_QTIME_ALERT w;
        QCOMPARE(w.windowTitle(), QString("Enquiry - Process Queue time Alert"));
        QCOMPARE(w.txtRefresh->text(), QString("30"));
        QCOMPARE(w.cboPartNo->count(), 2);  // "<ALL>" and the LTCC part
        QCOMPARE(w.cboProc->itemText(1), QString("10100 - PRINTING"));
        QVERIFY(!w.lblUpd->isVisibleTo(&w));
        QVERIFY(w.timerWPL->isEnabled());
        QVERIFY(!w.timerWPL->isRunning());
        support::press(w.chkPart);
        QCOMPARE(w.cboPartNo->itemText(1), QString("PK-A"));
        QCOMPARE(p.texts(), QStringList());
    }

    // L2 left 10100 (standard 4 h, reminder 60 min) at 2024-01-02 10:00.
    void threshold_data() {
        // With standard 4 h and reminder 60 min, a lot is listed once its queue time exceeds 4 − 1
        // = 3 h, that is after 13:00. At 13:36 the queue is 3.6 h, shown as "3.60", with exceed
        // "0". At 14:00 it equals the standard and is not late. At 14:00:04 it is 4.001 h: still
        // "4.00", but late, with exceed "0.00". At 16:30 it is 6.50 h, exceeding by 2.50.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("queue");
        QTest::addColumn<QStringList>("exceed");
        QTest::addColumn<bool>("late");
        QTest::newRow("exactly at the reminder: not yet") << at(2, 13, 0) << QStringList() << QStringList() << false;
        QTest::newRow("inside the reminder window")
            << at(2, 13, 36) << QStringList{"3.60"} << QStringList{"0"} << false;
        QTest::newRow("exactly the standard time") << at(2, 14, 0) << QStringList{"4.00"} << QStringList{"0"} << false;
        QTest::newRow("a few seconds past") << at(2, 14, 0, 4) << QStringList{"4.00"} << QStringList{"0.00"} << true;
        QTest::newRow("well past") << at(2, 16, 30) << QStringList{"6.50"} << QStringList{"2.50"} << true;
    }
    void threshold() {
        QFETCH(QDateTime, now);
        QFETCH(QStringList, queue);
        QFETCH(QStringList, exceed);
        QFETCH(bool, late);
        RecordingPrompt p;
        QY_QTIME_ALERT w;
        fix(w);
        now_ = now;
        support::press(w.cmdShow);
        QCOMPARE(p.texts(), QStringList());
        FlexGrid* g = w.msfgData;
        QCOMPARE(support::gridColumn(g, QY_QTIME_ALERT::ColQueue), queue);
        QCOMPARE(support::gridColumn(g, QY_QTIME_ALERT::ColExceed), exceed);
        // With no rows the label text depends on the workstation's clock, so only its prefix is
        // compared.
        if (queue.isEmpty()) {
            // An empty list shows the workstation's time.
            QVERIFY(w.lblUpd->text().startsWith("Last Updated: "));
            return;
        }
        QCOMPARE(support::gridColumn(g, QY_QTIME_ALERT::ColLot), QStringList{"L2"});
        QCOMPARE(g->textMatrix(1, QY_QTIME_ALERT::ColProc), QString("10100"));
        QCOMPARE(g->textMatrix(1, QY_QTIME_ALERT::ColStd), QString("4"));
        QCOMPARE(g->textMatrix(1, QY_QTIME_ALERT::ColRemind), QString("60"));
        QCOMPARE(g->textMatrix(1, QY_QTIME_ALERT::ColMaster), QString("M1"));
        // Only the lot and exceed columns take the late or early colour and bold font; the part
        // column keeps the grid's own colour.
        for (int c : {int(QY_QTIME_ALERT::ColLot), int(QY_QTIME_ALERT::ColExceed)}) {
            QCOMPARE(g->cellForeColor(1, c), late ? kRed : kBlue);
            QVERIFY(g->cellFontBold(1, c));
        }
        QCOMPARE(g->cellForeColor(1, QY_QTIME_ALERT::ColPart), g->foreColor());
        QCOMPARE(w.lblUpd->text(), "Last Updated: " + now.toString("MM/dd/yyyy HH:mm:ss"));
        QVERIFY(w.lblUpd->isVisibleTo(&w));
    }

    // Each row changes one fixture value for L2. On day 5 L2 is well past its standard time, so
    // only the change itself decides whether it is listed; a held lot (LH) stays listed.
    void whichLotsAlert_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("lots");
        QTest::newRow("as loaded") << "" << QStringList{"L2"};
        QTest::newRow("reminder off") << "UPDATE proc_seq SET send_msg = 0 WHERE proc_id = '10100'" << QStringList();
        QTest::newRow("no remind time") << "UPDATE proc_seq SET remind_time = NULL WHERE proc_id = '10100'"
                                        << QStringList();
        QTest::newRow("complete") << "UPDATE lot_info SET status = 'LZ' WHERE lot_no = 'L2'" << QStringList();
        QTest::newRow("held lots are listed")
            << "UPDATE lot_info SET status = 'LH' WHERE lot_no = 'L2'" << QStringList{"L2"};
        QTest::newRow("no status") << "UPDATE lot_info SET status = NULL WHERE lot_no = 'L2'" << QStringList();
        QTest::newRow("a priority without marking")
            << "UPDATE lot_info SET priority = 7 WHERE lot_no = 'L2'" << QStringList();
        QTest::newRow("inside a step") << "UPDATE lot_info SET out_time = NULL WHERE lot_no = 'L2'" << QStringList();
        QTest::newRow("never moved out") << "UPDATE wip_info SET out_time = NULL WHERE lot_no = 'L2'" << QStringList();
    }
    void whichLotsAlert() {
        QFETCH(QString, change);
        QFETCH(QStringList, lots);
        // The change is applied before the window is built, so that the window's loads read it.
        if (!change.isEmpty()) db_->exec(change);
        RecordingPrompt p;
        QY_QTIME_ALERT w;
        fix(w);
        now_ = at(5, 0, 0);
        support::press(w.cmdShow);
        QCOMPARE(support::gridColumn(w.msfgData, QY_QTIME_ALERT::ColLot), lots);
    }

    // With packing parts: PT1's latest step 40100 (standard 3 h, reminder 60 min) ended at
    // 2024-01-03 12:00; packing and LTCC lots sort together by part.
    void packingLots() {
        // On day 3 at 14:30, PT1 has queued 2.5 h against a 3 h standard and a 60 min reminder.
        // That is past the 2 h reminder start but not late, so its exceed is "0", while L2 is long
        // overdue. Ticking chkPart clears the grid down to its header row until Show is pressed
        // again.
        RecordingPrompt p;
        QY_QTIME_ALERT w;
        fix(w);
        now_ = at(3, 14, 30);
        support::press(w.cmdShow);
        QCOMPARE(support::gridColumn(w.msfgData, 1), QStringList{"L2"});
        support::press(w.chkPart);
        QCOMPARE(w.msfgData->rows(), 1);
        support::press(w.cmdShow);
        QCOMPARE(support::gridColumn(w.msfgData, 1), (QStringList{"PT1", "L2"}));
        QCOMPARE(w.msfgData->textMatrix(1, QY_QTIME_ALERT::ColQueue), QString("2.50"));
        QCOMPARE(w.msfgData->textMatrix(1, QY_QTIME_ALERT::ColExceed), QString("0"));
        QVERIFY(support::pick(w.cboPartNo, "PK-A"));
        // Picking PK-A leaves two process entries: "<ALL>" and one process.
        QCOMPARE(w.cboProc->count(), 2);
        support::press(w.cmdShow);
        QCOMPARE(support::gridColumn(w.msfgData, 1), QStringList{"PT1"});
        // A later step still open: the packing lot waits in it, not after it.
        db_->exec("INSERT INTO wip_info (lot_no, proc_seq, proc_id, in_time, in_qty, ltcc_pn, status) VALUES "
                  "('PT1', 3, '50100', '2024-01-03 13:00:00', 30, 'PK-A', 'PP')");
        support::press(w.cmdShow);
        QCOMPARE(w.msfgData->rows(), 1);
        QCOMPARE(p.texts(), QStringList());
    }

    // No lot waits after sintering, so the grid keeps only its header row; printing for PN-A finds
    // L2.
    void processFilter() {
        RecordingPrompt p;
        QY_QTIME_ALERT w;
        fix(w);
        now_ = at(5, 0, 0);
        QVERIFY(support::pick(w.cboProc, "20100 - SINTERING"));
        support::press(w.cmdShow);
        QCOMPARE(w.msfgData->rows(), 1);
        QVERIFY(support::pick(w.cboPartNo, "PN-A"));
        QVERIFY(support::pick(w.cboProc, "10100 - PRINTING"));
        support::press(w.cmdShow);
        QCOMPARE(support::gridColumn(w.msfgData, 1), QStringList{"L2"});
    }

    // Show with a period starts a reload every that many minutes on the timer; a timed
    // reload leaves the focus where it is. Show with 0 stops it.
    void refreshTimer() {
        // Before Show the timer is not running, so ten minutes pass with no load. Show with 2
        // loads once and runs a 60000 ms tick that counts minutes. The second minute reloads
        // (loads 2) and drops the completed L2. Four more minutes give two more reloads (4). After
        // "0" is typed, the running 2-minute period still reloads once in two minutes (5). Show
        // then stops the timer, and ten more minutes add nothing.
        RecordingPrompt p;
        QY_QTIME_ALERT w;
        fix(w);
        now_ = at(5, 0, 0);
        w.show();
        QApplication::setActiveWindow(&w);
        shopfloor::wip::RefreshTimer::advance(600000);
        QCOMPARE(loads_, 0);
        support::retype(w.txtRefresh, "2");
        support::press(w.cmdShow);
        QCOMPARE(loads_, 1);
        QVERIFY(w.timerWPL->isRunning());
        QCOMPARE(w.timerWPL->interval(), 60000);
        w.cboProc->setFocus();
        QCOMPARE(QApplication::focusWidget(), w.cboProc);
        shopfloor::wip::RefreshTimer::advance(60000);
        QCOMPARE(loads_, 1);
        QCOMPARE(w.MinutesElapsed, 1);
        db_->exec("UPDATE lot_info SET status = 'LZ' WHERE lot_no = 'L2'");
        shopfloor::wip::RefreshTimer::advance(60000);
        QCOMPARE(loads_, 2);
        QCOMPARE(w.msfgData->rows(), 1);
        QCOMPARE(QApplication::focusWidget(), w.cboProc);
        shopfloor::wip::RefreshTimer::advance(4 * 60000);
        QCOMPARE(loads_, 4);
        // Typing alone changes nothing; Show with 0 stops without a load.
        support::retype(w.txtRefresh, "0");
        shopfloor::wip::RefreshTimer::advance(2 * 60000);
        QCOMPARE(loads_, 5);
        support::press(w.cmdShow);
        QVERIFY(!w.timerWPL->isRunning());
        shopfloor::wip::RefreshTimer::advance(10 * 60000);
        QCOMPARE(loads_, 5);
        QCOMPARE(p.texts(), QStringList());
    }

    // Only column 1 drills down; a click on column 2 asks nothing. An LTCC lot opens WIP by master
    // lot, and a packing lot opens WIP by part number in place of it. Each drill-down first asks
    // for confirmation, so two clicks record two prompts.
    void drillDownByPartType() {
        RecordingPrompt p;
        QY_QTIME_ALERT w;
        fix(w);
        now_ = at(5, 0, 0);
        w.show();
        support::press(w.chkPart);
        support::press(w.cmdShow);
        QCOMPARE(support::gridColumn(w.msfgData, 1), (QStringList{"PT1", "L2"}));
        support::clickCell(w.msfgData, 2, 2);
        QCOMPARE(p.texts(), QStringList());
        support::clickCell(w.msfgData, 2, 1);
        auto* mast = qobject_cast<QY_WIP_MAST*>(shell::findScreen("QY_WIP_MAST"));
        QVERIFY(mast && mast->isVisible());
        QCOMPARE(mast->cboMast->currentText(), QString("M1"));
        QCOMPARE(mast->cboLot->currentText(), QString("L2"));
        support::clickCell(w.msfgData, 1, 1);
        QVERIFY(!shell::findScreen("QY_WIP_MAST"));
        auto* partNo = qobject_cast<QY_WIP_PARTNO*>(shell::findScreen("QY_WIP_PARTNO"));
        QVERIFY(partNo && partNo->isVisible());
        QCOMPARE(partNo->cboPartNo->currentText(), QString("PK-A"));
        QCOMPARE(partNo->cboLot->currentText(), QString("PT1"));
        QCOMPARE(partNo->Msfginfo->rows(), 3);
        QCOMPARE(p.texts(), QStringList(2, "Confirm to retrieve the Lot WIP history? "));
        // A part the part master no longer holds: the error box.
        p.clear();
        // After the part is removed from the part master, the click still asks for confirmation
        // and then shows error 3021, and no master-lot window opens.
        db_->exec("DELETE FROM ltcc_master WHERE ltcc_pn = 'PN-A'");
        support::clickCell(w.msfgData, 2, 1);
        QCOMPARE(p.texts().size(), 2);
        QVERIFY(p.lastText().startsWith("3021, "));
        QVERIFY(!shell::findScreen("QY_WIP_MAST"));
    }

    // Export before any Show creates no workbook. After Show it asks for confirmation, then writes
    // the blue bold title at row 1 and the update text beside it. The nine column headers go in
    // row 3, which is frozen along with column 1, and lots start at row 4. Only a late lot's red
    // cells are filled red; its other cells are unfilled and centred.
    void exportFills() {
        RecordingPrompt p;
        RecordingSpreadsheet xl;
        QY_QTIME_ALERT w;
        fix(w);
        support::press(w.cmdExport);
        QCOMPARE(xl.workbookCount(), 0);
        now_ = at(3, 14, 30);
        support::press(w.chkPart);
        support::press(w.cmdShow);
        support::press(w.cmdExport);
        QCOMPARE(p.texts(), QStringList{"Confirm to export?"});
        QCOMPARE(xl.cell(1, 2), QString("Process Queue time Alert Information"));
        QVERIFY(xl.bold(1, 2));
        QCOMPARE(xl.fontColor(1, 2), kBlue);
        QCOMPARE(xl.cell(1, 4), w.lblUpd->text());
        QCOMPARE(xl.frozenRow(), 3);
        QCOMPARE(xl.frozenColumn(), 1);
        QCOMPARE(xl.cell(3, 1), QString("Lot No"));
        QCOMPARE(xl.cell(3, 9), QString("Exceed time(Hr)"));
        QVERIFY(!xl.hasCell(3, 10));
        // PT1 inside its reminder (blue text, no fill); L2 late (red cells filled red).
        QCOMPARE(xl.cell(4, 1), QString("PT1"));
        QVERIFY(!xl.fillColor(4, 1).isValid());
        QCOMPARE(xl.cell(5, 1), QString("L2"));
        QCOMPARE(xl.fillColor(5, 1), kRed);
        QCOMPARE(xl.fillColor(5, 9), kRed);
        QVERIFY(!xl.fillColor(5, 2).isValid());
        QCOMPARE(xl.alignment(5, 2), spreadsheet::HAlign::Center);
        QCOMPARE(xl.fontName(5, 3), QString("Tahoma"));
        QCOMPARE(xl.fontSize(1, 2), 9.0);
        QVERIFY(xl.shown());
    }
};

QTEST_MAIN(TestQtimeAlert)
#include "test_qtime_alert.moc"
