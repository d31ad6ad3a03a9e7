// Process routes: the project-to-part cascade, the two lists with their moves and
// numbering, the lock while lots or packing lots of the part exist, and the save
// (its checks, its history refusal, and a route replaced whole or not at all).

#include "SettingsKit.h"
#include "shopfloor/common/Routes.h"
#include "shopfloor/settings/Set_Proc_Seq.h"
#include "support/Workstations.h"

using shopfloor::settings::Set_Proc_Seq;

using namespace setkit;

namespace {

// enabledOf gives the names of the enabled buttons in this order, joined by spaces. So kSix.join('
// ') means all six are on, and an empty string means all are off.
const QStringList kSix = {"cmdRight", "cmdLeft", "cmdMoveUp", "cmdMoveDown", "cmdSave", "cmdCancel"};

QString editing(QWidget* w) { return enabledOf(w, kSix); }

std::unique_ptr<Set_Proc_Seq> openOn(Factory& f, const QString& part) {
    auto w = open<Set_Proc_Seq>();
    if (!pick(w->cboProject, "PR1")) QTest::qFail("no such entry", __FILE__, __LINE__);
    // An empty part picks only the project and leaves the part list on its empty entry.
    if (!part.isEmpty() && !pick(w->cboItemName, part)) QTest::qFail("no such entry", __FILE__, __LINE__);
    // Messages shown while picking are dropped so each test sees only its own.
    f.prompt.clear();
    return w;
}

}  // namespace

class TestProcSeq : public QObject {
    Q_OBJECT
private slots:
    void opensWithProjectsAndEditingOn();
    void cascadeShowsAvailableAndRoute();
    void addingAndRemovingRenumbers();
    void movingUpAndDown();
    void itemClickSetsTheMoves_data();
    void itemClickSetsTheMoves();
    void lockedPart_data();
    void lockedPart();
    void saveChecks();
    void saveAgainstHistory_data();
    void saveAgainstHistory();
    void saveWritesTheRouteAndClearsQueueTimes();
    void answeringNoKeepsTheRoute();
    void failedSaveKeepsTheOldRoute();
    void stepOfAMissingProcessIsKept();
    void cancelReadsAfresh();
    void racesWithAnotherWorkstation_data();
    void racesWithAnotherWorkstation();
};

void TestProcSeq::opensWithProjectsAndEditingOn() {
    Factory f;
    auto w = open<Set_Proc_Seq>();
    QCOMPARE(w->windowTitle(), QString("Setting - Process Sequence"));
    // The project list has no empty entry, and nothing is chosen on opening.
    QCOMPARE(items(w->cboProject), (QStringList{"PR1", "PR2"}));
    QCOMPARE(w->cboProject->currentText(), QString());
    // Before any choice all six buttons are on, and Save stops at its first check.
    QCOMPARE(editing(w.get()), kSix.join(' '));
    QVERIFY(!w->cboSubItem->isVisible());
    // The hidden sub item list is set to "1.SMT phase", the sub item whose route is edited; other
    // sub items' steps stay as they are.
    QCOMPARE(w->cboSubItem->currentText(), QString("1.SMT phase"));
    QCOMPARE(headers(w->lvProcess), (QStringList{"No", "Process", "Description"}));
    QCOMPARE(headers(w->lvSelectedProcess), (QStringList{"SEQ", "Process", "Description"}));
    QCOMPARE(w->cboProject->accessibleName(), QString("Project"));
    QCOMPARE(w->lvSelectedProcess->accessibleName(), QString("Selected Process"));

    // Saving before any choice stops at the first check.
    press(w.get(), "cmdSave");
    // Here the window was opened without openOn, so nothing was cleared: this is every message
    // since opening.
    QCOMPARE(shown(f.prompt),
             QStringList{"Please choose the Project ID or enter the Part No [exclamation, Information]"});
}

