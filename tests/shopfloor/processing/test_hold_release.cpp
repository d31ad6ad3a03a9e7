// Holding and releasing lots through the two windows: the lists, the ticks, the
// password asked again, the hold walk that stops at a lot that moved, one transaction
// per lot, and a release that leaves alone a lot released elsewhere meanwhile.

#include "ProcessKit.h"
#include "shell/frame/frmMain.h"
#include "shopfloor/masterdata/MasterDataKit.h"
#include "shopfloor/processing/LotMoves.h"
#include "shopfloor/processing/Register.h"
#include "shopfloor/processing/Set_Hold.h"
#include "shopfloor/processing/Set_Release.h"
#include "support/Drive.h"
#include "support/MenuCommand.h"
#include "support/Workstations.h"

namespace Module = shell::Module;
using shell::frmMain;
using shopfloor::processing::registerProcessingScreens;
using shopfloor::processing::Set_Hold;
using shopfloor::processing::Set_Release;

using namespace mdkit;

namespace {

const QVariant kOpen;  // no out time / quantity: the step is open

// One wip_info row for HoldFixture::lot: its sequence number, process and out quantity. A null
// outQty such as kOpen leaves both out_time and out_qty null. By default the row is an in-process
// step that moved in with 100.
struct Step {
    int seq;
    QString proc;
    QVariant outQty;  // kOpen: moved in, not out
    QString status = "LP";
    QVariant inQty = 100;
};

struct HoldFixture : Fixture {
    HoldFixture() {
        // Sets ADMIN's stored password to Module::HashPassword of ADMIN/ADMIN. The tests type
        // "admin" and expect it to be accepted, and the "admln" row expects a refusal.
        db.exec("UPDATE user_list SET password = ? WHERE user_id = 'ADMIN'", {Module::HashPassword("ADMIN", "ADMIN")});
        // These are the three status codes the tests compare: LP in process, LH on hold, LZ
        // completed.
        rows("status_list", "status, status_desc", {{"LP", "In Process"}, {"LH", "On Hold"}, {"LZ", "Completed"}});
    }
    // A lot of part PN with its panels and its steps, one hour apart from 1 March 2024.
    void lot(const QString& no, int panels, const QString& status, const QList<Step>& steps) {
        // Writes one lot_master row per panel, named no-1 to no-panels, all with the lot's status.
        // For example, L4 with 3 panels gives L4-1, L4-2 and L4-3.
        for (int p = 1; p <= panels; ++p)
            rows("lot_master", "lot_no, panel_no, sub_item, status",
                 {{no, no + "-" + QString::number(p), "1.SMT phase", status}});
        const QDateTime start(QDate(2024, 3, 1), QTime(8, 0));
        for (const Step& s : steps) {
            // Each step moves in seq hours after 08:00. For L1's step 2 that is 08:00 + 2 h =
            // 10:00, and a closed step moves out half an hour later at 10:30. These are the times
            // the hold grid shows for L1.
            const QDateTime in = start.addSecs(3600 * s.seq);
            // A null outQty writes typed nulls into out_time and out_qty, so the step reads as
            // open. Otherwise out_time is in_time + 1800 s and out_qty is the given value. Every
            // step gets part number PN.
            rows("wip_info", "lot_no, proc_seq, proc_id, in_time, in_qty, out_time, out_qty, ltcc_pn, status",
                 {{no, s.seq, s.proc, in, s.inQty,
                   s.outQty.isNull() ? QVariant(QMetaType(QMetaType::QDateTime)) : QVariant(in.addSecs(1800)),
                   s.outQty.isNull() ? QVariant(QMetaType(QMetaType::Int)) : s.outQty, "PN", s.status}});
        }
    }
    // The lots the listing tests count on. L1 and L4 sit between steps, with last outs of 98 and
    // 50. L2 is inside an open step, and L3 is completed. L5 and L6 are on hold with an open HOLD
    // step.
    void standardLots() {
        lot("L1", 2, "LP", {{1, "00000", 100}, {2, "S1", 98}});
        lot("L2", 1, "LP", {{1, "00000", 100}, {2, "S1", kOpen}});
        lot("L3", 1, "LZ", {{1, "00000", 100}, {2, "S1", 90}});
        lot("L4", 3, "LP",
            {{1, "00000", 100},
             {2, "S1", 99},
             {3, "S2", 98},
             {4, "S3", 97},
             {5, "S1", 96},
             {6, "S2", 95},
             {7, "S3", 50}});
        // L5's open HOLD row is at seq 3 with in_qty 80. The release grid shows 80 as QTY, and the
        // release writes it back as out_qty.
        lot("L5", 2, "LH", {{1, "00000", 100}, {2, "S1", 80}, {3, "HOLD", kOpen, "LH", 80}});
        lot("L6", 1, "LH", {{1, "00000", 100}, {2, "HOLD", kOpen, "LH", 60}});
    }
    // Returns the distinct panel statuses of a lot, so a one-element list means every panel of the
    // lot has that status.
    QStringList statuses(const QString& lotNo) {
        return column("SELECT DISTINCT status FROM lot_master WHERE lot_no = ?", {lotNo});
    }
    // Reads the wip_info columns the hold and release checks look at. RecordCount() of 0 means the
    // lot has no step with that number.
    db::Recordset step(const QString& lotNo, int seq) {
        return db.personnel().query(
            "SELECT proc_id, in_qty, out_qty, out_time, status, operator_id, ltcc_pn, update_user, in_time "
            "FROM wip_info WHERE lot_no = ? AND proc_seq = ?",
            {lotNo, seq});
    }
};

// Returns column 1 (Lot No) in grid order, without the header row: for the standard hold list it
// is {"L1", "L4"}.
QStringList lotColumn(QWidget* w) { return gridColumn(grid(w), 1); }

// The grid row is the lot's index in lotColumn plus one for the header, so L4 is row 2.
int rowOf(QWidget* w, const QString& lotNo) { return int(lotColumn(w).indexOf(lotNo)) + 1; }

// Double-clicking the lot's cell in column 1 toggles the tick in column 0.
void tick(QWidget* w, const QString& lotNo) { support::doubleClickCell(grid(w), rowOf(w, lotNo), 1); }

QLineEdit* password(QWidget* w) { return box(w, "txtPWD"); }

}  // namespace

