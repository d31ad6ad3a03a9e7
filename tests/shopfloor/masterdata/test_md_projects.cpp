// Projects and markings: the project's delete through Save and the database's refusal
// of a duplicate, the marking's priority (its key filter, Enter moving on, the check
// order) and deletes on the grid's selected row.

#include "MasterDataKit.h"
#include "shopfloor/masterdata/Mtc_Marking.h"
#include "shopfloor/masterdata/Mtc_Project.h"

using shopfloor::masterdata::Mtc_Marking;
using shopfloor::masterdata::Mtc_Project;

using namespace mdkit;

namespace {

// gridColumn leaves out the header (one record gives a one-item list), so index + 1 is the grid
// row. A key that is not found gives -1 + 1 = 0, the header row.
int rowOf(QWidget* w, const QString& key) { return gridColumn(grid(w), 1).indexOf(key) + 1; }

// Panels of a lot that carry a marking.
void lot(Fixture& f, const QString& lotNo, int panels, const QString& marking) {
    // One lot_master row per panel, numbered from 1. For example, LOT1 with 3 panels adds LOT1-1,
    // LOT1-2 and LOT1-3 under one lot number.
    for (int p = 1; p <= panels; ++p)
        f.rows("lot_master", "lot_no, panel_no, marking_id", {{lotNo, lotNo + "-" + QString::number(p), marking}});
}

}  // namespace

class TestProjects : public QObject {
    Q_OBJECT
private slots:
    void projectDelete_data();
    void projectDelete();
    void projectDuplicateIsRefusedByTheDatabase();
    void projectEditRightAfterNew();

    void markingSaveChecks_data();
    void markingSaveChecks();
    void markingKeys();
    void markingNewAndEdit();
    void markingDelete_data();
    void markingDelete();
    void markingDeleteRightAfterOpening();
};

// An empty refusal means the project is unused and the delete goes through. A refusal counts the
// project's parts and follows the confirmation.
void TestProjects::projectDelete_data() {
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("two parts") << "PR1"
                               << "This Project cannot be removed, 2 Part No. are in use [critical, CAUTION]";
    QTest::newRow("one part") << "PR2"
                              << "This Project cannot be removed, 1 Part No. is in use [critical, CAUTION]";
    QTest::newRow("unused") << "PR3"
                            << "";
}

void TestProjects::projectDelete() {
    QFETCH(QString, project);
    QFETCH(QString, refusal);
    Fixture f;
    f.standardRows();
    auto w = open<Mtc_Project>();
    clickCell(grid(w.get()), rowOf(w.get(), project));
    press(w.get(), "cmdDelete");
    QStringList expected = {"Confirm to delete? [yes/no]"};
    if (!refusal.isEmpty()) expected << refusal;
    QCOMPARE(shown(f.prompt), expected);
    // The project row is gone only when there was no refusal.
    QCOMPARE(f.count("SELECT count(*) FROM proj_info WHERE proj_id = ?", {project}), refusal.isEmpty() ? 0 : 1);
    // The entry boxes are cleared whether the delete went through or was refused.
    QCOMPARE(box(w.get(), "txtID")->text(), QString());
    QCOMPARE(box(w.get(), "txtDesc")->text(), QString());
}

// " pr1 " is stored as PR1, which already exists. The only message carries the Exclamation icon.
// Save ends up off, and PR1 keeps its old description.
void TestProjects::projectDuplicateIsRefusedByTheDatabase() {
    Fixture f;
    f.standardRows();
    auto w = open<Mtc_Project>();
    press(w.get(), "cmdNew");
    type(box(w.get(), "txtID"), " pr1 ");
    type(box(w.get(), "txtDesc"), "Twice");
    press(w.get(), "cmdSave");
    QCOMPARE(f.prompt.messages.size(), 1);
    QCOMPARE(f.prompt.messages[0].icon, ui::Icon::Exclamation);
    QVERIFY(!child<QWidget>(w.get(), "cmdSave")->isEnabled());
    QCOMPARE(f.column("SELECT proj_desc FROM proj_info WHERE proj_id = 'PR1'"), QStringList{"Project one"});
}

