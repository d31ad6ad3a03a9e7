/*
 * Qt Test cases for the shift working-hours maintenance screen, OPR_ShiftWorkHours. Each test
 * starts from a fresh database that init seeds with shift names (shift_1), run classes
 * (fpc_runclass) and three shift rows, then installs it as the HR connection. The tests click rows
 * of msfgUser, press New, Edit, Save, Cancel, Delete and export, and choose names in the shift and
 * class combo boxes. They check the mode, the enabled buttons, focus and the prompts recorded by
 * RecordingPrompt, and read the shift table back through field and count. cleanup resets the
 * Module state and drops the database after each test.
 */
#include <QtTest>

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

#include "shell/frame/Module.h"
#include "shell/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/RecordingSpreadsheet.h"
#include "support/TestDb.h"
#include "worktime/OPR_ShiftWorkHours.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using worktime::OPR_ShiftWorkHours;

using namespace support;

namespace {
// The order in which enabledOf names the enabled buttons. In browse mode that is all but Save and
// Cancel; in New or Edit mode only "cmdSave cmdCancel cmdExit".
const QStringList kButtons = {"cmdNew", "cmdEdit", "cmdDelete", "cmdSave", "cmdCancel", "cmdexport", "cmdExit"};
}  // namespace

class TestShiftWorkHours : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;

    // The column name is pasted into the SQL text, while the shift id is bound as a parameter.
    // Callers pass only fixed column names, and the value comes back as a string.
    QString field(const QString& column, const QString& shiftId) {
        return db_->scalar("SELECT " + column + " FROM shift WHERE shift_id = ?", {shiftId}).toString();
    }
    // Returns the first value of the query as an int, as used for count(*) checks.
    int count(const QString& sql) { return db_->scalar(sql).toInt(); }

