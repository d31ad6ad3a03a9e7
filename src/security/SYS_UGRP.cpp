/*
 * Maintains user groups on the shared list-and-edit screen. The base class drives New, Edit,
 * Delete, Save and Cancel and the button states, and calls these overrides to lay out and fill the
 * list view, copy a row into the two boxes, identify rows, check deletes and new entries, and
 * write user_group. Rows are 1-based for the base class and map to top-level item row - 1, with 0
 * meaning none. The SYSADMIN group is listed only to its own members and is refused on delete.
 */
#include "security/SYS_UGRP.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "platform/Recordset.h"
#include "shell/controls/ListViews.h"
#include "shell/frame/Module.h"
#include "shell/frame/RegionalTime.h"
#include "shell/frame/SysConfig.h"

namespace Module = shell::Module;
namespace SysConfig = shell::SysConfig;
using shell::AddListColumn;
using shell::AddListItem;
using shell::Enabled;
using shell::FormatListView;
using shell::ListEdit;

namespace security {

namespace {
// Compared exactly and case-sensitively with group ids.
const QString kSysAdmin = QStringLiteral("SYSADMIN");
}

SYS_UGRP::SYS_UGRP(QWidget* parent)
    : ListEdit(QStringLiteral("SYS_UGRP"), QStringLiteral("Security - User Group"), parent) {
    resize(SysConfig::tw(7572), SysConfig::tw(6420));

    lvUserGroup = new QTreeWidget(this);
    lvUserGroup->setObjectName(QStringLiteral("lvUserGroup"));
    lvUserGroup->setAccessibleName(QStringLiteral("User Groups"));
    lvUserGroup->setMinimumHeight(SysConfig::tw(4755) / 2);

    Frame1 = makePanel(QStringLiteral("Frame1"));
    txtUGid = makeKeyBox(QStringLiteral("txtUGid"), 10, Frame1);
    txtUGDesc = makeTextBox(QStringLiteral("txtUGDesc"), 30, Frame1);
    addCaptionedRow(Frame1, {{QStringLiteral("Group ID"), txtUGid}, {QStringLiteral("Group Description"), txtUGDesc}});

    placeListAndEditArea(lvUserGroup, Frame1);
    addButtons({{"cmdNew", "New"},
                {"cmdEdit", "Edit"},
                {"cmdDelete", "Delete"},
                {"cmdSave", "Save"},
                {"cmdCancel", "Cancel"},
                {"cmdExit", "Exit"}});

    setList(lvUserGroup);
    setKeyBox(txtUGid);
    setDescBox(txtUGDesc);
    variants().cancelKind = CancelKind::Plain;
    // The entries set next come after buildStandardStates, so they take the place of its defaults
    // for these three controls.
    buildStandardStates();
    // Edit and Delete stay on with an empty list; the list is usable in every mode.
    states().set(button("cmdEdit"), Enabled::On, Enabled::Off, Enabled::Off, Enabled::Off);
    states().set(button("cmdDelete"), Enabled::On, Enabled::Off, Enabled::Off, Enabled::Off);
    states().set(lvUserGroup, Enabled::On, Enabled::On, Enabled::On, Enabled::On);

    connect(lvUserGroup, &QTreeWidget::itemClicked, this, [this] { lvUserGroup_Click(); });
    // Enter in the id box moves the focus on to the description.
    connect(txtUGid, &QLineEdit::returnPressed, txtUGDesc, [this] { txtUGDesc->setFocus(); });

    // Form_Load runs last, once the list, boxes, buttons and states are all registered.
    Form_Load();
}

// Column 0 is an unlabeled running number. The group id and description sit in columns 1 and 2,
// which the other methods read.
void SYS_UGRP::initList() {
    FormatListView(lvUserGroup);
    lvUserGroup->clear();
    lvUserGroup->setColumnCount(0);
    AddListColumn(lvUserGroup, QString(), 300);
    AddListColumn(lvUserGroup, QStringLiteral("Group ID"), 2100, Qt::AlignLeft);
    AddListColumn(lvUserGroup, QStringLiteral("Description"), 3870, Qt::AlignLeft);
}

// The boxes are emptied before the query, so a failed query still leaves them blank. counter
// counts only shown rows, so with groups A, SYSADMIN and B seen by a non-SYSADMIN user the numbers
// are 1 and 2, with no gap.
void SYS_UGRP::fillList() {
    txtUGid->clear();
    txtUGDesc->clear();
    const db::Recordset rs = Module::personnel().query("SELECT user_group, group_desc " +
                                                       QStringLiteral(" FROM user_group ORDER BY user_group"));
    lvUserGroup->clear();
    int counter = 0;
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const QString group = rs.textAt(i, 0);
        if (group == kSysAdmin && group != Module::CurrentUserGroup) continue;
        ++counter;
        AddListItem(lvUserGroup, {QString::number(counter), group, rs.textAt(i, 1)});
    }
}

