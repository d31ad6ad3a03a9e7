// The lot processing screen driven as a user drives it: the lookup's outcomes, the
// machine picker, Move In and Move Out with what they write, completion after the
// last route step, the refusals of a move in their order, a failing write leaving
// nothing half-written, the main window's command, and a demo lot taken through its
// whole route.

#include "ProcessKit.h"
#include "shell/frame/Shell.h"
#include "shell/frame/frmMain.h"
#include "shopfloor/processing/LotMoves.h"
#include "shopfloor/processing/Register.h"
#include "support/MenuCommand.h"
#include "support/Workstations.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shell::frmMain;
using shopfloor::common::Move;
using shopfloor::processing::OPT_Process;
using shopfloor::processing::registerProcessingScreens;

using namespace pkit;

namespace {

// Recognises the generic failure box by three features together: an exclamation icon, the title
// "Information" and text ending in " ...". Tests use it where they check that a write failed, not
// the exact reason.
bool isErrorBox(const RecordedMessage& m) {
    return m.icon == ui::Icon::Exclamation && m.title == "Information" && m.text.endsWith(" ...");
}

// The rows a move writes, as one text.
QString written(Fixture& f) {
    // Builds three ordered snapshots joined by " / ": the wip_info steps per lot, the lot_info row
    // per lot, and the lot_master status per panel. COALESCE turns a null proc_id into '-' and a
    // null out_qty into -1, so an open step differs from one moved out with zero. A lot with a
    // closed incoming step and an open P10 step gives "L1 1 00000 6,L1 2 P10 -1" before the first
    // slash. Two equal snapshots show that a press changed none of the three tables.
    return f.column("SELECT lot_no || ' ' || proc_seq || ' ' || COALESCE(proc_id, '-') || ' ' || "
                    "COALESCE(out_qty, -1) FROM wip_info ORDER BY lot_no, proc_seq")
               .join(',') +
           " / " +
           f.column("SELECT lot_no || ' ' || proc_id || ' ' || proc_seq || ' ' || COALESCE(out_qty, -1) "
                    "FROM lot_info ORDER BY lot_no")
               .join(',') +
           " / " + f.column("SELECT panel_no || ' ' || status FROM lot_master ORDER BY panel_no").join(',');
}

// Opens the picker through "Move In", ticks the row (when the picker did not tick its
// only row itself) and confirms it.
void chooseMachine(OPT_Process* w, int row = 1) {
    // When no machine is chosen, pressing the button for a Move In opens the picker instead of
    // writing, so the picker frame must be visible afterwards.
    press(w->cmdContinue);
    QVERIFY2(!w->frameMC->isHidden(), "the picker opens");
    // Column 0 holds the tick mark. A click on column 1 of the row ticks it, and the click is
    // skipped when the row already carries the tick.
    if (w->msfgMC->textMatrix(row, 0).isEmpty()) support::clickCell(w->msfgMC, row, 1);
    // A failing QVERIFY2 here returns only from this helper, so the calling test records the
    // failure and goes on.
    press(w->cmdOk);
    QVERIFY2(w->frameMC->isHidden(), "Ok closes the picker");
}

}  // namespace

// Each private slot is one test, and a slot with a _data partner runs once per row that the
// partner adds. initTestCase registers the processing screens once before any test. cleanup runs
// after every test function and every data row.
class TestOptProcess : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerProcessingScreens(); }
    // Resetting module state here undoes any user id or group a test sets, such as the refused
    // grant in moveRefusals, so the next test starts from the default user.
    void cleanup() { Module::resetState(); }

    void lookupOutcomes_data();
    void lookupOutcomes();
    void completedLotKeepsTheCaption();
    void typingClearsTheLotsValues();
    void retypedLotWritesNothing();
    void historyGrid();

    void moveInWithThePickerThenMoveOut();
    void pickerRules();
    void completionAfterTheLastStep();
    void moveRefusals_data();
    void moveRefusals();
    void failingWriteLeavesNothingHalfWritten_data();
    void failingWriteLeavesNothingHalfWritten();
    void quantitiesBeyondSixteenBits_data();
    void quantitiesBeyondSixteenBits();
    void twoWorkstationsPressTogether_data();
    void twoWorkstationsPressTogether();
    void lotTypedWithBlanks();

    void commandOpensTheScreen();
    void demoLotThroughItsRoute();
};

// ---------------- the lookup ----------------

