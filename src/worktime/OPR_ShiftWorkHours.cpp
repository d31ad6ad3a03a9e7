/*
 * Screen for the shift table, where each row ties a shift ID and shift name from shift_1 to a
 * class number and class name from fpc_runclass. The user picks names in two combos, and each
 * choice looks up the matching number into a read-only box: txtShiftID for the shift, txtClassName
 * for the class. At Save, numbersLookedUpAgain reads both numbers again from the reference tables
 * and requires the shift number to equal the row's ID, so stored numbers never come from a stale
 * box. Edit remembers the row's ID in editedShiftId_, and the update is aimed at that row.
 */
#include "worktime/OPR_ShiftWorkHours.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/Recordset.h"
#include "platform/Session.h"
#include "shell/frame/Module.h"
#include "shell/frame/RegionalTime.h"
#include "shell/frame/SysConfig.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/ScreenKit.h"

namespace Module = shell::Module;
namespace SysConfig = shell::SysConfig;
using shell::FlexGrid;
using shell::ListEdit;

namespace worktime {

namespace {

// A box the user cannot type into, shaded like an inactive window border.
QLineEdit* makeLockedBox(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(8);
    // Being read-only, the box is filled only by the lookups and by copyRow.
    e->setReadOnly(true);
    QPalette p = e->palette();
    // The base colour is taken from the application palette's inactive window colour, not from
    // this box's own palette.
    p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Inactive, QPalette::Window));
    e->setPalette(p);
    return e;
}

// Fills a drop-down list, leaving nothing chosen. (Only a choice runs a lookup.)
void refill(QComboBox* cbo, const db::Recordset& rs, int field) {
    cbo->clear();
    for (int i = 0; i < rs.RecordCount(); ++i) cbo->addItem(rs.textAt(i, field));
    // Index -1 leaves nothing chosen, so no lookup runs until the user picks an entry.
    cbo->setCurrentIndex(-1);
}

}  // namespace

OPR_ShiftWorkHours::OPR_ShiftWorkHours(QWidget* parent)
    : ListEdit(QStringLiteral("OPR_ShiftWorkHours"), QStringLiteral("Operation - Shift Working Hours"), parent) {
    resize(SysConfig::tw(8952), SysConfig::tw(6216));

    Frame3 = makePanel(QStringLiteral("Frame3"));
    msfgUser = makeGridIn(Frame3, QStringLiteral("msfgUser"));
    msfgUser->setMinimumSize(SysConfig::tw(8475) / 2, SysConfig::tw(3615));

    Frame2 = makePanel(QStringLiteral("Frame2"));
    txtShiftID = makeLockedBox(QStringLiteral("txtShiftID"), Frame2);
    cboClassName = makeDropDownList(QStringLiteral("cboClassName"), Frame2);
    cboShiftName = makeDropDownList(QStringLiteral("cboShiftName"), Frame2);
    txtClassName = makeLockedBox(QStringLiteral("txtClassName"), Frame2);
    txtClassName->setAccessibleName(QStringLiteral("ClassNo"));
    // Captions sit in rows 0 and 2 and their boxes in rows 1 and 3; the class number box sits
    // beside the shift name combo.
    auto* edit = new QGridLayout(Frame2);
    edit->addWidget(shell::makeCaption(QStringLiteral("Shift ID"), txtShiftID, Frame2), 0, 0);
    edit->addWidget(shell::makeCaption(QStringLiteral("Class Name"), cboClassName, Frame2), 0, 1);
    edit->addWidget(txtShiftID, 1, 0);
    edit->addWidget(cboClassName, 1, 1);
    edit->addWidget(shell::makeCaption(QStringLiteral("Shift Name"), cboShiftName, Frame2), 2, 0);
    edit->addWidget(cboShiftName, 3, 0);
    edit->addWidget(txtClassName, 3, 1);
    edit->setColumnStretch(0, 1);
    edit->setColumnStretch(1, 1);

    placeListAndEditArea(Frame3, Frame2);
    addShapeButtons(Captions::Plain, QStringLiteral("cmdexport"));

    setGrid(msfgUser);
    setKeyBox(txtShiftID);
    addInput(cboClassName);
    addInput(cboShiftName);
    auto& v = variants();
    v.selectionFillsBoxes = false;  // SelChange only, wired below
    v.cancelKind = CancelKind::ReselectingWithRowAbove;
    v.exportChoices = shell::ExportChoices::list(shell::ExportChoices::EmptyGrid::GoOn,
                                                 QStringLiteral("Confirm to Export?"), 14, true);
    buildStandardStates();
    switchThroughFrames(Frame3, Frame2);

    connect(msfgUser, &FlexGrid::selectionChanged, this, [this] { showSelectedRow(); });
    // A choice by the user, also of the entry already shown.
    connect(cboShiftName, &QComboBox::activated, this, [this] { runLookup(&OPR_ShiftWorkHours::cboShiftName_Click); });
    connect(cboClassName, &QComboBox::activated, this, [this] { runLookup(&OPR_ShiftWorkHours::cboClassName_Click); });

    Form_Load();
}

