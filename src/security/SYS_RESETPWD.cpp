/*
 * Lists the users whose password may be reset and sets a chosen user's stored password to
 * Module::HashPassword of the upper-cased user id with itself. The constructor builds the list and
 * buttons, InitResetUserList lays out the columns and LoadResetUserList fills them from user_list.
 * Reset confirms, updates one row and reports the result. When no row was changed, the list is
 * reloaded through reloadResetUserList. Exit goes through the shell's shared exit helper.
 */
#include "security/SYS_RESETPWD.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "shell/controls/ListViews.h"
#include "shell/frame/Module.h"
#include "shell/frame/RegionalTime.h"
#include "shell/frame/Shell.h"
#include "shell/frame/SysConfig.h"
#include "shell/shapes/ScreenKit.h"

namespace Module = shell::Module;
namespace SysConfig = shell::SysConfig;
using shell::AddListColumn;
using shell::AddListItem;
using shell::FormatListView;

namespace security {

SYS_RESETPWD::SYS_RESETPWD(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SYS_RESETPWD"));
    setWindowTitle(QStringLiteral("Security - Reset Password"));
    resize(SysConfig::tw(6408), SysConfig::tw(6228));

    lvUser = new QTreeWidget(this);
    lvUser->setObjectName(QStringLiteral("lvUser"));
    lvUser->setAccessibleName(QStringLiteral("Users"));
    lvUser->setMinimumSize(SysConfig::tw(6225), SysConfig::tw(5565) / 2);

    cmdReassign = shell::makeShapeButton(QStringLiteral("cmdReassign"), QStringLiteral("&Reset"), this);
    cmdExit = shell::makeShapeButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdReassign);
    buttons->addWidget(cmdExit);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lvUser, 1);
    main->addLayout(buttons);

    connect(cmdReassign, &QPushButton::clicked, this, &SYS_RESETPWD::cmdReassign_Click);
    connect(cmdExit, &QPushButton::clicked, this, &SYS_RESETPWD::cmdExit_Click);
    connect(lvUser->header(), &QHeaderView::sectionClicked, this, &SYS_RESETPWD::lvUser_ColumnClick);

    // The columns are laid out before the load. A failed load shows its error and leaves the
    // window open with an empty list.
    shell::PlaceChildForm(this);
    InitResetUserList();
    try {
        LoadResetUserList();
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

// Items and columns are cleared before the three columns are added, so a second call never
// duplicates them. Sorting stays off, so rows keep the query's user id order until a header is
// clicked.
void SYS_RESETPWD::InitResetUserList() {
    FormatListView(lvUser);
    shell::SetListGridLines(lvUser, false);
    lvUser->setSortingEnabled(false);
    lvUser->header()->setSectionsClickable(true);
    lvUser->clear();
    lvUser->setColumnCount(0);
    AddListColumn(lvUser, QStringLiteral("User ID"), 1200);
    AddListColumn(lvUser, QStringLiteral("User Name"), 2200);
    AddListColumn(lvUser, QStringLiteral("User Group"), 2470);
}

// Neither the current user (bound to the ?) nor any member of the SYSADMIN group is listed, so
// neither can be reset here. Result columns 0 to 2 fill the three list columns, and errors pass to
// the caller.
void SYS_RESETPWD::LoadResetUserList() {
    const db::Recordset rs = Module::personnel().query("SELECT user_id, user_name, user_group " +
                                                           QStringLiteral(" FROM user_list WHERE user_id <> ? ") +
                                                           " AND user_group <> 'SYSADMIN' ORDER BY user_id",
                                                       {Module::CurrentUserID});
    for (int i = 0; i < rs.RecordCount(); ++i) AddListItem(lvUser, {rs.textAt(i, 0), rs.textAt(i, 1), rs.textAt(i, 2)});
}

// LoadResetUserList only appends, so the list is cleared first; otherwise every row would appear
// twice.
void SYS_RESETPWD::reloadResetUserList() {
    lvUser->clear();
    try {
        LoadResetUserList();
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

// Widget sorting stays disabled; each click sorts once, so the order is not kept afterwards.
void SYS_RESETPWD::lvUser_ColumnClick(int column) {
    // Always ascending, whichever the previous order.
    lvUser->sortItems(column, Qt::AscendingOrder);
}

void SYS_RESETPWD::cmdReassign_Click() {
    // Only a row that is both current and selected is acted on. After a reset both are cleared, so
    // a second click does nothing until a row is chosen again.
    QTreeWidgetItem* item = lvUser->topLevelItemCount() > 0 ? lvUser->currentItem() : nullptr;
    if (!item || !item->isSelected()) return;
    // The upper-cased id feeds both the hash and the WHERE. For example, a row "op1" is hashed as
    // HashPassword("OP1", "OP1") and updated WHERE user_id = "OP1".
    const QString id = item->text(0).toUpper();
    const QString name = item->text(1);
    // This compares the row text as shown, not upper-cased.
    if (item->text(0) == QLatin1String("SYSADMIN") && Module::CurrentUserID != QLatin1String("SYSADMIN")) {
        ui::msgBox(QStringLiteral("You are not allowed to reset this user's password ..."), ui::Buttons::Ok,
                   ui::Icon::Information);
        return;
    }
    if (!ui::confirm("Confirm to reset the password for " + name + "?")) return;
    int changed = 0;
    try {
        // execute returns the number of rows changed, which the check below reads. The update also
        // stamps who reset the password and the workstation time.
        changed = Module::personnel().execute(
            "UPDATE user_list " + QStringLiteral("  SET password = ?, ") + "       update_user = ?, " +
                "       update_time = ? " + "WHERE user_id = ? ",
            {Module::HashPassword(id, id), Module::CurrentUserID, shell::ClientNowText(), id});
    } catch (const platform::NumberedError& e) {
        // On a database error nothing is reported as reset and the list stays as it was.
        ui::ShowError(e);
        return;
    }
    if (changed == 0) {
        // The user was deleted since the list was filled: nothing was reset.
        ui::msgBox("Nothing was reset: the user " + item->text(0) +
                       " is no longer there. Another workstation may have deleted the user meanwhile; "
                       "the list has been reloaded.",
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        // The reload drops the vanished row and any selection.
        reloadResetUserList();
        return;
    }
    ui::msgBox(name + "'s password has been reset... ", ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("Information"));
    // With the selection and the current item cleared, the next Reset needs a new choice.
    lvUser->clearSelection();
    lvUser->setCurrentItem(nullptr);
}

void SYS_RESETPWD::cmdExit_Click() { shell::ExitClosingSharedRs(this); }

}  // namespace security
