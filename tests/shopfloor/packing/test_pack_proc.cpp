// The packing traveller: the search and its next step, the machine picker, Move In,
// Move Out and the completion of a packing lot.

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "PackingKit.h"
#include "shopfloor/common/Packing.h"
#include "shopfloor/packing/OPT_PACK_PROC.h"
#include "support/Workstations.h"

using shopfloor::packing::OPT_PACK_PROC;

using namespace pkit;

namespace {

// Closed rows get an out time ten past their in time and an out quantity equal to the in quantity;
// open rows leave both null, which is what makes the step count as in progress.
void step(Fixture& f, int seq, const QString& proc, qint64 quantity, bool closed, const QString& status = "PP") {
    f.rows("wip_info", "lot_no, proc_seq, proc_id, in_time, in_qty, out_time, out_qty, ltcc_pn, status, operator_id",
           {{"PT1", seq, proc, at(seq), quantity, closed ? QVariant(at(seq, 10)) : kNull,
             closed ? QVariant(quantity) : kNull, "PK", status, "OP1"}});
}

// Packing part PK with the route Q1 -> Q2 (sub item S); Q1 runs on M1 by OP1, Q2 on M2
// by OP1 or M3 by OP2. Packing lot PT1 of 35 chips stands at its incoming step.
void makeTraveller(Fixture& f, qint64 quantity = 35) {
    f.rows("proc_list", "proc_id, proc_desc", {{"Q1", "FINAL QA"}, {"Q2", "PACKING"}, {"Q3", "SHIPPING"}});
    f.rows("ltcc_master", "ltcc_pn, max_chips, pn_type", {{"PK", 50, "P"}});
    f.rows("proc_seq", "ltcc_pn, sub_item, proc_seq, proc_id", {{"PK", "S", 1, "Q1"}, {"PK", "S", 2, "Q2"}});
    f.rows("equip_list", "proc_id, mc_id, operator, gw21_ip",
           {{"Q1", "M1", "OP1", "10.0.0.1"}, {"Q2", "M2", "OP1", "10.0.0.2"}, {"Q2", "M3", "OP2", "10.0.0.3"}});
    f.rows("proc_grant", "proc_id, user_group", {{"Q1", "ADMIN"}, {"Q2", "ADMIN"}, {"Q3", "ADMIN"}});
    f.rows("pt_list", "pt_no, ltcc_pn, chips_qty, update_user", {{"PT1", "PK", quantity, "OP2"}});
    // Step 1 is the closed incoming row, proc "00000", which the history shows as INCOMING, so the
    // first move due is the Move In of Q1.
    step(f, 1, "00000", quantity, true);
}

// Leaving the machine box opens the picker; takes the given row (0: the ticked one).
void chooseMachine(OPT_PACK_PROC& w, int row = 0) {
    // Focus has to enter the machine box before leaving it can open the picker.
    w.txtMC->setFocus();
    w.txtLot->setFocus();
    QVERIFY(w.frameMC->isVisible());
    // Row 0 leaves the pre-ticked row as it is; a positive row ticks that row by clicking its
    // column 1.
    if (row > 0) clickCell(w.msfgMC, row, 1);
    press(w.cmdOk);
    QVERIFY(!w.frameMC->isVisible());
}

// Packs action, process, quantity and whether Continue is enabled into one string, for example
// "IN|Q1|35|continue", so a single compare checks all four.
QString state(OPT_PACK_PROC& w) {
    return QStringList{w.txtAction->text(), w.txtProcID->text(), w.txtQTY->text(),
                       w.cmdContinue->isEnabled() ? "continue" : "-"}
        .join('|');
}

}  // namespace

