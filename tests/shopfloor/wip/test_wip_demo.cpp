// The enquiries in the program, on the demo data: the main window's commands open them
// (refused to a group without the grant), the equipment enquiries find the demo's
// assignments and material changes, and the report lots' histories list every row, the
// lot screen traces each of them and Process Output counts the master lots the README names.
#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>

#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/frame/frmMain.h"
#include "shell/grid/FlexGrid.h"
#include "shopfloor/common/History.h"
#include "shopfloor/common/Lots.h"
#include "shopfloor/processing/OPT_Process.h"
#include "shopfloor/reports/QY_PROC_OUTPUT.h"
#include "shopfloor/reports/Register.h"
#include "shopfloor/wip/QY_CHANGEMATERIEL.h"
#include "shopfloor/wip/QY_Hardware.h"
#include "shopfloor/wip/QY_WIP_MAST.h"
#include "shopfloor/wip/Register.h"
#include "support/Drive.h"
#include "support/MenuCommand.h"
#include "support/RecordingPrompt.h"
#include "support/TestDb.h"

using shell::frmMain;
using shopfloor::processing::OPT_Process;
using shopfloor::reports::QY_PROC_OUTPUT;
using shopfloor::wip::QY_CHANGEMATERIEL;
using shopfloor::wip::QY_Hardware;
using shopfloor::wip::QY_WIP_MAST;
using shopfloor::wip::registerWipScreens;

class TestWipDemo : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db_;

