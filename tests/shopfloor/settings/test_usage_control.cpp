// Usage control: the list with its operator names, the operator items, New with its
// checks in order and the duplicate rule, Delete through Save, the reselection after a
// reload, failed statements, and the export's cells.

#include "SettingsKit.h"
#include "shopfloor/settings/Set_DT200.h"
#include "support/RecordingSpreadsheet.h"
#include "support/Workstations.h"

using shopfloor::settings::Set_DT200;

using namespace setkit;

namespace {

// The widgets whose enabled state the tests compare, in the order that states() reports them.
const QStringList kControls = {"cmdNew", "cmdDelete", "cmdSave", "cmdCancel", "cmdExport", "msfgData", "Frame1"};

// Returns the enabled names among kControls, space-separated, e.g. "cmdNew cmdDelete cmdExport
// msfgData" while browsing.
QString states(QWidget* w) { return enabledOf(w, kControls); }

// Machines M1..M3, gateways 10.0.0.1..3, processes P1 and P2, users ADMIN and LEE
// (from the master-data fixture) and the 8-character OPERATOR.
struct Usage : Fixture {
    // standardRows loads the master data; OPERATOR is added because its id fills the full
    // eight-character width, so its list item gets no padding before " - ".
    Usage() {
        standardRows();
        db.exec("INSERT INTO user_list (user_id, user_name, user_group) VALUES ('OPERATOR', 'Op Eight', 'PROD')");
    }
    // Inserts one equip_list row with LEE as the updater and a fixed update time that the list and
    // export tests compare against.
    void use(const QString& proc, const QString& mc, const QString& op, const QString& gw,
             const QString& node = QString()) {
        // A default QVariant is NULL, so an empty node argument stores NULL, and stored() prints
        // it as '-'.
        const QVariant noText;
        rows("equip_list", "proc_id, mc_id, operator, gw21_ip, dt200_id, update_user, update_time",
             {{proc, mc, op, gw, node.isEmpty() ? noText : QVariant(node), "LEE",
               QDateTime(QDate(2024, 1, 5), QTime(9, 30))}});
    }
    // One string per row, "proc mc operator gateway node", sorted by process, machine and
    // operator, with NULLs shown as '-', e.g. "P1 M3 OPERATOR <gateway> -".
    QStringList stored() {
        return column("SELECT proc_id || ' ' || mc_id || ' ' || operator || ' ' || COALESCE(gw21_ip, '-') || ' ' || "
                      "COALESCE(dt200_id, '-') FROM equip_list ORDER BY proc_id, mc_id, operator");
    }
};

// An empty argument leaves that combo untouched, so data rows can omit fields; a failed pick is
// recorded by QVERIFY but returns only from this helper, so the caller carries on.
void chooseRow(Set_DT200* w, const QString& proc, const QString& mc, const QString& op, const QString& gw) {
    if (!proc.isEmpty()) QVERIFY(pick(w->cboProc, proc));
    if (!mc.isEmpty()) QVERIFY(pick(w->cboMC, mc));
    if (!op.isEmpty()) QVERIFY(pick(w->cboOperator, op));
    if (!gw.isEmpty()) QVERIFY(pick(w->cboGW21, gw));
}

}  // namespace

class TestUsageControl : public QObject {
    Q_OBJECT
private slots:
    void listAndLists();
    void operatorItems_data();
    void operatorItems();
    void showingARow();
    void newChecksInOrder_data();
    void newChecksInOrder();
    void newAddsARow();
    void duplicateIsRefused();
    void failedInsertStaysInNew();
    void deleteThroughSave();
    void deleteRefusalsChangeNothing();
    void deletingTheOnlyRow();
    void failedDeleteKeepsTheConfirmedRow();
    void exportCells();
    void exportOfAnEmptyList();
    void racesWithAnotherWorkstation_data();
    void racesWithAnotherWorkstation();
    // beforeWrite() is a shared hook that outlives any one window; clearing it keeps the hook set
    // in racesWithAnotherWorkstation from firing in later tests.
    void cleanup() { Set_DT200::beforeWrite() = nullptr; }
};