class TestPackProc : public QObject {
    Q_OBJECT

private slots:
    void newPackingLotWaitsForItsFirstStep() {
        Fixture f;
        makeTraveller(f);
        OPT_PACK_PROC w;
        showActive(w);
        QCOMPARE(w.windowTitle(), QStringLiteral("Operation - QA Packing Traveler"));
        // The padded, lower-case " pt1 " still finds PT1, so the search trims and upper-cases what
        // is typed.
        typeEnter(w.txtLot, " pt1 ");
        QCOMPARE(f.shown(), QStringList());
        QCOMPARE(state(w), QStringLiteral("IN|Q1|35|continue"));
        QCOMPARE(w.txtPart_No->text(), QStringLiteral("PK"));
        // Status PP reads as "Packing In Process" and OP1 as its operator's name; the columns are
        // picked out by index.
        QCOMPARE(gridRows(w.MsfgInfo, {0, 2, 4, 6, 7, 9}),
                 QStringList{"1|INCOMING|35|35|Operator One|Packing In Process"});
        QVERIFY(w.txtMC->isEnabled());
        // Remark is only offered while a Move Out is due.
        QVERIFY(!w.cmdRemark->isEnabled());
    }

    void throughTheRouteToCompletion() {
        Fixture f;
        makeTraveller(f);
        OPT_PACK_PROC w;
        showActive(w);
        typeEnter(w.txtLot, "PT1");
        // One machine: the picker opens with it ticked.
        chooseMachine(w);
        QCOMPARE(w.txtMC->text(), QStringLiteral("M1"));
        press(w.cmdContinue);
        QCOMPARE(f.shown(), QStringList{"Confirm to Continue?"});
        // The Move In writes step 2 with the machine's operator and gateway address from
        // equip_list, status PP, and a null out time ("-").
        QCOMPARE(f.column("SELECT proc_seq, proc_id, in_qty, mc_id, operator_id, gw21_ip, status, update_user, "
                          "out_time FROM wip_info WHERE lot_no = 'PT1' AND proc_seq = 2"),
                 QStringList{"2|Q1|35|M1|OP1|10.0.0.1|PP|OP1|-"});
        QCOMPARE(state(w), QStringLiteral("OUT|Q1|35|continue"));
        QVERIFY(w.cmdRemark->isEnabled());

        press(w.cmdContinue);
        // The Move Out records the logged-in user, ADMIN, and not the operator of the Move In.
        QCOMPARE(f.column("SELECT out_qty, update_user FROM wip_info WHERE lot_no = 'PT1' AND proc_seq = 2 "
                          "AND out_time IS NOT NULL"),
                 QStringList{"35|ADMIN"});
        QCOMPARE(state(w), QStringLiteral("IN|Q2|35|continue"));

        // Two machines: the user ticks one.
        chooseMachine(w, 2);
        // The picker lists M2 in row 1 and M3 in row 2, so ticking row 2 gives M3 and its operator
        // OP2.
        QCOMPARE(w.txtMC->text(), QStringLiteral("M3"));
        press(w.cmdContinue);
        QCOMPARE(f.column("SELECT proc_seq, proc_id, mc_id, operator_id FROM wip_info WHERE lot_no = 'PT1' "
                          "AND proc_seq = 3"),
                 QStringList{"3|Q2|M3|OP2"});
        // Moving into the last step of the route does not yet touch the packing lot's status.
        QCOMPARE(f.column("SELECT status FROM pt_list"), QStringList{"-"});

        f.prompt.clear();
        press(w.cmdContinue);
        // Closing Q2, the last step of the route, completes the lot in the same press.
        QCOMPARE(f.shown(), (QStringList{"Confirm to Continue?", "This Packing Lot has completed"}));
        QCOMPARE(f.prompt.messages.last().icon, ui::Icon::Information);
        // PZ marks the packing lot complete; update_user is again the logged-in user.
        QCOMPARE(f.column("SELECT status, update_user FROM pt_list"), QStringList{"PZ|ADMIN"});
        QCOMPARE(w.txtProcID->text(), QStringLiteral("Complete"));
        QVERIFY(!w.cmdContinue->isEnabled());
        QVERIFY(!w.cmdRemark->isEnabled());
        QVERIFY(!w.txtMC->isEnabled());

        // Continue refuses it, then the search says so again (called: the button is disabled).
        f.prompt.clear();
        // The button is disabled, so the slot is called directly to reach its refusal.
        w.cmdContinue_Click();
        QCOMPARE(f.shown(), (QStringList{"This Packing Lot has completed", "This Packing Lot has completed"}));
    }