class TestHoldRelease : public QObject {
    Q_OBJECT
private slots:
    void holdListsLotsBetweenSteps();
    void ticksToggleAndEnableTheWriteButton();
    void passwordAskedAgain_data();
    void passwordAskedAgain();
    void holdWritesTheHoldStep();
    void holdStopsAtALotThatMoved_data();
    void holdStopsAtALotThatMoved();
    void holdOfALotLandsWhole();
    void releaseClosesTheHoldRow();
    void releasedLotIsListedAgainWithHold();
    void releaseSkipsALotReleasedElsewhere();
    void releaseOfALotLandsWhole();
    void heldLotOnTheLotScreen();
    void twoWorkstationsPressTogether_data();
    void twoWorkstationsPressTogether();
    void holdAcceptsStepNumbersMovesAccept();
    void commandsOpenTheWindows_data();
    void commandsOpenTheWindows();
};

// Only lots whose last step is closed and whose panels are LP are offered for hold. The release
// window lists the lots with an open HOLD step.
void TestHoldRelease::holdListsLotsBetweenSteps() {
    HoldFixture f;
    f.standardLots();
    auto w = open<Set_Hold>();
    QCOMPARE(w->windowTitle(), QString("Setting - Hold LTCC"));
    // L2 is inside a step, L3 complete, L5 and L6 on hold.
    QCOMPARE(lotColumn(w.get()), (QStringList{"L1", "L4"}));
    QCOMPARE(gridRow(grid(w.get()), 0),
             (QStringList{"A", "Lot No", "Current Process", "Seq", "In Time", "Out Time", "Part No"}));
    // L1's current step is S1 at seq 2, with the 10:00 / 10:30 times that follow from the
    // fixture's hour spacing.
    QCOMPARE(gridRow(grid(w.get()), 1),
             (QStringList{"", "L1", "S1", "2", "2024-03-01 10:00:00", "2024-03-01 10:30:00", "PN"}));
    // With nothing ticked, Hold stays disabled.
    QVERIFY(!child<QWidget>(w.get(), "cmdHold")->isEnabled());

    auto r = open<Set_Release>();
    QCOMPARE(r->windowTitle(), QString("Setting - Release LTCC"));
    QCOMPARE(gridRow(grid(r.get()), 0),
             (QStringList{"A", "Lot No", "Current Process", "Seq", "Hold Time", "QTY", "Part No"}));
    // L5's HOLD step at seq 3 moved in three hours after 08:00, at 11:00. QTY is the hold row's
    // in_qty, 80.
    QCOMPARE(gridRow(grid(r.get()), 1), (QStringList{"", "L5", "HOLD", "3", "2024-03-01 11:00:00", "80", "PN"}));
    QCOMPARE(lotColumn(r.get()), (QStringList{"L5", "L6"}));
}

