// Part numbers: LTCC and packing parts, panel geometry and the chips quantity, the
// legal numbering pairs, the packing link, the locks on parts in production, the
// delete refusals, and both tables written together or not at all.

#include <QHeaderView>

#include "MasterDataKit.h"
#include "shopfloor/masterdata/Mtc_Part.h"

using shell::FlexGrid;
using shopfloor::masterdata::Mtc_Part;

using namespace mdkit;

namespace {

// Entry controls of the window, in the order used by the expected strings in these tests. Each
// expected string lists only the enabled names, in this same order.
const QStringList kInputs = {"txtID", "txtDesc",    "cboProj",    "txtRows",    "txtCols",
                             "chkPP", "cboAction1", "cboAction2", "cboLinkage", "txtChips"};

// Finds the key in grid column 1 and adds one to get the grid row that clickCell takes. With the
// seeded parts A, B and PK, B has index 1 and so row 2, which is the row doubleClick opens. A key
// that is not there gives indexOf's -1, so the result is 0.
int rowOf(QWidget* w, const QString& key) { return gridColumn(grid(w), 1).indexOf(key) + 1; }

QCheckBox* packing(QWidget* w) { return child<QCheckBox>(w, "chkPP"); }

// Opens the window, active, so that focus moves as the user's does.
std::unique_ptr<Mtc_Part> openPart() {
    // The window is made active because several tests compare QApplication::focusWidget. Without
    // an active window, the focus checks would find no widget.
    auto w = open<Mtc_Part>();
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    return w;
}

// Rows and columns typed box by box; leaving each box works out the chips.
void geometry(QWidget* w, const QString& rows, const QString& cols) {
    type(box(w, "txtRows"), rows);
    type(box(w, "txtCols"), cols);
    // Moving focus to the description is what makes txtCols lose focus. Without this step the
    // chips quantity would not be worked out for the last box typed.
    box(w, "txtDesc")->setFocus();
}

// A new LTCC part up to the numbering lists.
void newLtcc(QWidget* w, const QString& id, const QString& rows, const QString& cols) {
    // The ID is typed in lower case. The saves below report and store it in upper case, so "n1"
    // becomes N1.
    press(w, "cmdNew");
    type(box(w, "txtID"), id);
    QVERIFY(support::pick(combo(w, "cboProj"), "PR1"));
    geometry(w, rows, cols);
}

}  // namespace

// Qt Test driver for the part window. Each slot named with _data supplies the rows that the slot
// of the same name runs once per row. Each test builds a new Fixture with the seeded rows, so no
// test depends on another.
class TestPart : public QObject {
    Q_OBJECT
private slots:
    void numberingPairs_data();
    void numberingPairs();
    void nilInOneListSetsTheOther();
    void geometryChecks_data();
    void geometryChecks();
    void chipsFollowRowsAndCols();
    void newPackingPart();
    void newStartsWithTheOnlyProject();
    void duplicateComesBeforeTheProject();
    void partLinkedToItselfIsRefused();
    void locks_data();
    void locks();
    void ltccPartBecomesPackingPart();
    void doubleClick();
    void deleteRefusals_data();
    void deleteRefusals();
    void bothTablesOrNeither();
};

// Each numbering list is stored as the first letter of the chosen method, so "Up to Down" and
// "Left to Right" give "UL". An empty list and NiL are both stored as N. A legal pair takes one
// vertical and one horizontal method, in either order. Two methods of the same direction, or the
// same method twice, are illegal and put focus on the second list. A single missing method puts
// focus on the empty list.
void TestPart::numberingPairs_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");  // empty: saved
    QTest::addColumn<QString>("stored");   // action1 + action2
    QTest::addColumn<QString>("focus");
    const QString illegal = "Illegal numbering method...";
    const QString choose = "Please choose the SN Numbering method...";
    QTest::newRow("none: no chip map") << ""
                                       << ""
                                       << ""
                                       << "NN"
                                       << "";
    // NiL in the first list still stores NN after a method is picked in the second list.
    QTest::newRow("NiL with a method") << "NiL"
                                       << "Left to Right"
                                       << ""
                                       << "NN"
                                       << "";
    QTest::newRow("vertical then horizontal") << "Up to Down"
                                              << "Left to Right"
                                              << ""
                                              << "UL"
                                              << "";
    QTest::newRow("horizontal then vertical") << "Right to Left"
                                              << "Down to Up"
                                              << ""
                                              << "RD"
                                              << "";
    QTest::newRow("both horizontal") << "Left to Right"
                                     << "Right to Left" << illegal << ""
                                     << "cboAction2";
    QTest::newRow("both vertical") << "Up to Down"
                                   << "Down to Up" << illegal << ""
                                   << "cboAction2";
    QTest::newRow("the same twice") << "Left to Right"
                                    << "Left to Right" << illegal << ""
                                    << "cboAction2";
    QTest::newRow("second missing") << "Left to Right"
                                    << "" << choose << ""
                                    << "cboAction2";
    QTest::newRow("first missing") << ""
                                   << "Up to Down" << choose << ""
                                   << "cboAction1";
}