void TestOptProcess::lookupOutcomes_data() {
    // setup picks the fixture built in lookupOutcomes, typed is what goes into the lot box, and
    // messages lists every prompt shown in order.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("state");
    // Each expected state gives the offered move and its process, then the quantity, then the
    // controls left enabled. "- -" means nothing is offered. initial is the look of a screen whose
    // lookup found nothing to show.
    const QString initial = "- - | qty  | txtQTY cmdMap txtMC cmdRemark cmdImport";
    // An empty box is refused before any read, and the screen keeps its initial look.
    QTest::newRow("empty") << ""
                           << "" << QStringList{"Please enter Lot No"} << initial;
    QTest::newRow("unknown lot") << ""
                                 << "L9" << QStringList{"No such Lot No."} << initial;
    // The GHOST part has no set-up, so after the message only the quantity and machine boxes stay
    // enabled.
    QTest::newRow("part not set up") << "ghost"
                                     << "L1" << QStringList{"Please check the LTCC Part No setting!"}
                                     << "- - | qty  | txtQTY txtMC";
    // A step filed under the status "XX" is not shown in the history, yet Move In / Out is left
    // enabled.
    QTest::newRow("no history shown") << "unknown status"
                                      << "L1" << QStringList{"No data can be found"}
                                      << "- - | qty  | txtQTY cmdMap txtMC cmdRemark cmdImport cmdContinue";
    // Only the incoming step is closed, so the first route step P10 is offered as a Move In with
    // the incoming quantity of 6.
    QTest::newRow("incoming done") << "incoming"
                                   << "L1" << QStringList{} << "Move In P10 | qty 6 | txtMC cmdContinue";
    // Blanks around the lot number are dropped, and the lookup matches the plain "incoming" row.
    QTest::newRow("typed with blanks") << "incoming"
                                       << " L1 " << QStringList{} << "Move In P10 | qty 6 | txtMC cmdContinue";
    // The open P10 step is offered as a Move Out. The one defect recorded inside it lowers the
    // quantity from 6 to 5.
    QTest::newRow("inside a step") << "inside P10"
                                   << "L1" << QStringList{}
                                   << "Move Out P10 | qty 5 | txtQTY cmdMap cmdRemark cmdImport cmdContinue";
    // A held lot offers the Move Out of its open HOLD step. Once that step is closed and the lot
    // is back to LP, the next route step P20 is offered.
    QTest::newRow("on hold") << "held"
                             << "L1" << QStringList{}
                             << "Move Out HOLD | qty 6 | txtQTY cmdMap cmdRemark cmdImport cmdContinue";
    QTest::newRow("released hold") << "released"
                                   << "L1" << QStringList{} << "Move In P20 | qty 6 | txtMC cmdContinue";
    // Without serial numbers no control is enabled. The move is still shown as due, a Move In
    // before the serial step P30 and a Move Out once inside it.
    QTest::newRow("serials missing before the serial step")
        << "before serial step"
        << "L1" << QStringList{"Please generate the Serial No. first"} << "Move In P30 | qty 6 | ";
    QTest::newRow("serials missing inside the serial step")
        << "inside serial step"
        << "L1" << QStringList{"Please generate the Serial No. first"} << "Move Out P30 | qty 6 | txtQTY";
    QTest::newRow("no machine for the next step")
        << "lone"
        << "L1" << QStringList{"Please assign a Machine for this Process first"} << "Move In P50 | qty 6 | txtMC";
    // A part with no process sequence names the part in the message and offers no move.
    QTest::newRow("no route") << "no route"
                              << "L1" << QStringList{"Please setup the Process Sequence for Part No NOROUTE first"}
                              << "- - | qty  | txtMC";
    // A completed lot shows "Complete" with no caption and no quantity, and it cannot be moved.
    QTest::newRow("completed") << "completed"
                               << "L1" << QStringList{"This Lot has completed [info]"}
                               << "- Complete | qty  | cmdMap txtMC cmdRemark cmdImport";
    // All route steps are closed but the lot is still LP. The screen then offers a Move In to
    // "Complete" and asks for a machine.
    QTest::newRow("last step done, not completed")
        << "last done"
        << "L1" << QStringList{"Please assign a Machine for this Process first"} << "Move In Complete | qty 12 | txtMC";
    // The BARE part has no chip rows. The message still leaves Move In P10 offered and enabled.
    QTest::newRow("no chip rows") << "bare"
                                  << "L1" << QStringList{"Panel ID cannot be found, please call IT"}
                                  << "Move In P10 | qty 6 | txtMC cmdContinue";
    // The NOMAP lot has no chip map, and its quantity comes from the defect rows added in its
    // setup.
    QTest::newRow("no chip map") << "nomap"
                                 << "L1" << QStringList{} << "Move In P20 | qty 17 | txtMC cmdContinue";
    QTest::newRow("no chip map, inside a step")
        << "nomap inside"
        << "L1" << QStringList{} << "Move Out P20 | qty 17 | txtQTY cmdMap cmdRemark cmdContinue";
    QTest::newRow("without master lot") << "no master"
                                        << "L1" << QStringList{} << "Move In P10 | qty 6 | txtMC cmdContinue";
    QTest::newRow("without master lot, completed") << "no master completed"
                                                   << "L1" << QStringList{"This Lot has completed [info]"}
                                                   << "- Complete | qty  | cmdMap txtMC cmdRemark cmdImport";
}

// Builds one fixture per setup, looks up the typed lot once, then compares the prompts shown and
// the screen's state.
void TestOptProcess::lookupOutcomes() {
    QFETCH(QString, setup);
    QFETCH(QString, typed);
    QFETCH(QStringList, messages);
    QFETCH(QString, state);
    Fixture f;
    // A null out quantity leaves a step open, and the screen offers an open step as a Move Out.
    const QVariant none = kNull;
    if (setup == "ghost") {
        f.lot("L1", "GHOST");
        f.step("L1", 1, "00000", 6, 6);
    } else if (setup == "unknown status") {
        f.lot("L1", "CHIP");
        // The sixth argument is the step's status, and "XX" is one the screen does not list.
        f.step("L1", 1, "00000", 6, 6, "XX");
    } else if (setup == "incoming") {
        f.lot("L1", "CHIP");
        f.step("L1", 1, "00000", 6, 6);
    } else if (setup == "inside P10") {
        f.lot("L1", "CHIP");
        f.step("L1", 1, "00000", 6, 6);
        f.step("L1", 2, "P10", 6, none);
        // One defect recorded against P10 is what turns the step's 6 into the 5 shown.
        f.defect("L1-1", 3, "P10", "D1");
    } else if (setup == "held" || setup == "released") {
        // The last argument is the lot's status: LH while held, LP once released. The HOLD step
        // stays open only while the lot is held.
        f.lot("L1", "CHIP", 1, true, "M-1", "1.SMT phase", setup == "held" ? "LH" : "LP");
        f.step("L1", 1, "00000", 6, 6);
        f.step("L1", 2, "P10", 6, 6);
        f.step("L1", 3, "HOLD", 6, setup == "held" ? none : QVariant(6), "LH");
    } else if (setup == "before serial step" || setup == "inside serial step") {
        // Passing false as the fourth argument is what sets off the serial-number message in both
        // serial setups.
        f.lot("L1", "CHIP", 1, false);
        f.step("L1", 1, "00000", 6, 6);
        f.step("L1", 2, "P10", 6, 6);
        f.step("L1", 3, "P20", 6, 6);
        if (setup == "inside serial step") f.step("L1", 4, "P30", 6, none);
    } else if (setup == "lone") {
        f.lot("L1", "LONE");
        f.step("L1", 1, "00000", 6, 6, "LP", "LONE");
    } else if (setup == "no route") {
        f.lot("L1", "NOROUTE");
        f.step("L1", 1, "00000", 6, 6, "LP", "NOROUTE");
    } else if (setup == "completed" || setup == "last done" || setup == "no master completed") {
        // "last done" keeps the lot at LP although every route step from P10 to P40 is closed. The
        // two other setups mark it LZ.
        const bool done = setup != "last done";
        f.lot("L1", "CHIP", 2, true, setup == "no master completed" ? none : QVariant("M-1"), "1.SMT phase",
              done ? "LZ" : "LP");
        f.step("L1", 1, "00000", 6, 6);
        int seq = 2;
        // Closes the four route steps in order, as steps 2 to 5.
        for (const char* p : {"P10", "P20", "P30", "P40"}) f.step("L1", seq++, p, 6, 6);
    } else if (setup == "bare") {
        f.lot("L1", "BARE");
        f.step("L1", 1, "00000", 6, 6, "LP", "BARE");
    } else if (setup == "nomap" || setup == "nomap inside") {
        f.lot("L1", "NOMAP", 2);
        f.step("L1", 1, "00000", 20, 20, "LP", "NOMAP");
        f.step("L1", 2, "P10", 20, 18, "LP", "NOMAP");
        if (setup == "nomap inside") f.step("L1", 3, "P20", 18, none, "LP", "NOMAP");
        // Two panel defect rows against P10, of quantity 2 and 1, with map id 0.
        f.rows("panel_info", "panel_no, map_id, proc_id, defect_id, defect_qty",
               {{"L1-1", 0, "P10", "D1", 2}, {"L1-2", 0, "P10", "D2", 1}});
    } else if (setup == "no master") {
        f.lot("L1", "CHIP", 1, true, none);
        f.step("L1", 1, "00000", 6, 6);
    }
    auto w = openScreen();
    lookup(w.get(), typed);
    QCOMPARE(shown(f.prompt), messages);
    QCOMPARE(pkit::state(w.get()), state);
    // After an empty lookup the lot box must still be empty.
    if (setup.isEmpty()) QCOMPARE(w->txtLot->text(), QString());
    // A lookup never chooses a machine, so the machine, operator and gateway values all stay empty
    // whatever the outcome.
    QCOMPARE(w->MachineID + w->OperatorID + w->GatewayIP, QString());
}