void TestHoldRelease::ticksToggleAndEnableTheWriteButton() {
    HoldFixture f;
    f.standardLots();
    auto w = open<Set_Hold>();
    QWidget* hold = child<QWidget>(w.get(), "cmdHold");
    tick(w.get(), "L4");
    // The tick is the character "P" drawn in the Wingdings 2 font.
    QCOMPARE(grid(w.get())->textMatrix(2, 0), QString("P"));
    QCOMPARE(grid(w.get())->cellFontName(2, 0), QString("Wingdings 2"));
    QVERIFY(hold->isEnabled());
    // Ticking L1 and then unticking L4 leaves one tick, so Hold stays enabled.
    tick(w.get(), "L1");
    tick(w.get(), "L4");
    QCOMPARE(gridColumn(grid(w.get()), 0), (QStringList{"P", ""}));
    QVERIFY(hold->isEnabled());
    // Removing the last tick disables Hold again.
    tick(w.get(), "L1");
    QVERIFY(!hold->isEnabled());

    // Cancel reads the list again: no tick left.
    tick(w.get(), "L1");
    // Cancel also empties the password box, which is checked below.
    retype(password(w.get()), "X");
    press(w.get(), "cmdCancel");
    QCOMPARE(gridColumn(grid(w.get()), 0), (QStringList{"", ""}));
    QVERIFY(!hold->isEnabled());
    QCOMPARE(password(w.get())->text(), QString());
}

void TestHoldRelease::passwordAskedAgain_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("held");
    QTest::newRow("empty") << "" << QStringList{"Please enter password for verification"} << false;
    // "admln" differs from the stored password, so the check refuses it.
    QTest::newRow("wrong") << "admln" << QStringList{"Invalid User id or incorrect password [exclamation, Information]"}
                           << false;
    // Only this row queues an answer. With no queued answer the prompt accepts the question, as
    // the "accepted" row's second message shows.
    QTest::newRow("No to the question") << "admin" << QStringList{"Confirm to hold this LTCC? [yes/no]"} << false;
    QTest::newRow("accepted") << "admin"
                              << QStringList{"Confirm to hold this LTCC? [yes/no]", "Record has been hold successfully"}
                              << true;
}

void TestHoldRelease::passwordAskedAgain() {
    QFETCH(QString, typed);
    QFETCH(QStringList, messages);
    QFETCH(bool, held);
    HoldFixture f;
    f.standardLots();
    auto w = open<Set_Hold>();
    // The window is activated so that the focus checks below can see the password box take focus.
    w->activateWindow();
    tick(w.get(), "L1");
    type(password(w.get()), typed);
    if (QTest::currentDataTag() == QLatin1String("No to the question")) f.prompt.answers.enqueue(ui::Answer::No);
    press(w.get(), "cmdHold");
    QCOMPARE(shown(f.prompt), messages);
    QCOMPARE(f.statuses("L1"), QStringList{held ? "LH" : "LP"});
    // The password check does not change the signed-in user.
    QCOMPARE(Module::CurrentUserID, QString("ADMIN"));
    if (held) {
        // After a hold the list is read again: L1, now LH, drops out, and the password box is
        // cleared.
        QCOMPARE(lotColumn(w.get()), QStringList{"L4"});
        QCOMPARE(password(w.get())->text(), QString());
    } else if (!typed.isEmpty() && messages.size() == 1 && messages[0].startsWith("Invalid")) {
        QCOMPARE(password(w.get())->selectedText(), typed);
        QCOMPARE(QApplication::focusWidget(), password(w.get()));
    } else if (typed.isEmpty()) {
        QCOMPARE(QApplication::focusWidget(), password(w.get()));
    }
}