void TestProcSeq::cascadeShowsAvailableAndRoute() {
    Factory f;
    auto w = open<Set_Proc_Seq>();
    QVERIFY(pick(w->cboProject, "PR1"));
    QCOMPARE(items(w->cboItemName), (QStringList{"", "A", "B", "C"}));
    // Index 0 is the empty part: all six buttons off and no process offered.
    QCOMPARE(w->cboItemName->currentIndex(), 0);
    QCOMPARE(editing(w.get()), QString());  // the empty part
    QCOMPARE(items(w->lvProcess), QStringList());

    QVERIFY(pick(w->cboItemName, "A"));
    // Neither the incoming step nor any process of the part's routes is offered.
    QCOMPARE(items(w->lvProcess), QStringList{"1|P3|"});
    // Route steps show their stored numbers; P3 has an empty description.
    QCOMPARE(items(w->lvSelectedProcess), (QStringList{"1|P2|Laminating", "2|P1|Printing"}));
    QCOMPARE(editing(w.get()), kSix.join(' '));
    QCOMPARE(shown(f.prompt), QStringList());

    QVERIFY(pick(w->cboItemName, "B"));
    // B has no route, so every process is offered, numbered 1 to 4.
    QCOMPARE(items(w->lvProcess), (QStringList{"1|P1|Printing", "2|P2|Laminating", "3|P3|", "4|P4|Marking"}));
    QCOMPARE(items(w->lvSelectedProcess), QStringList());

    // Another project empties both lists again.
    QVERIFY(pick(w->cboProject, "PR2"));
    QCOMPARE(items(w->cboItemName), QStringList{""});
    // The available list is emptied as well as the route.
    QCOMPARE(items(w->lvProcess), QStringList());
    QCOMPARE(editing(w.get()), QString());
}

void TestProcSeq::addingAndRemovingRenumbers() {
    Factory f;
    auto w = openOn(f, "B");
    clickItem(w->lvProcess, 1);  // P2
    press(w.get(), "cmdRight");
    clickItem(w->lvProcess, 0);  // P1
    press(w.get(), "cmdRight");
    QCOMPARE(items(w->lvProcess), (QStringList{"1|P3|", "2|P4|Marking"}));
    // Route numbers follow the order of adding: P2 first, then P1. The available list is
    // renumbered 1 and 2.
    QCOMPARE(items(w->lvSelectedProcess), (QStringList{"1|P2|Laminating", "2|P1|Printing"}));
    // A move clears the selection, so the next move needs a new click.
    QVERIFY(w->lvSelectedProcess->selectedItems().isEmpty());

    // A step given back goes to the end of the available list with the next number.
    clickItem(w->lvSelectedProcess, 0);
    press(w.get(), "cmdLeft");
    QCOMPARE(items(w->lvProcess), (QStringList{"1|P3|", "2|P4|Marking", "3|P2|Laminating"}));
    // The remaining step is renumbered from 1.
    QCOMPARE(items(w->lvSelectedProcess), QStringList{"1|P1|Printing"});
    QCOMPARE(editing(w.get()).contains("cmdLeft"), true);

    // Taking every available process switches Add off.
    for (int i = 0; i < 3; ++i) {
        // Row 0 is taken each time, since each move shifts the available list up.
        clickItem(w->lvProcess, 0);
        press(w.get(), "cmdRight");
    }
    QCOMPARE(items(w->lvSelectedProcess), (QStringList{"1|P1|Printing", "2|P3|", "3|P4|Marking", "4|P2|Laminating"}));
    // Add turns off once the available list is empty.
    QVERIFY(!w->cmdRight->isEnabled());
    // Nothing selected: Remove gives nothing back.
    press(w.get(), "cmdLeft");
    QCOMPARE(w->lvSelectedProcess->topLevelItemCount(), 4);
}