// Adds part n1 with a 2 by 3 panel in project PR1, then saves with the row's two methods.
void TestPart::numberingPairs() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    QFETCH(QString, focus);
    Fixture f;
    f.standardRows();
    auto w = openPart();
    newLtcc(w.get(), "n1", "2", "3");
    QVERIFY(support::pick(combo(w.get(), "cboAction1"), first));
    QVERIFY(support::pick(combo(w.get(), "cboAction2"), second));
    press(w.get(), "cmdSave");
    // An empty message means the save is expected to go through.
    if (message.isEmpty()) {
        QCOMPARE(shown(f.prompt),
                 (QStringList{"Confirm to Save? [yes/no]", "Part No. N1 has been saved successfully..."}));
        const db::Recordset rs =
            f.db.personnel().query("SELECT action1, action2 FROM ltcc_master WHERE ltcc_pn = 'N1'");
        QCOMPARE(rs.textAt(0, 0) + rs.textAt(0, 1), stored);
    } else {
        QCOMPARE(shown(f.prompt), QStringList{message});
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // The three seeded parts are still the only ones, so a refused save wrote nothing to
        // ltcc_master.
        QCOMPARE(f.count("SELECT count(*) FROM ltcc_master"), 3);
    }
}

// The NiL choice is copied only from the second list to the first. Choosing a method in the first
// list afterwards leaves NiL in the second.
void TestPart::nilInOneListSetsTheOther() {
    Fixture f;
    f.standardRows();
    auto w = openPart();
    press(w.get(), "cmdNew");
    QVERIFY(support::pick(combo(w.get(), "cboAction2"), "NiL"));
    QCOMPARE(combo(w.get(), "cboAction1")->currentText(), QString("NiL"));
    QVERIFY(support::pick(combo(w.get(), "cboAction1"), "Up to Down"));  // another method changes nothing else
    QCOMPARE(combo(w.get(), "cboAction2")->currentText(), QString("NiL"));
}

// Empty, "0" and "00" all count as a missing value. Rows are checked before cols, so a missing
// rows value is reported even when cols is valid.
void TestPart::geometryChecks_data() {
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("cols");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no rows") << ""
                             << "5"
                             << "Please enter the Rows [info, Information]"
                             << "txtRows";
    QTest::newRow("rows 0") << "0"
                            << "5"
                            << "Please enter the Rows [info, Information]"
                            << "txtRows";
    QTest::newRow("rows 00") << "00"
                             << "5"
                             << "Please enter the Rows [info, Information]"
                             << "txtRows";
    QTest::newRow("no cols") << "4"
                             << ""
                             << "Please enter the Cols [info, Information]"
                             << "txtCols";
    QTest::newRow("cols 0") << "4"
                            << "0"
                            << "Please enter the Cols [info, Information]"
                            << "txtCols";
}

void TestPart::geometryChecks() {
    QFETCH(QString, rows);
    QFETCH(QString, cols);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Fixture f;
    f.standardRows();
    auto w = openPart();
    newLtcc(w.get(), "n1", rows, cols);
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList{message});
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // The box with the missing value is left empty, whether it held a zero or was never filled.
    QCOMPARE(box(w.get(), focus)->text(), QString());  // a 0 is emptied
    // part_info still holds only its three seeded rows after the refusal.
    QCOMPARE(f.count("SELECT count(*) FROM part_info"), 3);
}