void TestHoldRelease::holdWritesTheHoldStep() {
    HoldFixture f;
    f.standardLots();
    auto w = open<Set_Hold>();
    tick(w.get(), "L4");
    type(password(w.get()), "admin");
    press(w.get(), "cmdHold");
    QCOMPARE(f.prompt.lastText(), QString("Record has been hold successfully"));

    // The hold row takes the next sequence after L4's last step, 7 + 1 = 8. Its in_qty is step 7's
    // out quantity, 50, and it stays open with status LH.
    const db::Recordset h = f.step("L4", 8);
    QCOMPARE(h.RecordCount(), 1);
    QCOMPARE(h.text("proc_id"), QString("HOLD"));
    QCOMPARE(h.value("in_qty").toInt(), 50);
    QVERIFY(h.isNull("out_time"));
    QVERIFY(h.isNull("out_qty"));
    QCOMPARE(h.text("status"), QString("LH"));
    QCOMPARE(h.text("operator_id"), QString("ADMIN"));
    QCOMPARE(h.text("update_user"), QString("ADMIN"));
    QCOMPARE(h.text("ltcc_pn"), QString("PN"));
    // in_time comes from the database clock, so it is within 120 s of the database's now, not at
    // the fixture's times.
    QVERIFY(f.secondsFromDbNow(h.value("in_time")) < 120);
    // All three of L4's panels are set to LH. The unticked L1 is left as it was.
    QCOMPARE(f.count("SELECT count(*) FROM lot_master WHERE lot_no = 'L4' AND status = 'LH'"), 3);
    QCOMPARE(f.statuses("L1"), QStringList{"LP"});

    // The held lot is offered for release.
    auto r = open<Set_Release>();
    QCOMPARE(lotColumn(r.get()), (QStringList{"L4", "L5", "L6"}));
}

void TestHoldRelease::holdStopsAtALotThatMoved_data() {
    QTest::addColumn<QString>("change");
    // Two ways L4 stops qualifying after the list was read. Either a step 8 moved in, or step 7
    // reads as open because its out quantity is null.
    QTest::newRow("moved in since") << "INSERT INTO wip_info (lot_no, proc_seq, proc_id, in_qty, status) "
                                       "VALUES ('L4', 8, 'S1', 50, 'LP')";
    QTest::newRow("no out quantity") << "UPDATE wip_info SET out_qty = NULL WHERE lot_no = 'L4' AND proc_seq = 7";
}

void TestHoldRelease::holdStopsAtALotThatMoved() {
    QFETCH(QString, change);
    HoldFixture f;
    f.standardLots();
    // L7 has only its first step, closed, and it is listed below L4.
    f.lot("L7", 1, "LP", {{1, "00000", 100}});
    auto w = open<Set_Hold>();
    QCOMPARE(lotColumn(w.get()), (QStringList{"L1", "L4", "L7"}));
    tick(w.get(), "L1");
    tick(w.get(), "L4");
    tick(w.get(), "L7");
    // The change lands after the list was read and before Hold is pressed, so only the checks made
    // at press time can see it.
    f.db.exec(change);  // another workstation, after the list was read
    type(password(w.get()), "admin");
    press(w.get(), "cmdHold");
    // One confirmation covers every ticked lot, and the refusal follows it.
    QCOMPARE(shown(f.prompt), (QStringList{"Confirm to hold this LTCC? [yes/no]", "Cannot hold at this moment"}));
    // The walk stops at L4: L1 above it is held, L7 below it is not.
    QCOMPARE(f.statuses("L1"), QStringList{"LH"});
    QCOMPARE(f.statuses("L4"), QStringList{"LP"});
    QCOMPARE(f.statuses("L7"), QStringList{"LP"});
    // Neither L4 nor the later L7 got a HOLD row.
    QCOMPARE(f.count("SELECT count(*) FROM wip_info WHERE proc_id = 'HOLD' AND lot_no IN ('L4', 'L7')"), 0);
    // After the refusal the list is read again, and L1, now held, is gone.
    QVERIFY(!lotColumn(w.get()).contains("L1"));
}