private slots:
    void initTestCase() { registerWipScreens(); }
    void init() { db_ = std::make_unique<TestDb>(TestDb::Data::Demo); }
    void cleanup() {
        support::closeMainWindow();
        db_.reset();
    }

    void commandsOpenTheWindows_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("caption");
        QTest::newRow("priority list") << "CMD_QY_WIP_LOTPRIO"
                                       << "QY_WIP_LOTPRIO"
                                       << "Enquiry - Lot traveler Priority List";
        QTest::newRow("queue-time alert") << "CMD_QY_QTIME_ALERT"
                                          << "QY_QTIME_ALERT"
                                          << "Enquiry - Process Queue time Alert";
        QTest::newRow("hardware") << "CMD_QY_HARDWARE"
                                  << "QY_Hardware"
                                  << "Enquiry - Hardware Information";
        QTest::newRow("material changes") << "CMD_QY_CHANGEMATERIEL"
                                          << "QY_CHANGEMATERIEL"
                                          << "Enquiry - Material Changing Information";
    }
    void commandsOpenTheWindows() {
        QFETCH(QString, action);
        QFETCH(QString, screen);
        QFETCH(QString, caption);
        RecordingPrompt p;
        QWidget* w = nullptr;
        support::openThroughCommand(*db_, p, action, screen, w);
        if (!w) return;
        QCOMPARE(w->windowTitle(), caption);
        frmMain::instance()->action(action)->trigger();
        QCOMPARE(shell::findScreen(screen), w);
    }

    // Every filter finds the demo's assignments.
    void demoAssignments() {
        db_->installAsHRConn("ADMIN", "ADMIN", "Administrator");
        RecordingPrompt p;
        QY_Hardware w;
        QVERIFY(support::pick(w.cboOperator, QY_Hardware::operatorItem("WONG", "Wong Siu Ling")));
        QVERIFY(support::pick(w.cboGW21, "192.168.10.23"));
        support::press(w.cmdSearch);
        QCOMPARE(support::gridColumn(w.msfginfo, 1), (QStringList{"40100", "50100"}));
        QCOMPARE(support::gridColumn(w.msfginfo, 2), (QStringList{"AOI-001", "PCK-001"}));
        QCOMPARE(support::gridColumn(w.msfginfo, 5), (QStringList{"Final QA Line", "Final QA Line"}));
        QVERIFY(support::pick(w.cboMC, "PRN-002"));
        QVERIFY(support::pick(w.cboOperator, "<ALL>"));
        QVERIFY(support::pick(w.cboGW21, "<ALL>"));
        support::press(w.cmdSearch);
        QCOMPARE(support::gridColumn(w.msfginfo, 3), (QStringList{"Kwok Wing", "Lee Wai Man"}));
        QCOMPARE(p.texts(), QStringList());
    }

    // The changes of 11 and 12 March 2024, one by a user who has left and one of a
    // material removed since.
    void demoMaterialChanges() {
        db_->installAsHRConn("ADMIN", "ADMIN", "Administrator");
        RecordingPrompt p;
        QY_CHANGEMATERIEL w;
        w.dtpFm->setDateTime(QDateTime(QDate(2024, 3, 11), QTime(0, 0)));
        w.dtpTo->setDateTime(QDateTime(QDate(2024, 3, 12), QTime(23, 59, 59)));
        support::press(w.cmdSearch);
        QCOMPARE(support::gridColumn(w.msfginfo, 5), (QStringList{"401080001", "403040005", "401220002", "499990001"}));
        QCOMPARE(support::gridColumn(w.msfginfo, 6), (QStringList{"Lee Wai Man", "Wong Siu Ling", "", "Lee Wai Man"}));
        QVERIFY(!w.msfginfo->textMatrix(3, 7).isEmpty());
        QVERIFY(w.msfginfo->textMatrix(4, 7).isEmpty());
        QCOMPARE(p.texts(), QStringList());
    }

    // The lots the README sends a newcomer to from the reports: the history of each,
    // as WIP by master lot and Lot Processing read it (joined on the row's status),
    // lists every one of its rows.
    void reportLotHistories() {
        const db::Session s = db_->shopFloor();
        const QStringList lots =
            db_->column("SELECT DISTINCT lot_no FROM wip_info WHERE master_lot LIKE 'RM2403%' OR lot_no LIKE 'RP2403%' "
                        "ORDER BY lot_no");
        QCOMPARE(lots.size(), 16);
        for (const QString& lot : lots) {
            const int rows = db_->scalar("SELECT COUNT(*) FROM wip_info WHERE lot_no = ?", {lot}).toInt();
            QVERIFY2(rows > 0, qPrintable(lot));
            QCOMPARE(shopfloor::common::LotStepHistory(s, lot).RecordCount(), rows);
            QCOMPARE(shopfloor::common::lotHistory(s, lot).RecordCount(), rows);
        }
    }

    // The same lots typed on the lot screen: each shows its next move with the good
    // quantity its history ends with (its chips, or its incoming quantity less its
    // defects), or that it has completed; none ends in a message to call IT.
    void reportLotsOnTheLotScreen_data() {
        QTest::addColumn<QString>("lot");
        QTest::addColumn<QString>("shown");
        const QString done = QStringLiteral("This Lot has completed");
        const QList<std::pair<const char*, QString>> rows{{"R2403A01", "Move Out 30100 | 38"},
                                                          {"R2403A02", "Move Out 20100 | 39"},
                                                          {"R2403A03", done},
                                                          {"R2403A04", done},
                                                          {"R2403B01", "Move Out 20100 | 196"},
                                                          {"R2403B02", "Move Out INCOMING | 200"},
                                                          {"R2403B03", done},
                                                          {"R2403C01", done},
                                                          {"R2403C02", "Move Out 10200 | 117"},
                                                          {"R2403D01", "Move Out 20100 | 47"},
                                                          {"R2403D02", "Move Out 10100 | 48"},
                                                          {"R2403E01", done},
                                                          {"R2403E02", done},
                                                          {"R2403E03", done}};
        for (const auto& [lot, shown] : rows) QTest::newRow(lot) << QString::fromLatin1(lot) << shown;
    }
    void reportLotsOnTheLotScreen() {
        QFETCH(QString, lot);
        QFETCH(QString, shown);
        db_->installAsHRConn("ADMIN", "ADMIN", "Administrator");
        RecordingPrompt p;
        OPT_Process w;
        support::showActive(w);
        support::retypeEnter(w.txtLot, lot);
        const QString decision = w.lblStatus->isHidden()
                                     ? QString()
                                     : w.lblStatus->text() + ' ' + w.lblProc->text() + " | " + w.txtQTY->text();
        QCOMPARE(p.texts().isEmpty() ? decision : p.texts().join(" / "), shown);
        QCOMPARE(w.MsfgInfo->rows() - 1, db_->scalar("SELECT COUNT(*) FROM wip_info WHERE lot_no = ?", {lot}).toInt());
    }

    // Process Output over the period the README names, one part ticked: the master lots
    // whose lots' move-outs it counts (a lot without master lot as "").
    void reportOutputMasterLots_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QStringList>("masterLots");
        QTest::newRow("LF2012-A100") << "LF2012-A100"
                                     << QStringList{"MA2401", "MA2404", "RM2403A", "RM2403E", "WM2401"};
        QTest::newRow("LF1608-B200") << "LF1608-B200" << QStringList{"MA2403", "RM2403B"};
        QTest::newRow("LB1005-C300") << "LB1005-C300" << QStringList{"MA2402", "RM2403C", "WM2402"};
        QTest::newRow("LD2520-D400") << "LD2520-D400" << QStringList{"", "RM2403D", "WM2403"};
    }
    void reportOutputMasterLots() {
        QFETCH(QString, part);
        QFETCH(QStringList, masterLots);
        db_->installAsHRConn("ADMIN", "ADMIN", "Administrator");
        RecordingPrompt p;
        shopfloor::reports::registerReportsScreens();
        const auto unload = qScopeGuard([] { shell::unloadAllScreens(); });
        auto* w = qobject_cast<QY_PROC_OUTPUT*>(shell::showScreen("QY_PROC_OUTPUT"));
        QVERIFY(w);
        shell::FlexGrid* parts = w->msfgPartNo();
        int row = -1;
        for (int r = 1; r < parts->rows(); ++r)
            if (parts->textMatrix(r, 1) == part) row = r;
        QVERIFY(row > 0);
        support::clickCell(parts, row, 0);
        QY_PROC_OUTPUT::setPicker(w->dtpFr, QDateTime(QDate(2024, 3, 1), QTime(7, 0)));
        QY_PROC_OUTPUT::setPicker(w->dtpTo, QDateTime(QDate(2024, 3, 9), QTime(6, 59, 59)));
        support::press(w->cmdGenerate);
        QCOMPARE(p.texts(), QStringList());
        QSet<QString> lots;
        for (int r = 2; r < w->msfgResult->rows(); ++r)
            w->moveOutsOf(r, -1, [&](const shell::ReportDetail& d) { lots << d.lot; });
        QSet<QString> masters;
        for (const QString& lot : lots)
            masters << db_->scalar("SELECT MAX(master_lot) FROM lot_master WHERE lot_no = ?", {lot}).toString();
        QStringList shown(masters.begin(), masters.end());
        shown.sort();
        QCOMPARE(shown, masterLots);
    }

    // A report lot traced by master lot: the lot of RM2403A held and released, row by row.
    void reportLotByMasterLot() {
        db_->installAsHRConn("ADMIN", "ADMIN", "Administrator");
        RecordingPrompt p;
        QY_WIP_MAST w;
        QVERIFY(support::pick(w.cboMast, "RM2403A"));
        QVERIFY(support::pick(w.cboLot, "R2403A02"));
        support::press(w.cmdSearch);
        QCOMPARE(p.texts(), QStringList());
        QCOMPARE(support::gridColumn(w.Msfginfo, QY_WIP_MAST::ColSeq), (QStringList{"1", "2", "3", "4", "5"}));
        QCOMPARE(support::gridColumn(w.Msfginfo, QY_WIP_MAST::ColStatus),
                 (QStringList{"In Process", "In Process", "On Hold", "In Process", "In Process"}));
        QCOMPARE(support::gridColumn(w.Msfginfo, QY_WIP_MAST::ColOutQty), (QStringList{"40", "39", "39", "39", ""}));
    }
};

QTEST_MAIN(TestWipDemo)
#include "test_wip_demo.moc"
