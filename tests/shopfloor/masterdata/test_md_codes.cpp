// Process groups, processes, status codes and defect codes: check order and texts,
// duplicate and in-use refusals with one and several uses, the incoming step "00000",
// the process's group and type lists, and the defect window after a failed delete.

#include "MasterDataKit.h"
#include "shopfloor/common/Lots.h"
#include "shopfloor/masterdata/Mtc_Defect.h"
#include "shopfloor/masterdata/Mtc_PGRP.h"
#include "shopfloor/masterdata/Mtc_Process.h"
#include "shopfloor/masterdata/Mtc_Status.h"
#include "support/Drive.h"

using shopfloor::masterdata::Mtc_Defect;
using shopfloor::masterdata::Mtc_PGRP;
using shopfloor::masterdata::Mtc_Process;
using shopfloor::masterdata::Mtc_Status;

using namespace mdkit;

namespace {

// Route steps naming a process, one per part.
void routeSteps(Fixture& f, const QString& proc, int n) {
    // Each step gets its own part number PN1 to PNn, so n steps mean n distinct parts naming the
    // process; with n = 0 nothing is added.
    for (int i = 1; i <= n; ++i)
        f.rows("proc_seq", "ltcc_pn, sub_item, proc_seq, proc_id", {{QString("PN%1").arg(i), "S", 10, proc}});
}

// List index 0 of column 1 is grid row 1, so "G2" at index 1 gives row 2, and a key that is not
// listed gives 0.
int rowOf(QWidget* w, const QString& key) { return gridColumn(grid(w), 1).indexOf(key) + 1; }

}  // namespace

class TestCodes : public QObject {
    Q_OBJECT
private slots:
    void groupDelete_data();
    void groupDelete();
    void groupDuplicateIsRefusedByTheDatabase();
    void groupRemovedElsewhereIsNotReportedDeleted();

    void processSaveChecks_data();
    void processSaveChecks();
    void processNewTakesTheChosenRowsLists();
    void processEditKeepsTheGroup();
    void processTypeList();
    void processDelete_data();
    void processDelete();
    void incomingProcessAddedAgain();

    void statusChecks();
    void statusEditUsesTheListedCode();

    void defectLoaderMovesTheBar();
    void defectDelete_data();
    void defectDelete();
    void defectFailedDeleteReturnsToBrowse();
};

// ---- process groups ----

void TestCodes::groupDelete_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("refusal");
    // G1 holds two processes in standardRows, "00000" and P1, so the plural wording is expected.
    QTest::newRow("two processes") << "G1"
                                   << "This Process Group cannot be removed, 2 Process are in use [critical, CAUTION]";
    // G2 holds only P2, which gives the singular "Process is".
    QTest::newRow("one process") << "G2"
                                 << "This Process Group cannot be removed, 1 Process is in use [critical, CAUTION]";
    QTest::newRow("unused") << "G3"
                            << "";
}

// The Confirm question always comes first for groups; the in-use count is checked only after Yes.
// Either way the boxes end empty and the window is back in browse.
void TestCodes::groupDelete() {
    QFETCH(QString, group);
    QFETCH(QString, refusal);
    Fixture f;
    f.standardRows();
    auto w = open<Mtc_PGRP>();
    clickCell(grid(w.get()), rowOf(w.get(), group));
    press(w.get(), "cmdDelete");
    QStringList expected = {"Confirm to delete? [yes/no]"};
    if (!refusal.isEmpty()) expected << refusal;
    QCOMPARE(shown(f.prompt), expected);
    // An empty refusal means the group was deleted, so no row may remain; a refusal leaves exactly
    // one.
    QCOMPARE(f.count("SELECT count(*) FROM proc_group WHERE proc_group = ?", {group}), refusal.isEmpty() ? 0 : 1);
    QCOMPARE(box(w.get(), "txtID")->text(), QString());
    QCOMPARE(box(w.get(), "txtDesc")->text(), QString());
    QVERIFY(!child<QWidget>(w.get(), "cmdSave")->isEnabled());
}

