/*
 * A user maintenance screen built on ListEdit: the grid lists users from user_list, and the frame
 * below holds the id, name and group boxes for the row being added or edited. The overridden hooks
 * load the list and the group choices, copy a chosen row into the boxes, check the input for the
 * modes "New" and "Edit", write "New", "Edit" and "Del" to user_list, and restore the selection.
 * One rule runs through them: only members of ADMIN or SYSADMIN may give, change or remove the
 * group ADMIN, and SYSADMIN is offered only to its own members.
 */
#include "shell/SYS_USER.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/Db.h"
#include "shell/FlexGrid.h"
#include "shell/Module.h"
#include "shell/SysConfig.h"

using shell::Enabled;

namespace {

const QString kSysAdmin = QStringLiteral("SYSADMIN");
const QString kAdmin = QStringLiteral("ADMIN");

// Only administrators may give or take the group "ADMIN".
bool currentUserIsAdmin() {
    // Compares the logged-in user's group, so SYSADMIN members count as administrators too.
    return Module::CurrentUserGroup == kAdmin || Module::CurrentUserGroup == kSysAdmin;
}

}  // namespace

SYS_USER::SYS_USER(QWidget* parent) : ListEdit(QStringLiteral("SYS_USER"), QStringLiteral("Security - User Information"), parent) {
    resize(SysConfig::tw(8676), SysConfig::tw(5940));

    Frame3 = new QFrame(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setFrameShape(QFrame::StyledPanel);
    msfgUser = makeGrid(QStringLiteral("msfgUser"), QStringLiteral("msfgUser"), Frame3);
    // Half of the design width, so the list can shrink horizontally but keeps its full design
    // height.
    msfgUser->setMinimumSize(SysConfig::tw(8475) / 2, SysConfig::tw(3615));
    auto* listLayout = new QVBoxLayout(Frame3);
    listLayout->addWidget(msfgUser);

    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::StyledPanel);
    txtUserID = makeKeyBox(QStringLiteral("txtUserID"), 8, Frame2);
    txtFullName = makeTextBox(QStringLiteral("txtFullName"), 30, Frame2);
    cboGp = makeDropDownList(QStringLiteral("cboGp"), Frame2);
    auto* edit = new QGridLayout(Frame2);
    edit->addWidget(shell::makeCaption(QStringLiteral("User ID"), txtUserID, Frame2), 0, 0);
    edit->addWidget(shell::makeCaption(QStringLiteral("Name"), txtFullName, Frame2), 0, 1);
    edit->addWidget(shell::makeCaption(QStringLiteral("User Group"), cboGp, Frame2), 0, 2);
    edit->addWidget(txtUserID, 1, 0);
    edit->addWidget(txtFullName, 1, 1);
    edit->addWidget(cboGp, 1, 2);
    // The name column takes twice the spare width of the others.
    edit->setColumnStretch(1, 2);

    // Stretch 1 gives the list all extra height; the edit frame keeps its natural height.
    mainLayout()->addWidget(Frame3, 1);
    mainLayout()->addWidget(Frame2);
    addButtons({{"cmdNew", "New"},
                {"cmdEdit", "Edit"},
                {"cmdDelete", "Delete"},
                {"cmdSave", "Save"},
                {"cmdCancel", "Cancel"},
                {"cmdexport", "Export"},
                {"cmdExit", "Exit"}});

    setGrid(msfgUser);
    setKeyBox(txtUserID);
    setDescBox(txtFullName);
    addInput(cboGp);
    variants().exportChoices = shell::ExportChoices::list(shell::ExportChoices::EmptyGrid::GoOn,
                                                          QStringLiteral("Confirm to Export?"), 14, true);
    buildStandardStates();
    // The edit area and the list are switched through their frames; the id box is
    // off only while a row is edited.
    states().remove(msfgUser);
    states().set(Frame3, Enabled::On, Enabled::Off, Enabled::Off, Enabled::Keep);
    states().set(Frame2, Enabled::Off, Enabled::On, Enabled::On, Enabled::Keep);
    states().set(txtUserID, Enabled::On, Enabled::On, Enabled::Off, Enabled::Keep);
    states().set(txtFullName, Enabled::Keep, Enabled::Keep, Enabled::Keep, Enabled::Keep);
    states().set(cboGp, Enabled::Off, Enabled::On, Enabled::On, Enabled::Keep);

    Form_Load();
}