void TestHoldRelease::holdOfALotLandsWhole() {
    HoldFixture f;
    f.standardLots();
    // The lot_master UPDATE for L4 is made to fail, after L1 has already been handled.
    f.failOn("lot_master", "UPDATE", "lot_no", "L4");
    auto w = open<Set_Hold>();
    tick(w.get(), "L1");
    tick(w.get(), "L4");
    type(password(w.get()), "admin");
    press(w.get(), "cmdHold");
    // There are two messages: the confirmation and an Information message ending in " ...". Its
    // wording is not checked.
    QCOMPARE(f.prompt.messages.size(), 2);
    QCOMPARE(f.prompt.messages[1].title, QString("Information"));
    QVERIFY(f.prompt.messages[1].text.endsWith(" ..."));
    // L1 stays held; L4 got neither its hold row nor its status.
    QCOMPARE(f.statuses("L1"), QStringList{"LH"});
    QCOMPARE(f.statuses("L4"), QStringList{"LP"});
    QCOMPARE(f.step("L4", 8).RecordCount(), 0);
    // The list stays as it was shown.
    QCOMPARE(lotColumn(w.get()), (QStringList{"L1", "L4"}));
}

void TestHoldRelease::releaseClosesTheHoldRow() {
    HoldFixture f;
    f.standardLots();
    auto w = open<Set_Release>();
    tick(w.get(), "L5");
    type(password(w.get()), "admin");
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), (QStringList{"Confirm to release this LTCC? [yes/no]", "This LTCC has been released"}));
    const db::Recordset h = f.step("L5", 3);
    // Release closes the hold row: out_qty is its in_qty 80, and out_time is the database's now.
    // The row itself keeps status LH.
    QCOMPARE(h.value("out_qty").toInt(), 80);
    QVERIFY(f.secondsFromDbNow(h.value("out_time")) < 120);
    QCOMPARE(h.text("status"), QString("LH"));
    QCOMPARE(h.text("update_user"), QString("ADMIN"));
    // Both of L5's panels go back to LP. L6, which was not ticked, stays held.
    QCOMPARE(f.count("SELECT count(*) FROM lot_master WHERE lot_no = 'L5' AND status = 'LP'"), 2);
    QCOMPARE(f.statuses("L6"), QStringList{"LH"});
    QCOMPARE(lotColumn(w.get()), QStringList{"L6"});
    // The list is read again with no ticks left, so Save is disabled.
    QVERIFY(!child<QWidget>(w.get(), "cmdSave")->isEnabled());
}

void TestHoldRelease::releasedLotIsListedAgainWithHold() {
    HoldFixture f;
    f.standardLots();
    auto r = open<Set_Release>();
    tick(r.get(), "L5");
    type(password(r.get()), "admin");
    press(r.get(), "cmdSave");

    auto w = open<Set_Hold>();
    QCOMPARE(lotColumn(w.get()), (QStringList{"L1", "L4", "L5"}));
    // The closed HOLD row at seq 3 is now L5's last step, so it is shown as the current process.
    QCOMPARE(grid(w.get())->textMatrix(rowOf(w.get(), "L5"), 2), QString("HOLD"));
    QCOMPARE(grid(w.get())->textMatrix(rowOf(w.get(), "L5"), 3), QString("3"));
    // Held again: the new hold row comes after the released one.
    tick(w.get(), "L5");
    type(password(w.get()), "admin");
    press(w.get(), "cmdHold");
    QCOMPARE(f.prompt.lastText(), QString("Record has been hold successfully"));
    // The new hold is at seq 3 + 1 = 4. Its in_qty is the release's out_qty, 80.
    const db::Recordset h = f.step("L5", 4);
    QCOMPARE(h.text("proc_id"), QString("HOLD"));
    QCOMPARE(h.value("in_qty").toInt(), 80);
    QCOMPARE(f.statuses("L5"), QStringList{"LH"});
}