void TestPart::chipsFollowRowsAndCols() {
    Fixture f;
    f.standardRows();
    auto w = openPart();
    newLtcc(w.get(), "n1", "12", "10");
    // 12 rows times 10 cols gives 120 chips. The box is disabled because its value comes from the
    // geometry.
    QCOMPARE(box(w.get(), "txtChips")->text(), QString("120"));
    QVERIFY(!box(w.get(), "txtChips")->isEnabled());
    // Clearing cols and then moving focus in and out again empties the chips quantity instead of
    // keeping the old 120.
    box(w.get(), "txtCols")->clear();
    box(w.get(), "txtCols")->setFocus();
    box(w.get(), "txtDesc")->setFocus();
    QCOMPARE(box(w.get(), "txtChips")->text(), QString());
    // Digits only in the number boxes.
    type(box(w.get(), "txtCols"), "-1.x5");
    // Only the digits 1 and 5 of "-1.x5" are accepted, so the sign, the point and the letter are
    // dropped.
    QCOMPARE(box(w.get(), "txtCols")->text(), QString("15"));
}

// A part that starts as LTCC is turned into a packing part before its first save. The test also
// shows what is and is not stored for a packing part.
void TestPart::newPackingPart() {
    Fixture f;
    f.standardRows();
    auto w = openPart();
    newLtcc(w.get(), "pk9", "12", "10");
    QVERIFY(support::pick(combo(w.get(), "cboAction1"), "Up to Down"));
    QVERIFY(support::pick(combo(w.get(), "cboLinkage"), "PK"));
    // Ticking keeps the product as the starting quantity and drops the LTCC inputs.
    press(packing(w.get()));
    QCOMPARE(box(w.get(), "txtRows")->text(), QString());
    QCOMPARE(box(w.get(), "txtChips")->text(), QString("120"));
    QCOMPARE(enabledOf(w.get(), kInputs), QString("txtID txtDesc cboProj chkPP txtChips"));
    // Ticking the box clears both the numbering choice and the packing link, leaving no current
    // entry.
    QCOMPARE(combo(w.get(), "cboAction1")->currentIndex(), -1);
    QCOMPARE(combo(w.get(), "cboLinkage")->currentIndex(), -1);

    box(w.get(), "txtChips")->clear();
    // A zero quantity is refused on save, and the box is emptied as zero rows or cols are.
    type(box(w.get(), "txtChips"), "0");
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList{"Please enter the Chips Qty [info, Information]"});
    QCOMPARE(box(w.get(), "txtChips")->text(), QString());

    f.prompt.clear();
    type(box(w.get(), "txtChips"), "250");
    type(box(w.get(), "txtDesc"), " Box ");
    press(w.get(), "cmdSave");
    QCOMPARE(f.prompt.lastText(), QString("Part No. PK9 has been saved successfully..."));
    const db::Recordset rs = f.db.personnel().query(
        "SELECT panel_rows, panel_cols, max_chips, ltcc_desc, pn_type, packing_pn, action1, action2, update_user "
        "FROM ltcc_master WHERE ltcc_pn = 'PK9'");
    QVERIFY(rs.at(0, 0).isNull());
    QVERIFY(rs.at(0, 1).isNull());
    QCOMPARE(rs.at(0, 2).toInt(), 250);
    // A new part keeps its description untrimmed, unlike the trimming done by Edit in locks.
    QCOMPARE(rs.textAt(0, 3), QString(" Box "));  // as typed
    // A packing part is stored as type P, with no geometry, no numbering and no packing link of
    // its own. update_user is taken from the logged-in user, ADMIN here.
    QCOMPARE(rs.textAt(0, 4), QString("P"));
    QVERIFY(rs.at(0, 5).isNull());
    QVERIFY(rs.at(0, 6).isNull());
    QVERIFY(rs.at(0, 7).isNull());
    QCOMPARE(rs.textAt(0, 8), QString("ADMIN"));
    QCOMPARE(f.column("SELECT proj_id FROM part_info WHERE ltcc_pn = 'PK9'"), QStringList{"PR1"});
    // The new packing part is offered as a link; the list is back in browse.
    QVERIFY(combo(w.get(), "cboLinkage")->findText("PK9") > 0);
    // mid(1) skips the first grid column. The rest reads the part number, the description as
    // typed, the project, empty geometry, 250 chips and the type shown as Packing.
    QCOMPARE(gridRow(grid(w.get()), rowOf(w.get(), "PK9")).mid(1),
             (QStringList{"PK9", " Box ", "PR1", "", "", "250", "", "", "", "", "Packing", ""}));
}