void TestProcSeq::movingUpAndDown() {
    Factory f;
    f.routeStep("B", 1, "P1");
    f.routeStep("B", 5, "P2");
    f.routeStep("B", 9, "P3");
    auto w = openOn(f, "B");
    // Numbers with gaps are shown as stored until something moves.
    QCOMPARE(items(w->lvSelectedProcess), (QStringList{"1|P1|Printing", "5|P2|Laminating", "9|P3|"}));

    // Nothing selected: no move.
    press(w.get(), "cmdMoveDown");
    QCOMPARE(items(w->lvSelectedProcess), (QStringList{"1|P1|Printing", "5|P2|Laminating", "9|P3|"}));

    clickItem(w->lvSelectedProcess, 0);
    press(w.get(), "cmdMoveDown");
    // A move renumbers every step from 1: the loaded 1, 5 and 9 become 1, 2 and 3.
    QCOMPARE(items(w->lvSelectedProcess), (QStringList{"1|P2|Laminating", "2|P1|Printing", "3|P3|"}));
    // The selection follows the moved step, so another press moves it on.
    QCOMPARE(w->lvSelectedProcess->selectedItems().value(0)->text(1), QString("P1"));
    QVERIFY(w->cmdMoveUp->isEnabled());
    QVERIFY(w->cmdMoveDown->isEnabled());
    press(w.get(), "cmdMoveDown");
    QCOMPARE(items(w->lvSelectedProcess), (QStringList{"1|P2|Laminating", "2|P3|", "3|P1|Printing"}));
    // Down turns off when the selected step is last.
    QVERIFY(!w->cmdMoveDown->isEnabled());  // now at the end

    press(w.get(), "cmdMoveUp");
    press(w.get(), "cmdMoveUp");
    QCOMPARE(items(w->lvSelectedProcess), (QStringList{"1|P1|Printing", "2|P2|Laminating", "3|P3|"}));
    // Up turns off when the selected step is first.
    QVERIFY(!w->cmdMoveUp->isEnabled());  // now at the top
    QVERIFY(w->cmdMoveDown->isEnabled());
}

void TestProcSeq::itemClickSetsTheMoves_data() {
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<bool>("deselect");
    QTest::addColumn<QString>("moves");
    QTest::newRow("first of three") << 3 << 0 << false << "cmdMoveDown";
    QTest::newRow("middle") << 3 << 1 << false << "cmdMoveUp cmdMoveDown";
    QTest::newRow("last") << 3 << 2 << false << "cmdMoveUp";
    QTest::newRow("selection taken away") << 3 << 1 << true << "";
    // A single step can move neither way, and taking the selection away turns both moves off.
    QTest::newRow("only step") << 1 << 0 << false << "";
}

void TestProcSeq::itemClickSetsTheMoves() {
    QFETCH(int, steps);
    QFETCH(int, clicked);
    QFETCH(bool, deselect);
    QFETCH(QString, moves);
    Factory f;
    const QStringList procs = {"P1", "P2", "P3"};
    // The first `steps` processes of P1, P2, P3 become part B's route, numbered from 1.
    for (int i = 0; i < steps; ++i) f.routeStep("B", i + 1, procs[i]);
    auto w = openOn(f, "B");
    clickItem(w->lvSelectedProcess, clicked);
    // A Control-click on the selected item deselects it.
    if (deselect) clickItem(w->lvSelectedProcess, clicked, Qt::ControlModifier);
    QCOMPARE(enabledOf(w.get(), {"cmdMoveUp", "cmdMoveDown"}), moves);
}

void TestProcSeq::lockedPart_data() {
    QTest::addColumn<int>("lots");
    QTest::addColumn<int>("packingLots");
    QTest::addColumn<QString>("message");
    // "Lot is" for one, "Lots are" otherwise. With 3 lots and 2 packing lots the count shown is 3,
    // not 5.
    QTest::newRow("one lot") << 1 << 0 << "This Part No. cannot be modified, 1 Lot is in use [critical, CAUTION]";
    QTest::newRow("three lots") << 3 << 2 << "This Part No. cannot be modified, 3 Lots are in use [critical, CAUTION]";
    QTest::newRow("two packing lots") << 0 << 2
                                      << "This Part No. cannot be modified, 2 Lots are in use [critical, CAUTION]";
    QTest::newRow("one packing lot") << 0 << 1
                                     << "This Part No. cannot be modified, 1 Lot is in use [critical, CAUTION]";
}