private slots:
    void init() {
        db_ = std::make_unique<TestDb>();
        // Shift names are offered for S1 to S3 (DAY, NIGHT, MIDDLE), and classes D and N. MIDDLE
        // has no row in shift, which is what lets New insert S3.
        db_->exec("INSERT INTO shift_1 (ShiftNo, ShiftName) VALUES ('S1', 'DAY'), ('S2', 'NIGHT'), ('S3', 'MIDDLE')");
        db_->exec("INSERT INTO fpc_runclass (classno, classname) VALUES ('D', 'DAY CLASS'), ('N', 'NIGHT CLASS')");
        // S1 keeps an outdated class number; S9's names are no longer in the reference tables.
        db_->exec("INSERT INTO shift (shift_id, shift_name, classno, classname, active) VALUES "
                  "('S1', 'DAY', 'D-OLD', 'DAY CLASS', '1'), ('S2', 'NIGHT', 'N', 'NIGHT CLASS', '1'), "
                  "('S9', 'GONE SHIFT', 'X', 'GONE CLASS', '1')");
        // Installed after the rows exist, so the screen sees all of them when it loads.
        db_->installAsHRConn("ADMIN", "ADMIN", "Administrator");
    }
    void cleanup() {
        // Runs after every test so that module-level state does not carry into the next one.
        Module::resetState();
        db_.reset();
    }

    void layoutAndRowDisplay() {
        OPR_ShiftWorkHours w;
        w.show();
        QCOMPARE(w.windowTitle(), QString("Operation - Shift Working Hours"));
        FlexGrid* g = w.msfgUser;
        QCOMPARE(g->cols(), 5);
        // 4 rows: the heading plus S1, S2 and S9.
        QCOMPARE(g->rows(), 4);
        QCOMPARE(g->textMatrix(0, 3), QString("ClassNo"));
        QCOMPARE(g->colWidth(4), 3200);
        QCOMPARE(enabledOf(&w, kButtons), QString("cmdNew cmdEdit cmdDelete cmdexport cmdExit"));
        // In browse mode the grid frame is usable and the entry frame Frame2 is not.
        QVERIFY(w.Frame3->isEnabled() && !w.Frame2->isEnabled());
        QVERIFY(!w.cboShiftName->isEnabled() && !w.cboClassName->isEnabled());
        QVERIFY(w.txtShiftID->isReadOnly() && w.txtClassName->isReadOnly());
        QCOMPARE(w.txtShiftID->maxLength(), 8);
        QCOMPARE(w.cboShiftName->accessibleName(), QString("Shift Name"));
        QStringList names;
        for (int i = 0; i < w.cboShiftName->count(); ++i) names << w.cboShiftName->itemText(i);
        // Inserted as DAY, NIGHT, MIDDLE but offered sorted by name.
        QCOMPARE(names, (QStringList{"DAY", "MIDDLE", "NIGHT"}));
        QCOMPARE(w.cboShiftName->currentIndex(), -1);
        QCOMPARE(w.cboClassName->currentIndex(), -1);

        // The class number comes from the class table, not from the stored row.
        clickCell(g, 1);
        QCOMPARE(w.txtShiftID->text(), QString("S1"));
        QCOMPARE(w.cboShiftName->currentText(), QString("DAY"));
        QCOMPARE(w.cboClassName->currentText(), QString("DAY CLASS"));
        QCOMPARE(w.txtClassName->text(), QString("D"));

        // Names no longer offered leave the combo boxes and the class number as they were.
        clickCell(g, 3);
        QCOMPARE(w.txtShiftID->text(), QString("S9"));
        QCOMPARE(w.cboShiftName->currentText(), QString("DAY"));
        QCOMPARE(w.cboClassName->currentText(), QString("DAY CLASS"));
        QCOMPARE(w.txtClassName->text(), QString("D"));

        // Row 2 shows S2 with class number N, which matches its stored value.
        clickCell(g, 2);
        QCOMPARE(w.txtShiftID->text(), QString("S2"));
        QCOMPARE(w.cboShiftName->currentText(), QString("NIGHT"));
        QCOMPARE(w.txtClassName->text(), QString("N"));
    }

    // rowShownFirst 0 clicks no row first. A message of "key" means the insert is refused by the
    // table's key, so only the icon and title are compared. An empty message means a successful
    // save. Picking MIDDLE leads to Shift ID S3, and NIGHT to S2, which already exists.
    void newChecks_data() {
        QTest::addColumn<int>("rowShownFirst");  // 0: none
        QTest::addColumn<QString>("shiftPicked");
        QTest::addColumn<QString>("classPicked");
        QTest::addColumn<QString>("message");  // "key": refused by the table's key
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");
        QTest::newRow("nothing chosen") << 0 << ""
                                        << ""
                                        << "Please enter the Shift ID"
                                        << "Information"
                                        << "txtShiftID";
        // Row 2 leaves NIGHT in the combo box, but a name that is only left over does not count as
        // chosen, so Save still asks for the Shift ID.
        QTest::newRow("shift name still shown, not chosen anew") << 2 << ""
                                                                 << ""
                                                                 << "Please enter the Shift ID"
                                                                 << "Information"
                                                                 << "txtShiftID";
        QTest::newRow("shift without class") << 0 << "MIDDLE"
                                             << ""
                                             << "Please choose Shift Group"
                                             << ""
                                             << "cboClassName";
        QTest::newRow("same shift chosen anew, already mapped") << 2 << "NIGHT"
                                                                << ""
                                                                << "key"
                                                                << "Information"
                                                                << "";
        QTest::newRow("new mapping") << 0 << "MIDDLE"
                                     << "DAY CLASS"
                                     << ""
                                     << ""
                                     << "";
    }
    // New clears both text boxes but leaves the combo box choices, swaps which frame is enabled
    // and puts focus on the class combo. A successful Save returns to Browse with one new row
    // stamped ADMIN and a 5-row grid. A refused Save raises one message, stays in New and leaves
    // three shift rows.
    void newChecks() {
        QFETCH(int, rowShownFirst);
        QFETCH(QString, shiftPicked);
        QFETCH(QString, classPicked);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        RecordingPrompt p;
        OPR_ShiftWorkHours w;
        w.show();
        if (rowShownFirst > 0) clickCell(w.msfgUser, rowShownFirst);
        const QString shownShift = w.cboShiftName->currentText();
        press(&w, "cmdNew");
        QCOMPARE(enabledOf(&w, kButtons), QString("cmdSave cmdCancel cmdExit"));
        QVERIFY(w.Frame2->isEnabled() && !w.Frame3->isEnabled());
        QVERIFY(w.cboShiftName->isEnabled() && w.cboClassName->isEnabled());
        QCOMPARE(w.focusWidget(), w.cboClassName);
        QVERIFY(w.txtShiftID->text().isEmpty() && w.txtClassName->text().isEmpty());
        QCOMPARE(w.cboShiftName->currentText(), shownShift);  // the combo boxes keep their choice

        if (!shiftPicked.isEmpty()) QVERIFY(pick(w.cboShiftName, shiftPicked));
        if (!classPicked.isEmpty()) QVERIFY(pick(w.cboClassName, classPicked));
        press(&w, "cmdSave");

        if (message.isEmpty()) {
            QCOMPARE(p.texts(), QStringList());
            QCOMPARE(w.EditMode, shell::Mode::Browse);
            QCOMPARE(
                count("SELECT count(*) FROM shift WHERE shift_id = 'S3' AND shift_name = 'MIDDLE' AND classno = 'D' "
                      "AND classname = 'DAY CLASS' AND active = '1' AND update_user = 'ADMIN'"),
                1);
            QCOMPARE(w.msfgUser->rows(), 5);
            return;
        }
        QCOMPARE(p.messages.size(), 1);
        if (message == "key") {
            QCOMPARE(p.messages[0].icon, ui::Icon::Exclamation);
        } else {
            QCOMPARE(p.lastText(), message);
            QCOMPARE(p.messages[0].icon, ui::Icon::Information);
            QCOMPARE(w.focusWidget()->objectName(), focus);
        }
        QCOMPARE(p.messages[0].title, title);
        QCOMPARE(w.EditMode, shell::Mode::New);
        QCOMPARE(count("SELECT count(*) FROM shift"), 3);
    }

    // S9's names are not offered, so both combo boxes start empty. The first Save reports the
    // missing shift name, titled Information. After DAY is chosen, the missing class is reported
    // with no title before the name is compared with the row's own shift. S9 stays unchanged.
    void editChecks() {
        RecordingPrompt p;
        OPR_ShiftWorkHours w;
        w.show();
        clickCell(w.msfgUser, 3);  // names no longer offered: nothing chosen
        press(&w, "cmdEdit");
        QCOMPARE(w.EditMode, shell::Mode::Edit);
        press(&w, "cmdSave");
        QVERIFY(pick(w.cboShiftName, "DAY"));
        press(&w, "cmdSave");
        QCOMPARE(p.texts(), (QStringList{"Please enter the Shift Name", "Please choose a Shift Group"}));
        QCOMPARE(p.messages[0].title, QString("Information"));
        QCOMPARE(p.messages[1].title, QString());
        QCOMPARE(w.focusWidget(), w.cboClassName);
        QCOMPARE(w.EditMode, shell::Mode::Edit);
        QCOMPARE(field("shift_name", "S9"), QString("GONE SHIFT"));
    }

    // "other class" keeps the shift name and changes S2 to DAY CLASS with number D. "own shift
    // chosen again" re-picks NIGHT and keeps NIGHT CLASS with N.
    void editWritesTheEditedRow_data() {
        QTest::addColumn<QString>("shiftPicked");
        QTest::addColumn<QString>("classPicked");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("classNo");
        QTest::newRow("other class") << ""
                                     << "DAY CLASS"
                                     << "DAY CLASS"
                                     << "D";
        QTest::newRow("own shift chosen again") << "NIGHT"
                                                << ""
                                                << "NIGHT CLASS"
                                                << "N";
    }
    void editWritesTheEditedRow() {
        QFETCH(QString, shiftPicked);
        QFETCH(QString, classPicked);
        QFETCH(QString, className);
        QFETCH(QString, classNo);
        RecordingPrompt p;
        OPR_ShiftWorkHours w;
        w.show();
        clickCell(w.msfgUser, 2);
        press(&w, "cmdEdit");
        QCOMPARE(enabledOf(&w, kButtons), QString("cmdSave cmdCancel cmdExit"));
        // Edit fixes the Shift ID, so only the names and the class can change.
        QVERIFY(!w.txtShiftID->isEnabled());
        QVERIFY(w.Frame2->isEnabled() && !w.Frame3->isEnabled());
        QCOMPARE(w.focusWidget(), w.cboClassName);
        if (!shiftPicked.isEmpty()) QVERIFY(pick(w.cboShiftName, shiftPicked));
        if (!classPicked.isEmpty()) QVERIFY(pick(w.cboClassName, classPicked));
        press(&w, "cmdSave");

        QCOMPARE(p.texts(), QStringList());
        QCOMPARE(field("shift_name", "S2"), QString("NIGHT"));
        QCOMPARE(field("classno", "S2"), classNo);
        QCOMPARE(field("classname", "S2"), className);
        QCOMPARE(field("update_user", "S2"), QString("ADMIN"));
        // No other row is touched.
        QCOMPARE(count("SELECT count(*) FROM shift WHERE update_user IS NOT NULL"), 1);
        QCOMPARE(field("classno", "S1"), QString("D-OLD"));
        // The saved row is chosen again together with the row above it.
        QCOMPARE(w.EditMode, shell::Mode::Browse);
        QCOMPARE(w.msfgUser->row(), 1);
        QCOMPARE(w.msfgUser->rowSel(), 2);
        QCOMPARE(w.cboShiftName->currentText(), QString("NIGHT"));
        QCOMPARE(w.cboClassName->currentText(), className);
    }

    // A row keeps the number and the name of one shift: another shift's name is refused,
    // also when it is only left over in the combo box from the row shown before.
    void editRefusesAnotherShiftsName_data() {
        QTest::addColumn<int>("rowShownFirst");  // 0: none
        QTest::addColumn<int>("rowEdited");
        QTest::addColumn<QString>("shiftPicked");
        QTest::addColumn<QString>("message");
        QTest::newRow("shift name of a mapped shift")
            << 0 << 2 << "DAY"
            << "The shift \"DAY\" is Shift ID S1, not S2: a row keeps the name of its own shift.";
        QTest::newRow("shift name of an unmapped shift")
            << 0 << 2 << "MIDDLE"
            << "The shift \"MIDDLE\" is Shift ID S3, not S2: a row keeps the name of its own shift.";
        QTest::newRow("name left over from the row shown before")
            << 1 << 3 << ""
            << "The shift \"DAY\" is Shift ID S1, not S9: a row keeps the name of its own shift.";
    }
    // A refusal shows an Information message, puts focus on the shift combo and stays in Edit. No
    // row gets an update_user, and both S2 and S9 keep their names.
    void editRefusesAnotherShiftsName() {
        QFETCH(int, rowShownFirst);
        QFETCH(int, rowEdited);
        QFETCH(QString, shiftPicked);
        QFETCH(QString, message);
        RecordingPrompt p;
        OPR_ShiftWorkHours w;
        w.show();
        if (rowShownFirst > 0) clickCell(w.msfgUser, rowShownFirst);
        clickCell(w.msfgUser, rowEdited);
        press(&w, "cmdEdit");
        if (!shiftPicked.isEmpty()) QVERIFY(pick(w.cboShiftName, shiftPicked));
        press(&w, "cmdSave");

        QCOMPARE(p.texts(), QStringList{message});
        QCOMPARE(p.messages[0].icon, ui::Icon::Information);
        QCOMPARE(w.focusWidget(), w.cboShiftName);
        QCOMPARE(w.EditMode, shell::Mode::Edit);
        QCOMPARE(count("SELECT count(*) FROM shift WHERE update_user IS NOT NULL"), 0);
        QCOMPARE(count("SELECT count(*) FROM shift WHERE shift_id = 'S2' AND shift_name = 'NIGHT'"), 1);
        QCOMPARE(count("SELECT count(*) FROM shift WHERE shift_id = 'S9' AND shift_name = 'GONE SHIFT'"), 1);
    }

    // New empties the class number while the class stays chosen: Save looks the class up
    // again instead of storing an empty number; a class gone from the list is refused.
    void newLooksTheClassUpAgain() {
        RecordingPrompt p;
        OPR_ShiftWorkHours w;
        w.show();
        // Clicking row 2 leaves NIGHT CLASS chosen in the class combo, and New then clears only
        // the number box.
        clickCell(w.msfgUser, 2);  // NIGHT, NIGHT CLASS
        press(&w, "cmdNew");
        QVERIFY(w.txtClassName->text().isEmpty());
        QVERIFY(pick(w.cboShiftName, "MIDDLE"));
        press(&w, "cmdSave");
        QCOMPARE(p.texts(), QStringList());
        QCOMPARE(count("SELECT count(*) FROM shift WHERE shift_id = 'S3' AND shift_name = 'MIDDLE' AND classno = 'N' "
                       "AND classname = 'NIGHT CLASS'"),
                 1);

        // S3 is removed so that MIDDLE can be inserted again, and class D is removed from the
        // class table. The combo list was filled when the window loaded.
        db_->exec("DELETE FROM shift WHERE shift_id = 'S3'");
        db_->exec("DELETE FROM fpc_runclass WHERE classno = 'D'");
        clickCell(w.msfgUser, 1);
        press(&w, "cmdNew");
        QVERIFY(pick(w.cboShiftName, "MIDDLE"));
        QVERIFY(pick(w.cboClassName, "DAY CLASS"));  // the list still offers it
        press(&w, "cmdSave");
        QCOMPARE(p.texts(), QStringList{"The class \"DAY CLASS\" has no class number in the class list."});
        QCOMPARE(w.focusWidget(), w.cboClassName);
        QCOMPARE(w.EditMode, shell::Mode::New);
        QCOMPARE(count("SELECT count(*) FROM shift WHERE shift_id = 'S3'"), 0);
    }

    // A double-click opens the clicked row in Edit mode, and Cancel returns to Browse with that
    // row still shown.
    void doubleClickEdits() {
        RecordingPrompt p;
        OPR_ShiftWorkHours w;
        w.show();
        doubleClickCell(w.msfgUser, 2);
        QCOMPARE(w.EditMode, shell::Mode::Edit);
        QCOMPARE(w.txtShiftID->text(), QString("S2"));
        press(&w, "cmdCancel");
        QCOMPARE(w.EditMode, shell::Mode::Browse);
        // isEnabledTo(Frame2) checks the box's own enabled flag while ignoring that its frame is
        // disabled in browse mode.
        QVERIFY(w.txtShiftID->isEnabledTo(w.Frame2));  // on again, inside the disabled frame
        QCOMPARE(w.txtShiftID->text(), QString("S2"));
    }

    void deletingTheOnlyRow() {
        // Leaves S1 as the only row.
        db_->exec("DELETE FROM shift WHERE shift_id <> 'S1'");
        RecordingPrompt p;
        OPR_ShiftWorkHours w;
        w.show();
        clickCell(w.msfgUser, 1);
        press(&w, "cmdDelete");
        QCOMPARE(p.texts(), QStringList{"Confirm to delete?"});
        // The row is gone, so the confirmation was answered with yes. The grid falls back to its
        // heading, and only New and Exit stay enabled.
        QCOMPARE(count("SELECT count(*) FROM shift"), 0);
        QCOMPARE(w.msfgUser->rows(), 1);
        QCOMPARE(enabledOf(&w, kButtons), QString("cmdNew cmdExit"));
    }

    void exportChoices() {
        // Created before the windows so that it records every workbook the screen opens in this
        // test.
        RecordingSpreadsheet sheets;
        RecordingPrompt p;
        {
            OPR_ShiftWorkHours w;
            w.show();
            press(&w, "cmdexport");
            QCOMPARE(p.texts(), QStringList{"Confirm to Export?"});
            QCOMPARE(sheets.rowTexts(1), (QStringList{"Shift ID", "Shift Name", "ClassNo", "ClassName"}));
            // The first data row is S1 as stored, with the Shift ID wrapped in asterisks and the
            // outdated class number D-OLD.
            QCOMPARE(sheets.rowTexts(2), (QStringList{"*S1*", "DAY", "D-OLD", "DAY CLASS"}));
            QCOMPARE(sheets.fontSize(1, 1), 14.0);
            QVERIFY(sheets.shown());
        }
        // An empty list goes on to an empty sheet.
        db_->exec("DELETE FROM shift");
        p.clear();
        OPR_ShiftWorkHours w;
        w.show();
        // Export is disabled on an empty list, so the click handler is called directly. It still
        // confirms and opens a second workbook that has no cell at (1, 1).
        QVERIFY(!button(&w, "cmdexport")->isEnabled());
        w.cmdExport_Click();
        QCOMPARE(p.texts(), QStringList{"Confirm to Export?"});
        QCOMPARE(sheets.workbookCount(), 2);
        QVERIFY(sheets.shown());
        QVERIFY(!sheets.hasCell(1, 1));
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT test class is
// declared in this .cpp file.
QTEST_MAIN(TestShiftWorkHours)
#include "test_shift_workhours.moc"