void TestUsageControl::listAndLists() {
    Usage f;
    f.use("P2", "M1", "LEE", "10.0.0.2", "7");
    f.use("P1", "M2", "GHOST", "10.0.0.1");
    f.use("P1", "M1", "ADMIN", "10.0.0.1");
    // The list is sorted by process and machine, so the P2 row inserted first shows last.
    auto w = open<Set_DT200>();
    QCOMPARE(w->windowTitle(), QString("Setting - Usage control"));
    // Row 0 is the header; column 3 shows the user's name, and column 8 keeps the operator id.
    QCOMPARE(gridRow(grid(w.get()), 0), (QStringList{"", "Process ID", "Machine ID", "Operator", "Data Terminal",
                                                     "Node ID", "Update User", "Update Time", "OperatorID"}));
    QCOMPARE(gridRow(grid(w.get()), 1), (QStringList{"", "P1", "M1", "Administrator", "10.0.0.1", "", "Lee Wai Man",
                                                     "2024-01-05 09:30:00", "ADMIN"}));
    // An operator without a user row shows without a name.
    QCOMPARE(gridRow(grid(w.get()), 2),
             (QStringList{"", "P1", "M2", "", "10.0.0.1", "", "Lee Wai Man", "2024-01-05 09:30:00", "GHOST"}));
    // Only the P2 row, last after sorting, has a node id.
    QCOMPARE(gridColumn(grid(w.get()), 5), (QStringList{"", "", "7"}));
    // Columns 0, 5, 6, 7 and 8 are hidden at width 0; only column 3 is widened to 2200.
    for (int c : {0, 5, 6, 7, 8}) QCOMPARE(w->msfgData->colWidth(c), 0);
    QCOMPARE(w->msfgData->colWidth(3), 2200);

    // The process list holds an entry ahead of the fixture's P1 and P2.
    QCOMPARE(items(w->cboProc), (QStringList{"00000", "P1", "P2"}));
    QCOMPARE(items(w->cboMC), (QStringList{"M1", "M2", "M3"}));
    QCOMPARE(items(w->cboGW21), (QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.3"}));
    // Each id is padded to eight characters before " - name": ADMIN gets three spaces, LEE five,
    // OPERATOR none.
    QCOMPARE(items(w->cboOperator),
             (QStringList{"ADMIN    - Administrator", "LEE      - Lee Wai Man", "OPERATOR - Op Eight"}));
    QCOMPARE(w->cboProc->accessibleName(), QString("Process ID"));
    QCOMPARE(w->cboGW21->accessibleName(), QString("Data Terminal"));
    // While browsing, Save, Cancel and Frame1 stay disabled.
    QCOMPARE(states(w.get()), QString("cmdNew cmdDelete cmdExport msfgData"));
}

void TestUsageControl::operatorItems_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("item");
    QTest::newRow("eight characters") << "OPERATOR"
                                      << "OPERATOR - Op Eight";
    QTest::newRow("five characters") << "ADMIN"
                                     << "ADMIN    - Administrator";
}

// Picking the padded item must store the bare id, with no padding or name, in equip_list and in
// grid column 8.
void TestUsageControl::operatorItems() {
    QFETCH(QString, id);
    QFETCH(QString, item);
    Usage f;
    auto w = open<Set_DT200>();
    press(w.get(), "cmdNew");
    chooseRow(w.get(), "P1", "M3", item, "10.0.0.3");
    press(w.get(), "cmdSave");
    // A clean save reports nothing through shown().
    QCOMPARE(shown(f.prompt), QStringList());
    QCOMPARE(f.stored(), QStringList{"P1 M3 " + id + " 10.0.0.3 -"});
    QCOMPARE(gridColumn(grid(w.get()), 8), QStringList{id});
}

void TestUsageControl::showingARow() {
    Usage f;
    f.use("P1", "M1", "ADMIN", "10.0.0.1");
    f.use("P2", "M3", "GHOST", "10.0.0.9");
    auto w = open<Set_DT200>();
    clickCell(grid(w.get()), 1);
    QCOMPARE(w->cboProc->currentText(), QString("P1"));
    QCOMPARE(w->cboMC->currentText(), QString("M1"));
    QCOMPARE(w->cboOperator->currentText(), QString("ADMIN    - Administrator"));
    QCOMPARE(w->cboGW21->currentText(), QString("10.0.0.1"));
    // Values the lists do not hold leave them as they were; the operator shows nothing.
    clickCell(grid(w.get()), 2);
    QCOMPARE(w->cboProc->currentText(), QString("P2"));
    QCOMPARE(w->cboMC->currentText(), QString("M3"));
    QCOMPARE(w->cboOperator->currentText(), QString());
    QCOMPARE(w->cboGW21->currentText(), QString("10.0.0.1"));
    // Showing a row never enables the edit frame while browsing.
    QVERIFY(!w->Frame1->isEnabled());
}

void TestUsageControl::newChecksInOrder_data() {
    QTest::addColumn<QString>("proc");
    QTest::addColumn<QString>("mc");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("gw");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Each row leaves out at least one field. The first missing field in the order process,
    // machine, operator, terminal decides the message and focus: "no machine" also lacks a
    // terminal, but the machine is reported.
    QTest::newRow("nothing") << ""
                             << ""
                             << ""
                             << ""
                             << "Please choose the Process"
                             << "cboProc";
    QTest::newRow("no machine") << "P1"
                                << ""
                                << "LEE      - Lee Wai Man"
                                << ""
                                << "Please choose the Machine"
                                << "cboMC";
    QTest::newRow("no operator") << "P1"
                                 << "M1"
                                 << ""
                                 << "10.0.0.1"
                                 << "Please choose the Operator"
                                 << "cboOperator";
    QTest::newRow("no terminal") << "P1"
                                 << "M1"
                                 << "LEE      - Lee Wai Man"
                                 << ""
                                 << "Please choose the Data terminal"
                                 << "cboGW21";
}

// A row is selected first, to prove that New clears the combos rather than keeping the shown row's
// values.
void TestUsageControl::newChecksInOrder() {
    QFETCH(QString, proc);
    QFETCH(QString, mc);
    QFETCH(QString, op);
    QFETCH(QString, gw);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Usage f;
    f.use("P1", "M1", "ADMIN", "10.0.0.1");
    auto w = open<Set_DT200>();
    // The focusWidget checks need the window to be active.
    w->activateWindow();
    clickCell(grid(w.get()), 1);
    press(w.get(), "cmdNew");
    QCOMPARE(w->cboProc->currentText(), QString());
    QCOMPARE(w->cboOperator->currentText(), QString());
    QCOMPARE(states(w.get()), QString("cmdSave cmdCancel Frame1"));
    QCOMPARE(QApplication::focusWidget(), w->cboProc);
    chooseRow(w.get(), proc, mc, op, gw);
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList{message});
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // A failed check leaves the window in New with the choices open for correction, and nothing is
    // stored: only the fixture's row remains.
    QCOMPARE(w->EditMode, shell::Mode::New);
    QCOMPARE(f.stored().size(), 1);
}