// The key loses its blanks on save, but the description is stored exactly as typed, blanks
// included.
void TestProjects::projectEditRightAfterNew() {
    Fixture f;
    auto w = open<Mtc_Project>();
    press(w.get(), "cmdNew");
    type(box(w.get(), "txtID"), " pr9 ");
    type(box(w.get(), "txtDesc"), " Nine ");
    press(w.get(), "cmdSave");
    QCOMPARE(f.column("SELECT proj_desc FROM proj_info WHERE proj_id = 'PR9'"), QStringList{" Nine "});
    // The boxes keep the project just saved; Edit works on it.
    press(w.get(), "cmdEdit");
    // Edit is accepted without choosing a grid row, because the boxes still hold PR9.
    QVERIFY(child<QWidget>(w.get(), "cmdSave")->isEnabled());
    retype(box(w.get(), "txtDesc"), "Ninth");
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList());
    QCOMPARE(f.column("SELECT proj_desc FROM proj_info WHERE proj_id = 'PR9'"), QStringList{"Ninth"});
}

// The rows follow the order of the checks: an empty priority, then a priority already in use
// (before the ID is looked at), then an empty or taken ID. "02" counts as taken because it equals
// the existing 2 as a number, yet the message quotes what was typed.
void TestProjects::markingSaveChecks_data() {
    QTest::addColumn<QString>("priority");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("nothing") << ""
                             << ""
                             << "Please enter the Priority [info, Information]"
                             << "txtPrio";
    QTest::newRow("priority taken, before the id") << "2"
                                                   << ""
                                                   << "This Priority '2' is already exist..."
                                                   << "txtPrio";
    QTest::newRow("the same number") << "02"
                                     << "new"
                                     << "This Priority '02' is already exist..."
                                     << "txtPrio";
    QTest::newRow("no id") << "7"
                           << " "
                           << "Please enter the Marking ID [info, Information]"
                           << "txtID";
    // " hot " is trimmed and upper-cased before the lookup, so the message names HOT.
    QTest::newRow("id taken") << "7"
                              << " hot "
                              << "This Marking 'HOT' is already exist..."
                              << "txtID";
}

// Every case stops on its first failed check and stays in entry with nothing written.
void TestProjects::markingSaveChecks() {
    QFETCH(QString, priority);
    QFETCH(QString, id);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Fixture f;
    f.standardRows();
    auto w = open<Mtc_Marking>();
    // The window is activated so that QApplication::focusWidget can show which box the failed
    // check focused.
    w->activateWindow();
    press(w.get(), "cmdNew");
    type(box(w.get(), "txtPrio"), priority);
    type(box(w.get(), "txtID"), id);
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList{message});
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // The standard markings are three rows, and none was added.
    QCOMPARE(f.count("SELECT count(*) FROM marking_list"), 3);
    QVERIFY(child<QWidget>(w.get(), "cmdSave")->isEnabled());
}

// Activated so that focus moves can be read from QApplication::focusWidget.
void TestProjects::markingKeys() {
    Fixture f;
    auto w = open<Mtc_Marking>();
    w->activateWindow();
    press(w.get(), "cmdNew");
    QLineEdit* prio = box(w.get(), "txtPrio");
    QCOMPARE(QApplication::focusWidget(), prio);
    // Non-digits are dropped, and of the digits 1, 2 and 3 the box keeps only "12".
    type(prio, "a-. 1x'23");
    QCOMPARE(prio->text(), QString("12"));
    // Return in the priority box moves focus to the ID; Enter in the ID box moves it on to the
    // description.
    QTest::keyClick(prio, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), box(w.get(), "txtID"));
    typeEnter(box(w.get(), "txtID"), "ab");
    QCOMPARE(QApplication::focusWidget(), box(w.get(), "txtDesc"));
    QCOMPARE(box(w.get(), "txtID")->text(), QString("AB"));
}

