// Production lines, machines and data terminals: their checks in order, duplicate and
// in-use refusals (one and several uses), the delete variants and what a failed
// statement leaves.

#include "MasterDataKit.h"
#include "shopfloor/masterdata/Mtc_DT200.h"
#include "shopfloor/masterdata/Mtc_Line.h"
#include "shopfloor/masterdata/Mtc_Machine.h"

using shopfloor::masterdata::Mtc_DT200;
using shopfloor::masterdata::Mtc_Line;
using shopfloor::masterdata::Mtc_Machine;

using namespace mdkit;

namespace {

// Usage rows: which machine and gateway serve a process, under an operator.
void use(Fixture& f, const QString& proc, const QString& machine, const QString& op, const QString& gateway) {
    // One equip_list row; in-use counts come from how many distinct processes these rows give a
    // machine or gateway.
    f.rows("equip_list", "proc_id, mc_id, operator, gw21_ip", {{proc, machine, op, gateway}});
}

// Database failures show this form of message in these tests: an exclamation icon, the title
// "Information", and text ending in " ...".
bool isErrorBox(const RecordedMessage& m) {
    return m.icon == ui::Icon::Exclamation && m.title == "Information" && m.text.endsWith(" ...");
}

}  // namespace

class TestEquipment : public QObject {
    Q_OBJECT
private slots:
    void lineSaveChecksAndDuplicate();
    void lineEditWorksOnTheChosenRow();
    void lineDeleteInUse_data();
    void lineDeleteInUse();
    void lineDeleteWithEmptyBoxesDeletesNothing();

    void machineSaveChecks_data();
    void machineSaveChecks();
    void machineNewAndEdit();
    void machineDelete_data();
    void machineDelete();

    void terminalChecksAndDuplicate();
    void terminalsByAddressThenNode();
    void terminalEditUsesTheListedAddress();
    void terminalDeleteInUse_data();
    void terminalDeleteInUse();
    void terminalFailedSaveKeepsTheEntry();
};

// ---- lines ----

void TestEquipment::lineSaveChecksAndDuplicate() {
    // Lines are refused for a blank id before anything reaches the database; the window stays in
    // edit mode.
    Fixture f;
    f.standardRows();
    auto w = open<Mtc_Line>();
    press(w.get(), "cmdNew");
    type(box(w.get(), "txtID"), "   ");
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList{"Please enter the Line ID [info, Information]"});
    QVERIFY(child<QWidget>(w.get(), "cmdSave")->isEnabled());

    // No duplicate check here: the table's key refuses, the list reloads.
    f.prompt.clear();
    box(w.get(), "txtID")->clear();
    // "l1" collides with L1, and only the database's key refuses it.
    type(box(w.get(), "txtID"), "l1");
    type(box(w.get(), "txtDesc"), "Again");
    press(w.get(), "cmdSave");
    QCOMPARE(f.prompt.messages.size(), 1);
    QVERIFY2(isErrorBox(f.prompt.messages[0]), qPrintable(describe(f.prompt.messages[0])));
    // After the database refusal the list reloads and the window returns to browse, with the grid
    // enabled.
    QVERIFY(!child<QWidget>(w.get(), "cmdSave")->isEnabled());
    QVERIFY(grid(w.get())->isEnabled());
    QCOMPARE(f.column("SELECT line_desc FROM line_master WHERE line_id = 'L1'"), QStringList{"Line one"});
}

void TestEquipment::lineEditWorksOnTheChosenRow() {
    Fixture f;
    f.standardRows();
    auto w = open<Mtc_Line>();
    // With no row chosen, Edit does not enter edit mode, so Save stays disabled.
    press(w.get(), "cmdEdit");  // nothing chosen yet: the boxes are empty
    QVERIFY(!child<QWidget>(w.get(), "cmdSave")->isEnabled());
    clickCell(grid(w.get()), 2);
    QCOMPARE(box(w.get(), "txtID")->text(), QString("L2"));
    press(w.get(), "cmdEdit");
    QVERIFY(!box(w.get(), "txtID")->isEnabled());
    retype(box(w.get(), "txtDesc"), " Line 2 ");
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList());
    // The line description is stored exactly as typed, blanks included; machine descriptions below
    // are trimmed.
    QCOMPARE(f.column("SELECT line_desc FROM line_master WHERE line_id = 'L2'"), QStringList{" Line 2 "});
    // A successful save empties the boxes.
    QCOMPARE(box(w.get(), "txtID")->text(), QString());
    QCOMPARE(gridColumn(grid(w.get()), 2), (QStringList{"Line one", " Line 2 ", "Line three"}));
}