void TestCodes::groupDuplicateIsRefusedByTheDatabase() {
    Fixture f;
    f.standardRows();
    auto w = open<Mtc_PGRP>();
    press(w.get(), "cmdNew");
    // Lower-case "g2" collides with the existing G2. The window makes no check of its own, so the
    // save reaches the database, whose refusal is the only message.
    type(box(w.get(), "txtID"), "g2");
    press(w.get(), "cmdSave");
    QCOMPARE(f.prompt.messages.size(), 1);
    QCOMPARE(f.prompt.messages[0].icon, ui::Icon::Exclamation);
    QCOMPARE(f.prompt.messages[0].title, QString("Information"));
    QVERIFY(!child<QWidget>(w.get(), "cmdSave")->isEnabled());  // reloaded: browse
    // The refused insert leaves G2's description as standardRows stored it.
    QCOMPARE(f.column("SELECT group_desc FROM proc_group WHERE proc_group = 'G2'"), QStringList{"Group two"});
}

// A delete whose row another workstation removed meanwhile says so and reloads.
void TestCodes::groupRemovedElsewhereIsNotReportedDeleted() {
    Fixture f;
    f.standardRows();
    auto w = open<Mtc_PGRP>();
    clickCell(grid(w.get()), rowOf(w.get(), "G3"));
    // The row is removed directly in the database after it was chosen, so the window still shows
    // G3 when Delete is pressed.
    f.db.exec("DELETE FROM proc_group WHERE proc_group = 'G3'");
    press(w.get(), "cmdDelete");
    QCOMPARE(shown(f.prompt),
             (QStringList{"Confirm to delete? [yes/no]",
                          "Nothing was deleted: the row is no longer there. Another workstation "
                          "may have deleted it meanwhile; the list has been reloaded. [exclamation]"}));
    // The reload drops G3 from the list.
    QCOMPARE(gridColumn(grid(w.get()), 1), (QStringList{"G1", "G2"}));
    QVERIFY(!child<QWidget>(w.get(), "cmdSave")->isEnabled());
}

// ---- processes ----

void TestCodes::processSaveChecks_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("empty id") << "  "
                              << "G1"
                              << "Please enter the Process ID [info, Information]"
                              << "txtID";
    // The id " p1 " is trimmed and upper-cased to P1 before the duplicate check, and that check
    // runs before the group check: the group is left empty, yet the duplicate message is the one
    // shown.
    QTest::newRow("existing id, before the group") << " p1 "
                                                   << ""
                                                   << "This Process ID 'P1' is already exist..."
                                                   << "txtID";
    QTest::newRow("no group") << "p9"
                              << ""
                              << "Please choose the Process Group [info, Information]"
                              << "cboGroup";
}

void TestCodes::processSaveChecks() {
    QFETCH(QString, id);
    QFETCH(QString, group);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Fixture f;
    f.standardRows();
    auto w = open<Mtc_Process>();
    // The window must be active, or QApplication::focusWidget() could not report which box the
    // refusal focused.
    w->activateWindow();
    press(w.get(), "cmdNew");
    type(box(w.get(), "txtID"), id);
    if (!group.isEmpty()) QVERIFY(support::pick(combo(w.get(), "cboGroup"), group));
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList{message});
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // A refused save writes nothing, so proc_list keeps its three rows and the window stays in
    // edit mode.
    QCOMPARE(f.count("SELECT count(*) FROM proc_list"), 3);
    QVERIFY(child<QWidget>(w.get(), "cmdSave")->isEnabled());
}

// New starts from the chosen row's group and type and clears only the id.
void TestCodes::processNewTakesTheChosenRowsLists() {
    Fixture f;
    f.standardRows();
    auto w = open<Mtc_Process>();
    // No row is chosen when the window opens, so the group list has no current entry.
    QCOMPARE(combo(w.get(), "cboGroup")->currentIndex(), -1);
    clickCell(grid(w.get()), rowOf(w.get(), "P2"));
    press(w.get(), "cmdNew");
    QCOMPARE(combo(w.get(), "cboGroup")->currentText(), QString("G2"));
    QCOMPARE(combo(w.get(), "cboType")->currentText(), QString("SN"));
    QCOMPARE(box(w.get(), "txtID")->text(), QString());

    // The empty type entry stores no type; the new step lists with its group.
    type(box(w.get(), "txtID"), "p0");
    QVERIFY(support::pick(combo(w.get(), "cboGroup"), "G1"));
    QVERIFY(pick(combo(w.get(), "cboType"), ""));  // the empty entry: no type
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList());
    // The blank type entry is stored as NULL, not as an empty string, and "p0" is stored
    // upper-cased.
    QVERIFY(f.db.scalar("SELECT proc_type FROM proc_list WHERE proc_id = 'P0'").isNull());
    // P0 sorts between "00000" and P1 once the list reloads.
    QCOMPARE(gridColumn(grid(w.get()), 1), (QStringList{"00000", "P0", "P1", "P2"}));
}