void SYS_USER::initList() {
    layoutGrid({"User ID", "Full Name", "Group"}, {0, 2200, 3100, 2200}, {});
}

void SYS_USER::fillList() {
    // The logged-in user and every member of SYSADMIN are left out, so neither can be edited or
    // deleted from this screen; the current id is bound as a parameter.
    const db::Recordset users = Module::hrQuery(
        "SELECT user_id, user_name, user_group " + QStringLiteral(" FROM user_list WHERE user_id <> ? ") +
            " AND user_group <> 'SYSADMIN' " + " ORDER BY user_id ",
        {Module::CurrentUserID});
    fillGrid(users);
    txtUserID->clear();
    txtFullName->clear();

    cboGp->clear();
    const db::Recordset groups =
        Module::hrQuery("SELECT user_group " + QStringLiteral(" FROM user_group ORDER BY user_group"));
    for (int i = 0; i < groups.RecordCount(); ++i) {
        const QString g = groups.textAt(i, 0);
        // SYSADMIN is offered only when the logged-in user is in it; for an ADMIN user the
        // drop-down holds every other group.
        if (g != kSysAdmin || g == Module::CurrentUserGroup) cboGp->addItem(g);
    }
    // Starting with no choice makes the empty-group check in validate refuse a save until a group
    // is picked.
    cboGp->setCurrentIndex(-1);  // no choice until one is made
}

void SYS_USER::copyRow(int row) {
    // Grid columns 1, 2 and 3 hold id, name and group, in the order of the SELECT.
    txtUserID->setText(msfgUser->textMatrix(row, 1));
    txtFullName->setText(msfgUser->textMatrix(row, 2));
    // A group the list does not offer leaves the previous choice.
    const int i = cboGp->findText(msfgUser->textMatrix(row, 3), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) cboGp->setCurrentIndex(i);
}

bool SYS_USER::canEdit() {
    // Checks the group shown in the box, which copyRow set from the chosen row, so a
    // non-administrator cannot open an ADMIN user.
    if (cboGp->currentText() == kAdmin && !currentUserIsAdmin()) {
        ui::msgBox(QStringLiteral("You are not allowed to modify this user ..."), ui::Buttons::Ok,
                   ui::Icon::Information);
        return false;
    }
    return true;
}

bool SYS_USER::canDelete() {
    const int r = chosenRow();
    // Column 1 is the user id, so this protects the user whose id is SYSADMIN, whatever its group.
    if (msfgUser->textMatrix(r, 1) == kSysAdmin) {
        ui::msgBox(QStringLiteral("The System Administrator cannot be removed"), ui::Buttons::Ok,
                   ui::Icon::Critical);
        return false;
    }
    // Column 3 is the group of the row about to be deleted.
    if (msfgUser->textMatrix(r, 3) == kAdmin && !currentUserIsAdmin()) {
        ui::msgBox(QStringLiteral("You are not allowed to delete this user ..."), ui::Buttons::Ok,
                   ui::Icon::Information);
        return false;
    }
    return true;
}

bool SYS_USER::groupRuleRefuses() {
    if (cboGp->currentText() == kAdmin && !currentUserIsAdmin()) {
        refuse(QStringLiteral("You are not allowed to add this group ..."), ui::Icon::Information, {}, cboGp);
        return true;
    }
    return false;
}