// The caption of Move In / Out is not reset by a completed lot. A first lookup of one empties it,
// and after "L2" sets "Move In", a later completed lookup leaves that caption. The status label is
// hidden and the button and quantity box are disabled.
void TestOptProcess::completedLotKeepsTheCaption() {
    Fixture f;
    f.lot("L1", "CHIP", 1, true, "M-1", "1.SMT phase", "LZ");
    f.step("L1", 1, "00000", 6, 6);
    f.lot("L2", "CHIP");
    f.step("L2", 1, "00000", 6, 6);
    auto w = openScreen();
    QCOMPARE(w->cmdContinue->text(), QString("Move In / Out"));
    QVERIFY(!w->cmdContinue->isEnabled());
    lookup(w.get(), "L1");  // first lookup: no decision yet
    QCOMPARE(w->cmdContinue->text(), QString());
    lookup(w.get(), "L2");
    QCOMPARE(w->cmdContinue->text(), QString("Move In"));
    lookup(w.get(), "L1");
    QCOMPARE(w->cmdContinue->text(), QString("Move In"));
    QVERIFY(w->lblStatus->isHidden());
    QVERIFY(!w->cmdContinue->isEnabled());
    QVERIFY(!w->txtQTY->isEnabled());
}

void TestOptProcess::typingClearsTheLotsValues() {
    Fixture f;
    f.lot("L1", "CHIP");
    f.step("L1", 1, "00000", 6, 6);
    f.step("L1", 2, "P10", 6, kNull);
    auto w = openScreen();
    lookup(w.get(), "L1");
    QCOMPARE(w->txtMasterLot->text(), QString("M-1"));
    // Three rows is the header plus the two steps of L1.
    QCOMPARE(w->MsfgInfo->rows(), 3);
    // One keystroke in the lot box clears the lot's quantity, master lot, labels and history down
    // to the header row, but the buttons keep their state.
    QTest::keyClick(w->txtLot, Qt::Key_Backspace);
    QCOMPARE(w->txtQTY->text() + w->txtMasterLot->text() + w->lblSubItem->text() + w->lblProcItem->text(), QString());
    QCOMPARE(w->MsfgInfo->rows(), 1);
    QVERIFY(w->cmdContinue->isEnabled());  // the buttons keep their state

    // Leaving the box looks the lot up again while the history is empty.
    type(w->txtLot, "1");
    // Moving focus away from the lot box with an empty history looks the lot up again: the history
    // refills to three rows and no prompt appears.
    w->cmdSearch->setFocus(Qt::TabFocusReason);
    QCOMPARE(w->MsfgInfo->rows(), 3);
    QVERIFY(f.prompt.messages.isEmpty());
}

// A lot retyped without a lookup has no quantity or history on the screen: the move
// fails in the error box and writes nothing of the lot shown before.
void TestOptProcess::retypedLotWritesNothing() {
    // The lot first shows an open P10 step with quantity 5, and the snapshot is taken of that
    // state.
    Fixture f;
    f.lot("L1", "CHIP");
    f.step("L1", 1, "00000", 6, 6);
    f.step("L1", 2, "P10", 6, kNull);
    f.defect("L1-1", 3, "P10", "D1");
    auto w = openScreen();
    lookup(w.get(), "L1");
    QCOMPARE(pkit::state(w.get()), QString("Move Out P10 | qty 5 | txtQTY cmdMap cmdRemark cmdImport cmdContinue"));
    const QString before = written(f);
    QTest::keyClick(w->txtLot, Qt::Key_Backspace);
    QTest::keyClick(w->txtLot, '1');
    // Focus never leaves the lot box, so no lookup runs and the screen holds no quantity or
    // history.
    QVERIFY(w->txtLot->hasFocus());  // not left: no lookup
    // The handler is called directly. After the confirmation it fails in the error box, and the
    // snapshot proves nothing was written.
    w->cmdContinue_Click();
    QCOMPARE(f.prompt.messages.size(), 2);
    QCOMPARE(f.prompt.messages[0].text, QString("Confirm to Continue?"));
    QVERIFY2(isErrorBox(f.prompt.messages[1]), qPrintable(describe(f.prompt.messages[1])));
    QCOMPARE(written(f), before);
}

// The history grid shows eleven titled columns, one row per wip_info step in sequence order, plus
// the header.
void TestOptProcess::historyGrid() {
    Fixture f;
    f.lot("L1", "CHIP");
    f.step("L1", 1, "00000", 6, 6);
    // The trailing arguments are the operator and the machine. "NOBODY" matches no operator name,
    // and the HOLD step gets an empty machine.
    f.step("L1", 2, "P10", 6, 4, "LP", "CHIP", "NOBODY");
    f.step("L1", 3, "HOLD", 4, 4, "LH", "CHIP", "OP1", "");
    f.step("L1", 4, "P20", 4, 4);
    f.step("L1", 5, "P10", 4, 3, "LP", "CHIP", "OP2", "M3");
    f.step("L1", 6, "ZZZZZ", 3, 3);
    f.defect("L1-1", 1, "P20", "D1");
    f.defect("L1-1", 2, "P20", "D2");
    auto w = openScreen();
    lookup(w.get(), "L1");
    FlexGrid* g = w->MsfgInfo;
    QStringList headers;
    for (int c = 0; c < g->cols(); ++c) headers << g->textMatrix(0, c);
    QCOMPARE(headers, (QStringList{"Seq", "Part No", "Process", "In Time", "In QTY", "Out Time", "Out QTY", "Operator",
                                   "Defect Qty", "Status", "Machine"}));
    // The step "00000" is shown as INCOMING and "ZZZZZ" as Complete. Other process ids appear as
    // they are.
    QCOMPARE(gridColumn(g, 2), (QStringList{"INCOMING", "P10", "HOLD", "P20", "P10", "Complete"}));
    // An operator id with no name shows an empty cell. Steps without an explicit operator show the
    // default operator's name.
    QCOMPARE(gridColumn(g, 7),
             (QStringList{"Operator One", "", "Operator One", "Operator One", "Operator Two", "Operator One"}));
    // The P10 rows show 2 and 1, matching their drops from In QTY to Out QTY (6 to 4, 4 to 3). P20
    // has no drop and shows the 2 defects recorded against it.
    QCOMPARE(gridColumn(g, 8), (QStringList{"", "2", "", "2", "1", ""}));
    // Only the LH step reads "On Hold", and every LP step reads "In Process".
    QCOMPARE(gridColumn(g, 9),
             (QStringList{"In Process", "In Process", "On Hold", "In Process", "In Process", "In Process"}));
    QCOMPARE(gridColumn(g, 10), (QStringList{"M1", "M1", "", "M1", "M3", "M1"}));
    // Three columns are joined into one list, Seq then In QTY then Out QTY, six entries each.
    QCOMPARE(gridColumn(g, 0) + gridColumn(g, 4) + gridColumn(g, 6),
             (QStringList{"1", "2", "3", "4", "5", "6", "6", "6", "4", "4", "4", "3", "6", "4", "4", "4", "3", "3"}));
    // In and out times are shown in full date and time form, as read from the step.
    QCOMPARE(g->textMatrix(2, 3), QString("2024-03-01 08:20:00"));
    QCOMPARE(g->textMatrix(2, 5), QString("2024-03-01 08:25:00"));
    QCOMPARE(g->mergeCells(), FlexGrid::MergeMode::RestrictColumns);
    // Merging is restricted per column and is turned on only for Part No, Operator, Status and
    // Machine.
    for (int c = 0; c < g->cols(); ++c) QCOMPARE(g->mergeCol(c), c == 1 || c == 7 || c == 9 || c == 10);
    // The grid's current column is left on Process.
    QCOMPARE(g->col(), 2);
}