void TestProcSeq::lockedPart() {
    QFETCH(int, lots);
    QFETCH(int, packingLots);
    QFETCH(QString, message);
    Factory f;
    for (int i = 0; i < lots; ++i) f.rows("lot_info", "lot_no, ltcc_pn", {{QString("L%1").arg(i), "A"}});
    for (int i = 0; i < packingLots; ++i) f.rows("pt_list", "pt_no, ltcc_pn", {{QString("PT%1").arg(i), "A"}});
    // A lot of part B must not lock part A.
    f.rows("lot_info", "lot_no, ltcc_pn", {{"OTHER", "B"}});
    auto w = open<Set_Proc_Seq>();
    QVERIFY(pick(w->cboProject, "PR1"));
    QVERIFY(pick(w->cboItemName, "A"));
    QCOMPARE(shown(f.prompt), QStringList{message});
    // RouteLocked is set by reading a part that has lots.
    QVERIFY(w->RouteLocked);
    // All six buttons are off, but both lists are still filled so the route can be seen.
    QCOMPARE(editing(w.get()), QString());
    QCOMPARE(items(w->lvSelectedProcess), (QStringList{"1|P2|Laminating", "2|P1|Printing"}));
    QCOMPARE(items(w->lvProcess), QStringList{"1|P3|"});
    // The moves do nothing while the route is locked, even when called.
    w->lvProcess->topLevelItem(0)->setSelected(true);
    // The handlers are called directly, past the disabled buttons, and still change nothing.
    w->cmdRight_Click();
    w->lvSelectedProcess->topLevelItem(0)->setSelected(true);
    w->cmdMoveDown_Click();
    QCOMPARE(items(w->lvSelectedProcess), (QStringList{"1|P2|Laminating", "2|P1|Printing"}));

    // Another part without lots is editable again.
    f.prompt.clear();
    // A part without lots clears the lock and turns the buttons on without a message.
    QVERIFY(pick(w->cboItemName, "C"));
    QCOMPARE(shown(f.prompt), QStringList());
    QVERIFY(!w->RouteLocked);
    QCOMPARE(editing(w.get()), kSix.join(' '));
}

void TestProcSeq::saveChecks() {
    Factory f;
    auto w = openOn(f, "");
    // With a project but no part, Save is off.
    QVERIFY(!w->cmdSave->isEnabled());  // a project, but no part
    QVERIFY(pick(w->cboItemName, "B"));
    press(w.get(), "cmdSave");
    // B's route is empty, so Save refuses before asking.
    QCOMPARE(shown(f.prompt), QStringList{"Please setup Process Seq. before save"});
    // No busy state was ever begun, so the check runs before any work.
    QCOMPARE(f.prompt.busyCount, 0);
}

void TestProcSeq::saveAgainstHistory_data() {
    QTest::addColumn<int>("historyRows");
    QTest::addColumn<bool>("refused");
    // History means wip_info rows of lot L1 for part A: one row is allowed, two refuse the save.
    QTest::newRow("no history") << 0 << false;
    QTest::newRow("one row") << 1 << false;
    QTest::newRow("two rows") << 2 << true;
}

void TestProcSeq::saveAgainstHistory() {
    QFETCH(int, historyRows);
    QFETCH(bool, refused);
    Factory f;
    for (int i = 0; i < historyRows; ++i)
        f.rows("wip_info", "lot_no, proc_seq, proc_id, ltcc_pn", {{"L1", i + 1, "00000", "A"}});
    auto w = openOn(f, "A");
    clickItem(w->lvSelectedProcess, 0);
    // Moving P2 down makes the route P1, P2, a change to save.
    press(w.get(), "cmdMoveDown");
    press(w.get(), "cmdSave");
    if (refused) {
        QCOMPARE(shown(f.prompt), QStringList{"This Process Flow is not allowed to change"});
        // The refusal turns Save off.
        QVERIFY(!w->cmdSave->isEnabled());
        // f.route gives number:process pairs for the default sub item, in order.
        QCOMPARE(f.route("A"), (QStringList{"1:P2", "2:P1"}));
        // Cancel reads the part again and switches Save back on.
        press(w.get(), "cmdCancel");
        // Cancel reads the part again and turns Save back on.
        QVERIFY(w->cmdSave->isEnabled());
    } else {
        QCOMPARE(shown(f.prompt), (QStringList{"Confirm to Save? [yes/no]",
                                               "Process Flow Sequence is saved successfully [info, Information]"}));
        // The saved route carries the numbers given by the move.
        QCOMPARE(f.route("A"), (QStringList{"1:P1", "2:P2"}));
    }
    QCOMPARE(f.prompt.busyDepth, 0);
}