void TestCodes::processEditKeepsTheGroup() {
    Fixture f;
    f.standardRows();
    auto w = open<Mtc_Process>();
    clickCell(grid(w.get()), rowOf(w.get(), "P2"));
    press(w.get(), "cmdEdit");
    // Edit locks the group but leaves the type open, so only the description and type can change.
    QVERIFY(!combo(w.get(), "cboGroup")->isEnabled());
    QVERIFY(combo(w.get(), "cboType")->isEnabled());
    QVERIFY(pick(combo(w.get(), "cboType"), ""));  // the empty entry: no type
    retype(box(w.get(), "txtDesc"), "Laser");
    press(w.get(), "cmdSave");
    const db::Recordset rs =
        f.db.personnel().query("SELECT proc_desc, proc_group, proc_type FROM proc_list WHERE proc_id = 'P2'");
    QCOMPARE(rs.textAt(0, 0), QString("Laser"));
    QCOMPARE(rs.textAt(0, 1), QString("G2"));
    QVERIFY(rs.at(0, 2).isNull());
    // After the save the selection stays on P2's row, the third row.
    QCOMPARE(grid(w.get())->rowSel(), 3);
}

void TestCodes::processTypeList() {
    Fixture f;
    f.standardRows();
    // A status added with no update columns still appears in the type list.
    f.rows("status_list", "status, status_desc", {{"PP", "Packing"}});
    auto w = open<Mtc_Process>();
    // Never the lot statuses; the empty entry first.
    QCOMPARE(items(combo(w.get(), "cboType")), (QStringList{"", "PP", "SN"}));
    QCOMPARE(items(combo(w.get(), "cboGroup")), (QStringList{"G1", "G2", "G3"}));
}

void TestCodes::processDelete_data() {
    QTest::addColumn<QString>("proc");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QStringList>("messages");
    // Processes report the parts using them at once, with no Confirm question first, unlike
    // groups.
    QTest::newRow("one step") << "P1" << 1
                              << QStringList{
                                     "This Process ID cannot be removed, 1 Part No. is in use [critical, CAUTION]"};
    QTest::newRow("three steps") << "P1" << 3
                                 << QStringList{
                                        "This Process ID cannot be removed, 3 Part No. are in use [critical, CAUTION]"};
    // The incoming step "00000" that a part routes through gets the usual count message.
    QTest::newRow("incoming, routed")
        << "00000" << 1 << QStringList{"This Process ID cannot be removed, 1 Part No. is in use [critical, CAUTION]"};
    // Even with no routing steps, "00000" is refused, and the message carries no count.
    QTest::newRow("incoming") << "00000" << 0 << QStringList{"This Process ID cannot be removed [critical, CAUTION]"};
    // P2 is routed nowhere, so it is deleted after Yes with no message of success.
    QTest::newRow("unused") << "P2" << 0 << QStringList{"Confirm to delete? [yes/no]"};
}

void TestCodes::processDelete() {
    QFETCH(QString, proc);
    QFETCH(int, steps);
    QFETCH(QStringList, messages);
    Fixture f;
    f.standardRows();
    routeSteps(f, proc, steps);
    auto w = open<Mtc_Process>();
    clickCell(grid(w.get()), rowOf(w.get(), proc));
    press(w.get(), "cmdDelete");
    QCOMPARE(shown(f.prompt), messages);
    // Only a delete begins with the Confirm question; each refusal here is a single message.
    const bool deleted = messages.first().startsWith("Confirm");
    QCOMPARE(f.count("SELECT count(*) FROM proc_list WHERE proc_id = ?", {proc}), deleted ? 0 : 1);
    QVERIFY(!child<QWidget>(w.get(), "cmdSave")->isEnabled());
    // P2 was the third and last row; with two rows left, the selection moves to row 2.
    if (deleted) QCOMPARE(grid(w.get())->rowSel(), 2);  // the last row now
}