void TestPart::newStartsWithTheOnlyProject() {
    Fixture f;
    // Only one project is seeded instead of the standard rows.
    f.rows("proj_info", "proj_id", {{"ONLY"}});
    auto w = openPart();
    press(w.get(), "cmdNew");
    // With a single project, New selects it by itself.
    QCOMPARE(combo(w.get(), "cboProj")->currentText(), QString("ONLY"));
    QCOMPARE(combo(w.get(), "cboLinkage")->currentIndex(), 0);  // its empty entry: no packing part
    press(w.get(), "cmdCancel");
    f.rows("proj_info", "proj_id", {{"TWO"}});
    press(w.get(), "cmdCancel");
    press(w.get(), "cmdNew");
    // Once a second project exists, New leaves the project unchosen.
    QCOMPARE(combo(w.get(), "cboProj")->currentIndex(), -1);
}

// The save is pressed three times, and the collected prompts show the order of the checks. First
// an empty ID is refused. Then " b" is trimmed and upper-cased to B, which is already seeded, and
// the duplicate is reported before anything about the project. Last, n1 passes the duplicate check
// and fails only on the missing project.
void TestPart::duplicateComesBeforeTheProject() {
    Fixture f;
    f.standardRows();
    auto w = openPart();
    press(w.get(), "cmdNew");
    press(w.get(), "cmdSave");
    type(box(w.get(), "txtID"), " b");
    press(w.get(), "cmdSave");
    box(w.get(), "txtID")->clear();
    type(box(w.get(), "txtID"), "n1");
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt),
             (QStringList{"Please enter the Part No [info, Information]", "This Part No 'B' is already exist...",
                          "Please choose the Project [info, Information]"}));
}

void TestPart::partLinkedToItselfIsRefused() {
    Fixture f;
    f.standardRows();
    // PK2 is a packing part that no other part links to and that has no lots. This is why its
    // packing box stays enabled in edit.
    f.rows("part_info", "ltcc_pn, proj_id", {{"PK2", "PR2"}});
    f.rows("ltcc_master", "ltcc_pn, max_chips, pn_type", {{"PK2", 100, "P"}});
    auto w = openPart();
    clickCell(grid(w.get()), rowOf(w.get(), "PK2"));
    press(w.get(), "cmdEdit");
    QVERIFY(packing(w.get())->isEnabled());
    // Unticking makes PK2 an LTCC part again, so a geometry is needed before it can be saved.
    press(packing(w.get()));  // back to an LTCC part
    geometry(w.get(), "2", "2");
    QVERIFY(support::pick(combo(w.get(), "cboLinkage"), "PK2"));
    press(w.get(), "cmdSave");
    // A part chosen as its own packing part is refused, and focus moves to the link list.
    QCOMPARE(shown(f.prompt), QStringList{"Illegal linkage rule..."});
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("cboLinkage"));
}

// From the row names, seeded part A has a packing link and B has none. PK is the packing part that
// is linked to. txtID is never in the expected lists, so the part number cannot be changed in
// edit.
void TestPart::locks_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("lots");  // "lot", "packed lot", "packing lot" or ""
    QTest::addColumn<QString>("enabled");
    const QString all = "txtDesc cboProj txtRows txtCols chkPP cboAction1 cboAction2 cboLinkage";
    QTest::newRow("changeable LTCC part") << "A"
                                          << "" << all;
    QTest::newRow("lots, none packed: the link stays") << "A"
                                                       << "lot"
                                                       << "txtDesc cboLinkage";
    QTest::newRow("a packed lot freezes the link") << "A"
                                                   << "packed lot"
                                                   << "txtDesc";
    QTest::newRow("no link yet: one can be set") << "B"
                                                 << "packed lot"
                                                 << "txtDesc cboLinkage";
    QTest::newRow("packing lots") << "B"
                                  << "packing lot"
                                  << "txtDesc cboLinkage";
    QTest::newRow("packing part linked to") << "PK"
                                            << ""
                                            << "txtDesc cboProj txtChips";
    QTest::newRow("packing part in production") << "PK"
                                                << "packing lot"
                                                << "txtDesc";
}