// The fixture's row was written by LEE; a row saved from the window must carry ADMIN and a
// database time within ten minutes.
void TestUsageControl::newAddsARow() {
    Usage f;
    f.use("P2", "M1", "ADMIN", "10.0.0.1");
    auto w = open<Set_DT200>();
    press(w.get(), "cmdNew");
    chooseRow(w.get(), "P1", "M2", "LEE      - Lee Wai Man", "10.0.0.2");
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList());
    QCOMPARE(f.stored(), (QStringList{"P1 M2 LEE 10.0.0.2 -", "P2 M1 ADMIN 10.0.0.1 -"}));
    const db::Recordset rs =
        f.db.personnel().query("SELECT update_user, update_time FROM equip_list WHERE proc_id = 'P1'");
    QCOMPARE(rs.textAt(0, 0), QString("ADMIN"));
    QVERIFY(f.secondsFromDbNow(rs.value(1)) < 600);
    // Back to browsing, the list read again.
    QCOMPARE(states(w.get()), QString("cmdNew cmdDelete cmdExport msfgData"));
    QCOMPARE(gridColumn(grid(w.get()), 1), (QStringList{"P1", "P2"}));
    // After the reload, row 1 is the new P1 row, whose node id is left NULL.
    QCOMPARE(gridRow(grid(w.get()), 1).value(5), QString());  // no node id on the new row
}

// The duplicate key is process, machine and operator; the gateway takes no part in it.
void TestUsageControl::duplicateIsRefused() {
    Usage f;
    f.use("P1", "M1", "ADMIN", "10.0.0.1");
    auto w = open<Set_DT200>();
    // A second operator on the same process and machine is fine.
    press(w.get(), "cmdNew");
    chooseRow(w.get(), "P1", "M1", "LEE      - Lee Wai Man", "10.0.0.2");
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList());
    // The same operator again is not, whatever the gateway.
    press(w.get(), "cmdNew");
    chooseRow(w.get(), "P1", "M1", "ADMIN    - Administrator", "10.0.0.3");
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList{"This Process and machine has been assigned already"});
    QCOMPARE(f.stored(), (QStringList{"P1 M1 ADMIN 10.0.0.1 -", "P1 M1 LEE 10.0.0.2 -"}));
    QCOMPARE(w->EditMode, shell::Mode::New);
    // The refused choices stay in the combos, and Cancel is the way back to browsing.
    QCOMPARE(w->cboGW21->currentText(), QString("10.0.0.3"));
    QCOMPARE(states(w.get()), QString("cmdSave cmdCancel Frame1"));
    press(w.get(), "cmdCancel");
    QCOMPARE(states(w.get()), QString("cmdNew cmdDelete cmdExport msfgData"));
}