    // A Move In takes the lot's highest step number plus one, also past rows the
    // history does not show.
    void stepNumberFollowsTheWholeHistory() {
        Fixture f;
        makeTraveller(f);
        // An off-route step at 5 with status XX. The screen still offers Q1, and the new step
        // number is 5 + 1 = 6.
        step(f, 5, "Q3", 35, true, "XX");  // a status without its text: not shown
        OPT_PACK_PROC w;
        showActive(w);
        typeEnter(w.txtLot, "PT1");
        // Two grid rows are the header plus the incoming step; the XX row is hidden.
        QCOMPARE(w.MsfgInfo->rows(), 2);
        chooseMachine(w);
        press(w.cmdContinue);
        QCOMPARE(f.column("SELECT proc_seq FROM wip_info WHERE lot_no = 'PT1' AND proc_id = 'Q1'"), QStringList{"6"});
    }

    // Closing the last step and completing the packing lot land together or not at all.
    void completionFailureLeavesTheStepOpen() {
        Fixture f;
        makeTraveller(f);
        step(f, 2, "Q1", 35, true);
        step(f, 3, "Q2", 35, false);
        // Every update of PT1's pt_list row fails, so the completion half of the last Move Out
        // fails.
        f.failOn("pt_list", "UPDATE", "ROW.pt_no = 'PT1'");
        OPT_PACK_PROC w;
        showActive(w);
        typeEnter(w.txtLot, "PT1");
        QCOMPARE(state(w), QStringLiteral("OUT|Q2|35|continue"));
        press(w.cmdContinue);
        QVERIFY(f.prompt.lastText().contains("forced failure"));
        // The step-3 row is still open, so the Move Out was undone together with the failed
        // completion.
        QCOMPARE(f.count("SELECT count(*) FROM wip_info WHERE proc_seq = 3 AND out_time IS NULL"), 1LL);
        QCOMPARE(f.column("SELECT status FROM pt_list"), QStringList{"-"});

        f.stopFailing("pt_list", "UPDATE");
        // After the failure the screen still offers the same Move Out, so a second press succeeds
        // without searching again.
        press(w.cmdContinue);
        QCOMPARE(f.column("SELECT status FROM pt_list"), QStringList{"PZ"});
    }

    void nextStepFollowsTheLatestRowOnTheRoute() {
        Fixture f;
        makeTraveller(f);
        step(f, 2, "Q1", 35, true);
        // A closed HOLD row at step 3 is not on the route. The next step comes from the latest
        // on-route row, Q1 at 2, so Q2 is due.
        step(f, 3, "HOLD", 35, true, "LH");
        OPT_PACK_PROC w;
        showActive(w);
        typeEnter(w.txtLot, "PT1");
        QCOMPARE(state(w), QStringLiteral("IN|Q2|35|continue"));
    }

    void stepOfAnotherSubItemIsRefused() {
        Fixture f;
        makeTraveller(f);
        // Q2 now belongs to sub item T as its step 1, which leaves only Q1 on S's route.
        f.db.exec("UPDATE proc_seq SET sub_item = 'T', proc_seq = 1 WHERE proc_id = 'Q2'");
        step(f, 2, "Q1", 35, true);
        OPT_PACK_PROC w;
        showActive(w);
        typeEnter(w.txtLot, "PT1");
        // The search still proposes Q2; only Continue checks the sub item.
        QCOMPARE(state(w), QStringLiteral("IN|Q2|35|continue"));
        chooseMachine(w, 1);
        f.prompt.clear();
        press(w.cmdContinue);
        QCOMPARE(f.shown(), QStringList{"This Packing Lot can be used for S only"});
        // Still only steps 1 and 2: the refusal writes nothing.
        QCOMPARE(f.count("SELECT count(*) FROM wip_info"), 2LL);
    }