void OPR_ShiftWorkHours::initList() {
    // The columns are 1 shift ID, 2 shift name, 3 class number and 4 class name, as copyRow reads
    // them.
    layoutGrid({"Shift ID", "Shift Name", "ClassNo", "ClassName"}, {0, 1000, 2500, 1500, 3200}, {});
}

void OPR_ShiftWorkHours::fillList() {
    const db::Recordset rows = Module::personnel().query("SELECT shift_id, shift_name, classno, classname " +
                                                         QStringLiteral(" FROM shift ") + " ORDER BY shift_id ");
    fillGrid(rows);
    // Both number boxes are emptied because the combos are refilled below with nothing chosen.
    txtShiftID->clear();
    txtClassName->clear();

    // Field 1 is the name, which the combo shows; the number is looked up only once a name is
    // chosen.
    refill(cboClassName,
           Module::personnel().query("SELECT classno,classname " + QStringLiteral(" FROM fpc_runclass ") +
                                     "ORDER BY classname"),
           1);
    refill(cboShiftName,
           Module::personnel().query("SELECT ShiftNo, ShiftName " + QStringLiteral(" FROM shift_1 ") +
                                     "ORDER BY ShiftName"),
           1);
}

// The box gets field 0, the number, of the first matching row; with no match the box keeps its old
// text. For example, choosing a shift name puts its ShiftNo into txtShiftID.
void OPR_ShiftWorkHours::lookUp(const QString& sql, QComboBox* cbo, QLineEdit* numberBox) {
    const db::Recordset rs = Module::personnel().query(sql, {cbo->currentText()});
    if (rs.isEmpty()) return;
    numberBox->setText(rs.textAt(0, 0));
}

void OPR_ShiftWorkHours::cboShiftName_Click() {
    lookUp(
        "SELECT ShiftNo, ShiftName " + QStringLiteral(" FROM shift_1 ") + " where ShiftName=? " + "ORDER BY ShiftName",
        cboShiftName, txtShiftID);
}

void OPR_ShiftWorkHours::cboClassName_Click() {
    lookUp("SELECT classno,classname " + QStringLiteral(" FROM fpc_runclass ") + " where classname=? " +
               "ORDER BY classname",
           cboClassName, txtClassName);
}