void TestHoldRelease::releaseSkipsALotReleasedElsewhere() {
    HoldFixture f;
    f.standardLots();
    auto w = open<Set_Release>();
    tick(w.get(), "L5");
    tick(w.get(), "L6");
    // Another workstation releases L5 and the lot moves on.
    const QDateTime elsewhere(QDate(2024, 3, 2), QTime(9, 0));
    // The other workstation's release closes L5's HOLD row under its own user and moves the lot
    // into step 4 with its panels at LP. This lands after both lots were ticked.
    f.db.exec(
        "UPDATE wip_info SET out_time = ?, out_qty = 80, update_user = 'LEE' WHERE lot_no = 'L5' AND proc_seq = 3",
        {elsewhere});
    f.db.exec("INSERT INTO wip_info (lot_no, proc_seq, proc_id, in_qty, status) VALUES ('L5', 4, 'S2', 80, 'LP')");
    f.db.exec("UPDATE lot_master SET status = 'LP' WHERE lot_no = 'L5'");
    type(password(w.get()), "admin");
    press(w.get(), "cmdSave");
    // L6 is released, so the success message shows. A warning then names L5, the one lot it left
    // alone.
    QCOMPARE(shown(f.prompt),
             (QStringList{"Confirm to release this LTCC? [yes/no]", "This LTCC has been released",
                          "Already released at another workstation, not released again: L5 [exclamation]"}));
    const db::Recordset h = f.step("L5", 3);
    // The other workstation's close of L5's HOLD row is untouched: its user and out_time stay as
    // written.
    QCOMPARE(h.text("update_user"), QString("LEE"));
    QCOMPARE(h.dateTime("out_time"), elsewhere);
    QCOMPARE(f.statuses("L6"), QStringList{"LP"});
    // L6's hold row is closed with its in_qty, 60, and its panel goes back to LP.
    QCOMPARE(f.step("L6", 2).value("out_qty").toInt(), 60);
    // Neither lot is on hold any more, so the list read afterwards is empty.
    QCOMPARE(lotColumn(w.get()), QStringList());
}

void TestHoldRelease::releaseOfALotLandsWhole() {
    HoldFixture f;
    f.standardLots();
    // L6's lot_master UPDATE fails. L5, ticked above it, is released first.
    f.failOn("lot_master", "UPDATE", "lot_no", "L6");
    auto w = open<Set_Release>();
    tick(w.get(), "L5");
    tick(w.get(), "L6");
    type(password(w.get()), "admin");
    press(w.get(), "cmdSave");
    QCOMPARE(f.prompt.messages.size(), 2);
    QVERIFY(f.prompt.messages[1].text.endsWith(" ..."));
    QCOMPARE(f.statuses("L5"), QStringList{"LP"});
    // L6's hold row stays open with its lot on hold.
    QVERIFY(f.step("L6", 2).isNull("out_time"));
    QCOMPARE(f.statuses("L6"), QStringList{"LH"});
}

// Both workstations press Hold (or Release) for the same lot; the other one's write
// lands between this window's confirmation and its write. One write stands, this
// window says so, and the rows hold exactly one hold (or release).
void TestHoldRelease::twoWorkstationsPressTogether_data() {
    QTest::addColumn<QString>("window");  // "hold" or "release", of lot L1 (held: L5)
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("message");
    // Each of the lot's steps from seq `listed` on is written as "seq proc out_qty update_user",
    // with -1 for a null out_qty and - for a null user. The steps are joined by commas, then " / "
    // and the lot's statuses are added. For example, "2 S1 98 -,3 HOLD -1 … / LH" means step 2
    // closed with 98 and one open HOLD at 3 written by the other workstation.
    QTest::addColumn<QString>("rows");  // the lot's steps from the listed one on, and its status
    QTest::newRow("both hold") << "hold"
                               << "hold"
                               << "Cannot hold at this moment"
                               << "2 S1 98 -,3 HOLD -1 LEE / LH";
    // The other workstation moved L1 into S2 at seq 3 and set no out quantity, so the lot stays
    // LP.
    QTest::newRow("moved in while holding") << "hold"
                                            << "move in"
                                            << "Cannot hold at this moment"
                                            << "2 S1 98 -,3 S2 -1 LEE / LP";
    // Packing only sets the panels to LZ and adds no wip_info row.
    QTest::newRow("packed while holding") << "hold"
                                          << "pack"
                                          << "Cannot hold at this moment"
                                          << "2 S1 98 - / LZ";
    // A trigger inserts a row with the same step number just before the window's HOLD insert. The
    // key refuses the second row. The trigger's row goes back with the failed statement, so step 2
    // and LP are all that remain.
    QTest::newRow("step number taken by another writer") << "hold"
                                                         << "take the step number"
                                                         << "Cannot hold at this moment"
                                                         << "2 S1 98 - / LP";
    // The other workstation closes L5's hold with 80 first. The window then warns, and the row
    // keeps the other user.
    QTest::newRow("both release") << "release"
                                  << "release"
                                  << "Already released at another workstation, not released again: L5 [exclamation]"
                                  << "3 HOLD 80 LEE / LP";
}