    void processWithoutMachines() {
        Fixture f;
        makeTraveller(f);
        f.db.exec("DELETE FROM equip_list WHERE proc_id = 'Q1'");
        OPT_PACK_PROC w;
        showActive(w);
        typeEnter(w.txtLot, "PT1");
        QCOMPARE(f.shown(), QStringList{"Please assign a Machine for this Process first"});
        // With no machine for Q1, Continue stays disabled.
        QCOMPARE(state(w), QStringLiteral("IN|Q1|35|-"));
        w.txtMC->setFocus();
        w.txtLot->setFocus();
        // Leaving the machine box repeats the message instead of opening an empty picker.
        QCOMPARE(f.shown().size(), 2);
        QVERIFY(!w.frameMC->isVisible());
    }

    void pickerRefusesOkWithoutATick() {
        Fixture f;
        makeTraveller(f);
        // After Q1 is closed, Q2 is due, and its two machines open with none ticked, unlike the
        // single-machine case.
        step(f, 2, "Q1", 35, true);
        OPT_PACK_PROC w;
        showActive(w);
        typeEnter(w.txtLot, "PT1");
        w.txtMC->setFocus();
        w.txtLot->setFocus();
        QVERIFY(w.frameMC->isVisible());
        // While the picker is open, the header and Exit are disabled, so the lot cannot change
        // under it.
        QVERIFY(!w.frmHeader->isEnabled());
        QVERIFY(!w.cmdExit->isEnabled());
        press(w.cmdOk);
        QCOMPARE(f.prompt.lastText(), QStringLiteral("Please enter the Machine ID"));
        QVERIFY(w.frameMC->isVisible());
        press(w.cmdCancel);
        QVERIFY(!w.frameMC->isVisible());
        QVERIFY(w.frmHeader->isEnabled());
        // Cancel leaves no machine chosen.
        QCOMPARE(w.chosenMachine(), QString());
    }

    void continueWithoutAMachineOpensThePicker() {
        Fixture f;
        makeTraveller(f);
        OPT_PACK_PROC w;
        showActive(w);
        typeEnter(w.txtLot, "PT1");
        // The machine box was never left, so no machine has been chosen yet.
        press(w.cmdContinue);
        QCOMPARE(f.prompt.lastText(), QStringLiteral("Please enter the Machine ID"));
        QVERIFY(w.frameMC->isVisible());
        // Only the incoming row: nothing was written.
        QCOMPARE(f.count("SELECT count(*) FROM wip_info"), 1LL);
    }

    void searchRefusals_data() {
        QTest::addColumn<QString>("lot");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("lotBoxAfter");
        QTest::newRow("unknown") << "NOPE"
                                 << "No such Packing Lot"
                                 << "";
        // PT2's part ZZ has a route but no ltcc_master row.
        QTest::newRow("part without its row") << "PT2"
                                              << "Please check the Packing Part No setting!"
                                              << "PT2";
        // PT3 has a part but no wip_info rows at all.
        QTest::newRow("no history") << "PT3"
                                    << "No data can be found"
                                    << "PT3";
    }
    void searchRefusals() {
        QFETCH(QString, lot);
        QFETCH(QString, message);
        QFETCH(QString, lotBoxAfter);
        Fixture f;
        makeTraveller(f);
        // The extra lots carry no chips quantity, which does not matter for these refusals.
        f.rows("pt_list", "pt_no, ltcc_pn", {{"PT2", "ZZ"}, {"PT3", "PK"}});
        f.rows("proc_seq", "ltcc_pn, sub_item, proc_seq, proc_id", {{"ZZ", "S", 1, "Q1"}});
        OPT_PACK_PROC w;
        showActive(w);
        typeEnter(w.txtLot, lot);
        QCOMPARE(f.shown(), QStringList{message});
        // Only an unknown lot clears the lot box; the other refusals keep what was typed.
        QCOMPARE(w.txtLot->text(), lotBoxAfter);
        // No move is proposed after any refusal.
        QCOMPARE(w.txtAction->text(), QString());
    }