void TestProcSeq::saveWritesTheRouteAndClearsQueueTimes() {
    Factory f;
    auto w = openOn(f, "A");
    clickItem(w->lvProcess, 0);
    press(w.get(), "cmdRight");
    press(w.get(), "cmdSave");
    QCOMPARE(f.prompt.lastText(), QString("Process Flow Sequence is saved successfully"));
    // Every step of the saved sub item is written without queue times and with ADMIN as writer, P2
    // too, though it had a 30 min reminder before.
    QCOMPARE(f.route("A"), (QStringList{"1:P2", "2:P1", "3:P3"}));
    // Every step starts without queue-time settings; other sub items stay.
    QCOMPARE(f.count("SELECT count(*) FROM proc_seq WHERE ltcc_pn = 'A' AND sub_item = '1.SMT phase' AND "
                     "send_msg IS NULL AND std_queue_time IS NULL AND remind_time IS NULL AND update_user = 'ADMIN'"),
             3);
    // The other sub item's route keeps P4.
    QCOMPARE(f.route("A", "2.SIP phase"), QStringList{"1:P4"});
    const db::Recordset rs =
        f.db.personnel().query("SELECT update_time FROM proc_seq WHERE ltcc_pn = 'A' AND proc_id = 'P3'");
    // update_time lies within 600 seconds of the database clock, so the write stamps the current
    // time.
    QVERIFY(f.secondsFromDbNow(rs.value(0)) < 600);
    // The lists stay as they were.
    QCOMPARE(items(w->lvSelectedProcess), (QStringList{"1|P2|Laminating", "2|P1|Printing", "3|P3|"}));

    // Saved without a move, the loaded numbers are written as they are.
    f.db.exec("UPDATE proc_seq SET proc_seq = proc_seq * 10 WHERE ltcc_pn = 'A'");
    // The stored numbers were multiplied by 10, and picking A again reads 10, 20 and 30 into the
    // lists.
    QVERIFY(pick(w->cboItemName, "A"));
    press(w.get(), "cmdSave");
    // Without a move, the numbers read are written unchanged, gaps included.
    QCOMPARE(f.route("A"), (QStringList{"10:P2", "20:P1", "30:P3"}));
}

void TestProcSeq::answeringNoKeepsTheRoute() {
    Factory f;
    auto w = openOn(f, "A");
    clickItem(w->lvSelectedProcess, 1);
    press(w.get(), "cmdMoveUp");
    // The next confirmation is answered No.
    f.prompt.answers.enqueue(ui::Answer::No);
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList{"Confirm to Save? [yes/no]"});
    QCOMPARE(f.route("A"), (QStringList{"1:P2", "2:P1"}));
    // P2's 30 min reminder is still there, so nothing was cleared.
    QCOMPARE(f.count("SELECT count(*) FROM proc_seq WHERE ltcc_pn = 'A' AND remind_time = 30"), 1);
    QCOMPARE(f.prompt.busyDepth, 0);
    // A busy state was begun before the question and ended again.
    QVERIFY(f.prompt.busyCount > 0);
}

