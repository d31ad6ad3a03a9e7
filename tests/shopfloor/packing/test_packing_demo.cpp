// The packing windows in the program, on the demo data: the main window's commands open
// them, and a demo user gives a lot its serial numbers, packs completed lots and moves
// the packing lot in progress to its completion.

#include <QFrame>
#include <QPushButton>

#include "PackingKit.h"
#include "shell/frame/EndGuards.h"
#include "shell/frame/Shell.h"
#include "shell/frame/frmMain.h"
#include "shopfloor/packing/OPT_Load_SN.h"
#include "shopfloor/packing/OPT_PACK.h"
#include "shopfloor/packing/OPT_PACK_PROC.h"
#include "shopfloor/packing/Register.h"
#include "support/MenuCommand.h"

using shell::frmMain;
using shopfloor::packing::OPT_Load_SN;
using shopfloor::packing::OPT_PACK;
using shopfloor::packing::OPT_PACK_PROC;
using shopfloor::packing::registerPackingScreens;

using namespace pkit;

class TestPackingDemo : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f_;

private slots:
    // The packing screens are registered once, so that the main window's commands can find them.
    void initTestCase() { registerPackingScreens(); }
    void init() {
        // Each test gets fresh demo data, so the saves in one test do not reach the next.
        f_ = std::make_unique<Fixture>(TestDb::Data::Demo);
        f_->db.useForLogin();  // the hand-over goes to the demo database too
    }
    void cleanup() {
        // The main window is closed before the fixture and its database go away.
        support::closeMainWindow();
        f_.reset();
    }

    void commandsOpenTheWindows_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("caption");
        QTest::newRow("serial numbers") << "CMD_OPT_LOAD_SN"
                                        << "OPT_Load_SN"
                                        << "Operation - Serial No Generation";
        QTest::newRow("packing") << "CMD_OPT_PACK"
                                 << "OPT_PACK"
                                 << "Operation - QA Packing";
    }
    void commandsOpenTheWindows() {
        QFETCH(QString, action);
        QFETCH(QString, screen);
        QFETCH(QString, caption);
        QWidget* w = nullptr;
        // Opens the screen by its command and hands back the window it finds through w.
        support::openThroughCommand(f_->db, f_->prompt, action, screen, w);
        // Without a window there is nothing more to check.
        if (!w) return;
        QCOMPARE(w->windowTitle(), caption);
        // Triggering the command again brings back the open screen instead of a second one.
        frmMain::instance()->action(action)->trigger();
        QCOMPARE(shell::findScreen(screen), w);
        press(w->findChild<QPushButton*>("cmdExit"));
        // Closing may finish later, so the check retries until the screen is gone.
        QTRY_VERIFY(!shell::findScreen(screen));
    }

    // Production may move packing lots: its group holds the traveller's grant.
    void travellerCommand() {
        // The user LEE in group PROD is not ADMIN, so the grant has to come from the group.
        f_->db.installAsHRConn("LEE", "PROD", "Lee Wai Man");
        frmMain::instance()->action("CMD_OPT_PACK_PROC")->trigger();
        // No refusal is shown when the screen opens.
        QCOMPARE(f_->shown(), QStringList());
        QWidget* w = shell::findScreen("OPT_PACK_PROC");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Operation - QA Packing Traveler"));
    }

    void serialNumbersForTheWaitingLot() {
        Fixture& f = *f_;
        OPT_Load_SN w;
        showActive(w);
        typeEnter(w.txtLot, "P2402001");
        QCOMPARE(f.shown(), QStringList());
        QCOMPARE(items(w.cboPanel), (QStringList{"P2402001-01", "P2402001-02"}));
        QVERIFY(pick(w.cboPanel, "P2402001-01"));
        // Cells are (row, column) in the panel map; a chipped chip is painted red.
        QCOMPARE(w.msfgMap->cellBackColor(3, 3), QColor(255, 0, 0));  // the chipped chip
        retype(w.txtSN, "6P2400201");
        press(w.cmdGenerate);
        press(w.cmdSave);
        QCOMPARE(f.prompt.lastText(), QStringLiteral("Save completed"));
        QVERIFY(pick(w.cboPanel, "P2402001-02"));
        // The second panel's serial numbers start 20 after the first panel's, 221 − 201, one for
        // each chip.
        retype(w.txtSN, "6P2400221");
        press(w.cmdGenerate);
        press(w.cmdSave);
        QCOMPARE(f.prompt.lastText(), QStringLiteral("Save completed"));
        // 20 serial numbers on each of the two panels.
        QCOMPARE(f.count("SELECT count(*) FROM panel_info WHERE panel_no LIKE 'P2402001-%' AND sn_no IS NOT NULL"),
                 40LL);
        // Map position 13 gets 6P2400201 + 12 = 6P2400213: the numbers run in map order, and the
        // chip keeps its defect.
        QCOMPARE(f.column("SELECT sn_no, defect_id FROM panel_info WHERE panel_no = 'P2402001-01' AND map_id = 13"),
                 QStringList{"6P2400213|D02"});
    }

    void packingTheCompletedLots() {
        Fixture& f = *f_;
        OPT_PACK w;
        showActive(w);
        QVERIFY(w.shopFloorConnected());
        QVERIFY(pick(w.cboProj, "FILTER"));
        QVERIFY(pick(w.cboPackPart, "PK-A100"));
        // 500 is the quantity this part shows once it is picked.
        QCOMPARE(w.txtQTY->text(), QStringLiteral("500"));
        press(w.cmdLoad);
        // The remnant first, then the completed lots (other demo lots may stand among them).
        const QStringList listed = gridRows(w.MsfgInfo, {1, 3});
        QCOMPARE(listed.value(0), QStringLiteral("P2312002|5"));
        QVERIFY(listed.contains("P2401001|38"));
        QVERIFY(listed.contains("P2401002|20"));
        // A lot packed whole already is not offered again.
        QVERIFY(!listed.contains("P2312001|20"));  // packed whole already
        // Grid rows move as lots are chosen, so each lot is looked up by name before its
        // double-click.
        for (const QString lot : {"P2312002", "P2401001", "P2401002"})
            for (int r = 1; r < w.MsfgInfo->rows(); ++r)
                if (w.MsfgInfo->textMatrix(r, 1) == lot) {
                    doubleClickCell(w.MsfgInfo, r, 1);
                    break;
                }
        // Header plus the three chosen lots.
        QCOMPARE(w.msfgSel->rows(), 4);
        // Focus leaves for the project box, so the lot number is taken as typed.
        typeAndLeave(w.txtLot, "PT2403001", w.cboProj);
        f.prompt.clear();
        press(w.cmdSave);
        QCOMPARE(f.prompt.lastText(), QStringLiteral("This Packing Lot had been created successfully"));
        // 63 = 5 remnant + 38 + 20 chips.
        QCOMPARE(f.column("SELECT chips_qty FROM pt_list WHERE pt_no = 'PT2403001'"), QStringList{"63"});
        QCOMPARE(f.column("SELECT goods_qty, proj_code FROM tb_trbq_preprocess_info WHERE qalot_no = 'PT2403001'"),
                 QStringList{"63|FILTER"});
        // No pt_unit rows remain for the remnant lot P2312002 after the save.
        QCOMPARE(f.count("SELECT count(*) FROM pt_unit WHERE lot_no = 'P2312002'"), 0LL);
    }

    // Closing the program with a hand-over unsent asks first; No keeps it running.
    void closingTheProgramAsksForAnUnsentHandOver() {
        Fixture& f = *f_;
        int ended = 0;
        // Counts program ends instead of exiting the test run.
        shell::endProgramHook() = [&ended] { ++ended; };
        f.db.installAsHRConn("ADMIN", "ADMIN", "Administrator");
        f.rows("pt_handover", "pt_no, ltcc_pn, proj_id, chips_qty", {{"PT2401001", "PK-A100", "FILTER", 35}});
        f.prompt.answers.enqueue(ui::Answer::No);  // not sent at the opening
        frmMain::instance()->action("CMD_OPT_PACK")->trigger();
        QVERIFY(shell::findScreen("OPT_PACK"));
        f.prompt.clear();
        f.prompt.answers.enqueue(ui::Answer::No);
        // close() returns false while the hand-over question is answered No.
        QVERIFY(!frmMain::instance()->close());
        const QString question = "The hand-over of Packing Lot PT2401001 has not been sent. Exit anyway?";
        QCOMPARE(f.shown(), QStringList{question});
        QCOMPARE(ended, 0);
        QVERIFY(shell::findScreen("OPT_PACK"));
        QVERIFY(frmMain::instance()->close());  // Yes
        QCOMPARE(ended, 1);
        // The hook is reset so that later tests end the program normally.
        shell::endProgramHook() = nullptr;
    }

    void travellingThePackingLotInProgress() {
        Fixture& f = *f_;
        OPT_PACK_PROC w;
        showActive(w);
        // The demo lot PT2401001 stands with its step 40100 open.
        typeEnter(w.txtLot, "PT2401001");
        QCOMPARE(w.txtAction->text(), QStringLiteral("OUT"));
        QCOMPARE(w.txtProcID->text(), QStringLiteral("40100"));
        // Closing 40100 makes the Move In of 50100 due.
        press(w.cmdContinue);
        QCOMPARE(w.txtAction->text(), QStringLiteral("IN"));
        QCOMPARE(w.txtProcID->text(), QStringLiteral("50100"));
        // Leaving the machine box opens the picker, and Ok takes the ticked machine.
        w.txtMC->setFocus();
        w.txtLot->setFocus();
        press(w.cmdOk);
        // The first press moves into 50100; the second closes it, which is the last step, and
        // completes the lot.
        press(w.cmdContinue);
        press(w.cmdContinue);
        QCOMPARE(f.prompt.lastText(), QStringLiteral("This Packing Lot has completed"));
        QCOMPARE(f.column("SELECT status FROM pt_list WHERE pt_no = 'PT2401001'"), QStringList{"PZ"});
        // Each row reads proc_seq|proc_id|mc_id|operator_id|out_qty; the incoming row has no
        // machine ("-").
        QCOMPARE(f.column("SELECT proc_seq, proc_id, mc_id, operator_id, out_qty FROM wip_info "
                          "WHERE lot_no = 'PT2401001' ORDER BY proc_seq"),
                 (QStringList{"1|00000|-|WONG|35", "2|40100|AOI-001|WONG|35", "3|50100|PCK-001|WONG|35"}));
    }
};

QTEST_MAIN(TestPackingDemo)
#include "test_packing_demo.moc"