void TestUsageControl::failedInsertStaysInNew() {
    Usage f;
    // Makes only inserts with mc_id M2 fail, so the retry with M3 succeeds.
    f.failOn("equip_list", "INSERT", "mc_id", "M2");
    auto w = open<Set_DT200>();
    press(w.get(), "cmdNew");
    chooseRow(w.get(), "P1", "M2", "LEE      - Lee Wai Man", "10.0.0.2");
    press(w.get(), "cmdSave");
    // The failure shows one exclamation message and leaves the window in New with its choices
    // intact.
    QCOMPARE(f.prompt.messages.size(), 1);
    QCOMPARE(f.prompt.messages[0].icon, ui::Icon::Exclamation);
    QCOMPARE(w->EditMode, shell::Mode::New);
    QCOMPARE(states(w.get()), QString("cmdSave cmdCancel Frame1"));
    QCOMPARE(w->cboMC->currentText(), QString("M2"));
    // Save again repeats the checks and the insert.
    QVERIFY(pick(w->cboMC, "M3"));
    press(w.get(), "cmdSave");
    QCOMPARE(f.stored(), QStringList{"P1 M3 LEE 10.0.0.2 -"});
}

void TestUsageControl::deleteThroughSave() {
    Usage f;
    f.use("P1", "M1", "ADMIN", "10.0.0.1");
    f.use("P1", "M1", "GHOST", "10.0.0.1");
    f.use("P2", "M3", "LEE", "10.0.0.3");
    auto w = open<Set_DT200>();
    // A row whose operator has no user row is deleted by its stored id.
    clickCell(grid(w.get()), 2);
    press(w.get(), "cmdDelete");
    QCOMPARE(shown(f.prompt), QStringList{"Confirm to delete? [yes/no]"});
    QCOMPARE(f.stored(), (QStringList{"P1 M1 ADMIN 10.0.0.1 -", "P2 M3 LEE 10.0.0.3 -"}));
    // After a middle row is deleted, the selection stays at row 2, which now holds the P2 row.
    QCOMPARE(w->msfgData->rowSel(), 2);
    QCOMPARE(states(w.get()), QString("cmdNew cmdDelete cmdExport msfgData"));
    // The last row deleted: the selection lands on the new last row.
    clickCell(grid(w.get()), 2);
    press(w.get(), "cmdDelete");
    QCOMPARE(f.stored(), QStringList{"P1 M1 ADMIN 10.0.0.1 -"});
    // Deleting the last row moves the selection to the new last row, row 1, at column 1.
    QCOMPARE(w->msfgData->rowSel(), 1);
    QCOMPARE(w->msfgData->col(), 1);
}

void TestUsageControl::deleteRefusalsChangeNothing() {
    Usage f;
    f.use("P1", "M1", "ADMIN", "10.0.0.1");
    auto w = open<Set_DT200>();
    // Delete on the header row does nothing and asks nothing.
    w->msfgData->setRow(0);  // the header row
    press(w.get(), "cmdDelete");
    QCOMPARE(shown(f.prompt), QStringList());
    clickCell(grid(w.get()), 1);
    // With No queued, the confirmation is refused, and the row and browsing state stay as they
    // were.
    f.prompt.answers.enqueue(ui::Answer::No);
    press(w.get(), "cmdDelete");
    QCOMPARE(shown(f.prompt), QStringList{"Confirm to delete? [yes/no]"});
    QCOMPARE(f.stored().size(), 1);
    QCOMPARE(states(w.get()), QString("cmdNew cmdDelete cmdExport msfgData"));
}

