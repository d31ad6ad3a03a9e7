// QA packing: the packing lot number checks, the project and packing part, Load,
// moving lots into the selection, the Packed Qty editor, the save and the hand-over.

#include <QPushButton>

#include "PackingKit.h"
#include "shell/frame/EndGuards.h"
#include "shopfloor/common/Lots.h"
#include "shopfloor/common/Packing.h"
#include "shopfloor/packing/OPT_PACK.h"
#include "support/Workstations.h"

namespace Module = shell::Module;
using shopfloor::packing::OPT_PACK;

using namespace pkit;

namespace {

// Packing part PK (preset 50, route Q1 -> Q2) packs part A. Lots of A: L1 (30 chips)
// and L2 (20) completed and never packed, L3 with a remnant of 7, L4 still in process;
// lot B1 of another part.
void makePacking(Fixture& f, bool handOver = true) {
    // The two projects make up the project list, which shows them behind a leading blank entry.
    f.rows("proj_info", "proj_id", {{"PR1"}, {"PR2"}});
    // PK and PK2 are the parts offered as packing parts. PK's max_chips of 50 is the preset shown
    // in txtQTY. PK2 has none, so it shows 0. A names PK as its packing_pn, so loading PK lists
    // A's lots and never B1.
    f.rows("ltcc_master", "ltcc_pn, max_chips, pn_type, packing_pn",
           {{"PK", 50, "P", kNull}, {"PK2", kNull, "P", kNull}, {"A", 20, kNull, "PK"}, {"B", 20, kNull, kNull}});
    // The part_info projects do not narrow the packing-part list: under PR2 both PK and PK2 are
    // offered.
    f.rows("part_info", "ltcc_pn, proj_id", {{"PK", "PR1"}, {"PK2", "PR2"}, {"A", "PR1"}});
    // Each new packing lot's wip_info row is written at process 00000.
    // packingLotWithoutTheIncomingProcess deletes that row to make saves refuse.
    f.rows("proc_list", "proc_id, proc_desc", {{"00000", "INCOMING"}, {"Q1", "FINAL QA"}, {"Q2", "PACKING"}});
    // Only PK has a route, so picking PK2 brings up the no-process prompt and a preset of 0.
    f.rows("proc_seq", "ltcc_pn, sub_item, proc_seq, proc_id", {{"PK", "S", 1, "Q1"}, {"PK", "S", 2, "Q2"}});
    // Load orders the completed lots by time, earliest first. L1 at(2) comes before L2 at(3). L3
    // at(1) is listed first anyway, as a remnant.
    f.rows("lot_info", "lot_no, ltcc_pn, out_time, out_qty, update_time",
           {{"L1", "A", at(2), 30, at(2)},
            {"L2", "A", at(3), 20, at(3)},
            {"L3", "A", at(1), 10, at(1)},
            {"L4", "A", at(4), 20, at(4)},
            {"B1", "B", at(2), 20, at(2)}});
    // L1's two panels still give one listed lot. L4's LP status keeps it out of Load. Several
    // tests read L2's LZ status to show that a refused save left its panel unchanged.
    f.rows("lot_master", "lot_no, panel_no, status",
           {{"L1", "L1-1", "LZ"},
            {"L1", "L1-2", "LZ"},
            {"L2", "L2-1", "LZ"},
            {"L3", "L3-1", "LZ"},
            {"L4", "L4-1", "LP"},
            {"B1", "B1-1", "LZ"}});
    // OLDPT is the existing packing lot number. Saves and the lot box refuse it as a duplicate.
    f.rows("pt_list", "pt_no, ltcc_pn, chips_qty", {{"OLDPT", "PK", 3}});
    // OLDPT took 3 of L3's 10 chips.
    f.rows("pt_detail", "pt_no, lot_no, chips_qty", {{"OLDPT", "L3", 3}});
    // The 7 left over (10 − 3) is L3's remnant. Load lists it as L3|7 ahead of the completed lots.
    f.rows("pt_unit", "lot_no, rest_qty", {{"L3", 7}});
    // The hand-over goes to this test's database, or to one that cannot be opened.
    settings::setValue("Database/ShopFloor",
                       handOver ? f.db.connectionText() : QStringLiteral("sqlite:/nonexistent/trbq.db"));
}

// Project, packing part and Load, as the user does them.
void loadLots(OPT_PACK& w, const QString& part = "PK") {
    // pick fails when the entry is not in the list. The project comes first, because choosing a
    // project afterwards refills the packing-part list.
    QVERIFY(pick(w.cboProj, "PR1"));
    // Picking the packing part fills txtQTY with its preset and enables Load.
    QVERIFY(pick(w.cboPackPart, part));
    // After Load, Load is disabled and Save is enabled.
    press(w.cmdLoad);
}

// Moves the lot of that row of the lot list into the selection.
void select(OPT_PACK& w, const QString& lot) {
    // Row 0 is the header, so lots start at row 1. Column 1 holds the lot number.
    for (int r = 1; r < w.MsfgInfo->rows(); ++r)
        if (w.MsfgInfo->textMatrix(r, 1) == lot) {
            // Only a double-click on the lot-number column moves the lot.
            // movingLotsBetweenTheGrids shows another column does nothing.
            doubleClickCell(w.MsfgInfo, r, 1);
            return;
        }
    // QFAIL here leaves only this helper. The failure is still recorded against the running test.
    QFAIL(qPrintable("lot not listed: " + lot));
}

// Project, packing part and Load, then lot L2 alone under packing lot number NEW1.
void chooseL2AsNew1(OPT_PACK& w) {
    // L2 alone is 20 chips against PK's preset of 50. A save of this choice therefore first asks
    // the "not equal to the preset" question, which many tests count as the first message shown.
    loadLots(w);
    select(w, "L2");
    // Leaving the lot box for cboProj is what runs its number check, as
    // packingLotNumberLeavingTheBox shows.
    typeAndLeave(w.txtLot, "NEW1", w.cboProj);
}

// Types a Packed Qty into the selection's row of the lot.
void setPacked(OPT_PACK& w, const QString& lot, const QString& qty) {
    // Column 1 holds the lot number and column 5 holds Packed Qty, which starts at the lot's whole
    // quantity.
    for (int r = 1; r < w.msfgSel->rows(); ++r)
        if (w.msfgSel->textMatrix(r, 1) == lot) {
            // Clicking the Packed Qty cell opens the txtPackQty editor over it.
            clickCell(w.msfgSel, r, 5);
            QVERIFY(w.txtPackQty->isVisible());
            // The editor opens holding the cell's value, so it is cleared before typing. typeEnter
            // then commits with Return.
            w.txtPackQty->selectAll();
            QTest::keyClick(w.txtPackQty, Qt::Key_Backspace);
            typeEnter(w.txtPackQty, qty);
            return;
        }
    QFAIL(qPrintable("lot not selected: " + lot));
}

}  // namespace