void TestEquipment::lineDeleteInUse_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("refusal");
    // Row 1 is L1, which holds M1 and M2 in standardRows.
    QTest::newRow("two machines") << 1
                                  << "This Production Line cannot be removed, 2 machine are in use [critical, CAUTION]";
    // Row 2 is L2, which holds only M3; row 3 is L3, which no machine uses.
    QTest::newRow("one machine") << 2
                                 << "This Production Line cannot be removed, 1 machine is in use [critical, CAUTION]";
    QTest::newRow("unused") << 3 << "";
}

void TestEquipment::lineDeleteInUse() {
    QFETCH(int, row);
    QFETCH(QString, refusal);
    Fixture f;
    f.standardRows();
    auto w = open<Mtc_Line>();
    clickCell(grid(w.get()), row);
    // The id is read before Delete, because every outcome empties the boxes.
    const QString id = box(w.get(), "txtID")->text();
    press(w.get(), "cmdDelete");
    QStringList expected = {"Confirm to delete? [yes/no]"};
    if (!refusal.isEmpty()) expected << refusal;
    QCOMPARE(shown(f.prompt), expected);
    QCOMPARE(f.count("SELECT count(*) FROM line_master WHERE line_id = ?", {id}), refusal.isEmpty() ? 0 : 1);
    QCOMPARE(box(w.get(), "txtID")->text(), QString());
    QVERIFY(!child<QWidget>(w.get(), "cmdSave")->isEnabled());
    QVERIFY(grid(w.get())->isEnabled());
}

void TestEquipment::lineDeleteWithEmptyBoxesDeletesNothing() {
    Fixture f;
    f.standardRows();
    auto w = open<Mtc_Line>();
    // With nothing chosen, Delete still asks the question but removes no line.
    press(w.get(), "cmdDelete");
    QCOMPARE(shown(f.prompt), QStringList{"Confirm to delete? [yes/no]"});
    QCOMPARE(f.count("SELECT count(*) FROM line_master"), 3);
    // The grid keeps four rows for the three lines: data rows start at 1, as in rowOf.
    QCOMPARE(grid(w.get())->rows(), 4);
}

// ---- machines ----

void TestEquipment::machineSaveChecks_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("focus");
    // This message has no icon suffix in the record, unlike the other refusals.
    QTest::newRow("no id, no line") << " "
                                    << "" << true << QStringList{"Please enter the Machine ID"} << "txtID";
    // A missing line is reported before the Confirm question, and focus moves to the line list.
    QTest::newRow("no line before the question")
        << "m9"
        << "" << true << QStringList{"Please choose the Production Line [info, Information]"} << "cboLine";
    // The duplicate check runs only after Yes, and "m1" is quoted as M1.
    QTest::newRow("duplicate after the question")
        << "m1"
        << "L2" << true << QStringList{"Confirm to Save? [yes/no]", "This Machine 'M1' is already exist..."} << "txtID";
    // Answering No to the question saves nothing and keeps the window in edit mode.
    QTest::newRow("No keeps the entry") << "m9"
                                        << "L2" << false << QStringList{"Confirm to Save? [yes/no]"} << "";
}

void TestEquipment::machineSaveChecks() {
    QFETCH(QString, id);
    QFETCH(QString, line);
    QFETCH(bool, yes);
    QFETCH(QStringList, messages);
    QFETCH(QString, focus);
    Fixture f;
    f.standardRows();
    auto w = open<Mtc_Machine>();
    w->activateWindow();
    press(w.get(), "cmdNew");
    combo(w.get(), "cboLine")->setCurrentIndex(-1);  // no line: the list has no empty entry to pick
    type(box(w.get(), "txtID"), id);
    if (!line.isEmpty()) QVERIFY(support::pick(combo(w.get(), "cboLine"), line));
    if (!yes) f.prompt.answers.enqueue(ui::Answer::No);
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), messages);
    QCOMPARE(f.count("SELECT count(*) FROM mc_master"), 3);
    QVERIFY(child<QWidget>(w.get(), "cmdSave")->isEnabled());
    // The id box shows the typed text upper-cased; " " stays " ", and "m9" becomes "M9".
    QCOMPARE(box(w.get(), "txtID")->text(), id.toUpper());
    // The "No keeps the entry" row leaves focus unchecked.
    if (!focus.isEmpty()) QCOMPARE(QApplication::focusWidget()->objectName(), focus);
}