void TestPart::locks() {
    QFETCH(QString, part);
    QFETCH(QString, lots);
    QFETCH(QString, enabled);
    Fixture f;
    f.standardRows();
    // "lot" adds a lot of the part. "packed lot" also ties that lot to packing list PT1. "packing
    // lot" lists the part itself on PT1.
    if (lots == "lot" || lots == "packed lot") f.rows("lot_info", "lot_no, ltcc_pn", {{"LOT1", part}});
    if (lots == "packed lot") f.rows("pt_detail", "pt_no, lot_no", {{"PT1", "LOT1"}});
    if (lots == "packing lot") f.rows("pt_list", "pt_no, ltcc_pn", {{"PT1", part}});
    auto w = openPart();
    clickCell(grid(w.get()), rowOf(w.get(), part));
    press(w.get(), "cmdEdit");
    // Each row's expected string holds only the controls still enabled for that part and lot
    // state.
    QCOMPARE(enabledOf(w.get(), kInputs), enabled);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("txtDesc"));
    // While editing, only Save, Cancel and Exit are enabled, and the grid is locked too.
    QCOMPARE(enabledOf(w.get(), {"cmdNew", "cmdEdit", "cmdDelete", "cmdSave", "cmdCancel", "cmdexport", "cmdExit",
                                 "msfgModule"}),
             QString("cmdSave cmdCancel cmdExit"));

    // A part in production still takes a new description, trimmed by Edit.
    retype(box(w.get(), "txtDesc"), "  Renamed  ");
    press(w.get(), "cmdSave");
    QCOMPARE(f.prompt.lastText(), QString("Part No. %1 has been saved successfully...").arg(part));
    // Leading and trailing spaces are removed by Edit's save, so only "Renamed" is stored.
    QCOMPARE(f.column("SELECT ltcc_desc FROM ltcc_master WHERE ltcc_pn = ?", {part}), QStringList{"Renamed"});
}

void TestPart::ltccPartBecomesPackingPart() {
    Fixture f;
    f.standardRows();
    auto w = openPart();
    clickCell(grid(w.get()), rowOf(w.get(), "B"));
    press(w.get(), "cmdEdit");
    // Seeded part B has no chip map, so its first list shows NiL.
    QCOMPARE(combo(w.get(), "cboAction1")->currentText(), QString("NiL"));
    press(packing(w.get()));
    // Ticking keeps B's product of 10 by 10 as the starting quantity.
    QCOMPARE(box(w.get(), "txtChips")->text(), QString("100"));
    press(w.get(), "cmdSave");
    const db::Recordset rs = f.db.personnel().query(
        "SELECT panel_rows, panel_cols, max_chips, pn_type, action1, action2, packing_pn FROM ltcc_master "
        "WHERE ltcc_pn = 'B'");
    // Converting an existing part keeps the stored rows and cols. A new packing part stores them
    // as null instead.
    QCOMPARE(rs.at(0, 0).toInt(), 10);  // the old geometry stays
    QCOMPARE(rs.at(0, 1).toInt(), 10);
    QCOMPARE(rs.at(0, 2).toInt(), 100);
    QCOMPARE(rs.textAt(0, 3), QString("P"));
    // The numbering methods and the packing link are cleared to null.
    QVERIFY(rs.at(0, 4).isNull());
    QVERIFY(rs.at(0, 5).isNull());
    QVERIFY(rs.at(0, 6).isNull());
}