// Row 2 (priority 2, URG) is chosen before New, and the new marking gets priority 3. The
// description is stored with its blanks.
void TestProjects::markingNewAndEdit() {
    Fixture f;
    f.standardRows();
    auto w = open<Mtc_Marking>();
    clickCell(grid(w.get()), 2);
    press(w.get(), "cmdNew");
    type(box(w.get(), "txtPrio"), "3");
    type(box(w.get(), "txtID"), "eng");
    type(box(w.get(), "txtDesc"), " Engineering ");
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList());
    QCOMPARE(f.column("SELECT marking_desc FROM marking_list WHERE Priority = 3 AND marking_id = 'ENG'"),
             QStringList{" Engineering "});
    // Ordered by priority; the row number chosen before is chosen again.
    QCOMPARE(gridColumn(grid(w.get()), 0), (QStringList{"1", "2", "3", "5"}));
    QCOMPARE(grid(w.get())->rowSel(), 2);
    QCOMPARE(box(w.get(), "txtPrio")->text(), QString());

    press(w.get(), "cmdEdit");
    QCOMPARE(box(w.get(), "txtID")->text(), QString("URG"));
    // Of the three entry boxes only the description is open in Edit.
    QCOMPARE(enabledOf(w.get(), {"txtPrio", "txtID", "txtDesc"}), QString("txtDesc"));
    retype(box(w.get(), "txtDesc"), "Rush");
    press(w.get(), "cmdSave");
    QCOMPARE(f.column("SELECT marking_desc FROM marking_list ORDER BY Priority"),
             (QStringList{"Hot lot", "Rush", " Engineering ", "Normal"}));
}

// A marking in use is refused without a confirmation, and the count is of distinct lots. HOT has
// one lot of three panels, so "1 Lots"; URG has LOT2 and LOT3, so "2 Lots".
void TestProjects::markingDelete_data() {
    QTest::addColumn<QString>("marking");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("one lot of three panels")
        << "HOT" << QStringList{"This Marking cannot be removed, 1 Lots is in use [critical, CAUTION]"};
    QTest::newRow("two lots") << "URG"
                              << QStringList{"This Marking cannot be removed, 2 Lots are in use [critical, CAUTION]"};
    QTest::newRow("unused") << "NORM" << QStringList{"Confirm to delete? [yes/no]"};
}

void TestProjects::markingDelete() {
    QFETCH(QString, marking);
    QFETCH(QStringList, messages);
    Fixture f;
    f.standardRows();
    lot(f, "LOT1", 3, "HOT");
    lot(f, "LOT2", 1, "URG");
    lot(f, "LOT3", 2, "URG");
    auto w = open<Mtc_Marking>();
    clickCell(grid(w.get()), rowOf(w.get(), marking));
    press(w.get(), "cmdDelete");
    QCOMPARE(shown(f.prompt), messages);
    // Only the unused case shows a single confirmation, so that alone marks a delete that went
    // through.
    const bool deleted = messages.size() == 1 && messages[0].startsWith("Confirm");
    QCOMPARE(f.count("SELECT count(*) FROM marking_list WHERE marking_id = ?", {marking}), deleted ? 0 : 1);
    // The boxes are cleared only after a delete that went through; a refusal leaves the chosen
    // marking in them.
    QCOMPARE(box(w.get(), "txtPrio")->text().isEmpty(), deleted);
}

// The boxes are empty after opening, yet Delete still acts on the row that loading left chosen.
// With HOT, URG and NORM ordered by priority, that row is row 3, so NORM goes.
void TestProjects::markingDeleteRightAfterOpening() {
    Fixture f;
    f.standardRows();
    auto w = open<Mtc_Marking>();
    // No click: the row the loading left chosen (the last odd row) is offered.
    QCOMPARE(box(w.get(), "txtID")->text(), QString());
    press(w.get(), "cmdDelete");
    QCOMPARE(shown(f.prompt), QStringList{"Confirm to delete? [yes/no]"});
    QCOMPARE(f.column("SELECT marking_id FROM marking_list ORDER BY Priority"), (QStringList{"HOT", "URG"}));
}

QTEST_MAIN(TestProjects)
#include "test_md_projects.moc"