// ---------------- moves ----------------

void TestOptProcess::moveInWithThePickerThenMoveOut() {
    Fixture f;
    f.lot("L1", "CHIP");
    f.step("L1", 1, "00000", 6, 6);
    auto w = openScreen();
    lookup(w.get(), "L1");
    QCOMPARE(pkit::state(w.get()), QString("Move In P10 | qty 6 | txtMC cmdContinue"));

    // No machine chosen yet: the picker opens, its only row ticked, and only it works.
    press(w->cmdContinue);
    QVERIFY(!w->frameMC->isHidden());
    QCOMPARE(gridColumn(w->msfgMC, 1), QStringList{"M1"});
    QCOMPARE(gridColumn(w->msfgMC, 2), QStringList{"Operator One"});
    // "P" in column 0 is the tick. With a single machine on offer the picker ticks it by itself.
    QCOMPARE(w->msfgMC->textMatrix(1, 0), QString("P"));
    // While the picker is open, the header, Move In / Out, Exit and the history are all disabled.
    QVERIFY(!w->frmHeader->isEnabled() && !w->cmdContinue->isEnabled() && !w->cmdExit->isEnabled() &&
            !w->MsfgInfo->isEnabled());
    w->cmdContinue_Click();  // called, not pressed: both buttons are disabled, the handlers check it too
    w->cmdExit_Click();
    // Neither handler acts while the picker is open: the screen stays visible and no prompt
    // appears.
    QVERIFY(shell::findScreen("OPT_Process") == nullptr && w->isVisible());
    QVERIFY(f.prompt.messages.isEmpty());

    press(w->cmdOk);
    QVERIFY(w->frameMC->isHidden());
    QVERIFY(w->frmHeader->isEnabled() && w->cmdContinue->isEnabled());
    QCOMPARE(w->txtMC->text(), QString("M1"));
    // Ok copies the machine, operator and gateway of the ticked row into the screen's values, and
    // the machine into the box.
    QCOMPARE(w->MachineID + " " + w->OperatorID + " " + w->GatewayIP, QString("M1 OP1 10.0.0.1"));

    press(w->cmdContinue);
    QCOMPARE(shown(f.prompt), QStringList{"Confirm to Continue? [yes/no]"});
    // The Move In writes step 2 for P10 with in quantity 6, no out time or out quantity, status
    // LP, and the picked machine and operator. update_user here is the picked operator.
    QCOMPARE(f.row("SELECT proc_seq, proc_id, in_qty, out_time, out_qty, operator_id, mc_id, gw21_ip, ltcc_pn, "
                   "status, master_lot, update_user FROM wip_info WHERE proc_seq = 2"),
             QString("2|P10|6|||OP1|M1|10.0.0.1|CHIP|LP|M-1|OP1"));
    QCOMPARE(f.count("SELECT count(*) FROM wip_info WHERE proc_seq = 2 AND in_time IS NOT NULL "
                     "AND update_time IS NOT NULL"),
             1LL);
    // lot_info moves to P10, step 2, with out quantity 0. Its update_user is the signed-in user,
    // not the operator.
    QCOMPARE(f.row("SELECT proc_id, proc_seq, in_qty, out_time, out_qty, status, operator_id, update_user "
                   "FROM lot_info"),
             QString("P10|2|6||0|LP|OP1|ADMIN"));
    QCOMPARE(pkit::state(w.get()), QString("Move Out P10 | qty 6 | txtQTY cmdMap cmdRemark cmdImport cmdContinue"));

    // A defect recorded inside the step lowers what the Move Out writes.
    f.defect("L1-1", 4, "P10", "D1");
    lookup(w.get(), "L1");
    QCOMPARE(w->txtQTY->text(), QString("5"));
    f.prompt.clear();
    press(w->cmdContinue);  // a Move Out needs no machine
    QCOMPARE(shown(f.prompt), QStringList{"Confirm to Continue? [yes/no]"});
    // The Move Out writes 5 as the out quantity. This time wip_info's update_user is the signed-in
    // user.
    QCOMPARE(f.row("SELECT out_qty, update_user FROM wip_info WHERE proc_seq = 2"), QString("5|ADMIN"));
    QCOMPARE(f.count("SELECT count(*) FROM wip_info WHERE proc_seq = 2 AND out_time IS NOT NULL"), 1LL);
    QCOMPARE(f.row("SELECT proc_seq, out_qty, update_user FROM lot_info WHERE out_time IS NOT NULL"),
             QString("2|5|ADMIN"));
    // A Move Out of a step other than the last leaves the lot at LP.
    QCOMPARE(f.column("SELECT status FROM lot_master"), QStringList{"LP"});
    // The next route step is offered with the 5 good pieces that came out of P10.
    QCOMPARE(pkit::state(w.get()), QString("Move In P20 | qty 5 | txtMC cmdContinue"));
    QCOMPARE(w->MsfgInfo->textMatrix(2, 8), QString("1"));
}