void TestProcSeq::failedSaveKeepsTheOldRoute() {
    Factory f;
    // Writing P3's new row fails.
    f.failOn("proc_seq", "INSERT", "proc_id", "P3");
    auto w = openOn(f, "A");
    clickItem(w->lvProcess, 0);
    press(w.get(), "cmdRight");
    clickItem(w->lvSelectedProcess, 0);
    press(w.get(), "cmdMoveDown");
    press(w.get(), "cmdSave");
    QCOMPARE(f.prompt.messages.size(), 2);
    QCOMPARE(f.prompt.messages[1].icon, ui::Icon::Exclamation);
    // The failure has the exclamation icon and the title Information.
    QCOMPARE(f.prompt.messages[1].title, QString("Information"));
    QVERIFY(f.prompt.messages[1].text.endsWith(" ..."));
    QCOMPARE(f.prompt.busyDepth, 0);
    // Nothing of the route was lost: the old steps with their queue times.
    QCOMPARE(f.route("A"), (QStringList{"1:P2", "2:P1"}));
    // The old steps keep their queue times, so replacing the route was undone as a whole.
    QCOMPARE(f.count("SELECT count(*) FROM proc_seq WHERE ltcc_pn = 'A' AND proc_id = 'P2' AND remind_time = 30"), 1);
    // The lists keep the unsaved edit: P3 added, then P2 moved below P1.
    QCOMPARE(items(w->lvSelectedProcess), (QStringList{"1|P1|Printing", "2|P2|Laminating", "3|P3|"}));
}

void TestProcSeq::stepOfAMissingProcessIsKept() {
    Factory f;
    f.routeStep("C", 1, "P1");
    f.routeStep("C", 2, "GONE");
    f.routeStep("C", 3, "P2");
    auto w = openOn(f, "C");
    // GONE is listed in the route with an empty description.
    QCOMPARE(items(w->lvSelectedProcess), (QStringList{"1|P1|Printing", "2|GONE|", "3|P2|Laminating"}));
    clickItem(w->lvSelectedProcess, 2);
    press(w.get(), "cmdMoveUp");
    press(w.get(), "cmdSave");
    // GONE is written like any other step, in its new place 3.
    QCOMPARE(f.route("C"), (QStringList{"1:P1", "2:P2", "3:GONE"}));
}

void TestProcSeq::cancelReadsAfresh() {
    Factory f;
    auto w = openOn(f, "B");
    clickItem(w->lvProcess, 0);
    press(w.get(), "cmdRight");
    clickItem(w->lvSelectedProcess, 0);
    press(w.get(), "cmdLeft");
    // P1, given back, goes to the end of the available list as number 4.
    QCOMPARE(items(w->lvProcess), (QStringList{"1|P2|Laminating", "2|P3|", "3|P4|Marking", "4|P1|Printing"}));
    press(w.get(), "cmdCancel");
    // Cancel reads B again; the unsaved moves are lost and its route is still empty.
    QCOMPARE(items(w->lvProcess), (QStringList{"1|P1|Printing", "2|P2|Laminating", "3|P3|", "4|P4|Marking"}));
    QCOMPARE(items(w->lvSelectedProcess), QStringList());
    QCOMPARE(shown(f.prompt), QStringList());

    // Exit closes without a question, whatever was left unsaved.
    clickItem(w->lvProcess, 0);
    press(w.get(), "cmdRight");
    // Exit asks nothing, and the added step is not saved.
    press(w.get(), "cmdExit");
    QCOMPARE(shown(f.prompt), QStringList());
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(f.route("B"), QStringList());
}

void TestProcSeq::racesWithAnotherWorkstation_data() {
    QTest::addColumn<QString>("other");
    QTest::addColumn<QStringList>("messages");  // after the confirmation
    QTest::addColumn<QStringList>("route");     // part A's route afterwards
    QTest::addColumn<bool>("saveOn");
    // The refusal shown when another route save landed between this window's read and its write.
    const QString changed = "Nothing was saved: the Process Flow of this Part No. was saved on another workstation "
                            "meanwhile. It has been read again; make the changes on it and save again. [exclamation]";
    QTest::newRow("nothing meanwhile") << ""
                                       << QStringList{"Process Flow Sequence is saved successfully [info, "
                                                      "Information]"}
                                       << QStringList{"1:P2", "2:P1", "3:P3"} << true;
    // The other route, P1 then P2, stands; this save of P2, P1, P3 is dropped.
    QTest::newRow("both save a route") << "route" << QStringList{changed} << QStringList{"1:P1", "2:P2"} << true;
    // A new lot locks the part: the refusal comes first, then the lock message from reading the
    // part again, and Save stays off.
    QTest::newRow("a lot is started")
        << "lot"
        << QStringList{"Nothing was saved: lots of this Part No. were started on another workstation meanwhile, so its "
                       "Process Flow cannot be changed. [exclamation]",
                       "This Part No. cannot be modified, 1 Lot is in use [critical, CAUTION]"}
        << QStringList{"1:P2", "2:P1"} << false;
    QTest::newRow("a packing lot is made")
        << "packing"
        << QStringList{"Nothing was saved: lots of this Part No. were started on another workstation meanwhile, so its "
                       "Process Flow cannot be changed. [exclamation]",
                       "This Part No. cannot be modified, 1 Lot is in use [critical, CAUTION]"}
        << QStringList{"1:P2", "2:P1"} << false;
    // One more history row makes two, so the history check refuses, as in saveAgainstHistory.
    QTest::newRow("history grows") << "history" << QStringList{"This Process Flow is not allowed to change"}
                                   << QStringList{"1:P2", "2:P1"} << false;
    // With the part gone nothing is written, and Save stays on.
    QTest::newRow("the part is removed")
        << "part"
        << QStringList{"Nothing was saved: this Part No. was removed on another workstation meanwhile. [exclamation]"}
        << QStringList{"1:P2", "2:P1"} << true;
}