    // Both workstations press Continue for the same move: one stands, the other is told
    // and writes nothing. The other acts between this screen's checks and its write.
    void raceOnContinue_data() {
        QTest::addColumn<QString>("due");  // the move this screen shows
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("status");
        const QString done = "This process has been done already";
        QTest::newRow("both move in") << "IN Q1"
                                      << "in Q1" << done << QStringList{"1|00000|35|-", "2|Q1|-|OP1"} << "-";
        QTest::newRow("both move out") << "OUT Q1"
                                       << "out Q1" << done << QStringList{"1|00000|35|-", "2|Q1|35|OTHER"} << "-";
        QTest::newRow("both complete the lot")
            << "OUT Q2"
            << "out Q2"
            << "This Packing Lot has completed" << QStringList{"1|00000|35|-", "2|Q1|35|-", "3|Q2|35|OTHER"}
            << "PZ|OTHER";
        // The screen still shows Move In of Q1 while the other moved the lot on past it.
        QTest::newRow("moved on meanwhile")
            << "IN Q1"
            << "in Q1, out Q1" << done << QStringList{"1|00000|35|-", "2|Q1|35|OTHER"} << "-";
    }
    void raceOnContinue() {
        QFETCH(QString, due);
        QFETCH(QString, other);
        QFETCH(QString, message);
        QFETCH(QStringList, steps);
        QFETCH(QString, status);
        Fixture f;
        makeTraveller(f);
        // These open steps put the due move at OUT Q1 or OUT Q2; IN Q1 needs only the incoming
        // row.
        if (due == "OUT Q1") step(f, 2, "Q1", 35, false);
        if (due == "OUT Q2") {
            step(f, 2, "Q1", 35, true);
            step(f, 3, "Q2", 35, false);
        }
        // With the users blanked, only rows that the other workstation writes carry a user ("OP1"
        // or "OTHER") in the expected steps.
        f.db.exec("UPDATE wip_info SET operator_id = NULL, update_user = NULL");
        OPT_PACK_PROC w;
        showActive(w);
        typeEnter(w.txtLot, "PT1");
        QCOMPARE(w.txtAction->text() + " " + w.txtProcID->text(), due);
        // A Move In needs a machine before Continue goes ahead.
        if (due.startsWith("IN")) chooseMachine(w);

        OtherWorkstation ws(f.db);
        const db::Session o = ws.shopFloor();
        // The other workstation acts when the confirmation question appears, after this screen's
        // checks and before its write.
        f.prompt.onMessage = onceOn("Confirm", [&] {
            // "in Q1, out Q1" passes both this test and the next one, so the other workstation
            // moves in and then out; "out Q1" passes only the next.
            if (other.startsWith("in Q1"))
                QCOMPARE(shopfloor::common::movePackingIn(o, {"PT1", 1, "Q1", 35, "PK", "M1", "OP1", "10.0.0.1"}),
                         shopfloor::common::PackingMove::Moved);
            if (other.endsWith("out Q1"))
                QCOMPARE(shopfloor::common::movePackingOut(o, "PT1", 2, "Q1", 35, "PK", "OTHER"),
                         shopfloor::common::PackingMove::Moved);
            if (other == "out Q2")
                QCOMPARE(shopfloor::common::movePackingOut(o, "PT1", 3, "Q2", 35, "PK", "OTHER"),
                         shopfloor::common::PackingMove::Moved);
        });
        f.prompt.clear();
        press(w.cmdContinue);
        // Further messages may follow the refusal, so only the first two are compared.
        QCOMPARE(f.shown().mid(0, 2), (QStringList{"Confirm to Continue?", message}));
        QCOMPARE(f.column("SELECT proc_seq, proc_id, out_qty, update_user FROM wip_info WHERE lot_no = 'PT1' "
                          "ORDER BY proc_seq"),
                 steps);
        // With no status, update_user is left out and only the null status is compared; a
        // completion compares "PZ|OTHER".
        QCOMPARE(f.column("SELECT status" + QString(status == "-" ? "" : ", update_user") + " FROM pt_list"),
                 QStringList{status});
        // The screen shows the lot afresh.
        QCOMPARE(w.MsfgInfo->rows(), steps.size() + 1);
    }