void TestOptProcess::pickerRules() {
    Fixture f;
    f.lot("L1", "CHIP");
    f.step("L1", 1, "00000", 6, 6);
    f.step("L1", 2, "P10", 6, 6);
    auto w = openScreen();
    lookup(w.get(), "L1");
    press(w->cmdContinue);
    FlexGrid* g = w->msfgMC;
    QStringList offered;
    // The picker lists machine, operator id and operator name for each usage row. They are sorted
    // here because only the set matters. OPX has no name.
    for (int r = 1; r < g->rows(); ++r)
        offered << g->textMatrix(r, 1) + "/" + g->textMatrix(r, 3) + "/" + g->textMatrix(r, 2);
    std::sort(offered.begin(), offered.end());
    QCOMPARE(offered, (QStringList{"M2/OP1/Operator One", "M2/OPX/", "M3/OP2/Operator Two"}));
    // With more than one row on offer, none is ticked at first.
    QCOMPARE(gridColumn(g, 0), (QStringList{"", "", ""}));

    // Ok without a tick is refused, and the picker stays open.
    press(w->cmdOk);
    QCOMPARE(shown(f.prompt), QStringList{"Please choose the Machine ID"});
    QVERIFY(!w->frameMC->isHidden());

    // One tick at a time.
    support::clickCell(g, 3, 1);
    support::clickCell(g, 1, 2);
    QCOMPARE(gridColumn(g, 0), (QStringList{"P", "", ""}));
    // indexOf counts data rows from 0, and grid row 0 is the header, hence the +1.
    const int unknown = gridColumn(g, 3).indexOf("OPX") + 1;
    support::clickCell(g, unknown, 1);
    // The expected ticks are built by inserting "P" into ",,". For unknown = 2 this gives ",P,",
    // the tick on the second data row only.
    QCOMPARE(gridColumn(g, 0).join(','), QString(",,").insert(unknown - 1, "P"));

    // A ticked row without an operator id: the picker opened again on a usage row
    // that names none.
    f.db.exec("UPDATE equip_list SET operator = '' WHERE operator = 'OPX'");
    press(w->cmdCancel);
    press(w->cmdContinue);
    const int noOperator = gridColumn(g, 3).indexOf("") + 1;
    QVERIFY(noOperator > 0);
    support::clickCell(g, noOperator, 1);
    f.prompt.clear();
    press(w->cmdOk);
    // A ticked row without an operator id is refused with this message, trailing space included.
    QCOMPARE(shown(f.prompt), QStringList{"Please choose the Operator "});
    // Restores OPX so that the next reopen offers the OPX row again.
    f.db.exec("UPDATE equip_list SET operator = 'OPX' WHERE operator = ''");
    press(w->cmdCancel);
    press(w->cmdContinue);
    support::clickCell(g, gridColumn(g, 3).indexOf("OPX") + 1, 1);

    // The frame is dragged, then pulled back inside the window.
    w->frameMC->move(-40, 5000);
    w->KeepFrameInside();
    QCOMPARE(w->frameMC->pos(), QPoint(0, w->height() - w->frameMC->height() - w->cmdOk->height()));

    f.prompt.clear();
    press(w->cmdOk);
    QCOMPARE(w->MachineID + " " + w->OperatorID, QString("M2 OPX"));

    // Any machine of the usage control will do in the box; the chosen one is written.
    retypeAndLeave(w->txtMC, "M5", w->cmdExit);
    QVERIFY(w->frameMC->isHidden());
    QVERIFY(w->cmdContinue->isEnabled());
    // A machine it does not know reopens the picker; Cancel drops the choice.
    retypeAndLeave(w->txtMC, "M9", w->cmdExit);
    QVERIFY(!w->frameMC->isHidden());
    press(w->cmdCancel);
    QVERIFY(w->frameMC->isHidden());
    QCOMPARE(w->MachineID + w->OperatorID + w->GatewayIP + w->txtMC->text(), QString());
    QVERIFY(w->frmHeader->isEnabled() && w->cmdExit->isEnabled() && w->MsfgInfo->isEnabled());
    // Step 2 of P10 is closed in this fixture, so P20 is offered once more after the lookup.
    QCOMPARE(pkit::state(w.get()), QString("Move In P20 | qty 6 | txtMC cmdContinue"));  // looked up again

    chooseMachine(w.get(), gridColumn(w->msfgMC, 1).indexOf("M3") + 1);
    w->txtMC->setText("M5");  // set, not typed: leaving the box would choose M5
    press(w->cmdContinue);
    // The write uses the M3 row taken from the picker, not the M5 left in the box. wip_info's
    // update_user is that row's operator.
    QCOMPARE(f.row("SELECT mc_id, operator_id, gw21_ip, update_user FROM wip_info WHERE proc_seq = 3"),
             QString("M3|OP2|10.0.0.3|OP2"));
}

void TestOptProcess::completionAfterTheLastStep() {
    Fixture f;
    // The third argument gives lot_master two panel rows. A Move Out of the last step turns both
    // of them to LZ.
    f.lot("L1", "CHIP", 2);
    f.step("L1", 1, "00000", 12, 12);
    int seq = 2;
    for (const char* p : {"P10", "P20", "P30"}) f.step("L1", seq++, p, 12, 12);
    // P40 is the last route step and is left open as step 5.
    f.step("L1", seq, "P40", 12, kNull);
    auto w = openScreen();
    lookup(w.get(), "L1");
    QCOMPARE(pkit::state(w.get()), QString("Move Out P40 | qty 12 | txtQTY cmdMap cmdRemark cmdImport cmdContinue"));
    press(w->cmdContinue);
    // The completion message follows the confirmation only after the Move Out of the last step.
    QCOMPARE(shown(f.prompt), (QStringList{"Confirm to Continue? [yes/no]", "This Lot has completed [info]"}));
    QCOMPARE(f.column("SELECT status FROM lot_master"), (QStringList{"LZ", "LZ"}));
    QCOMPARE(f.row("SELECT out_qty FROM wip_info WHERE proc_seq = 5"), QString("12"));
    // A completed lot shows Complete, and Move In / Out is disabled.
    QCOMPARE(w->lblProc->text(), QString("Complete"));
    QVERIFY(!w->cmdContinue->isEnabled());

    // A Move Out of any other step leaves the lot's status alone.
    f.lot("L2", "CHIP");
    f.step("L2", 1, "00000", 6, 6);
    f.step("L2", 2, "P30", 6, kNull);
    f.prompt.clear();
    lookup(w.get(), "L2");
    press(w->cmdContinue);
    QCOMPARE(shown(f.prompt), QStringList{"Confirm to Continue? [yes/no]"});
    QCOMPARE(f.column("SELECT status FROM lot_master WHERE lot_no = 'L2'"), QStringList{"LP"});
}