void TestEquipment::machineNewAndEdit() {
    Fixture f;
    f.standardRows();
    auto w = open<Mtc_Machine>();
    // Edit copies the row itself (a double click runs it); the line can change.
    doubleClickCell(grid(w.get()), 3);
    QCOMPARE(box(w.get(), "txtID")->text(), QString("M3"));
    QCOMPARE(combo(w.get(), "cboLine")->currentText(), QString("L2"));
    QVERIFY(support::pick(combo(w.get(), "cboLine"), "L3"));
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt),
             (QStringList{"Confirm to Save? [yes/no]", "Machine M3 information had been updaed successfully..."}));
    QCOMPARE(f.column("SELECT line_id FROM mc_master WHERE mc_id = 'M3'"), QStringList{"L3"});
    // The edited machine stays selected in row 3.
    QCOMPARE(grid(w.get())->rowSel(), 3);

    // New keeps the line the list shows.
    f.prompt.clear();
    press(w.get(), "cmdNew");
    // The line from the last edit, L3, is kept for the new machine.
    QCOMPARE(combo(w.get(), "cboLine")->currentText(), QString("L3"));
    type(box(w.get(), "txtID"), "m9");
    type(box(w.get(), "txtDesc"), " Press ");
    press(w.get(), "cmdSave");
    QCOMPARE(f.prompt.lastText(), QString("Machine M9 information had been updaed successfully..."));
    const db::Recordset rs =
        f.db.personnel().query("SELECT mc_desc, line_id, update_user FROM mc_master WHERE mc_id = 'M9'");
    // " Press " is stored trimmed, and update_user comes from the logged-in ADMIN.
    QCOMPARE(rs.textAt(0, 0), QString("Press"));
    QCOMPARE(rs.textAt(0, 1), QString("L3"));
    QCOMPARE(rs.textAt(0, 2), QString("ADMIN"));
}

void TestEquipment::machineDelete_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("rowAfter");
    // M1 serves one process under two operators; M2 serves two processes.
    QTest::newRow("one process")
        << 1 << QStringList{"This Machine cannot be removed, 1 Process is linked... [critical, CAUTION]"} << 1;
    QTest::newRow("two processes")
        << 2 << QStringList{"This Machine cannot be removed, 2 Process are linked... [critical, CAUTION]"} << 2;
    // M3 has no usage rows. It was the last of three rows, so after the delete the selection moves
    // to row 2.
    QTest::newRow("unused, last row") << 3
                                      << QStringList{"Confirm to delete? [yes/no]",
                                                     "Machine M3 had been deleted successfully..."}
                                      << 2;
}

void TestEquipment::machineDelete() {
    QFETCH(int, row);
    QFETCH(QStringList, messages);
    QFETCH(int, rowAfter);
    Fixture f;
    f.standardRows();
    use(f, "P1", "M1", "OP1", "10.0.0.1");
    use(f, "P1", "M1", "OP2", "10.0.0.1");
    use(f, "P1", "M2", "OP1", "10.0.0.2");
    use(f, "P2", "M2", "OP1", "10.0.0.2");
    auto w = open<Mtc_Machine>();
    clickCell(grid(w.get()), row);
    press(w.get(), "cmdDelete");
    QCOMPARE(shown(f.prompt), messages);
    // A single message means a refusal, leaving three machines; two messages mean a delete.
    QCOMPARE(f.count("SELECT count(*) FROM mc_master"), messages.size() == 1 ? 3 : 2);
    QCOMPARE(grid(w.get())->rowSel(), rowAfter);
    QVERIFY(!child<QWidget>(w.get(), "cmdSave")->isEnabled());
}

// ---- data terminals ----

void TestEquipment::terminalChecksAndDuplicate() {
    Fixture f;
    f.standardRows();
    auto w = open<Mtc_DT200>();
    w->activateWindow();
    press(w.get(), "cmdNew");
    // Save with the box still empty gives the first message.
    press(w.get(), "cmdSave");
    type(box(w.get(), "txtIP"), " 10.0.0.2");
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), (QStringList{"Please enter the Data terminal [info, Information]",
                                           "This Data terminal '10.0.0.2' is already exist..."}));
    QCOMPARE(QApplication::focusWidget(), box(w.get(), "txtIP"));
    QCOMPARE(f.count("SELECT count(*) FROM dt200_info"), 3);
}

// A factory database without the key on the address may hold several nodes behind one
// gateway: they are listed by address, then node id, whatever order they were added in.
void TestEquipment::terminalsByAddressThenNode() {
    Fixture f;
    // The table is rebuilt without a key on gw21_ip, so one address can hold several node ids.
    f.db.conn().executeScript("DROP TABLE dt200_info;\n"
                              "CREATE TABLE dt200_info (\n  gw21_ip VARCHAR(15) NOT NULL,\n  dt200_id VARCHAR(10),\n"
                              "  dt200_desc VARCHAR(30),\n  update_user VARCHAR(8),\n  update_time DATETIME\n);\n");
    // Rows go in out of order; the node ids are single digits, so text order and numeric order
    // agree here.
    f.rows(
        "dt200_info", "gw21_ip, dt200_id, dt200_desc",
        {{"10.0.0.2", "7", "Second"}, {"10.0.0.1", "9", "Far"}, {"10.0.0.1", "3", "Near"}, {"10.0.0.1", "5", "Mid"}});
    auto w = open<Mtc_DT200>();
    QCOMPARE(gridColumn(grid(w.get()), 3), (QStringList{"Near", "Mid", "Far", "Second"}));
}

