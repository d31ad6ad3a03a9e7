/*
 * Maintains login users on the shared list-and-edit screen with a grid. The base class runs the
 * modes and buttons and calls these overrides to lay out and fill the grid and the group combo,
 * copy a row into the boxes, gate Edit and Delete, validate and write user_list rows. A new user's
 * password is Module::HashPassword of the id with itself. Neither the current user nor SYSADMIN
 * group members are listed, and the SYSADMIN group is offered only to its members. Only ADMIN or
 * SYSADMIN members may give the ADMIN group, edit an ADMIN user or delete one.
 */
#include "security/SYS_USER.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

#include "platform/Recordset.h"
#include "shell/frame/Module.h"
#include "shell/frame/RegionalTime.h"
#include "shell/frame/SysConfig.h"
#include "shell/grid/FlexGrid.h"

namespace Module = shell::Module;
namespace SysConfig = shell::SysConfig;
using shell::ListEdit;

namespace security {

namespace {

// Both names are compared exactly and case-sensitively with group texts.
const QString kSysAdmin = QStringLiteral("SYSADMIN");
const QString kAdmin = QStringLiteral("ADMIN");

// Only administrators may give or take the group "ADMIN".
bool currentUserIsAdmin() { return Module::CurrentUserGroup == kAdmin || Module::CurrentUserGroup == kSysAdmin; }

}  // namespace

// Frame3 holds the grid and Frame2 the edit boxes. The combo is registered as a further input next
// to the key and description boxes. Form_Load runs last, once all of these are registered.
SYS_USER::SYS_USER(QWidget* parent)
    : ListEdit(QStringLiteral("SYS_USER"), QStringLiteral("Security - User Information"), parent) {
    resize(SysConfig::tw(8676), SysConfig::tw(5940));

    Frame3 = makePanel(QStringLiteral("Frame3"));
    msfgUser = makeGridIn(Frame3, QStringLiteral("msfgUser"));
    msfgUser->setMinimumSize(SysConfig::tw(8475) / 2, SysConfig::tw(3615));

    Frame2 = makePanel(QStringLiteral("Frame2"));
    txtUserID = makeKeyBox(QStringLiteral("txtUserID"), 8, Frame2);
    txtFullName = makeTextBox(QStringLiteral("txtFullName"), 30, Frame2);
    cboGp = makeDropDownList(QStringLiteral("cboGp"), Frame2);
    addCaptionedRow(Frame2, {{QStringLiteral("User ID"), txtUserID},
                             {QStringLiteral("Name"), txtFullName},
                             {QStringLiteral("User Group"), cboGp}});

    placeListAndEditArea(Frame3, Frame2);
    addShapeButtons(Captions::Plain, QStringLiteral("cmdexport"));

    setGrid(msfgUser);
    setKeyBox(txtUserID);
    setDescBox(txtFullName);
    addInput(cboGp);
    auto& v = variants();
    v.cancelKind = CancelKind::ReselectingWithRowAbove;
    v.exportChoices = shell::ExportChoices::list(shell::ExportChoices::EmptyGrid::GoOn,
                                                 QStringLiteral("Confirm to Export?"), 14, true);
    buildStandardStates();
    switchThroughFrames(Frame3, Frame2);

    Form_Load();
}

// Four widths for three headers: column 0 gets width 0, so the data sit in columns 1 to 3, which
// copyRow, canDelete and write read.
void SYS_USER::initList() { layoutGrid({"User ID", "Full Name", "Group"}, {0, 2200, 3100, 2200}, {}); }

// The same exclusions as the reset screen: the current user (the bound ?) and every SYSADMIN group
// member are left out.
void SYS_USER::fillList() {
    const db::Recordset users = Module::personnel().query("SELECT user_id, user_name, user_group " +
                                                              QStringLiteral(" FROM user_list WHERE user_id <> ? ") +
                                                              " AND user_group <> 'SYSADMIN' " + " ORDER BY user_id ",
                                                          {Module::CurrentUserID});
    fillGrid(users);
    txtUserID->clear();
    txtFullName->clear();

    // The combo is rebuilt on every fill, so groups added meanwhile appear. SYSADMIN is offered
    // only when the current user's group is SYSADMIN.
    cboGp->clear();
    const db::Recordset groups =
        Module::personnel().query("SELECT user_group " + QStringLiteral(" FROM user_group ORDER BY user_group"));
    for (int i = 0; i < groups.RecordCount(); ++i) {
        const QString g = groups.textAt(i, 0);
        if (g != kSysAdmin || g == Module::CurrentUserGroup) cboGp->addItem(g);
    }
    // With index -1, currentText is empty, and the group check in validate refuses it.
    cboGp->setCurrentIndex(-1);  // no choice until one is made
}

// row is the grid row the base class passes; columns 1 to 3 hold the id, name and group.
void SYS_USER::copyRow(int row) {
    txtUserID->setText(msfgUser->textMatrix(row, 1));
    txtFullName->setText(msfgUser->textMatrix(row, 2));
    // A group the list does not offer leaves the previous choice.
    const int i = cboGp->findText(msfgUser->textMatrix(row, 3), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) cboGp->setCurrentIndex(i);
}

// The combo shows the chosen row's group, set by copyRow, so an ADMIN row can be edited only by
// ADMIN or SYSADMIN members.
bool SYS_USER::canEdit() {
    if (cboGp->currentText() == kAdmin && !currentUserIsAdmin()) {
        ui::msgBox(QStringLiteral("You are not allowed to modify this user ..."), ui::Buttons::Ok,
                   ui::Icon::Information);
        return false;
    }
    return true;
}

// The SYSADMIN id is refused first, whoever is logged in. An ADMIN group member is refused next
// unless the current user is an administrator.
bool SYS_USER::canDelete() {
    const int r = chosenRow();
    if (msfgUser->textMatrix(r, 1) == kSysAdmin) {
        ui::msgBox(QStringLiteral("The System Administrator cannot be removed"), ui::Buttons::Ok, ui::Icon::Critical);
        return false;
    }
    if (msfgUser->textMatrix(r, 3) == kAdmin && !currentUserIsAdmin()) {
        ui::msgBox(QStringLiteral("You are not allowed to delete this user ..."), ui::Buttons::Ok,
                   ui::Icon::Information);
        return false;
    }
    return true;
}

// This checks the group being saved, so a non-administrator can neither create an ADMIN user nor
// move a user into ADMIN.
bool SYS_USER::groupRuleRefuses() {
    if (cboGp->currentText() == kAdmin && !currentUserIsAdmin()) {
        refuse(QStringLiteral("You are not allowed to add this group ..."), ui::Icon::Information, {}, cboGp);
        return true;
    }
    return false;
}

// The tests short-circuit, so only the first refusal is shown. The group counts as empty while the
// combo has no choice.
bool SYS_USER::nameOrGroupRefused(const QString& noGroupMessage) {
    return refuseIfEmpty(txtFullName->text(), QStringLiteral("Please enter the User Name"),
                         QStringLiteral("Information"), txtFullName) ||
           refuseIfEmpty(cboGp->currentText(), noGroupMessage, {}, cboGp) || groupRuleRefuses();
}

// For a new user, the checks run in this order: duplicate id, empty id, hashable id, then name and
// group. An id that HashPasswordChecked rejects is refused even if it is not a duplicate. Delete
// needs no validation.
bool SYS_USER::validate(Mode mode) {
    if (mode == Mode::New) {
        // The duplicate comes first, before the empty checks.
        if (Module::RecordExists(Module::personnel(), txtUserID->text(), QStringLiteral("User_List"),
                                 QStringLiteral("User_ID"))) {
            refuse(QStringLiteral("User ID already exist..."), ui::Icon::None, {}, txtUserID, true);
            return false;
        }
        if (refuseIfEmpty(txtUserID->text(), QStringLiteral("Please enter the User ID"), QStringLiteral("Information"),
                          txtUserID))
            return false;
        // The id is the new user's first password: it must be a text the digest takes
        // (a box filled by an input method or a tool bypasses the key filter).
        if (!Module::HashPasswordChecked(txtUserID->text(), txtUserID->text())) {
            refuse(QStringLiteral("The User ID may hold only Latin letters, digits and signs, without blanks"),
                   ui::Icon::Information, QStringLiteral("Information"), txtUserID, true);
            return false;
        }
        return !nameOrGroupRefused(QStringLiteral("Please choose User Group"));
    }
    if (mode == Mode::Edit) return !nameOrGroupRefused(QStringLiteral("Please choose a User Group"));
    return true;
}

// A new row is stored active ('1') with the id's hash as its password. Edit changes the name and
// group of the id in the box. Delete removes the id in grid column 1 of the chosen row.
void SYS_USER::write(Mode mode) {
    if (mode == Mode::New) {
        const QString id = txtUserID->text();
        Module::personnel().execute("INSERT INTO user_list      (user_id, user_name, user_group, password, active, "
                                    "update_user, update_time) " +
                                        QStringLiteral("VALUES( ?, ?, ?, ?, '1', ?, ?) "),
                                    {id, txtFullName->text(), cboGp->currentText(), Module::HashPassword(id, id),
                                     Module::CurrentUserID, shell::ClientNowText()});
    } else if (mode == Mode::Edit) {
        Module::personnel().execute("UPDATE user_list " + QStringLiteral("  SET user_name = ?, ") +
                                        "      user_group = ?, " + "      update_user = ?, " +
                                        "      update_time = ? " + "WHERE user_id = ? ",
                                    {txtFullName->text(), cboGp->currentText(), Module::CurrentUserID,
                                     shell::ClientNowText(), txtUserID->text()});
    } else if (mode == Mode::Del) {
        Module::personnel().execute("DELETE FROM user_list WHERE user_id = ? ", {msfgUser->textMatrix(chosenRow(), 1)});
    }
}

}  // namespace security