void TestHoldRelease::twoWorkstationsPressTogether() {
    QFETCH(QString, window);
    QFETCH(QString, other);
    QFETCH(QString, message);
    QFETCH(QString, rows);
    HoldFixture f;
    // Without a key on the step number, nothing refuses the duplicate row, so this row cannot be
    // checked here.
    if (other == "take the step number" && f.db.withoutKeys())
        QSKIP("only the key stops a writer that takes no lock, and this database has none");
    f.standardLots();
    const QString lot = window == "hold" ? "L1" : "L5";
    // `listed` is the sequence of the step the window shows: S1 at 2 for L1, HOLD at 3 for L5.
    const int listed = window == "hold" ? 2 : 3;
    if (other == "take the step number") {
        // The step number taken after this window's checks, at its write (the taking row
        // goes with the failed write: only the refusal is left to see).
        if (f.db.isPostgres()) {
            // This is the Postgres form: a trigger function that inserts an S9 row with the
            // incoming row's lot and sequence. It runs only before HOLD inserts.
            f.db.exec("CREATE FUNCTION take_step() RETURNS trigger AS $$ BEGIN INSERT INTO wip_info (lot_no, "
                      "proc_seq, proc_id, status, update_user) VALUES (NEW.lot_no, NEW.proc_seq, 'S9', 'LP', 'LEE'); "
                      "RETURN NEW; END $$ LANGUAGE plpgsql");
            f.db.exec("CREATE TRIGGER take_step BEFORE INSERT ON wip_info FOR EACH ROW WHEN (NEW.proc_id = 'HOLD') "
                      "EXECUTE FUNCTION take_step()");
        } else {
            // The same trigger in the other database's syntax, with the insert inline in the
            // trigger body.
            f.db.exec("CREATE TRIGGER take_step BEFORE INSERT ON wip_info FOR EACH ROW WHEN NEW.proc_id = 'HOLD' "
                      "BEGIN INSERT INTO wip_info (lot_no, proc_seq, proc_id, status, update_user) "
                      "VALUES (NEW.lot_no, NEW.proc_seq, 'S9', 'LP', 'LEE'); END");
        }
    }
    // The other workstation works on the same database through its own shop-floor session.
    OtherWorkstation elsewhere(f.db);
    auto act = [&] {
        const db::Session s = elsewhere.shopFloor();
        if (other == "hold")
            QCOMPARE(shopfloor::processing::holdLot(s, lot, 2, "LEE"), shopfloor::processing::HoldOutcome::Held);
        if (other == "move in")
            s.execute("INSERT INTO wip_info (lot_no, proc_seq, proc_id, in_qty, status, update_user) "
                      "VALUES ('L1', 3, 'S2', 98, 'LP', 'LEE')");
        if (other == "pack") s.execute("UPDATE lot_master SET status = 'LZ' WHERE lot_no = 'L1'");
        if (other == "release") QVERIFY(shopfloor::processing::releaseLot(s, lot, "HOLD", 3, "LEE"));
    };
    // act runs once, when the first message containing "Confirm" is shown. That puts the other
    // write after the window's checks and before its own write.
    f.prompt.onMessage = onceOn("Confirm", act);
    std::unique_ptr<QWidget> w;
    if (window == "hold") w = open<Set_Hold>();
    else w = open<Set_Release>();
    tick(w.get(), lot);
    type(password(w.get()), "admin");
    press(w.get(), window == "hold" ? "cmdHold" : "cmdSave");

    // mid(1) drops the confirmation, leaving exactly one further message.
    QCOMPARE(shown(f.prompt).mid(1), QStringList{message});
    const QString after =
        f.column("SELECT proc_seq || ' ' || proc_id || ' ' || COALESCE(out_qty, -1) || ' ' || "
                 "COALESCE(update_user, '-') FROM wip_info WHERE lot_no = ? AND proc_seq >= ? ORDER BY proc_seq",
                 {lot, listed})
            .join(',') +
        " / " + f.statuses(lot).join(',');
    QCOMPARE(after, rows);
}