// A database whose incoming step's row is missing gets it back through the window, as
// the saves of new numbers that need it tell the user; they then find it again.
void TestCodes::incomingProcessAddedAgain() {
    Fixture f;
    f.standardRows();
    f.db.exec("DELETE FROM proc_list WHERE proc_id = '00000'");
    // The number-series lock fails while the "00000" row is missing.
    QVERIFY(!shopfloor::common::lockNumberSeries(f.db.shopFloor()));
    auto w = open<Mtc_Process>();
    press(w.get(), "cmdNew");
    type(box(w.get(), "txtID"), "00000");
    type(box(w.get(), "txtDesc"), "INCOMING");
    QVERIFY(pick(combo(w.get(), "cboGroup"), "G1"));
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList());
    QCOMPARE(f.column("SELECT proc_desc FROM proc_list WHERE proc_id = '00000'"), QStringList{"INCOMING"});
    // Once the window has added "00000" again, the same lock succeeds.
    QVERIFY(shopfloor::common::lockNumberSeries(f.db.shopFloor()));
}

// ---- status codes ----

void TestCodes::statusChecks() {
    Fixture f;
    f.standardRows();
    auto w = open<Mtc_Status>();
    w->activateWindow();
    // The status window has no Delete button at all, so child returns null.
    QVERIFY(!child<QWidget>(w.get(), "cmdDelete"));
    press(w.get(), "cmdNew");
    // A blank id gives the first message, "Please enter the Status ID".
    type(box(w.get(), "txtID"), "  ");
    press(w.get(), "cmdSave");
    box(w.get(), "txtID")->clear();
    type(box(w.get(), "txtID"), " lp");
    // The box upper-cases as the user types but keeps the leading blank; the duplicate message
    // quotes the trimmed "LP".
    QCOMPARE(box(w.get(), "txtID")->text(), QString(" LP"));
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), (QStringList{"Please enter the Status ID [info, Information]",
                                           "This Status ID 'LP' is already exist..."}));
    QCOMPARE(QApplication::focusWidget(), box(w.get(), "txtID"));
    // Both refusals leave the four standard statuses untouched.
    QCOMPARE(f.count("SELECT count(*) FROM status_list"), 4);
}

void TestCodes::statusEditUsesTheListedCode() {
    Fixture f;
    // "QA " and "QA" are separate rows. Without standardRows these are the only statuses.
    f.rows("status_list", "status, status_desc", {{"QA ", "Listed with a blank"}, {"QA", "Other"}});
    auto w = open<Mtc_Status>();
    clickCell(grid(w.get()), rowOf(w.get(), "QA "));
    press(w.get(), "cmdEdit");
    QVERIFY(!box(w.get(), "txtID")->isEnabled());
    box(w.get(), "txtDesc")->clear();  // an empty name is saved
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList());
    // The edit reaches only the row with the trailing blank, and the emptied description is stored
    // as NULL.
    QVERIFY(f.db.scalar("SELECT status_desc FROM status_list WHERE status = 'QA '").isNull());
    // The row without the blank keeps its description.
    QCOMPARE(f.column("SELECT status_desc FROM status_list WHERE status = 'QA'"), QStringList{"Other"});
}

// ---- defect codes ----

void TestCodes::defectLoaderMovesTheBar() {
    Fixture f;
    f.standardRows();
    // The bar is given a maximum of 99 first, so the checks below prove that loading the window
    // reset it.
    shell::ProgressStart(99);
    auto w = open<Mtc_Defect>();
    QVERIFY(!shell::progressVisible());
    // Three defect codes give a maximum of 3, and the bar ends full and hidden.
    QCOMPARE(shell::progressMaximum(), 3);
    QCOMPARE(shell::progressValue(), 3);
}