void TestEquipment::terminalEditUsesTheListedAddress() {
    Fixture f;
    // An address stored with a trailing blank is found as listed.
    f.rows("dt200_info", "gw21_ip, dt200_id, dt200_desc", {{"10.0.0.9 ", "9", "Old"}, {"10.0.0.9", "8", "Other"}});
    auto w = open<Mtc_DT200>();
    const int row = gridColumn(grid(w.get()), 1).indexOf("10.0.0.9 ") + 1;
    // The row exists, so indexOf did not return -1.
    QVERIFY(row > 0);
    clickCell(grid(w.get()), row);
    press(w.get(), "cmdEdit");
    QCOMPARE(box(w.get(), "txtDesc")->text(), QString("Old"));
    retype(box(w.get(), "txtDesc"), "New");
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList());
    QCOMPARE(f.column("SELECT dt200_desc FROM dt200_info ORDER BY dt200_id"), (QStringList{"Other", "New"}));
}

void TestEquipment::terminalDeleteInUse_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("one process")
        << 1 << QStringList{"This Data Terminal cannot be removed, 1 Process is in use [critical, CAUTION]"};
    QTest::newRow("two processes")
        << 2 << QStringList{"This Data Terminal cannot be removed, 2 Process are in use [critical, CAUTION]"};
    QTest::newRow("unused") << 3 << QStringList{"Confirm to delete? [yes/no]"};
}

void TestEquipment::terminalDeleteInUse() {
    QFETCH(int, row);
    QFETCH(QStringList, messages);
    Fixture f;
    f.standardRows();
    use(f, "P1", "M1", "OP1", "10.0.0.1");
    use(f, "P1", "M2", "OP1", "10.0.0.1");
    use(f, "P1", "M3", "OP1", "10.0.0.2");
    use(f, "P2", "M3", "OP1", "10.0.0.2");
    auto w = open<Mtc_DT200>();
    clickCell(grid(w.get()), row);
    press(w.get(), "cmdDelete");
    QCOMPARE(shown(f.prompt), messages);
    const bool refused = row < 3;
    QCOMPARE(f.count("SELECT count(*) FROM dt200_info"), refused ? 3 : 2);
    QVERIFY(!child<QWidget>(w.get(), "cmdSave")->isEnabled());
    // A refusal changes nothing; a delete empties the boxes.
    QCOMPARE(box(w.get(), "txtIP")->text(), refused ? QString("10.0.0.%1").arg(row) : QString());
}

void TestEquipment::terminalFailedSaveKeepsTheEntry() {
    Fixture f;
    f.standardRows();
    f.failOn("dt200_info", "INSERT", "gw21_ip", "10.0.0.9");
    f.failOn("dt200_info", "DELETE", "gw21_ip", "10.0.0.3");
    auto w = open<Mtc_DT200>();
    press(w.get(), "cmdNew");
    type(box(w.get(), "txtIP"), "10.0.0.9");
    type(box(w.get(), "txtDesc"), "Spare");
    press(w.get(), "cmdSave");
    QCOMPARE(f.prompt.messages.size(), 1);
    QVERIFY(isErrorBox(f.prompt.messages[0]));
    // The failed insert leaves the window in edit mode with what was typed, so the entry can be
    // retried.
    QVERIFY(child<QWidget>(w.get(), "cmdSave")->isEnabled());
    QCOMPARE(box(w.get(), "txtDesc")->text(), QString("Spare"));
    // Cancel leaves edit mode before the delete is tried.
    press(w.get(), "cmdCancel");

    // A delete the database refuses goes back to browsing: Save is not left armed.
    f.prompt.clear();
    clickCell(grid(w.get()), 3);
    press(w.get(), "cmdDelete");
    // The first message is the Confirm question, and the second is the database error.
    QCOMPARE(f.prompt.messages.size(), 2);
    QVERIFY(isErrorBox(f.prompt.messages[1]));
    QVERIFY(!child<QWidget>(w.get(), "cmdSave")->isEnabled());
    QVERIFY(child<QWidget>(w.get(), "cmdNew")->isEnabled());
    // The refused delete leaves all three terminals.
    QCOMPARE(f.count("SELECT count(*) FROM dt200_info"), 3);
}

QTEST_MAIN(TestEquipment)
#include "test_md_equipment.moc"