// A current item that is not selected counts as no selection.
QTreeWidgetItem* SYS_UGRP::selectedItem() const {
    QTreeWidgetItem* it = lvUserGroup->currentItem();
    return it && it->isSelected() ? it : nullptr;
}

QString SYS_UGRP::selectedGroup() const {
    QTreeWidgetItem* it = selectedItem();
    return it ? it->text(1) : QString();
}

bool SYS_UGRP::hasRows() const { return lvUserGroup->topLevelItemCount() > 0; }

// 1-based for the base class. For example, the third item gives 3, and no selection gives 0.
int SYS_UGRP::chosenRow() const {
    QTreeWidgetItem* it = selectedItem();
    return it ? lvUserGroup->indexOfTopLevelItem(it) + 1 : 0;
}

// A row outside the list gives a null item and leaves the boxes untouched.
void SYS_UGRP::copyRow(int row) {
    QTreeWidgetItem* it = lvUserGroup->topLevelItem(row - 1);
    if (!it) return;
    txtUGid->setText(it->text(1));
    txtUGDesc->setText(it->text(2));
}

// The id and description are joined with the 0x1F unit separator, so "A"+"BC" and "AB"+"C" give
// different identities. Row 0 or a row past the end gives an empty text.
QString SYS_UGRP::rowIdentity(int row) const {
    QTreeWidgetItem* it = row > 0 ? lvUserGroup->topLevelItem(row - 1) : nullptr;
    return it ? it->text(1) + QChar(0x1f) + it->text(2) : QString();
}

// chosenRow already returns 0 without a selection; the hasRows test also covers an empty list.
void SYS_UGRP::lvUserGroup_Click() {
    // In every mode: a click while typing replaces the boxes.
    const int r = chosenRow();
    if (!hasRows() || r <= 0) return;
    copyRow(r);
}

// SYSADMIN is refused before any query. Any other group is refused while user_list still has users
// in it; refusedInUse gets the count together with its message pieces.
bool SYS_UGRP::canDelete() {
    const QString group = selectedGroup();
    if (group == kSysAdmin) {
        ui::msgBox(QStringLiteral("The System Administrator Group cannot be removed"), ui::Buttons::Ok,
                   ui::Icon::Critical);
        return false;
    }
    const long long n =
        Module::personnel()
            .scalar("SELECT COUNT(*) " + QStringLiteral(" FROM user_list WHERE user_group = ?"), {group})
            .toLongLong();
    return !refusedInUse(n, QStringLiteral("This Group cannot be removed, "), QStringLiteral(" Users are"),
                         QStringLiteral(" User is"));
}

// An id of only blanks is refused as empty, because it is trimmed for that test. The duplicate
// check and the insert both use the untrimmed text.
bool SYS_UGRP::validate(Mode mode) {
    if (mode != Mode::New) return true;  // Edit saves without checks
    const QString info = QStringLiteral("Information");
    if (refuseIfEmpty(txtUGid->text().trimmed(), QStringLiteral("Please enter User Group"), info, txtUGid) ||
        refuseIfEmpty(txtUGDesc->text(), QStringLiteral("Please enter Group description"), info, txtUGDesc))
        return false;
    if (Module::RecordExists(Module::personnel(), txtUGid->text(), QStringLiteral("User_Group"),
                             QStringLiteral("User_Group"))) {
        refuse(QStringLiteral("Duplicated User group..."), ui::Icon::None, {}, txtUGid, true);
        return false;
    }
    return true;
}

// New and Edit take the group id from the id box, while Delete takes it from the selected row.
// Errors from execute are not caught here.
void SYS_UGRP::write(Mode mode) {
    if (mode == Mode::New) {
        Module::personnel().execute(
            "INSERT INTO user_group(user_group, group_desc, update_user, update_time) " +
                QStringLiteral("Values(?, ?, ?, ?)"),
            {txtUGid->text(), txtUGDesc->text(), Module::CurrentUserID, shell::ClientNowText()});
    } else if (mode == Mode::Edit) {
        Module::personnel().execute(
            "UPDATE user_group " + QStringLiteral("  SET group_desc = ?, ") + "      update_user = ?, " +
                "      update_time = ? " + "WHERE user_group = ?",
            {txtUGDesc->text(), Module::CurrentUserID, shell::ClientNowText(), txtUGid->text()});
    } else if (mode == Mode::Del) {
        Module::personnel().execute("DELETE FROM user_group WHERE user_group = ? ", {selectedGroup()});
    }
}

// A delete gets no message here.
void SYS_UGRP::afterWrite(Mode mode) {
    if (mode == Mode::New)
        ui::msgBox(QStringLiteral("New User Group has been added ..."), ui::Buttons::Ok, ui::Icon::Information);
    else if (mode == Mode::Edit)
        ui::msgBox(QStringLiteral("User group has been updated..."), ui::Buttons::Ok, ui::Icon::Information);
}

}  // namespace security