void TestCodes::defectDelete_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("messages");
    // D1: five chip positions of one panel; D2: two panels and a remark;
    // D3: remarks only (one or two); D4: unused.
    QTest::newRow("one panel") << "D1"
                               << QStringList{
                                      "This Defect code cannot be removed, 1 Panel is in use [critical, CAUTION]"};
    // D2 has two distinct panels (PNL3 appears twice) and also one remark; only the panel count is
    // reported.
    QTest::newRow("panels before remarks")
        << "D2" << QStringList{"This Defect code cannot be removed, 2 Panels are in use [critical, CAUTION]"};
    QTest::newRow("one remark") << "D3"
                                << QStringList{
                                       "This Defect code cannot be removed, 1 Remark is in use [critical, CAUTION]"};
    // D5 has two remarks, R3 and R4, and the wording keeps "Remark" in the singular.
    QTest::newRow("two remarks") << "D5"
                                 << QStringList{
                                        "This Defect code cannot be removed, 2 Remark are in use [critical, CAUTION]"};
    QTest::newRow("unused") << "D4" << QStringList{"Confirm to delete? [yes/no]"};
}

void TestCodes::defectDelete() {
    QFETCH(QString, code);
    QFETCH(QStringList, messages);
    Fixture f;
    f.standardRows();
    f.rows("defect_code", "defect_id, defect_desc", {{"D4", "Open"}, {"D5", "Shift"}});
    // PNL1 is listed at five map positions with D1, yet it counts as 1 panel because panels are
    // counted once each.
    for (int map = 1; map <= 5; ++map) f.rows("panel_info", "panel_no, map_id, defect_id", {{"PNL1", map, "D1"}});
    f.rows("panel_info", "panel_no, map_id, defect_id", {{"PNL2", 1, "D2"}, {"PNL3", 1, "D2"}, {"PNL3", 2, "D2"}});
    // R2 names D3 twice, which still counts as one remark. The column name defeat_id is the
    // table's own.
    f.rows("remark_detail", "rmk_id, defeat_id",
           {{"R1", "D2"}, {"R2", "D3"}, {"R2", "D3"}, {"R3", "D5"}, {"R4", "D5"}});
    auto w = open<Mtc_Defect>();
    const int row = rowOf(w.get(), code);
    clickCell(grid(w.get()), row);
    press(w.get(), "cmdDelete");
    QCOMPARE(shown(f.prompt), messages);
    const bool deleted = messages.first().startsWith("Confirm");
    QCOMPARE(f.count("SELECT count(*) FROM defect_code WHERE defect_id = ?", {code}), deleted ? 0 : 1);
    QVERIFY(!child<QWidget>(w.get(), "cmdSave")->isEnabled());
    // The selection keeps its row number whether or not the row was deleted; after a delete it
    // lands on the code that followed.
    QCOMPARE(grid(w.get())->rowSel(), row);  // the same row number, now the next code
    QCOMPARE(box(w.get(), "txtID")->text(), deleted ? QString() : code);
}

void TestCodes::defectFailedDeleteReturnsToBrowse() {
    Fixture f;
    f.standardRows();
    // The database refuses the delete of D1, which is the first grid row.
    f.failOn("defect_code", "DELETE", "defect_id", "D1");
    auto w = open<Mtc_Defect>();
    clickCell(grid(w.get()), 1);
    press(w.get(), "cmdDelete");
    // The first message is the Confirm question, and the second is the database's refusal.
    QCOMPARE(f.prompt.messages.size(), 2);
    QCOMPARE(f.prompt.messages[1].icon, ui::Icon::Exclamation);

    // Save is not left armed in "Del": choosing another row cannot delete it unchecked.
    QCOMPARE(enabledOf(w.get(), {"cmdNew", "cmdEdit", "cmdDelete", "cmdSave", "cmdCancel", "msfgDefect"}),
             QString("cmdNew cmdEdit cmdDelete msfgDefect"));
    // D2 is now in use, so an unchecked delete through Save would remove a code that is still
    // used.
    f.rows("panel_info", "panel_no, map_id, defect_id", {{"PNL1", 1, "D2"}});
    clickCell(grid(w.get()), 2);
    // Save is disabled in browse, so pressing it must not delete D2.
    press(w.get(), "cmdSave");
    // All three standard defect codes remain.
    QCOMPARE(f.count("SELECT count(*) FROM defect_code"), 3);
}

QTEST_MAIN(TestCodes)
#include "test_md_codes.moc"
