/*
 * Maintenance screen for the MANHOUR_GROUP rows. Unlike the code screen, it replaces Save and
 * Delete. Save runs validate and write inside a transaction, commits only when a row changed, and
 * then reloads the list. Delete confirms, switches to Del mode and saves in one step, acting on
 * the code in the key box rather than on a grid row. A group that MANHOUR_LIST still refers to
 * cannot be deleted.
 */
#include "worktime/Mtc_ManHour_Group.h"

#include <QFrame>
#include <QLineEdit>

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "platform/Transaction.h"
#include "shell/frame/Module.h"
#include "shell/frame/RegionalTime.h"
#include "shell/frame/SysConfig.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/ScreenKit.h"

namespace Module = shell::Module;
namespace SysConfig = shell::SysConfig;
using shell::ListEdit;

namespace worktime {

Mtc_ManHour_Group::Mtc_ManHour_Group(QWidget* parent)
    : ListEdit(QStringLiteral("Mtc_ManHour_Group"), QStringLiteral("Maintenance - ManHour Group "), parent) {
    setFont(shell::makeFont(QStringLiteral("Tahoma"), 9.6));
    resize(SysConfig::tw(9288), SysConfig::tw(6264));

    msfgManHourGroup = makeGrid(QStringLiteral("msfgManHourGroup"), QStringLiteral("msfgManHourGroup"), this);
    msfgManHourGroup->setMinimumSize(SysConfig::tw(9105) / 2, SysConfig::tw(4785));

    Frame1 = makePanel(QStringLiteral("Frame1"));
    txtID = makeKeyBox(QStringLiteral("txtID"), 8, Frame1);
    txtDesc = makeTextBox(QStringLiteral("txtDesc"), 30, Frame1);
    addCaptionedRow(Frame1, {{QStringLiteral("ManHour Group ID"), txtID}, {QStringLiteral("Description"), txtDesc}});

    placeListAndEditArea(msfgManHourGroup, Frame1);
    addShapeButtons(Captions::AccessKeys);

    setGrid(msfgManHourGroup);
    setKeyBox(txtID);
    setDescBox(txtDesc);
    auto& v = variants();
    v.editNeeds = EditNeeds::FilledKey;
    v.deleteNeedsRow = false;  // deletes the code in the key box
    v.cancelKind = CancelKind::Plain;
    v.doubleClickEdits = false;
    v.exportChoices = shell::ExportChoices::list(shell::ExportChoices::EmptyGrid::Announce,
                                                 QStringLiteral("Confirm to export?"), 14, false);
    buildStandardStates();

    Form_Load();
}

void Mtc_ManHour_Group::initList() {
    msfgManHourGroup->clear();
    layoutGrid({"ManHour Group ID", "ManHour Group Description", "User ID", "User Name", "Update Time"},
               {0, 1700, 3000, 1000, 1500, 1800}, {1, 2, 3, 4, 5});
}

void Mtc_ManHour_Group::fillList() {
    // Every group is listed, also one last written by a user who has since gone.
    const db::Recordset rs =
        Module::personnel().query("SELECT A.MANHOUR_GROUP,A.GROUP_DESC,A.UPDATE_USER,B.USER_NAME,A.UPDATE_TIME " +
                                  QStringLiteral(" FROM MANHOUR_GROUP A LEFT JOIN USER_LIST B ") +
                                  "ON A.UPDATE_USER =B.USER_ID " + "Order By MANHOUR_GROUP ");
    fillGrid(rs);
}

// The code is trimmed, so " G1 " and "G1" name the same row in New, Edit and Del alike.
QString Mtc_ManHour_Group::groupCode() const { return txtID->text().trimmed(); }

bool Mtc_ManHour_Group::validate(Mode mode) {
    // The focus stays where it is.
    if (mode == Mode::New && refuseIfEmpty(groupCode(), QStringLiteral("Please enter the ManHour Group ID"),
                                           QStringLiteral("Information"), nullptr))
        return false;
    if (mode == Mode::Del) {
        // The codes that still point to this group are counted. On refusal the list is reloaded,
        // so the grid is enabled again and shows the current rows.
        const long long n = countOf(Module::personnel().query(
            "SELECT count(*) " + QStringLiteral(" FROM MANHOUR_LIST ") + "WHERE MANHOUR_GROUP = ?", {groupCode()}));
        if (refusedInUse(n, QStringLiteral("This Man-Hour Group cannot be removed, "),
                         QStringLiteral(" MANHOUR GROUP are"), QStringLiteral(" MANHOUR GROUP is"))) {
            reloadList();
            return false;
        }
    }
    return true;
}

void Mtc_ManHour_Group::write(Mode mode) {
    if (mode == Mode::New) {
        // The key is stored trimmed, as Edit and Delete look it up.
        Module::personnel().execute("Insert Into MANHOUR_GROUP(MANHOUR_GROUP,GROUP_DESC,UPDATE_USER,UPDATE_TIME) " +
                                        QStringLiteral("Values(?,?,?,?)"),
                                    {groupCode(), txtDesc->text(), Module::CurrentUserID, shell::ClientNowText()});
    } else if (mode == Mode::Edit) {
        Module::personnel().execute("Update MANHOUR_GROUP " + QStringLiteral("Set GROUP_DESC=?,") + "UPDATE_USER=?," +
                                        "UPDATE_TIME=? " + "Where MANHOUR_GROUP=? ",
                                    {txtDesc->text(), Module::CurrentUserID, shell::ClientNowText(), groupCode()});
    } else if (mode == Mode::Del) {
        Module::personnel().execute("DELETE FROM MANHOUR_GROUP " + QStringLiteral("WHERE MANHOUR_GROUP = ? "),
                                    {groupCode()});
    }
}

// A reload error is shown here rather than passed on, and the grid is re-enabled whether or not
// the load worked.
void Mtc_ManHour_Group::reloadList() {
    try {
        loadList();
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
    msfgManHourGroup->setEnabled(true);
}

void Mtc_ManHour_Group::cmdSave_Click() {
    const Mode mode = EditMode;
    // Browse has nothing to save.
    if (mode == Mode::Browse) return;
    bool changed = false;
    try {
        if (!validate(mode)) return;
        db::Connection& c = Module::personnel().connection();
        // The transaction wraps only the write; commit is reached only through the changed test
        // below.
        db::Transaction t(c);
        write(mode);
        // A delete with an empty box names no row: it deletes nothing, quietly.
        changed = c.changesInTransaction() > 0 || (mode == Mode::Del && groupCode().isEmpty());
        // For example, an Edit of a code no row holds changes 0 rows, so nothing is committed and
        // the user is told nothing changed.
        if (changed) t.commit();
    } catch (const platform::NumberedError& e) {
        // Every statement that fails still ends in browse: the list first, then the box.
        try {
            // A database error from the reload is dropped, so that the error shown is the one from
            // the save.
            loadList();
        } catch (const db::DbError&) {
        }
        msfgManHourGroup->setEnabled(true);
        ui::ShowError(e);
        return;
    }
    // On nothing changed the boxes keep their text, so the user can correct the entry and save
    // again.
    if (!changed) {
        reportNothingChanged(mode);
        return;
    }
    clearEditBoxes();
    reloadList();
}

void Mtc_ManHour_Group::cmdDelete_Click() {
    // After the confirm, Del is set and saved at once; the boxes are cleared afterwards even when
    // the save refused or failed.
    if (!ui::confirm(QStringLiteral("Confirm to delete?"))) return;
    enterMode(Mode::Del);
    cmdSave_Click();
    clearEditBoxes();
}

}  // namespace worktime