// Each slot below is one QTest case. Each builds its own Fixture and makePacking data, so no case
// depends on another's writes.
class TestPack : public QObject {
    Q_OBJECT

private slots:
    // The window opens with its lists filled and the hand-over connection opened from the
    // Database/ShopFloor setting.
    void opensWithTheListsAndTheHandOverConnection() {
        Fixture f;
        makePacking(f);
        OPT_PACK w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Operation - QA Packing"));
        // A normal opening shows no message at all.
        QCOMPARE(f.shown(), QStringList());
        QVERIFY(w.shopFloorConnected());
        QCOMPARE(items(w.cboProj), (QStringList{"", "PR1", "PR2"}));
        // Until a project is chosen, the packing-part list holds only its blank entry.
        QCOMPARE(items(w.cboPackPart), QStringList{""});
        QVERIFY(!w.cmdLoad->isEnabled());
        QVERIFY(!w.cmdSave->isEnabled());
        QCOMPARE(w.cboPackPart->accessibleName(), QStringLiteral("Packing Part No"));
    }

    // makePacking(f, false) points the hand-over setting at a path that cannot be opened.
    void withoutTheHandOverConnection() {
        Fixture f;
        makePacking(f, false);
        OPT_PACK w;
        QVERIFY(!w.shopFloorConnected());
        QCOMPARE(f.shown().size(), 2);  // the driver's error, then ours
        QCOMPARE(f.shown().last(), QStringLiteral("The TRBQ database can not be connected, Please call IT"));
    }