    // On a server a writer that does not take the packing lot's lock may number a step
    // between this Move In's check and its write: the key decides, in words.
    void stepNumberTakenAtTheSameMoment() {
        Fixture f;
        // The embedded database begins one save at a time, so the interleaving cannot happen
        // there.
        if (!f.db.isPostgres()) QSKIP("the embedded database lets one save begin at a time");
        if (f.db.withoutKeys()) QSKIP("only the key stops a writer that takes no lock, and this database has none");
        makeTraveller(f);
        OPT_PACK_PROC w;
        showActive(w);
        typeEnter(w.txtLot, "PT1");
        chooseMachine(w);
        f.prompt.clear();
        // This insert goes in while the screen's own save is waiting. It takes step number 2, the
        // number the screen's Move In also wants.
        f.writeWhileWaitedFor("INSERT INTO wip_info (lot_no, proc_seq, proc_id, ltcc_pn, status, update_user) "
                              "VALUES ('PT1', 2, 'Q1', 'PK', 'PP', 'OTHER')",
                              [&] { press(w.cmdContinue); });
        QCOMPARE(f.shown().mid(0, 2), (QStringList{"Confirm to Continue?", "This process has been done already"}));
        // Only the other writer's step 2 stands.
        QCOMPARE(f.column("SELECT proc_seq, proc_id, update_user FROM wip_info WHERE lot_no = 'PT1' ORDER BY proc_seq"),
                 (QStringList{"1|00000|-", "2|Q1|OTHER"}));
    }

    // The refusals of Continue and Remark that come from a lot changed after the search.
    void lateRefusals_data() {
        QTest::addColumn<QString>("lot");
        QTest::addColumn<bool>("open");  // step Q1 open: a Move Out is due
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("moved in meanwhile")
            << "PT1" << false
            << "INSERT INTO wip_info (lot_no, proc_seq, proc_id, ltcc_pn, status) VALUES ('PT1', 2, 'Q1', 'PK', 'PP')"
            << "cmdContinue"
            << "This process has been done already";
        // The open step turns into Q2, but the screen still expects Q1 open.
        QTest::newRow("another step open") << "PT1" << true << "UPDATE wip_info SET proc_id = 'Q2' WHERE proc_seq = 2"
                                           << "cmdContinue"
                                           << "Data mismatch";
        // Q1 leaves the route while its step is open.
        QTest::newRow("step left the route") << "PT1" << true << "DELETE FROM proc_seq WHERE proc_id = 'Q1'"
                                             << "cmdContinue"
                                             << "The current Process ID cannot be found";
        // PT3 has no history, so there is no step to go to.
        QTest::newRow("no step to make") << "PT3" << false << ""
                                         << "cmdContinue"
                                         << "The Next Process cannot be found";
        QTest::newRow("remark, completed meanwhile") << "PT1" << true << "UPDATE pt_list SET status = 'PZ'"
                                                     << "cmdRemark"
                                                     << "This Packing traveler has completed all process";
        QTest::newRow("remark, step left the route") << "PT1" << true << "DELETE FROM proc_seq WHERE proc_id = 'Q1'"
                                                     << "cmdRemark"
                                                     << "This Process ID cannot be found";
        QTest::newRow("remark, no step to make") << "PT3" << false << ""
                                                 << "cmdRemark"
                                                 << "Next Porcess cannot be found";
    }
    void lateRefusals() {
        QFETCH(QString, lot);
        QFETCH(bool, open);
        QFETCH(QString, meanwhile);
        QFETCH(QString, button);
        QFETCH(QString, message);
        Fixture f;
        makeTraveller(f);
        f.rows("pt_list", "pt_no, ltcc_pn", {{"PT3", "PK"}});
        if (open) step(f, 2, "Q1", 35, false);
        OPT_PACK_PROC w;
        showActive(w);
        typeEnter(w.txtLot, lot);
        // A machine is chosen only when a Move In is due; a Move Out needs none.
        if (w.txtAction->text() == "IN") chooseMachine(w);
        // The change lands after the search, so the screen still shows the old state.
        if (!meanwhile.isEmpty()) f.db.exec(meanwhile);
        // A snapshot of every wip_info row, to prove the refusal writes nothing.
        const QStringList before = f.column("SELECT * FROM wip_info ORDER BY lot_no, proc_seq");
        f.prompt.clear();
        press(button == "cmdRemark" ? w.cmdRemark : w.cmdContinue);
        // (Leaving an empty history's lot box searches again first.)
        QVERIFY2(f.shown().contains(message), qPrintable(f.shown().join(" / ")));
        QCOMPARE(f.column("SELECT * FROM wip_info ORDER BY lot_no, proc_seq"), before);
    }