void TestPart::doubleClick() {
    Fixture f;
    f.standardRows();
    auto w = openPart();
    FlexGrid* g = grid(w.get());
    // A double-click on a column header, 5 pixels inside the second section, must not start an
    // edit, so Save stays disabled.
    QTest::mouseDClick(g->view()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                       QPoint(g->view()->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    QVERIFY(!child<QWidget>(w.get(), "cmdSave")->isEnabled());
    // Grid row 2 holds B, so double-clicking it opens B for editing with its fields loaded.
    doubleClickCell(grid(w.get()), 2);
    QVERIFY(child<QWidget>(w.get(), "cmdSave")->isEnabled());
    QCOMPARE(box(w.get(), "txtID")->text(), QString("B"));
    QCOMPARE(box(w.get(), "txtChips")->text(), QString("100"));
}

void TestPart::deleteRefusals_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("table");  // where a row of the part is added
    QTest::addColumn<QStringList>("messages");
    // Any lot in lot_info or any packing lot in pt_list blocks deletion. So does being the packing
    // part that another part links to. The trailing space is part of the refusal text.
    QTest::newRow("lots") << "B"
                          << "lot_info" << QStringList{"Part No. B cannot be deleted... "};
    QTest::newRow("packing lots") << "B"
                                  << "pt_list" << QStringList{"Part No. B cannot be deleted... "};
    QTest::newRow("linked to") << "PK"
                               << "" << QStringList{"Part No. PK cannot be deleted... "};
    QTest::newRow("free") << "B"
                          << ""
                          << QStringList{"Confirm to delete B? [yes/no]",
                                         "Part No. B has been deleted successfully..."};
}

void TestPart::deleteRefusals() {
    QFETCH(QString, part);
    QFETCH(QString, table);
    QFETCH(QStringList, messages);
    Fixture f;
    f.standardRows();
    if (table == "lot_info") f.rows("lot_info", "lot_no, ltcc_pn", {{"LOT1", part}});
    if (table == "pt_list") f.rows("pt_list", "pt_no, ltcc_pn", {{"PT1", part}});
    auto w = openPart();
    const int row = rowOf(w.get(), part);
    clickCell(grid(w.get()), row);
    press(w.get(), "cmdDelete");
    QCOMPARE(shown(f.prompt), messages);
    // Two prompts mean the confirm and the success message, so no row of the part is left. A
    // single refusal prompt leaves one row in each table.
    const int left = messages.size() == 2 ? 0 : 1;
    QCOMPARE(f.count("SELECT count(*) FROM part_info WHERE ltcc_pn = ?", {part}), left);
    QCOMPARE(f.count("SELECT count(*) FROM ltcc_master WHERE ltcc_pn = ?", {part}), left);
    // The grid selection stays at the same row number, whether or not the row was deleted.
    QCOMPARE(grid(w.get())->rowSel(), row);
}

void TestPart::bothTablesOrNeither() {
    Fixture f;
    f.standardRows();
    // Fixture writes to ltcc_master fail for an insert of N1 and a delete of B. part_info is then
    // checked to show that the paired write does not remain either.
    f.failOn("ltcc_master", "INSERT", "ltcc_pn", "N1");
    f.failOn("ltcc_master", "DELETE", "ltcc_pn", "B");
    auto w = openPart();
    newLtcc(w.get(), "n1", "2", "2");
    press(w.get(), "cmdSave");
    // The second prompt, after the confirm, is the error shown with an exclamation icon.
    QCOMPARE(f.prompt.messages.size(), 2);
    QCOMPARE(f.prompt.messages[1].icon, ui::Icon::Exclamation);
    // Nothing half-written: the part number stays free and the entry stays as typed.
    QCOMPARE(f.count("SELECT count(*) FROM part_info WHERE ltcc_pn = 'N1'"), 0);
    QVERIFY(child<QWidget>(w.get(), "cmdSave")->isEnabled());
    // The window stays in edit mode with the 2 by 2 entry, so its 4 chips can be saved again.
    QCOMPARE(box(w.get(), "txtChips")->text(), QString("4"));

    press(w.get(), "cmdCancel");
    f.prompt.clear();
    clickCell(grid(w.get()), rowOf(w.get(), "B"));
    press(w.get(), "cmdDelete");
    QCOMPARE(f.prompt.messages.size(), 2);
    QCOMPARE(f.prompt.messages[1].icon, ui::Icon::Exclamation);
    // The failed delete leaves B in part_info as well as ltcc_master, and the grid still lists all
    // three seeded parts.
    QCOMPARE(f.count("SELECT count(*) FROM part_info WHERE ltcc_pn = 'B'"), 1);
    QCOMPARE(gridColumn(grid(w.get()), 1), (QStringList{"A", "B", "PK"}));
}

QTEST_MAIN(TestPart)
#include "test_md_part.moc"