void TestUsageControl::deletingTheOnlyRow() {
    Usage f;
    f.use("P1", "M1", "ADMIN", "10.0.0.1");
    auto w = open<Set_DT200>();
    clickCell(grid(w.get()), 1);
    press(w.get(), "cmdDelete");
    QCOMPARE(f.stored(), QStringList());
    // Only the header row remains, and with an empty list only New is enabled.
    QCOMPARE(w->msfgData->rows(), 1);
    QCOMPARE(states(w.get()), QString("cmdNew"));
}

void TestUsageControl::failedDeleteKeepsTheConfirmedRow() {
    Usage f;
    f.use("P1", "M1", "ADMIN", "10.0.0.1");
    f.use("P2", "M2", "LEE", "10.0.0.2");
    // Only the delete of the M1 row fails, so the list keeps both rows.
    f.failOn("equip_list", "DELETE", "mc_id", "M1");
    auto w = open<Set_DT200>();
    clickCell(grid(w.get()), 1);
    press(w.get(), "cmdDelete");
    // Two messages appear: the confirmation, then the failure, with an exclamation icon.
    QCOMPARE(f.prompt.messages.size(), 2);
    QCOMPARE(f.prompt.messages[1].icon, ui::Icon::Exclamation);
    // The window stays in Del with Save and Cancel enabled and the grid locked, so Save retries
    // the same confirmed row.
    QCOMPARE(w->EditMode, shell::Mode::Del);
    QCOMPARE(enabledOf(w.get(), {"cmdNew", "cmdDelete", "cmdSave", "cmdCancel", "Frame1"}),
             QString("cmdSave cmdCancel"));
    // No other row can be chosen under the armed Save.
    QVERIFY(!w->msfgData->isEnabled());
    QCOMPARE(f.stored().size(), 2);
    press(w.get(), "cmdCancel");
    QCOMPARE(states(w.get()), QString("cmdNew cmdDelete cmdExport msfgData"));
    // Cancel returns to browsing with row 1 still selected.
    QCOMPARE(w->msfgData->rowSel(), 1);
}

void TestUsageControl::exportCells() {
    Usage f;
    RecordingSpreadsheet sheet;
    f.use("P1", "M1", "ADMIN", "10.0.0.1", "7");
    f.use("P2", "M2", "LEE", "10.0.0.2");
    auto w = open<Set_DT200>();
    press(w.get(), "cmdExport");
    QCOMPARE(shown(f.prompt), QStringList{"Confirm to export? [yes/no]"});
    QCOMPARE(sheet.workbookCount(), 1);
    // The sheet has a title in row 1 and headers in row 2, which omit the grid's blank column 0;
    // data starts in row 3.
    QCOMPARE(sheet.cell(1, 1), QString("Hardware configure"));
    QCOMPARE(sheet.rowTexts(2), (QStringList{"Process ID", "Machine ID", "Operator", "Data Terminal", "Node ID",
                                             "Update User", "Update Time", "OperatorID"}));
    QCOMPARE(sheet.rowTexts(3), (QStringList{"P1", "M1", "Administrator", "10.0.0.1", "7", "Lee Wai Man",
                                             "2024-01-05 09:30:00", "ADMIN"}));
    QCOMPARE(sheet.rowTexts(4).value(4), QString());  // no node id
    // Four used rows are the title, the header and the two data rows.
    QCOMPARE(sheet.usedRange().rowCount(), 4);
    // Panes are frozen below row 2 with no frozen column; all eight columns are autofitted.
    QCOMPARE(sheet.frozenRow(), 2);
    QCOMPARE(sheet.frozenColumn(), 0);
    QCOMPARE(sheet.fontSize(2, 1), spreadsheet::kDefaultFontSize);
    QCOMPARE(sheet.alignment(3, 1), spreadsheet::HAlign::General);
    for (int c = 1; c <= 8; ++c) QVERIFY(sheet.isAutofit(c));
    QVERIFY(sheet.shown());
    // busyDepth back at 0 means every busy indication opened by the export was closed.
    QCOMPARE(f.prompt.busyDepth, 0);

    // No at the question opens nothing.
    f.prompt.answers.enqueue(ui::Answer::No);
    press(w.get(), "cmdExport");
    QCOMPARE(sheet.workbookCount(), 1);
}

void TestUsageControl::exportOfAnEmptyList() {
    Usage f;
    RecordingSpreadsheet sheet;
    auto w = open<Set_DT200>();
    // With no rows the button is disabled, so the slot is called directly to reach its own empty
    // check.
    QVERIFY(!w->findChild<QWidget*>("cmdExport")->isEnabled());
    w->cmdExport_Click();
    QCOMPARE(shown(f.prompt), QStringList{"No data can be found [info]"});
    QCOMPARE(sheet.workbookCount(), 0);
}