// A lot whose step numbers passed 32,767 moves on; it is held as well.
void TestHoldRelease::holdAcceptsStepNumbersMovesAccept() {
    HoldFixture f;
    f.lot("L8", 1, "LP", {{1, "00000", 100}, {40000, "S1", 90}});
    auto w = open<Set_Hold>();
    tick(w.get(), "L8");
    type(password(w.get()), "admin");
    press(w.get(), "cmdHold");
    QCOMPARE(f.prompt.lastText(), QString("Record has been hold successfully"));
    QCOMPARE(f.step("L8", 40001).text("proc_id"), QString("HOLD"));
    QCOMPARE(f.statuses("L8"), QStringList{"LH"});
}

void TestHoldRelease::heldLotOnTheLotScreen() {
    // The demo's lot on hold after PRINTING: the lot screen moves it nowhere.
    TestDb db(TestDb::Data::Demo);
    db.installAsHRConn("ADMIN", "ADMIN", "Administrator");
    RecordingPrompt prompt;
    auto lots = pkit::openScreen();
    pkit::lookup(lots.get(), "H2401001");
    press(lots->cmdContinue);
    // Continue on a held lot only shows the on-hold message. The lot keeps its 3 wip_info rows.
    QVERIFY2(prompt.texts().contains("This LTCC is on hold now"), qPrintable(prompt.texts().join('/')));
    QCOMPARE(db.scalar("SELECT count(*) FROM wip_info WHERE lot_no = 'H2401001'").toInt(), 3);

    // Released, it goes on into the route step after PRINTING.
    auto r = open<Set_Release>();
    tick(r.get(), "H2401001");
    type(password(r.get()), "admin");
    press(r.get(), "cmdSave");
    QCOMPARE(prompt.lastText(), QString("This LTCC has been released"));
    prompt.clear();
    lots->activateWindow();
    pkit::lookup(lots.get(), "H2401001");
    // Once released, the lookup offers Move In into process 20100.
    QCOMPARE(lots->lblStatus->text() + " " + lots->lblProc->text(), QString("Move In 20100"));
    // The demo's released lot waits for FINAL QA.
    pkit::lookup(lots.get(), "H2401002");
    QCOMPARE(lots->lblStatus->text() + " " + lots->lblProc->text(), QString("Move In 40100"));
    // Neither lookup shows a prompt.
    QCOMPARE(prompt.texts(), QStringList());
}

void TestHoldRelease::commandsOpenTheWindows_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("demoLot");
    QTest::newRow("hold") << "CMD_SET_HOLD"
                          << "Set_Hold"
                          << "H2401002";
    QTest::newRow("release") << "CMD_SET_RELEASE"
                             << "Set_Release"
                             << "H2401001";
}

void TestHoldRelease::commandsOpenTheWindows() {
    QFETCH(QString, action);
    QFETCH(QString, screen);
    QFETCH(QString, demoLot);
    // The screens must be registered before their commands can open them.
    registerProcessingScreens();
    TestDb db(TestDb::Data::Demo);
    RecordingPrompt p;
    QWidget* w = nullptr;
    support::openThroughCommand(db, p, action, screen, w);
    // If w is left null, the test ends here.
    if (!w) return;
    // The demo's lots through a hold: one on hold, one released and waiting.
    QVERIFY(lotColumn(w).contains(demoLot));
    // Triggering the command again brings back the window already open, not a second one.
    frmMain::instance()->action(action)->trigger();
    QCOMPARE(shell::findScreen(screen), w);
    press(w, "cmdExit");
    // Exit closes the window. QTRY_VERIFY waits until the screen is no longer found.
    QTRY_VERIFY(!shell::findScreen(screen));
    support::closeMainWindow();
}

QTEST_MAIN(TestHoldRelease)
#include "test_hold_release.moc"