void TestProcSeq::racesWithAnotherWorkstation() {
    QFETCH(QString, other);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, route);
    QFETCH(bool, saveOn);
    Factory f;
    // One history row is still allowed, so only the "history" row brings it to the refused two.
    f.rows("wip_info", "lot_no, proc_seq, proc_id, ltcc_pn", {{"L1", 1, "00000", "A"}});
    auto w = openOn(f, "A");
    clickItem(w->lvProcess, 0);
    press(w.get(), "cmdRight");  // P3 at the end

    // The other workstation acts between this one's checks and its write.
    OtherWorkstation there(f.db);
    const db::Session s = there.shopFloor();
    // The hook runs once, when the confirmation is shown: after this window's checks and before
    // its write.
    f.prompt.onMessage = onceOn("Confirm to Save?", [&] {
        // The other save passes the route as both read it and the new order; it returns Saved
        // because nothing changed in between.
        if (other == "route") {
            // The same button there, on the route as both read it.
            QCOMPARE(
                shopfloor::common::saveRoute(s, "A", "1.SMT phase", {"1|P2", "2|P1"}, {{1, "P1"}, {2, "P2"}}, "LEE"),
                shopfloor::common::RouteSaveOutcome::Saved);
        } else if (other == "lot") {
            s.execute("INSERT INTO lot_info (lot_no, ltcc_pn) VALUES ('L9', 'A')");
        } else if (other == "packing") {
            s.execute("INSERT INTO pt_list (pt_no, ltcc_pn) VALUES ('PT9', 'A')");
        } else if (other == "history") {
            // A second wip_info row for lot L1 of part A.
            s.execute("INSERT INTO wip_info (lot_no, proc_seq, proc_id, ltcc_pn) VALUES ('L1', 2, 'P2', 'A')");
        } else if (other == "part") {
            s.execute("DELETE FROM part_info WHERE ltcc_pn = 'A'");
        }
    });
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList{"Confirm to Save? [yes/no]"} + messages);
    QCOMPARE(f.route("A"), route);
    QCOMPARE(f.prompt.busyDepth, 0);
    // Save is on or off as the data row says.
    QCOMPARE(w->cmdSave->isEnabled(), saveOn);
    if (other == "route") {
        // The lists show the route that stands, and a save on it goes through.
        QCOMPARE(items(w->lvSelectedProcess), (QStringList{"1|P1|Printing", "2|P2|Laminating"}));
        // Messages are dropped so that lastText comes from the second save.
        f.prompt.clear();
        press(w.get(), "cmdSave");
        QCOMPARE(f.prompt.lastText(), QString("Process Flow Sequence is saved successfully"));
        // Both steps are now written by ADMIN, so the second save replaced the other workstation's
        // route.
        QCOMPARE(f.count("SELECT count(*) FROM proc_seq WHERE ltcc_pn = 'A' AND update_user = 'ADMIN'"), 2);
    }
}

QTEST_MAIN(TestProcSeq)
#include "test_proc_seq.moc"