void TestUsageControl::racesWithAnotherWorkstation_data() {
    QTest::addColumn<QString>("press");  // the button both press
    QTest::addColumn<QString>("other");  // what the other workstation writes meanwhile
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("rows");  // equip_list afterwards
    QTest::addColumn<shell::Mode>("mode");
    // The same refusal text serves both the pre-checked duplicate and the insert that fails on a
    // taken key.
    const QString already = "This Process and machine has been assigned already";
    QTest::newRow("New, nothing meanwhile")
        << "New"
        << "" << QStringList() << QStringList{"P1 M2 LEE 10.0.0.2 -"} << shell::Mode::Browse;
    QTest::newRow("New, both assign the same")
        << "New"
        << "same" << QStringList{already} << QStringList{"P1 M2 LEE 10.0.0.1 -"} << shell::Mode::New;
    QTest::newRow("New, another operator meanwhile")
        << "New"
        << "other operator" << QStringList() << QStringList{"P1 M2 ADMIN 10.0.0.1 -", "P1 M2 LEE 10.0.0.2 -"}
        << shell::Mode::Browse;
    // With the insert made to fail, the window shows the duplicate refusal, stores nothing and
    // stays in New.
    QTest::newRow("New, the key taken at the insert")
        << "New"
        << "key taken" << QStringList{already} << QStringList() << shell::Mode::New;
    // Both workstations delete the same row; the window's delete finds nothing, so it reports
    // that, reloads and returns to browsing.
    QTest::newRow("Delete, both delete the row")
        << "Delete"
        << "delete"
        << QStringList{"Confirm to delete? [yes/no]",
                       "Nothing was deleted: the row is no longer there. Another workstation may have deleted it "
                       "meanwhile; the list has been reloaded. [exclamation]"}
        << QStringList() << shell::Mode::Browse;
}

void TestUsageControl::racesWithAnotherWorkstation() {
    QFETCH(QString, press);
    QFETCH(QString, other);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, rows);
    QFETCH(shell::Mode, mode);
    Usage f;
    if (press == "Delete") f.use("P1", "M2", "LEE", "10.0.0.2");
    // The extra argument gives the insert failure the form that the window reports as the
    // duplicate refusal.
    if (other == "key taken") f.failOn("equip_list", "INSERT", "mc_id", "M2", true);
    auto w = open<Set_DT200>();

    // A second session on the same database stands for the other workstation and writes in between
    // the window's steps.
    OtherWorkstation there(f.db);
    const db::Session s = there.shopFloor();
    // act writes only for "same", "other operator" and "delete"; for an empty or "key taken" entry
    // it does nothing.
    const auto act = [&] {
        if (other == "same" || other == "other operator") {
            s.execute("INSERT INTO equip_list (proc_id, mc_id, operator, gw21_ip) VALUES ('P1', 'M2', ?, '10.0.0.1')",
                      {other == "same" ? "LEE" : "ADMIN"});
        } else if (other == "delete") {
            s.execute("DELETE FROM equip_list WHERE proc_id = 'P1' AND mc_id = 'M2' AND operator = 'LEE'");
        }
    };
    if (press == "New") {
        // For New, act runs from the window's beforeWrite hook during Save: the "same" row shows
        // that a LEE row written there still ends in the refusal, and the other workstation's
        // gateway is the one kept.
        Set_DT200::beforeWrite() = act;
        ::support::press(w.get(), "cmdNew");
        chooseRow(w.get(), "P1", "M2", "LEE      - Lee Wai Man", "10.0.0.2");
        ::support::press(w.get(), "cmdSave");
    } else {
        // For Delete, act runs once when the confirmation appears, so the row is already gone when
        // the window issues its delete.
        f.prompt.onMessage = onceOn("Confirm to delete?", act);
        clickCell(grid(w.get()), 1);
        ::support::press(w.get(), "cmdDelete");
    }
    QCOMPARE(shown(f.prompt), messages);
    QCOMPARE(f.stored(), rows);
    QCOMPARE(w->EditMode, mode);
    // When the window stays in New, the user's chosen gateway is still shown.
    if (mode == shell::Mode::New) QCOMPARE(w->cboGW21->currentText(), QString("10.0.0.2"));  // the choices stay
}

QTEST_MAIN(TestUsageControl)
#include "test_usage_control.moc"