// Database errors raised by a lookup the user started are shown, not passed on.
void OPR_ShiftWorkHours::runLookup(void (OPR_ShiftWorkHours::*lookup)()) {
    try {
        (this->*lookup)();
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

// The row's name is found by exact, case-sensitive match. A name missing from the list, or one
// already chosen, leaves the combo and the number box as they were. Errors are swallowed because
// this runs while a row is being shown.
void OPR_ShiftWorkHours::chooseByCode(QComboBox* cbo, const QString& text, void (OPR_ShiftWorkHours::*lookup)()) {
    const int i = cbo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0 || i == cbo->currentIndex()) return;
    cbo->setCurrentIndex(i);
    try {
        (this->*lookup)();
    } catch (...) {
    }
}

void OPR_ShiftWorkHours::copyRow(int row) {
    // The shift lookup run next may overwrite this ID with the ShiftNo of the row's shift name.
    txtShiftID->setText(msfgUser->textMatrix(row, 1));
    chooseByCode(cboShiftName, msfgUser->textMatrix(row, 2), &OPR_ShiftWorkHours::cboShiftName_Click);
    chooseByCode(cboClassName, msfgUser->textMatrix(row, 4), &OPR_ShiftWorkHours::cboClassName_Click);
}

// Only the two number boxes are cleared; the combos keep their choice.
void OPR_ShiftWorkHours::clearEditBoxes() {
    txtShiftID->clear();
    txtClassName->clear();
}

void OPR_ShiftWorkHours::cmdNew_Click() {
    enterMode(Mode::New);
    clearEditBoxes();  // the combo boxes keep their choice
    cboClassName->setFocus();
}

void OPR_ShiftWorkHours::cmdEdit_Click() {
    const int r = chosenRow();
    // A row of 0 or less, or an empty grid, leaves the screen in browse.
    if (r <= 0 || !hasRows()) return;
    try {
        // A failure while copying the row does not stop Edit from opening.
        copyRow(r);
    } catch (...) {
    }
    // The update goes to this row, whichever shift name is chosen meanwhile.
    editedShiftId_ = msfgUser->textMatrix(r, 1);
    enterMode(Mode::Edit);
    cboClassName->setFocus();
}

bool OPR_ShiftWorkHours::shiftOrClassRefused(const QString& noClassMessage) {
    // The shift name is checked first, and the first refusal stops the check; the class refusal
    // passes no title.
    return refuseIfEmpty(cboShiftName->currentText(), QStringLiteral("Please enter the Shift Name"),
                         QStringLiteral("Information"), cboShiftName) ||
           refuseIfEmpty(cboClassName->currentText(), noClassMessage, {}, cboClassName);
}

bool OPR_ShiftWorkHours::validate(Mode mode) {
    // New also needs an ID, which only a shift lookup can supply, since the box is read-only. Del
    // needs no check here.
    if (mode == Mode::New)
        return !refuseIfEmpty(txtShiftID->text(), QStringLiteral("Please enter the Shift ID"),
                              QStringLiteral("Information"), txtShiftID) &&
               !shiftOrClassRefused(QStringLiteral("Please choose Shift Group")) && numbersLookedUpAgain(mode);
    if (mode == Mode::Edit)
        return !shiftOrClassRefused(QStringLiteral("Please choose a Shift Group")) && numbersLookedUpAgain(mode);
    return true;
}

// Both numbers come from the reference tables at Save, never from what a box kept:
// New empties the class number while the class stays chosen, and a row must not get
// another shift's name.
bool OPR_ShiftWorkHours::numbersLookedUpAgain(Mode mode) {
    const db::Session hr = Module::personnel();
    const QString shiftName = cboShiftName->currentText();
    const db::Recordset shift =
        hr.query(QStringLiteral("SELECT ShiftNo FROM shift_1 WHERE ShiftName = ? ORDER BY ShiftNo"), {shiftName});
    const QString shiftNo = shift.isEmpty() ? QString() : shift.textAt(0, 0);
    if (shiftNo.isEmpty()) {
        refuse(QStringLiteral("The shift \"%1\" is no longer in the shift list.").arg(shiftName), ui::Icon::Information,
               QStringLiteral("Information"), cboShiftName);
        return false;
    }
    // For example, editing the row with ID 3 while a shift name whose ShiftNo is 5 is chosen is
    // refused with "is Shift ID 5, not 3".
    const QString rowShift = mode == Mode::Edit ? editedShiftId_ : txtShiftID->text();
    if (shiftNo != rowShift) {
        refuse(QStringLiteral("The shift \"%1\" is Shift ID %2, not %3: a row keeps the name of its own shift.")
                   .arg(shiftName, shiftNo, rowShift),
               ui::Icon::Information, QStringLiteral("Information"), cboShiftName);
        return false;
    }
    const QString className = cboClassName->currentText();
    const db::Recordset cls =
        hr.query(QStringLiteral("SELECT classno FROM fpc_runclass WHERE classname = ? ORDER BY classno"), {className});
    const QString classNo = cls.isEmpty() ? QString() : cls.textAt(0, 0);
    if (classNo.isEmpty()) {
        refuse(QStringLiteral("The class \"%1\" has no class number in the class list.").arg(className),
               ui::Icon::Information, QStringLiteral("Information"), cboClassName);
        return false;
    }
    // The fresh class number is put in the box so that write stores it.
    txtClassName->setText(classNo);
    return true;
}

void OPR_ShiftWorkHours::write(Mode mode) {
    if (mode == Mode::New) {
        // New rows are stored active, '1'.
        Module::personnel().execute(
            "INSERT INTO shift " +
                QStringLiteral("     (shift_id, shift_name, classno,classname, active, update_user, "
                               "update_time) ") +
                "VALUES( " + "?," + "?," + "?," + "?," + "'1'," + "?, ?) ",
            {txtShiftID->text(), cboShiftName->currentText(), txtClassName->text(), cboClassName->currentText(),
             Module::CurrentUserID, shell::ClientNowText()});
    } else if (mode == Mode::Edit) {
        // shift_id itself is never changed; only the name, the class and the audit fields are.
        Module::personnel().execute("UPDATE shift " + QStringLiteral("  SET shift_name = ?,") + "      classno = ?," +
                                        "      classname = ?," + "      update_user = ?," + "      update_time = ? " +
                                        "WHERE shift_id = ? ",
                                    {cboShiftName->currentText(), txtClassName->text(), cboClassName->currentText(),
                                     Module::CurrentUserID, shell::ClientNowText(), editedShiftId_});
    } else if (mode == Mode::Del) {
        // The row deleted is the grid's chosen row.
        Module::personnel().execute("DELETE FROM shift " + QStringLiteral("WHERE shift_id = ? "),
                                    {msfgUser->textMatrix(chosenRow(), 1)});
    }
}

}  // namespace worktime