void TestOptProcess::moveRefusals_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("messages");
    // The first message of each row is the refusal shown on the press. "completed elsewhere" adds
    // the completion info that the new lookup shows.
    QTest::newRow("held from elsewhere") << "held elsewhere" << QStringList{"This LTCC is on hold now"};
    QTest::newRow("completed elsewhere") << "completed elsewhere"
                                         << QStringList{"This LTCC has completed all process",
                                                        "This Lot has completed [info]"};
    QTest::newRow("open hold row") << "hold row" << QStringList{"This LTCC is on hold now"};
    QTest::newRow("open step without process") << "no process" << QStringList{"The Next Process cannot be found"};
    QTest::newRow("step of another sub item")
        << "other sub item" << QStringList{"This Lot No. can be used for 1.SMT phase only"};
    QTest::newRow("no process grant") << "no grant" << QStringList{"You are not allowed to operate this Process"};
    QTest::newRow("process left the route") << "route changed" << QStringList{"The current Process ID cannot be found"};
    QTest::newRow("no step in process") << "no LP row" << QStringList{"No information can be found..."};
    QTest::newRow("moved in from elsewhere")
        << "moved in elsewhere" << QStringList{"This process has been done already"};
    QTest::newRow("moved on from elsewhere") << "moved on elsewhere" << QStringList{"Data mismatch"};
    QTest::newRow("serial step without serials")
        << "serials removed" << QStringList{"Please generate the Serial No. first"};
    // Answering No shows only the confirmation and writes nothing.
    QTest::newRow("answered No") << "no" << QStringList{"Confirm to Continue? [yes/no]"};
}

void TestOptProcess::moveRefusals() {
    QFETCH(QString, setup);
    QFETCH(QStringList, messages);
    Fixture f;
    // The TWO part makes the lot's step belong to a sub item the screen is not working on.
    const QString part = setup == "other sub item" ? "TWO" : "CHIP";
    f.lot("L1", part);
    // "no LP row" files the incoming step as IN, so no step is in process when the press checks.
    f.step("L1", 1, "00000", 6, 6, setup == "no LP row" ? "IN" : "LP", part);
    if (setup == "hold row") f.step("L1", 2, "HOLD", 6, kNull, "LH");
    if (setup == "no process") f.step("L1", 2, "", 6, kNull);
    if (setup == "other sub item" || setup == "no grant") f.step("L1", 2, "P10", 6, 6, "LP", part);
    if (setup == "moved on elsewhere") f.step("L1", 2, "P10", 6, kNull);
    if (setup == "serials removed") {
        f.step("L1", 2, "P10", 6, 6);
        f.step("L1", 3, "P20", 6, 6);
        f.step("L1", 4, "P30", 6, kNull);
    }
    if (setup == "no grant") {
        // A user in a group without the process grant. cleanup restores the default user
        // afterwards.
        Module::CurrentUserID = "LEE";
        Module::CurrentUserGroup = "PROD";
    }
    auto w = openScreen();
    lookup(w.get(), "L1");
    // Every setup must look up without a prompt, so each refusal comes from the checks made on the
    // press.
    QVERIFY2(f.prompt.messages.isEmpty(), qPrintable(shown(f.prompt).join('\n')));
    // A Move In needs a machine before the press can reach its checks.
    if (w->MoveDirection == Move::In) chooseMachine(w.get());

    // These changes land after the lookup, as another workstation's writes would, so the screen
    // still shows the old state when pressed.
    if (setup == "held elsewhere") f.db.exec("UPDATE lot_master SET status = 'LH'");
    if (setup == "completed elsewhere") f.db.exec("UPDATE lot_master SET status = 'LZ'");
    if (setup == "route changed") f.db.exec("DELETE FROM proc_seq WHERE ltcc_pn = 'CHIP' AND proc_id = 'P10'");
    if (setup == "moved in elsewhere") f.step("L1", 2, "P10", 6, kNull);
    if (setup == "moved on elsewhere") {
        f.db.exec("UPDATE wip_info SET out_qty = 6 WHERE proc_seq = 2");
        f.step("L1", 3, "P20", 6, kNull);
    }
    if (setup == "serials removed") f.db.exec("UPDATE panel_info SET sn_no = NULL WHERE map_id = 2");
    if (setup == "no") f.prompt.answers.enqueue(ui::Answer::No);
    // Taken after the changes so that the comparison covers only what the press writes.
    const QString before = written(f);

    press(w->cmdContinue);
    QCOMPARE(shown(f.prompt), messages);
    QCOMPARE(written(f), before);
    // For held or completed elsewhere the screen looks the lot up again and disables the button.
    // The "moved" cases are excluded from this check.
    if (setup.endsWith("elsewhere") && !setup.startsWith("moved")) {
        QVERIFY(!w->cmdContinue->isEnabled());
        QVERIFY(!w->lblProc->isHidden());  // looked up again
    }
    // Once the serials are gone, the reloaded screen still shows the P30 Move Out but enables only
    // the quantity box.
    if (setup == "serials removed") QCOMPARE(pkit::state(w.get()), QString("Move Out P30 | qty 6 | txtQTY"));
}

void TestOptProcess::failingWriteLeavesNothingHalfWritten_data() {
    QTest::addColumn<bool>("moveIn");
    QTest::addColumn<QString>("table");
    QTest::newRow("move in") << true << "lot_info";
    QTest::newRow("move out of the last step") << false << "lot_master";
}

void TestOptProcess::failingWriteLeavesNothingHalfWritten() {
    QFETCH(bool, moveIn);
    QFETCH(QString, table);
    Fixture f;
    f.lot("L1", "CHIP");
    f.step("L1", 1, "00000", 6, 6);
    // For Move Out the open step is P40, the last one, so the move also updates lot_master.
    if (!moveIn) f.step("L1", 2, "P40", 6, kNull);
    auto w = openScreen();
    lookup(w.get(), "L1");
    if (moveIn) chooseMachine(w.get());
    // Makes every UPDATE of the given table for lot L1 fail: lot_info for a Move In, lot_master
    // for the last Move Out.
    f.failOn(table, "UPDATE", "lot_no", "L1");
    const QString before = written(f);
    press(w->cmdContinue);
    QCOMPARE(f.prompt.messages.size(), 2);
    QVERIFY2(isErrorBox(f.prompt.messages[1]), qPrintable(describe(f.prompt.messages[1])));
    // The snapshot is unchanged, so the writes made before the failing one did not remain either.
    QCOMPARE(written(f), before);
    // Nothing was written, so the screen still offers the same move.
    QCOMPARE(w->lblStatus->text(), QString(moveIn ? "Move In" : "Move Out"));
    QVERIFY(w->cmdContinue->isEnabled());
}

// The good quantity is shown whole, as Move In writes it: beyond 16 bits, and beyond
// the five digits of a typed quantity.
void TestOptProcess::quantitiesBeyondSixteenBits_data() {
    QTest::addColumn<int>("incoming");
    QTest::addColumn<int>("defects");
    QTest::addColumn<QString>("good");
    // 70000 incoming less 1000 defects leaves 69000, which needs more than 16 bits. 124456 less
    // 1000 leaves 123456, six digits.
    QTest::newRow("five digits") << 70000 << 1000 << "69000";
    QTest::newRow("six digits") << 124456 << 1000 << "123456";
}