    void pickerRefusesARowWithoutOperator() {
        Fixture f;
        makeTraveller(f);
        // An empty operator, not a missing row: the machine is still listed.
        f.db.exec("UPDATE equip_list SET operator = '' WHERE proc_id = 'Q1'");  // no operator named
        OPT_PACK_PROC w;
        showActive(w);
        typeEnter(w.txtLot, "PT1");
        w.txtMC->setFocus();
        w.txtLot->setFocus();
        QVERIFY(w.frameMC->isVisible());
        // Column 0 holds the tick mark "P"; a sole machine is ticked when the picker opens.
        QCOMPARE(w.msfgMC->textMatrix(1, 0), QStringLiteral("P"));  // the only row, ticked
        f.prompt.clear();
        press(w.cmdOk);
        // The message text ends with a space, and it is matched exactly.
        QCOMPARE(f.shown(), QStringList{"Please choose the Operator "});
        QVERIFY(w.frameMC->isVisible());
        // A refused row never reaches the machine box.
        QCOMPARE(w.txtMC->text(), QString());
    }

    // The history selects cells, not whole rows.
    void historyTakesFreeSelection() {
        Fixture f;
        makeTraveller(f);
        step(f, 2, "Q1", 35, true);
        OPT_PACK_PROC w;
        showActive(w);
        typeEnter(w.txtLot, "PT1");
        // Row 2 is step 2, below the header and the incoming row; column 3 is an inner cell.
        clickCell(w.MsfgInfo, 2, 3);
        QCOMPARE(w.MsfgInfo->row(), 2);
        QCOMPARE(w.MsfgInfo->col(), 3);
        // At most one cell is selected, not the whole row.
        QVERIFY(w.MsfgInfo->view()->selectionModel()->selectedIndexes().size() <= 1);
    }

    void quantityBeyondSixteenBits() {
        Fixture f;
        // 40000 is above 32767, the largest signed 16-bit value, so the quantity has to pass
        // through the search and the Move In without wrapping.
        makeTraveller(f, 40000);
        OPT_PACK_PROC w;
        showActive(w);
        typeEnter(w.txtLot, "PT1");
        QCOMPARE(state(w), QStringLiteral("IN|Q1|40000|continue"));
        chooseMachine(w);
        press(w.cmdContinue);
        QCOMPARE(f.column("SELECT in_qty FROM wip_info WHERE proc_seq = 2"), QStringList{"40000"});
    }
};

// Builds the test program's main, which runs every private slot as a test.
QTEST_MAIN(TestPackProc)
#include "test_pack_proc.moc"