bool SYS_USER::validate(const QString& mode) {
    const QString info = QStringLiteral("Information");
    if (mode == QLatin1String("New")) {
        // The duplicate comes first, before the empty checks.
        if (Module::RecordExists(txtUserID->text(), QStringLiteral("User_List"), QStringLiteral("User_ID"))) {
            refuse(QStringLiteral("User ID already exist..."), ui::Icon::None, {}, txtUserID, true);
            return false;
        }
        if (txtUserID->text().isEmpty()) {
            refuse(QStringLiteral("Please enter the User ID"), ui::Icon::Information, info, txtUserID);
            return false;
        }
        if (txtFullName->text().isEmpty()) {
            refuse(QStringLiteral("Please enter the User Name"), ui::Icon::Information, info, txtFullName);
            return false;
        }
        if (cboGp->currentText().isEmpty()) {
            refuse(QStringLiteral("Please choose User Group"), ui::Icon::Information, {}, cboGp);
            return false;
        }
        // Only once id, name and group are all present does the ADMIN rule get its say.
        return !groupRuleRefuses();
    }
    if (mode == QLatin1String("Edit")) {
        // No id checks here: the id stays the key of the UPDATE in write.
        if (txtFullName->text().isEmpty()) {
            refuse(QStringLiteral("Please enter the User Name"), ui::Icon::Information, info, txtFullName);
            return false;
        }
        if (cboGp->currentText().isEmpty()) {
            refuse(QStringLiteral("Please choose a User Group"), ui::Icon::Information, {}, cboGp);
            return false;
        }
        return !groupRuleRefuses();
    }
    // Any other mode, such as "Del", passes without checks; canDelete has already decided.
    return true;
}

void SYS_USER::write(const QString& mode) {
    if (mode == QLatin1String("New")) {
        const QString id = txtUserID->text();
        // A new user starts active ('1'), with a password hashed from its own id given as both
        // arguments, and the current user and client time stamped as the last update.
        Module::hrExecute("INSERT INTO user_list      (user_id, user_name, user_group, password, active, "
                          "update_user, update_time) " +
                              QStringLiteral("VALUES( ?, ?, ?, ?, '1', ?, ?) "),
                          {id, txtFullName->text(), cboGp->currentText(), Module::HashPassword(id, id),
                           Module::CurrentUserID, shell::ClientNowText()});
    } else if (mode == QLatin1String("Edit")) {
        // The id in the box selects the row, so changing it would update a different user or none.
        Module::hrExecute("UPDATE user_list " + QStringLiteral("  SET user_name = ?, ") +
                              "      user_group = ?, " + "      update_user = ?, " + "      update_time = ? " +
                              "WHERE user_id = ? ",
                          {txtFullName->text(), cboGp->currentText(), Module::CurrentUserID,
                           shell::ClientNowText(), txtUserID->text()});
    } else if (mode == QLatin1String("Del")) {
        // The deleted id comes from the grid's chosen row, not from the id box.
        Module::hrExecute("DELETE FROM user_list WHERE user_id = ? ", {msfgUser->textMatrix(chosenRow(), 1)});
    }
}

void SYS_USER::cmdCancel_Click() {
    // The id box comes back instead of the boxes being cleared: the reload clears them.
    txtUserID->setEnabled(true);
    ReloadKeepingSelection(false);
}

void SYS_USER::reselect(int topRow, int rememberedRow) {
    // The remembered row and the one above it are selected; the boxes show the lower.
    msfgUser->setTopRow(topRow);
    const int rows = msfgUser->rows();
    // Clamps the remembered row to the last row: with 5 rows (header plus 4) and remembered row 7,
    // low is 4, the cursor row is 3 and the selection runs to 4.
    const int low = rememberedRow < rows ? rememberedRow : rows - 1;
    msfgUser->setRow(low - 1);
    msfgUser->setCol(1);
    msfgUser->setRowSel(low);
    // The list is switched on only when it holds at least one data row below the header.
    msfgUser->setEnabled(rows > 1);
}