void TestOptProcess::quantitiesBeyondSixteenBits() {
    QFETCH(int, incoming);
    QFETCH(int, defects);
    QFETCH(QString, good);
    Fixture f;
    f.lot("L1", "NOMAP", 2);
    // Step number 40000 is above the signed 16-bit limit of 32767, so the next step, 40001, must
    // be written without narrowing.
    f.step("L1", 40000, "00000", incoming, incoming, "LP", "NOMAP");
    f.rows("panel_info", "panel_no, map_id, proc_id, defect_id, defect_qty", {{"L1-1", 0, "P10", "D1", defects}});
    auto w = openScreen();
    lookup(w.get(), "L1");
    QVERIFY(f.prompt.messages.isEmpty());
    QCOMPARE(w->txtQTY->text(), good);
    chooseMachine(w.get());
    press(w->cmdContinue);
    QCOMPARE(shown(f.prompt), QStringList{"Confirm to Continue? [yes/no]"});
    // Both tables take the next step number, 40000 + 1, and the whole good quantity.
    QCOMPARE(f.row("SELECT proc_seq, in_qty FROM wip_info WHERE proc_id = 'P10'"), "40001|" + good);
    QCOMPARE(f.row("SELECT proc_seq, in_qty FROM lot_info"), "40001|" + good);
    // The lot now inside P10 shows the quantity it moved in with.
    QCOMPARE(w->txtQTY->text(), good);
}

// Both workstations press "Move In / Out" for the same lot: the other one's write lands
// between this screen's checks (its confirmation) and its write, or before the press
// of a screen left open. One write stands; this screen says why it wrote nothing and
// shows the lot as it stands.
void TestOptProcess::twoWorkstationsPressTogether_data() {
    QTest::addColumn<QString>("lot");    // "between": Move In P10 is due; "inside": Move Out P10
    QTest::addColumn<QString>("other");  // what the other workstation does
    QTest::addColumn<bool>("early");     // before this screen's press, not at its confirmation
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("rows");  // wip_info / lot_info / lot_master afterwards
    QTest::addColumn<QString>("shows");
    QTest::newRow("both move in") << "between"
                                  << "move in" << false << "This process has been done already"
                                  << "1 00000 6 -,2 P10 -1 OP1 / P10 2 0 LEE / LP"
                                  << "Move Out P10";
    QTest::newRow("both move out") << "inside"
                                   << "move out" << false << "This process has been done already"
                                   << "1 00000 6 -,2 P10 4 LEE / P10 2 4 LEE / LP"
                                   << "Move In P20";
    QTest::newRow("screen left showing Move Out") << "inside"
                                                  << "move out" << true << "This process has been done already"
                                                  << "1 00000 6 -,2 P10 4 LEE / P10 2 4 LEE / LP"
                                                  << "Move In P20";
    QTest::newRow("held while moving in") << "between"
                                          << "hold" << false << "This LTCC is on hold now"
                                          << "1 00000 6 -,2 HOLD -1 LEE / 00000 1 -1 - / LH"
                                          << "Move Out HOLD";
    // A row filed under a status the screen does not list holds step 2 only by its key. This
    // screen must report the step as taken meanwhile.
    QTest::newRow("step number taken by another writer")
        << "between"
        << "unlisted step" << false << shopfloor::processing::kMovedMeanwhile
        << "1 00000 6 -,2 P10 -1 LEE / 00000 1 -1 - / LP"
        << "Move In P10";
}

void TestOptProcess::twoWorkstationsPressTogether() {
    QFETCH(QString, lot);
    QFETCH(QString, other);
    QFETCH(bool, early);
    QFETCH(QString, message);
    QFETCH(QString, rows);
    QFETCH(QString, shows);
    Fixture f;
    // Without keys in the database nothing blocks the second row for the same step, so this case
    // is skipped there.
    if (other == "unlisted step" && f.db.withoutKeys())
        QSKIP("only the key stops a writer that takes no lock, and this database has none");
    f.lot("L1", "CHIP");
    f.step("L1", 1, "00000", 6, 6);
    // Clearing update_user makes the other workstation's writes, which name another user, stand
    // apart in the final rows.
    f.db.exec("UPDATE wip_info SET update_user = NULL");
    if (lot == "inside") {
        f.step("L1", 2, "P10", 6, kNull);
        // Makes the lot look already moved into P10 by OP1 in both tables, as a Move In would
        // leave it.
        f.db.exec("UPDATE wip_info SET update_user = 'OP1' WHERE proc_seq = 2");
        f.db.exec("UPDATE lot_info SET proc_id = 'P10', proc_seq = 2, out_qty = 0, update_user = 'OP1'");
    }
    // The other workstation writes through its own session, using the same processing calls the
    // screen relies on.
    OtherWorkstation elsewhere(f.db);
    // Runs one of the other workstation's four actions and checks that it succeeded, so a failed
    // check here means the scenario itself broke.
    auto act = [&] {
        const db::Session s = elsewhere.shopFloor();
        if (other == "move in")
            QVERIFY(shopfloor::processing::writeMoveIn(
                        s, {"L1", "P10", 2, 6, "CHIP", "M-1", "M1", "OP1", "10.0.0.1", "LEE"})
                        .written());
        if (other == "move out")
            QVERIFY(shopfloor::processing::writeMoveOut(s, {"L1", "P10", 2, 4, "CHIP", "LEE", "M-1"}).written());
        if (other == "hold")
            QCOMPARE(shopfloor::processing::holdLot(s, "L1", 1, "LEE"), shopfloor::processing::HoldOutcome::Held);
        // A writer that files its step under a status the lot screen does not show.
        if (other == "unlisted step")
            s.execute("INSERT INTO wip_info (lot_no, proc_seq, proc_id, in_qty, status, update_user) "
                      "VALUES ('L1', 2, 'P10', 6, 'XX', 'LEE')");
    };
    auto w = openScreen();
    lookup(w.get(), "L1");
    if (w->MoveDirection == Move::In) chooseMachine(w.get());
    if (early) act();
    else f.prompt.onMessage = onceOn("Confirm", act);
    press(w->cmdContinue);

    // Each case shows the confirmation and then exactly one refusal.
    QCOMPARE(shown(f.prompt), (QStringList{"Confirm to Continue? [yes/no]", message}));
    // Snapshot of the lot after both presses. In "both move in" it reads "1 00000 6 -,2 P10 -1 OP1
    // / P10 2 0 ... / LP": only the other workstation's step 2 and lot_info row exist.
    const QString after =
        f.column("SELECT proc_seq || ' ' || proc_id || ' ' || COALESCE(out_qty, -1) || ' ' || "
                 "COALESCE(update_user, '-') FROM wip_info ORDER BY proc_seq")
            .join(',') +
        " / " +
        f.row("SELECT proc_id || ' ' || proc_seq || ' ' || COALESCE(out_qty, -1) || ' ' || COALESCE(update_user, '-') "
              "FROM lot_info") +
        " / " + f.column("SELECT DISTINCT status FROM lot_master").join(',');
    QCOMPARE(after, rows);
    // Looked up again: the screen offers what the lot waits for now.
    QCOMPARE(w->lblStatus->text() + " " + w->lblProc->text(), shows);
}