    // The rows show that the check ignores case, since "oldpt" finds OLDPT. It also ignores
    // surrounding spaces, since " L1 " finds lot L1.
    void packingLotNumberLeavingTheBox_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("packing lot") << "oldpt"
                                     << "This Packing Lot No. has already been used...";
        QTest::newRow("LTCC lot") << " L1 "
                                  << "This No. has already been used for LTCC Lot No...";
        QTest::newRow("new") << "NEW1"
                             << "";
    }
    // Each row types one number and moves focus away, then compares the single message and whether
    // the box was cleared.
    void packingLotNumberLeavingTheBox() {
        QFETCH(QString, number);
        QFETCH(QString, message);
        Fixture f;
        makePacking(f);
        OPT_PACK w;
        showActive(w);
        typeAndLeave(w.txtLot, number, w.cboProj);
        QCOMPARE(f.shown(), message.isEmpty() ? QStringList() : QStringList{message});
        // A refused number is removed from the box. An accepted one stays.
        QCOMPARE(w.txtLot->text().isEmpty(), !message.isEmpty());
    }

    // This case walks the header: a project, a packing part with a route, one without, the blank
    // entry, then Reset.
    void projectAndPackingPart() {
        Fixture f;
        makePacking(f);
        OPT_PACK w;
        showActive(w);
        QVERIFY(pick(w.cboProj, "PR2"));
        // Every packing part is offered, whichever project is chosen.
        QCOMPARE(items(w.cboPackPart), (QStringList{"", "PK", "PK2"}));
        QVERIFY(pick(w.cboPackPart, "PK"));
        // PK's preset of 50 comes from its max_chips.
        QCOMPARE(w.txtQTY->text(), QStringLiteral("50"));
        QVERIFY(w.cmdLoad->isEnabled());
        // A packing part without route.
        QVERIFY(pick(w.cboPackPart, "PK2"));
        // PK2's empty max_chips shows as 0.
        QCOMPARE(w.txtQTY->text(), QStringLiteral("0"));
        QCOMPARE(f.prompt.lastText(), QStringLiteral("No Proecess can be found for this Parking Part No."));
        // The blank entry has no part row: the header is closed until Reset.
        QVERIFY(pick(w.cboPackPart, ""));
        QCOMPARE(f.prompt.lastText(), QStringLiteral("Please setup the Packing Part No. first"));
        // The lot box and the project list are locked together after the blank part.
        QVERIFY(!w.txtLot->isEnabled());
        QVERIFY(!w.cboProj->isEnabled());
        press(w.cmdReset);
        QVERIFY(w.txtLot->isEnabled());
        // Reset unlocks the lot box, but Load stays disabled until a packing part is picked again.
        QVERIFY(!w.cmdLoad->isEnabled());
    }

    // With project PR1 and part PK, Load lists L3 as a remnant of 7, then L1 and L2. L4, still in
    // process, and B1, of part B, are left out.
    void loadListsRemnantsThenCompletedLots() {
        Fixture f;
        makePacking(f);
        OPT_PACK w;
        showActive(w);
        loadLots(w);
        // Columns 1, 3 and 4 are lot, quantity and the load order, 1 to 3. The order column is
        // what a lot returns to when it leaves the selection.
        QCOMPARE(gridRows(w.MsfgInfo, {1, 3, 4}), (QStringList{"L3|7|1", "L1|30|2", "L2|20|3"}));
        // Row 1 is L3, and column 2 shows the at(1) time given to L3 in makePacking as text.
        QCOMPARE(w.MsfgInfo->textMatrix(1, 2), QStringLiteral("03/01/2024 08:00:00"));
        QVERIFY(!w.cmdLoad->isEnabled());
        QVERIFY(w.cmdSave->isEnabled());
    }

    // Double-clicking moves a lot from the lot list into the selection and back.
    void movingLotsBetweenTheGrids() {
        Fixture f;
        makePacking(f);
        OPT_PACK w;
        showActive(w);
        loadLots(w);
        select(w, "L1");
        // The selection copies lot, quantity and order, and Packed Qty starts at the whole 30.
        QCOMPARE(gridRows(w.msfgSel, {1, 3, 4, 5}), QStringList{"L1|30|2|30"});
        QCOMPARE(gridRows(w.MsfgInfo, {1}), (QStringList{"L3", "L2"}));
        // Another column than the lot number does nothing.
        doubleClickCell(w.msfgSel, 1, 3);
        // Two rows means the header plus L1 still there.
        QCOMPARE(w.msfgSel->rows(), 2);
        // The lot returns to its place in the load order.
        doubleClickCell(w.msfgSel, 1, 1);
        QCOMPARE(w.msfgSel->rows(), 1);
        // L1 goes back between L3 and L2 because of its order value 2, not to the end of the list.
        QCOMPARE(gridRows(w.MsfgInfo, {1, 4}), (QStringList{"L3|1", "L1|2", "L2|3"}));
    }

    // The editor refuses a value above the lot's quantity, drops non-digits and commits an empty
    // entry as 0.
    void packedQtyEditor() {
        Fixture f;
        makePacking(f);
        OPT_PACK w;
        showActive(w);
        loadLots(w);
        select(w, "L1");
        setPacked(w, "L1", "31");
        // 31 is one more than L1's 30, so the prompt names the limit 30.
        QCOMPARE(f.prompt.lastText(), QStringLiteral("Packing qty cannot exceed 30 ..."));
        QVERIFY(w.txtPackQty->isVisible());
        // After the refusal the editor stays open and the cell keeps its earlier 30.
        QCOMPARE(w.msfgSel->textMatrix(1, 5), QStringLiteral("30"));
        w.txtPackQty->clear();
        type(w.txtPackQty, "-1a2");
        // Typing "-1a2" leaves "12": the sign and the letter are not taken.
        QCOMPARE(w.txtPackQty->text(), QStringLiteral("12"));
        w.txtPackQty->clear();
        QTest::keyClick(w.txtPackQty, Qt::Key_Return);
        QVERIFY(!w.txtPackQty->isVisible());
        // Return on an empty editor closes it and writes 0 into the cell.
        QCOMPARE(w.msfgSel->textMatrix(1, 5), QStringLiteral("0"));
    }

    // Each row breaks one save rule and names the one message expected. Every other field is
    // valid, so only that check can fire.
    void saveRefusals_data() {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("no project") << ""
                                    << "NEW1"
                                    << "Please choose Project";
        // Two spaces count as no number at all.
        QTest::newRow("no number") << "PR1"
                                   << "  "
                                   << "Please enter Packing Lot";
        QTest::newRow("used number") << "PR1"
                                     << "OLDPT"
                                     << "Duplicate Packing Lot No.";
        QTest::newRow("LTCC lot number") << "PR1"
                                         << "L2"
                                         << "This No. has already been used for LTCC Lot No...";
        // saveRefusals packs 0 of L2, so a number that is otherwise fine meets the nothing-packed
        // check.
        QTest::newRow("nothing packed") << "PR1"
                                        << "NEW1"
                                        << "No Chips will be packed, please enter the number of chips";
        // Another project chosen after the lots: the packing-part list starts afresh.
        QTest::newRow("no packing part") << "PR2"
                                         << "NEW1"
                                         << "Please choose Packing Part No";
    }
    // Each row sets up one refusal and checks that the save writes nothing.
    void saveRefusals() {
        QFETCH(QString, project);
        QFETCH(QString, number);
        QFETCH(QString, message);
        Fixture f;
        makePacking(f);
        OPT_PACK w;
        showActive(w);
        loadLots(w);
        select(w, "L2");
        // 0 of L2 makes the total 0. The other rows are refused before that total is checked, so
        // only their own message shows.
        setPacked(w, "L2", "0");
        w.txtLot->setText(number);                              // not through the box's own check
        if (project.isEmpty()) w.cboProj->setCurrentIndex(-1);  // no project at all: the list has no empty entry
        if (project == "PR2") QVERIFY(pick(w.cboProj, project));
        f.prompt.clear();
        // The slot is called directly rather than through a button press.
        w.cmdSave_Click();
        QCOMPARE(f.shown(), QStringList{message});
        // The single pt_list row is still OLDPT, so the refusal wrote nothing.
        QCOMPARE(f.count("SELECT count(*) FROM pt_list"), 1LL);
    }

    // Three lots are chosen: L1 packs 25 of 30, L3 its remnant 7, and L2 0. The total is 25 + 7 =
    // 32 against the preset 50, so the confirmation comes first. With no answer queued, f.prompt
    // lets it pass.
    void saveWithRemnants() {
        Fixture f;
        makePacking(f);
        OPT_PACK w;
        showActive(w);
        loadLots(w);
        select(w, "L1");
        select(w, "L3");
        select(w, "L2");
        setPacked(w, "L1", "25");
        setPacked(w, "L2", "0");
        // " new1 " is trimmed and upper-cased, so the save uses NEW1.
        typeAndLeave(w.txtLot, " new1 ", w.cboProj);
        f.prompt.clear();
        press(w.cmdSave);
        QCOMPARE(f.shown(),
                 (QStringList{"Total selected qty is not equal to the preset packing qty, confirm to continue?",
                              "This Packing Lot had been created successfully"}));
        // chips_qty is 32. status shows as "-", the same mark f.column gives OLDPT's update_user,
        // which makePacking never sets.
        QCOMPARE(f.column("SELECT pt_no, ltcc_pn, chips_qty, status, update_user FROM pt_list WHERE pt_no = 'NEW1'"),
                 QStringList{"NEW1|PK|32|-|ADMIN"});
        QCOMPARE(f.column("SELECT lot_no, chips_qty FROM pt_detail WHERE pt_no = 'NEW1' ORDER BY lot_no"),
                 (QStringList{"L1|25", "L3|7"}));
        // L1 keeps 5 chips; L3 is packed whole; L2 (0 packed) is left alone.
        QCOMPARE(f.column("SELECT lot_no, rest_qty FROM pt_unit ORDER BY lot_no"), QStringList{"L1|5"});
        // The new packing lot starts in wip_info at process 00000, step 1, with 32 in and 32 out
        // under part PK.
        QCOMPARE(f.column("SELECT proc_id, proc_seq, in_qty, out_qty, ltcc_pn, status, operator_id FROM wip_info "
                          "WHERE lot_no = 'NEW1'"),
                 QStringList{"00000|1|32|32|PK|PP|ADMIN"});
        QCOMPARE(f.count("SELECT count(*) FROM pt_detail WHERE lot_no = 'L2'"), 0LL);
        // The hand-over row carries the same 32 chips and project PR1.
        QCOMPARE(f.column("SELECT qalot_no, part_no, goods_qty, customer_name, proj_code FROM tb_trbq_preprocess_info"),
                 QStringList{"NEW1|PK|32|TRBQ|PR1"});
        // One time for every date of the save.
        QCOMPARE(f.count("SELECT count(*) FROM pt_list a, wip_info b, tb_trbq_preprocess_info c WHERE a.pt_no = 'NEW1' "
                         "AND b.lot_no = a.pt_no AND c.qalot_no = a.pt_no AND a.pack_date = a.update_time "
                         "AND b.in_time = a.pack_date AND c.create_time = a.pack_date"),
                 1LL);
        // The window is ready for the next packing lot, and L1 is now a remnant.
        QCOMPARE(w.txtLot->text(), QString());
        // A one-row selection holds only its header.
        QCOMPARE(w.msfgSel->rows(), 1);
        loadLots(w);
        // Remnants come first, so L1's 5 (30 − 25) now leads. L3 is gone, since all 7 were packed.
        QCOMPARE(gridRows(w.MsfgInfo, {1, 3}), (QStringList{"L1|5", "L2|20"}));
    }

    // L2's 20 against 50 brings up the confirmation. Answering No stops the save before anything
    // is written.
    void answeringNoWritesNothing() {
        Fixture f;
        makePacking(f);
        OPT_PACK w;
        showActive(w);
        chooseL2AsNew1(w);
        f.prompt.answers.enqueue(ui::Answer::No);
        press(w.cmdSave);
        QCOMPARE(f.count("SELECT count(*) FROM pt_list WHERE pt_no = 'NEW1'"), 0LL);
    }

    // The quantities here are above 32767, the largest signed 16-bit value. They must pass through
    // the preset, the editor, the total and the remnant whole.
    void quantitiesBeyondSixteenBits() {
        Fixture f;
        makePacking(f);
        f.db.exec("UPDATE lot_info SET out_qty = 40000 WHERE lot_no = 'L1'");
        f.db.exec("UPDATE ltcc_master SET max_chips = 40000 WHERE ltcc_pn = 'PK'");
        OPT_PACK w;
        showActive(w);
        loadLots(w);
        QCOMPARE(w.txtQTY->text(), QStringLiteral("40000"));
        select(w, "L1");
        // 35000 of L1's 40000 are packed.
        setPacked(w, "L1", "35000");
        // L2 adds its default 20.
        select(w, "L2");
        typeAndLeave(w.txtLot, "BIG1", w.cboProj);
        f.prompt.clear();
        press(w.cmdSave);
        QCOMPARE(f.prompt.lastText(), QStringLiteral("This Packing Lot had been created successfully"));
        // 35000 + 20 = 35020 chips.
        QCOMPARE(f.column("SELECT chips_qty FROM pt_list WHERE pt_no = 'BIG1'"), QStringList{"35020"});
        // 40000 − 35000 leaves L1 a remnant of 5000.
        QCOMPARE(f.column("SELECT rest_qty FROM pt_unit WHERE lot_no = 'L1'"), QStringList{"5000"});
    }

    // A save that fails half-way keeps nothing, and the same number can be saved again.
    void failureHalfWayKeepsNothing() {
        Fixture f;
        makePacking(f);
        // L1 packs 10 of 30, so the save must insert a 20-chip remnant for L1. That insert is the
        // one forced to fail, after earlier writes of the same save.
        f.failOn("pt_unit", "INSERT", "ROW.lot_no = 'L1'");
        OPT_PACK w;
        showActive(w);
        loadLots(w);
        select(w, "L3");
        select(w, "L1");
        setPacked(w, "L1", "10");
        typeAndLeave(w.txtLot, "NEW1", w.cboProj);
        f.prompt.clear();
        press(w.cmdSave);
        // The database error text reaches the user, under the title "Information".
        QVERIFY(f.prompt.lastText().contains("forced failure"));
        QCOMPARE(f.prompt.messages.last().title, QStringLiteral("Information"));
        QCOMPARE(f.count("SELECT count(*) FROM pt_list WHERE pt_no = 'NEW1'"), 0LL);
        QCOMPARE(f.count("SELECT count(*) FROM pt_detail WHERE pt_no = 'NEW1'"), 0LL);
        // L3's remnant row is still there with 7, though packing it whole would remove it. The
        // partial save was undone.
        QCOMPARE(f.column("SELECT lot_no, rest_qty FROM pt_unit"), QStringList{"L3|7"});
        // No wip_info or hand-over row is left either.
        QCOMPARE(f.count("SELECT count(*) FROM wip_info"), 0LL);
        QCOMPARE(f.count("SELECT count(*) FROM tb_trbq_preprocess_info"), 0LL);

        // With the failure stopped, the same NEW1 saves again, so the failed attempt did not take
        // the number.
        f.stopFailing("pt_unit", "INSERT");
        f.prompt.clear();
        press(w.cmdSave);
        QCOMPARE(f.prompt.lastText(), QStringLiteral("This Packing Lot had been created successfully"));
        QCOMPARE(f.column("SELECT lot_no, chips_qty FROM pt_detail WHERE pt_no = 'NEW1' ORDER BY lot_no"),
                 (QStringList{"L1|10", "L3|7"}));
    }

    // Another workstation packed a listed lot after this one loaded it.
    void lotPackedMeanwhile_data() {
        QTest::addColumn<QString>("lot");
        QTest::newRow("completed lot") << "L1";
        QTest::newRow("remnant") << "L3";
    }
    // A packing lot OTHER is written after Load, so this window's list no longer matches the
    // database when Save is pressed.
    void lotPackedMeanwhile() {
        QFETCH(QString, lot);
        Fixture f;
        makePacking(f);
        OPT_PACK w;
        showActive(w);
        loadLots(w);
        select(w, lot);
        typeAndLeave(w.txtLot, "NEW1", w.cboProj);
        f.rows("pt_list", "pt_no, ltcc_pn, chips_qty", {{"OTHER", "PK", 1}});
        f.rows("pt_detail", "pt_no, lot_no, chips_qty", {{"OTHER", lot, 1}});
        // For the remnant case, L3's remnant also moves from 7 to 6 behind the window's back.
        f.db.exec("UPDATE pt_unit SET rest_qty = 6 WHERE lot_no = 'L3'");
        f.prompt.clear();
        press(w.cmdSave);
        // The message names the lot and asks for a fresh Load.
        QCOMPARE(f.prompt.lastText(), "The LTCC Lot No. " + lot + " has been packed meanwhile, please Load again");
        QCOMPARE(f.count("SELECT count(*) FROM pt_list WHERE pt_no = 'NEW1'"), 0LL);
        // L1 then has only OTHER's detail row. L3 has OLDPT's and OTHER's.
        QCOMPARE(f.count("SELECT count(*) FROM pt_detail WHERE lot_no = ?", {lot}), lot == "L1" ? 1LL : 2LL);
    }

    // Both workstations save: one stands, the other is told and writes nothing. The
    // other saves between this screen's confirmation and its save.
    void raceOnSave_data() {
        QTest::addColumn<QString>("number");  // the other's packing lot number
        QTest::addColumn<QString>("lot");     // the lot the other packs
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("packed");
        // The other workstation takes NEW1 itself for L1. Rows sort by pt_no, so NEW1 comes before
        // OLDPT.
        QTest::newRow("same number") << "NEW1"
                                     << "L1"
                                     << "Duplicate Packing Lot No." << QStringList{"NEW1|L1|30|OTHER", "OLDPT|L3|3|-"};
        // The other packs L2, which this window also selected, under its own number OTHER1.
        QTest::newRow("same lot") << "OTHER1"
                                  << "L2"
                                  << "The LTCC Lot No. L2 has been packed meanwhile, please Load again"
                                  << QStringList{"OLDPT|L3|3|-", "OTHER1|L2|20|OTHER"};
        // The other packs L3's whole remnant of 7, which this window also selected.
        QTest::newRow("same remnant") << "OTHER1"
                                      << "L3"
                                      << "The LTCC Lot No. L3 has been packed meanwhile, please Load again"
                                      << QStringList{"OLDPT|L3|3|-", "OTHER1|L3|7|OTHER"};
    }
    // This window selects L3 (7) and L2 (20), 27 chips against 50. Its save therefore stops at the
    // confirmation, and the callback has the other workstation save at that moment.
    void raceOnSave() {
        QFETCH(QString, number);
        QFETCH(QString, lot);
        QFETCH(QString, message);
        QFETCH(QStringList, packed);
        Fixture f;
        makePacking(f);
        OPT_PACK w;
        showActive(w);
        loadLots(w);
        select(w, "L3");
        select(w, "L2");
        typeAndLeave(w.txtLot, "NEW1", w.cboProj);

        OtherWorkstation ws(f.db);
        // onceOn runs the other save only on the first message containing "confirm to continue".
        f.prompt.onMessage = onceOn("confirm to continue", [&] {
            // Each lot's full amount is packed: 30 for L1, 20 for L2 and L3's remnant of 7.
            const qint64 goods = lot == "L1" ? 30 : lot == "L2" ? 20 : 7;
            // The lot entry's last flag is set only for L3, the lot that is a remnant.
            const shopfloor::common::PackingSave other{
                number, "PK", "PR1", "OTHER", goods, {{lot, goods, goods, lot == "L3"}}, false};
            QCOMPARE(int(shopfloor::common::savePackingLot(ws.shopFloor(), other).result),
                     int(shopfloor::common::PackingSaveResult::Saved));
        });
        f.prompt.clear();
        press(w.cmdSave);
        // Message 0 is the confirmation, and message 1 is the refusal.
        QCOMPARE(f.shown().value(1), message);
        QCOMPARE(f.column("SELECT pt_no, lot_no, chips_qty, update_user FROM pt_detail ORDER BY pt_no, lot_no"),
                 packed);
        // Nothing under ADMIN's name reaches pt_list, wip_info, pt_handover or the hand-over
        // table.
        QCOMPARE(f.count("SELECT count(*) FROM pt_list WHERE update_user = 'ADMIN'"), 0LL);
        QCOMPARE(f.count("SELECT count(*) FROM wip_info WHERE operator_id = 'ADMIN'"), 0LL);
        QCOMPARE(f.count("SELECT count(*) FROM pt_handover"), 0LL);
        QCOMPARE(f.count("SELECT count(*) FROM tb_trbq_preprocess_info"), 0LL);
    }

    // On a server both saves may pass their checks before either has written: the
    // number's key then decides, and the loser reads it in the screen's words.
    void numberTakenAtTheSameMoment() {
        // Both saves have passed their checks before either writes. pt_list's key on the number is
        // all that separates them.
        Fixture f;
        if (!f.db.isPostgres()) QSKIP("the embedded database lets one save begin at a time");
        if (f.db.withoutKeys()) QSKIP("only the key stops a writer that takes no lock, and this database has none");
        makePacking(f);
        OPT_PACK w;
        showActive(w);
        chooseL2AsNew1(w);
        f.prompt.clear();
        // The fixture writes OTHER's NEW1 row while this window's save waits on it.
        f.writeWhileWaitedFor("INSERT INTO pt_list (pt_no, ltcc_pn, update_user) VALUES ('NEW1', 'PK', 'OTHER')",
                              [&] { press(w.cmdSave); });
        QCOMPARE(f.shown(), (QStringList{"Total selected qty is not equal to the preset packing qty, confirm to "
                                         "continue?",
                                         "Duplicate Packing Lot No."}));
        // OTHER's NEW1 stands beside OLDPT, and no NEW1 row under ADMIN appears.
        QCOMPARE(f.column("SELECT pt_no, update_user FROM pt_list ORDER BY pt_no"),
                 (QStringList{"NEW1|OTHER", "OLDPT|-"}));
        QCOMPARE(f.count("SELECT count(*) FROM pt_detail WHERE pt_no = 'NEW1'"), 0LL);
        // L2's panel keeps its LZ status, so the refused save changed no lot.
        QCOMPARE(f.count("SELECT count(*) FROM lot_master WHERE lot_no = 'L2' AND status = 'LZ'"), 1LL);
    }

    // Two workstations save packing lots under one new number at the same moment, of one
    // packing part or of two: the second waits for the first, then is told, and writes
    // nothing, on a database without keys too.
    void sameNumberSavedAtTheSameMoment_data() {
        QTest::addColumn<QString>("part");  // the other's packing part
        QTest::newRow("same packing part") << "PK";
        QTest::newRow("another packing part") << "PK2";
    }
    // Unlike numberTakenAtTheSameMoment, this runs on databases without keys too. The second save
    // waits for the first rather than relying on a key.
    void sameNumberSavedAtTheSameMoment() {
        QFETCH(QString, part);
        Fixture f;
        if (!f.db.isPostgres()) QSKIP("the embedded database lets one save begin at a time");
        makePacking(f);
        OPT_PACK w;
        showActive(w);
        chooseL2AsNew1(w);
        f.prompt.clear();
        // other starts as LotTaken, so the comparison with Saved proves the other save ran and
        // succeeded.
        auto other = shopfloor::common::PackingSaveResult::LotTaken;
        whileAnotherSaves(
            f.db,
            [&](const db::Session& s) {
                // The other packs L1's 30 under NEW1, of the packing part given by the row.
                const shopfloor::common::PackingSave p{"NEW1", part, "PR1", "OTHER", 30, {{"L1", 30, 30, false}},
                                                       false};
                other = shopfloor::common::savePackingLot(s, p).result;
            },
            [&] { press(w.cmdSave); });
        QCOMPARE(int(other), int(shopfloor::common::PackingSaveResult::Saved));
        QCOMPARE(f.shown().value(1), QStringLiteral("Duplicate Packing Lot No."));
        // pt_list keeps the other's NEW1 under its own packing part.
        QCOMPARE(f.column("SELECT pt_no, ltcc_pn, update_user FROM pt_list ORDER BY pt_no"),
                 (QStringList{"NEW1|" + part + "|OTHER", "OLDPT|PK|-"}));
        QCOMPARE(f.column("SELECT pt_no, lot_no, update_user FROM pt_detail ORDER BY pt_no"),
                 (QStringList{"NEW1|L1|OTHER", "OLDPT|L3|-"}));
        // The single NEW1 wip_info row is the other's.
        QCOMPARE(f.count("SELECT count(*) FROM wip_info WHERE lot_no = 'NEW1'"), 1LL);
        // No hand-over row appears: the other save writes none here, and this window's save is
        // refused.
        QCOMPARE(f.count("SELECT count(*) FROM tb_trbq_preprocess_info"), 0LL);
    }

    // Without the incoming step's process row, which new packing lot numbers take turns
    // on, a packing lot is refused in words that name the row and how to add it again,
    // and nothing is written; the window keeps what was typed.
    void packingLotWithoutTheIncomingProcess() {
        Fixture f;
        makePacking(f);
        // The incoming row 00000 is removed before the window opens.
        f.db.exec("DELETE FROM proc_list WHERE proc_id = '00000'");
        OPT_PACK w;
        showActive(w);
        chooseL2AsNew1(w);
        f.prompt.clear();
        press(w.cmdSave);
        // The confirmation for 20 against 50 comes first, then the missing-row text.
        QCOMPARE(f.shown(), (QStringList{"Total selected qty is not equal to the preset packing qty, confirm to "
                                         "continue?",
                                         shopfloor::common::numberSeriesRowMissingText()}));
        // This refusal is shown with the Critical icon.
        QCOMPARE(f.prompt.messages.last().icon, ui::Icon::Critical);
        QCOMPARE(f.column("SELECT pt_no FROM pt_list"), QStringList{"OLDPT"});
        QCOMPARE(f.count("SELECT count(*) FROM pt_detail WHERE pt_no = 'NEW1'"), 0LL);
        QCOMPARE(f.count("SELECT count(*) FROM wip_info"), 0LL);
        QCOMPARE(f.count("SELECT count(*) FROM pt_handover"), 0LL);
        QCOMPARE(f.count("SELECT count(*) FROM lot_master WHERE lot_no = 'L2' AND status = 'LZ'"), 1LL);
        // The typed NEW1 stays in the box, so the save can be tried again once the row is back.
        QCOMPARE(w.txtLot->text(), QString("NEW1"));
    }

    // A database without the hand-over table (a factory database whose keys script has
    // not been run): the window says once which table is missing and what makes it, and
    // a save that needs it is refused in the same words, with nothing written.
    void withoutTheHandOverTable() {
        Fixture f;
        makePacking(f);
        // The table is dropped before the window opens, so the opening reports it.
        f.db.exec("DROP TABLE pt_handover");
        OPT_PACK w;
        showActive(w);
        const QString text = shopfloor::common::handOverTableMissingText(f.db.shopFloor());
        QVERIFY(text.startsWith("The table pt_handover is missing from this database."));
        // The advice ends differently on PostgreSQL and on the embedded database.
        QVERIFY(text.endsWith(f.db.isPostgres()
                                  ? "Run db/keys/postgresql.sql on the database, as the owner of its tables, to "
                                    "create it."
                                  : "start the program again."));
        QCOMPARE(f.shown(), QStringList{text});
        // Resend stays hidden, since no pending hand-over can be read.
        QVERIFY(!w.cmdResend->isVisible());
        chooseL2AsNew1(w);
        f.prompt.clear();
        press(w.cmdSave);
        // The save repeats the same text and stops before any write.
        QCOMPARE(f.shown(), QStringList{text});
        QCOMPARE(f.count("SELECT count(*) FROM pt_list WHERE pt_no = 'NEW1'"), 0LL);
        QCOMPARE(f.count("SELECT count(*) FROM lot_master WHERE lot_no = 'L2' AND status = 'LZ'"), 1LL);
        f.prompt.clear();
        // Leaving is allowed without a question, since no hand-over can be recorded as pending.
        QVERIFY(w.mayEndWithPendingHandOvers());
        QCOMPARE(f.shown(), QStringList());
    }

    // The PostgreSQL keys script makes the hand-over table where it is missing, with its
    // key, and changes nothing when it runs again.
    void keysScriptMakesTheHandOverTable() {
        Fixture f;
        if (!f.db.isPostgres()) QSKIP("the keys script is a server's");
        f.db.exec("DROP TABLE pt_handover");
        // The script recreates the dropped table.
        f.db.runKeysScript();
        const db::Session s = f.db.shopFloor();
        const shopfloor::common::HandOver h{"PT1", "PK", "PR1", at(2), 123456};
        shopfloor::common::insertPendingHandOver(s, h, "ADMIN");
        // Running the script a second time must keep the pending row.
        f.db.runKeysScript();
        const QList<shopfloor::common::HandOver> kept = shopfloor::common::pendingHandOvers(s);
        QCOMPARE(kept.size(), 1);
        QCOMPARE((QStringList{kept[0].ptNo, kept[0].packingPart, kept[0].project}), (QStringList{"PT1", "PK", "PR1"}));
        QCOMPARE(kept[0].time, at(2));
        QCOMPARE(kept[0].goods, 123456LL);
        // A second pending row for PT1 is refused by the table's key, even from another user.
        QVERIFY_THROWS_EXCEPTION(db::DbError, shopfloor::common::insertPendingHandOver(s, h, "OTHER"));
        // The refused insert leaves the first row, under ADMIN, as it was.
        QCOMPARE(f.column("SELECT update_user FROM pt_handover"), QStringList{"ADMIN"});
    }

    // Without the hand-over connection the packing lot is still saved, but no hand-over is written
    // or kept pending.
    void handOverSkippedWithoutItsConnection() {
        Fixture f;
        makePacking(f, false);
        OPT_PACK w;
        showActive(w);
        chooseL2AsNew1(w);
        f.prompt.clear();
        press(w.cmdSave);
        QCOMPARE(f.shown().last(), QStringLiteral("This Packing Lot had been created successfully"));
        QCOMPARE(f.count("SELECT count(*) FROM pt_list WHERE pt_no = 'NEW1'"), 1LL);
        QCOMPARE(f.count("SELECT count(*) FROM tb_trbq_preprocess_info"), 0LL);
        QVERIFY(!w.cmdResend->isVisible());
    }

    // The hand-over comes after the packing lot stands; a failed one is sent again
    // without packing anything twice.
    void failedHandOverIsSentAgain() {
        Fixture f;
        makePacking(f);
        f.failOn("tb_trbq_preprocess_info", "INSERT", "ROW.qalot_no = 'NEW1'");
        OPT_PACK w;
        showActive(w);
        chooseL2AsNew1(w);
        f.prompt.clear();
        press(w.cmdSave);
        // Three messages: the confirmation for 20 against 50, the success, then the hand-over
        // failure.
        QCOMPARE(f.shown().size(), 3);
        QCOMPARE(f.shown().at(1), QStringLiteral("This Packing Lot had been created successfully"));
        QVERIFY(f.shown().at(2).startsWith("The hand-over of Packing Lot NEW1 to the TRBQ database failed: "));
        QVERIFY(f.shown().at(2).contains("forced failure"));
        // The packing lot stands even though its hand-over failed.
        QCOMPARE(f.count("SELECT count(*) FROM pt_detail WHERE pt_no = 'NEW1'"), 1LL);
        QCOMPARE(f.count("SELECT count(*) FROM tb_trbq_preprocess_info"), 0LL);
        // NEW1 is the pending hand-over, which Resend offers.
        QCOMPARE(w.pendingHandOvers(), QStringList{"NEW1"});
        QVERIFY(w.cmdResend->isVisible());

        f.stopFailing("tb_trbq_preprocess_info", "INSERT");
        f.prompt.clear();
        press(w.cmdResend);
        QCOMPARE(f.shown(), QStringList{"The hand-over has been sent"});
        QCOMPARE(f.column("SELECT qalot_no, part_no, goods_qty, proj_code FROM tb_trbq_preprocess_info"),
                 QStringList{"NEW1|PK|20|PR1"});
        // Still one detail row: Resend sends the hand-over without packing again.
        QCOMPARE(f.count("SELECT count(*) FROM pt_detail WHERE pt_no = 'NEW1'"), 1LL);
        QVERIFY(!w.cmdResend->isVisible());
    }

    // The program is ended in the middle of the hand-over (it fails, and the window goes
    // without Exit): the next opening offers it again, and sends it.
    void unsentHandOverIsOfferedAtTheNextStart_data() {
        QTest::addColumn<bool>("sendNow");
        QTest::newRow("sent at the offer") << true;
        QTest::newRow("left for Resend") << false;
    }
    void unsentHandOverIsOfferedAtTheNextStart() {
        QFETCH(bool, sendNow);
        Fixture f;
        makePacking(f);
        f.failOn("tb_trbq_preprocess_info", "INSERT", "ROW.qalot_no = 'NEW1'");
        {
            // The window lives in this block, so it is destroyed at the block's end without Exit
            // being pressed.
            auto w = std::make_unique<OPT_PACK>();
            showActive(*w);
            loadLots(*w);
            select(*w, "L2");
            typeAndLeave(w->txtLot, "NEW1", w->cboProj);
            press(w->cmdSave);
            QVERIFY(f.prompt.lastText().startsWith("The hand-over of Packing Lot NEW1 to the TRBQ database failed"));
        }
        f.stopFailing("tb_trbq_preprocess_info", "INSERT");

        f.prompt.clear();
        // The queued answer replies to the offer made when the next window opens.
        f.prompt.answers.enqueue(sendNow ? ui::Answer::Yes : ui::Answer::No);
        OPT_PACK w;
        showActive(w);
        QCOMPARE(
            f.shown().value(0),
            QStringLiteral("The hand-over of Packing Lot NEW1 to the TRBQ database has not been sent. Send it now?"));
        // Answering No leaves the hand-over for Resend, which is pressed here.
        if (!sendNow) {
            QCOMPARE(f.shown().size(), 1);
            QVERIFY(w.cmdResend->isVisible());
            press(w.cmdResend);
        }
        QCOMPARE(f.shown().last(), QStringLiteral("The hand-over has been sent"));
        QCOMPARE(f.column("SELECT qalot_no, part_no, goods_qty, proj_code FROM tb_trbq_preprocess_info"),
                 QStringList{"NEW1|PK|20|PR1"});
        // Once sent, the pending row is removed from pt_handover.
        QCOMPARE(f.count("SELECT count(*) FROM pt_handover"), 0LL);
        QVERIFY(!w.cmdResend->isVisible());
        // Sent: the next opening offers nothing.
        f.prompt.clear();
        // A further window finds nothing pending, so it shows no message.
        OPT_PACK again;
        QCOMPARE(f.shown(), QStringList());
    }

    // With a hand-over unsent, leaving the window or the program asks first.
    void leavingWithAnUnsentHandOverAsks() {
        Fixture f;
        makePacking(f);
        // A pending hand-over for OLDPT exists before the window opens, so the opening offers it
        // first.
        f.rows("pt_handover", "pt_no, ltcc_pn, proj_id, chips_qty", {{"OLDPT", "PK", "PR1", 3}});
        f.prompt.answers.enqueue(ui::Answer::No);  // not now
        OPT_PACK w;
        showActive(w);
        const QString question = "The hand-over of Packing Lot OLDPT has not been sent. Exit anyway?";
        f.prompt.clear();
        // No to the exit question keeps the program from ending.
        f.prompt.answers.enqueue(ui::Answer::No);
        QVERIFY(!shell::mayEndProgram());
        QCOMPARE(f.shown(), QStringList{question});
        f.prompt.answers.enqueue(ui::Answer::No);
        // The same question on Exit, answered No, keeps the window open.
        press(w.cmdExit);
        QVERIFY(w.isVisible());
        f.prompt.clear();
        QVERIFY(shell::mayEndProgram());  // Yes
        QCOMPARE(f.shown(), QStringList{question});
        // What is left unsent stays recorded for the next opening.
        QCOMPARE(f.count("SELECT count(*) FROM pt_handover"), 1LL);
    }

    // Two workstations send one hand-over at the same moment: one row, and neither is
    // told of a failure.
    void handOverSentAtTheSameMoment() {
        Fixture f;
        if (!f.db.isPostgres()) QSKIP("the embedded database lets one save begin at a time");
        if (f.db.withoutKeys()) QSKIP("only the key stops a writer that takes no lock, and this database has none");
        makePacking(f);
        f.rows("pt_handover", "pt_no, ltcc_pn, proj_id, chips_qty", {{"OLDPT", "PK", "PR1", 3}});
        f.prompt.answers.enqueue(ui::Answer::No);  // not at the opening
        OPT_PACK w;
        showActive(w);
        f.prompt.clear();
        // The other workstation's hand-over row for OLDPT is written while Resend waits.
        f.writeWhileWaitedFor("INSERT INTO tb_trbq_preprocess_info (qalot_no, part_no, goods_qty, customer_name, "
                              "proj_code) VALUES ('OLDPT', 'PK', 3, 'TRBQ', 'PR1')",
                              [&] { press(w.cmdResend); });
        // The row already there counts as sent, so the user is told of success, not failure.
        QCOMPARE(f.shown(), QStringList{"The hand-over has been sent"});
        QCOMPARE(f.column("SELECT qalot_no, part_no, goods_qty, proj_code FROM tb_trbq_preprocess_info"),
                 QStringList{"OLDPT|PK|3|PR1"});
        // The pending row is cleared all the same.
        QCOMPARE(f.count("SELECT count(*) FROM pt_handover"), 0LL);
    }

    void exitClosesTheHandOverConnection() {
        Fixture f;
        makePacking(f);
        // The window is created on the heap because WA_DeleteOnClose deletes it when it closes.
        auto* w = new OPT_PACK;
        w->show();
        QVERIFY(Module::hasShopFloorConn());
        // The QPointer turns null once the window has been deleted.
        QPointer<OPT_PACK> guard(w);
        w->setAttribute(Qt::WA_DeleteOnClose);
        press(w->cmdExit);
        // Exit must close the hand-over connection it opened.
        QVERIFY(!Module::hasShopFloorConn());
        // Deletion on close goes through deleteLater, so the window may still exist here. It is
        // deleted only if the guard still points to it.
        if (guard) delete guard.data();
    }
};

// QTEST_MAIN builds the application and runs every private slot, with the _data slots feeding
// their rows. The moc include is needed because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestPack)
#include "test_pack.moc"