// Every check of a move reads the lot as the lookup found it, without the blanks
// typed around it.
void TestOptProcess::lotTypedWithBlanks() {
    Fixture f;
    f.lot("L1", "CHIP");
    f.step("L1", 1, "00000", 6, 6);
    auto w = openScreen();
    // Blanks are trimmed at lookup, and both moves below must still find the lot.
    lookup(w.get(), " L1 ");
    QCOMPARE(pkit::state(w.get()), QString("Move In P10 | qty 6 | txtMC cmdContinue"));
    chooseMachine(w.get());
    press(w->cmdContinue);
    QCOMPARE(shown(f.prompt), QStringList{"Confirm to Continue? [yes/no]"});
    QCOMPARE(pkit::state(w.get()), QString("Move Out P10 | qty 6 | txtQTY cmdMap cmdRemark cmdImport cmdContinue"));
    press(w->cmdContinue);
    QCOMPARE(shown(f.prompt), (QStringList{"Confirm to Continue? [yes/no]", "Confirm to Continue? [yes/no]"}));
    // The Move Out of P10 wrote its full 6 to the trimmed lot's step.
    QCOMPARE(f.row("SELECT proc_id, out_qty FROM wip_info WHERE proc_seq = 2"), QString("P10|6"));

    // A lot held meanwhile is told, as without blanks.
    f.db.exec("UPDATE lot_master SET status = 'LH'");
    f.prompt.clear();
    lookup(w.get(), " L1 ");
    press(w->cmdContinue);
    QCOMPARE(shown(f.prompt), QStringList{"This LTCC is on hold now"});
    QVERIFY(!w->cmdContinue->isEnabled());
}

// ---------------- in the program ----------------

void TestOptProcess::commandOpensTheScreen() {
    TestDb db(TestDb::Data::Demo);
    RecordingPrompt p;
    // Signs in as a QA user, a group without access to this function.
    db.installAsHRConn("WONG", "QA", "Wong Siu Ling");  // QA may not process lots
    // The main window's action is looked up by its command name, and triggering it runs the access
    // check.
    QAction* a = frmMain::instance()->action("CMD_OPT_PROCESS");
    QVERIFY(a);
    a->trigger();
    QCOMPARE(p.texts(), QStringList{"You are not allowed to access this function"});
    QVERIFY(!shell::findScreen("OPT_Process"));
    // A PROD user is allowed, and the screen opens without a prompt.
    Module::CurrentUserID = "LEE";
    Module::CurrentUserGroup = "PROD";
    p.clear();
    a->trigger();
    QVERIFY(p.messages.isEmpty());
    QWidget* w = shell::findScreen("OPT_Process");
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Operation - Lot Processing"));
    // A second trigger brings back the same screen rather than opening another.
    a->trigger();
    QCOMPARE(shell::findScreen("OPT_Process"), w);
    press(w, "cmdExit");
    // QTRY_VERIFY polls until the screen is gone after Exit.
    QTRY_VERIFY(!shell::findScreen("OPT_Process"));
    // Closes the main window so that the next test starts without it.
    support::closeMainWindow();
}

void TestOptProcess::demoLotThroughItsRoute() {
    // The demo data holds several lots, each in a different situation, and the lot A2401001 walked
    // through below.
    Fixture f(TestDb::Data::Demo);
    auto w = openScreen();

    // The demo's other lots show each situation.
    lookup(w.get(), "A2401002");
    // A2401002 lacks serial numbers before its serial step, 30100.
    QCOMPARE(shown(f.prompt), QStringList{"Please generate the Serial No. first"});
    QCOMPARE(w->lblProc->text(), QString("30100"));
    f.prompt.clear();
    lookup(w.get(), "A2401003");
    QCOMPARE(pkit::state(w.get()), QString("Move Out 10200 | qty 118 | txtQTY cmdMap cmdRemark cmdImport cmdContinue"));
    lookup(w.get(), "A2402001");
    QCOMPARE(pkit::state(w.get()), QString("Move In 20100 | qty 197 | txtMC cmdContinue"));
    lookup(w.get(), "A2403001");
    QCOMPARE(pkit::state(w.get()), QString("Move In 10100 | qty 48 | txtMC cmdContinue"));
    QVERIFY(f.prompt.messages.isEmpty());

    // A2401001 from its incoming step through every route step.
    lookup(w.get(), "A2401001");
    QStringList steps;
    // At most 12 presses guard against a route that never ends. The loop stops when no direction
    // is set or the status label hides on completion.
    for (int i = 0; i < 12 && w->MoveDirection && !w->lblStatus->isHidden(); ++i) {
        steps << shopfloor::common::moveCaption(*w->MoveDirection) + " " + w->lblProc->text();
        // Every Move In needs a machine chosen first. A Move Out is pressed directly.
        if (w->MoveDirection == Move::In) chooseMachine(w.get());
        press(w->cmdContinue);
    }
    // Ten moves, in and out of each of five route steps in order.
    QCOMPARE(steps,
             (QStringList{"Move In 10100", "Move Out 10100", "Move In 10200", "Move Out 10200", "Move In 20100",
                          "Move Out 20100", "Move In 30100", "Move Out 30100", "Move In 40100", "Move Out 40100"}));
    // The last prompt is the completion message, here without the info tag.
    QCOMPARE(f.prompt.texts().last(), QString("This Lot has completed"));
    QCOMPARE(f.column("SELECT DISTINCT status FROM lot_master WHERE lot_no = 'A2401001'"), QStringList{"LZ"});
    QCOMPARE(f.column("SELECT proc_id FROM wip_info WHERE lot_no = 'A2401001' ORDER BY proc_seq"),
             (QStringList{"00000", "10100", "10200", "20100", "30100", "40100"}));
    // lot_info ends on the last route step, 40100, as step 6, with 40 moved out.
    QCOMPARE(f.row("SELECT proc_id, proc_seq, out_qty FROM lot_info WHERE lot_no = 'A2401001'"), QString("40100|6|40"));
}

// QTEST_MAIN builds the application object and runs every test slot of TestOptProcess.
QTEST_MAIN(TestOptProcess)
#include "test_opt_process.moc"
