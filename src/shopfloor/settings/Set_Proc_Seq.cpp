/*
 * Builds the screen where a part's route is assembled: processes move from the available list into
 * the ordered route list, are reordered there, and are saved. Choosing a project fills the part
 * list, and choosing a part reads the available processes, the current route and a stored snapshot
 * of the route. Editing is then locked if the part has lot_info or pt_list rows. The edit slots
 * all check RouteLocked, and each one ends by renumbering the SEQ column through lvSorder, so a
 * step's number always equals its position. Save passes the snapshot to saveRoute, which reports
 * whether the part changed elsewhere, and a successful save rebuilds the snapshot from what was
 * written.
 */
#include "shopfloor/settings/Set_Proc_Seq.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

#include "platform/BusyCursor.h"
#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "shell/controls/ListViews.h"
#include "shell/frame/Module.h"
#include "shell/frame/ScreenFrame.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/Routes.h"
#include "shopfloor/settings/PartCascade.h"

namespace Module = shell::Module;
using shell::AddListColumn;
using shell::AddListItem;
using shell::FormatListView;
using shell::twipsToPixels;

namespace shopfloor::settings {

namespace {

// Builds an arrow button at least 480 twips square, using its caption as both the accessible name
// and the tooltip, since the button shows no text.
QToolButton* pictureButton(const QString& name, Qt::ArrowType arrow, const QString& caption, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(arrow);
    b->setAccessibleName(caption);
    b->setToolTip(caption);
    b->setMinimumSize(twipsToPixels(480), twipsToPixels(480));
    return b;
}

// Gives both process lists the same minimum size, so the two group boxes line up side by side.
QTreeWidget* processList(const QString& name, const QString& accessibleName, QWidget* parent) {
    auto* lv = new QTreeWidget(parent);
    lv->setObjectName(name);
    lv->setAccessibleName(accessibleName);
    lv->setMinimumSize(twipsToPixels(4000), twipsToPixels(4200));
    return lv;
}

// Runs a count query with the part number as its one parameter; a result that cannot be read as a
// number comes back as 0 from toLongLong.
long long countOf(const db::Session& s, const QString& sql, const QString& part) {
    return s.scalar(sql, {part}).toLongLong();
}

}  // namespace

Set_Proc_Seq::Set_Proc_Seq(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Set_Proc_Seq"));
    setWindowTitle(QStringLiteral("Setting - Process Sequence"));
    shell::setFrame(this, shell::Frame::FixedCloseBox);

    // The helper creates both combos and returns their row, so the sub item controls can be
    // appended to the same row.
    QHBoxLayout* top = shopfloor::settings::projectPartRow(this, cboProject, cboItemName);
    cboSubItem = shopfloor::settings::makeDropDown(QStringLiteral("cboSubItem"), this);
    cboSubItem->addItems(shopfloor::common::subItems());
    lblSubItem_ = shopfloor::settings::makeLabel(QStringLiteral("Sub Item"), cboSubItem, this);
    top->addWidget(lblSubItem_);
    top->addWidget(cboSubItem);
    // The sub item controls stay hidden, but subItem() still reads the combo, whose choice
    // InitProcessLists resets to the first entry.
    lblSubItem_->setVisible(false);
    cboSubItem->setVisible(false);

    auto* frameAvailable = new QGroupBox(QStringLiteral("Availabled Process"), this);
    frameAvailable->setObjectName(QStringLiteral("Frame1"));
    lvProcess = processList(QStringLiteral("lvProcess"), QStringLiteral("Availabled Process"), frameAvailable);
    auto* availableLayout = new QVBoxLayout(frameAvailable);
    availableLayout->addWidget(lvProcess);

    cmdRight = pictureButton(QStringLiteral("cmdRight"), Qt::RightArrow, QStringLiteral("Add to the route"), this);
    cmdLeft = pictureButton(QStringLiteral("cmdLeft"), Qt::LeftArrow, QStringLiteral("Remove from the route"), this);
    auto* between = new QVBoxLayout;
    between->addStretch(1);
    between->addWidget(cmdRight);
    between->addSpacing(twipsToPixels(600));
    between->addWidget(cmdLeft);
    between->addStretch(1);

    auto* frameSelected = new QGroupBox(QStringLiteral("Selected Process"), this);
    frameSelected->setObjectName(QStringLiteral("Frame2"));
    lvSelectedProcess =
        processList(QStringLiteral("lvSelectedProcess"), QStringLiteral("Selected Process"), frameSelected);
    cmdMoveUp =
        pictureButton(QStringLiteral("cmdMoveUp"), Qt::UpArrow, QStringLiteral("Move the step up"), frameSelected);
    cmdMoveDown = pictureButton(QStringLiteral("cmdMoveDown"), Qt::DownArrow, QStringLiteral("Move the step down"),
                                frameSelected);
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addWidget(cmdMoveUp);
    moves->addWidget(cmdMoveDown);
    moves->addStretch(1);
    auto* selectedLayout = new QHBoxLayout(frameSelected);
    selectedLayout->addWidget(lvSelectedProcess, 1);
    selectedLayout->addLayout(moves);

    auto* lists = new QHBoxLayout;
    lists->addWidget(frameAvailable, 1);
    lists->addLayout(between);
    lists->addWidget(frameSelected, 1);

    QHBoxLayout* buttons = shopfloor::settings::saveCancelExit(this, cmdSave, cmdCancel, cmdExit);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(lists, 1);
    main->addLayout(buttons);

    // activated fires only on the user's pick, not when code changes the index, so refilling the
    // combos does not reload the lists.
    connect(cboProject, &QComboBox::activated, this, [this] { cboProject_Click(); });
    connect(cboItemName, &QComboBox::activated, this, [this] { cboItemName_Click(); });
    connect(cmdRight, &QToolButton::clicked, this, &Set_Proc_Seq::cmdRight_Click);
    connect(cmdLeft, &QToolButton::clicked, this, &Set_Proc_Seq::cmdLeft_Click);
    connect(cmdMoveUp, &QToolButton::clicked, this, &Set_Proc_Seq::cmdMoveUp_Click);
    connect(cmdMoveDown, &QToolButton::clicked, this, &Set_Proc_Seq::cmdMoveDown_Click);
    // The user's clicks and keys only: the moves select items from code.
    connect(lvSelectedProcess, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* it) { lvSelectedProcess_ItemClick(it); });
    connect(lvSelectedProcess, &QTreeWidget::itemSelectionChanged, this,
            [this] { lvSelectedProcess_ItemClick(lvSelectedProcess->currentItem()); });
    connect(cmdSave, &QPushButton::clicked, this, &Set_Proc_Seq::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &Set_Proc_Seq::cmdCancel_Click);
    connect(cmdExit, &QPushButton::clicked, this, &Set_Proc_Seq::cmdExit_Click);

    // The size is taken from the layout once it is built, so the window cannot be resized
    // afterwards.
    setFixedSize(sizeHint());
    Form_Load();
}

void Set_Proc_Seq::Form_Load() {
    shell::PlaceChildForm(this);
    InitProcessLists();
    LoadProjectList();
}

void Set_Proc_Seq::InitProcessLists() {
    // Columns are dropped before being added again, so running this more than once does not
    // duplicate them.
    for (QTreeWidget* lv : {lvProcess, lvSelectedProcess}) {
        FormatListView(lv);
        lv->clear();
        lv->setColumnCount(0);
    }
    AddListColumn(lvProcess, QStringLiteral("No"), 500);
    AddListColumn(lvProcess, QStringLiteral("Process"), 1000);
    AddListColumn(lvProcess, QStringLiteral("Description"), 2150);
    AddListColumn(lvSelectedProcess, QStringLiteral("SEQ"), 600);
    AddListColumn(lvSelectedProcess, QStringLiteral("Process"), 1000);
    AddListColumn(lvSelectedProcess, QStringLiteral("Description"), 2150);
    cboSubItem->setCurrentIndex(0);
}

void Set_Proc_Seq::LoadProjectList() {
    shopfloor::settings::LoadProjectListShowingFailure(cboProject);
    RouteLocked = false;
}

QString Set_Proc_Seq::subItem() const { return cboSubItem->currentText(); }

void Set_Proc_Seq::setEditing(bool on) {
    // Exit is left out of this set, so it stays usable even while the route is locked.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdRight, cmdLeft, cmdMoveUp, cmdMoveDown, cmdSave, cmdCancel})
        w->setEnabled(on);
}

void Set_Proc_Seq::clearLists() {
    // Signals are blocked so that clearing the route list does not run lvSelectedProcess_ItemClick
    // with a dangling current item.
    const QSignalBlocker quiet(lvSelectedProcess);
    lvProcess->clear();
    lvSelectedProcess->clear();
}

// ---- the cascade ----

void Set_Proc_Seq::cboProject_Click() {
    // If the parts cannot be loaded, the lists are left as they were.
    if (!shopfloor::settings::LoadChosenProjectParts(cboProject, cboItemName)) return;
    if (cboItemName->count() > 0) {
        cboItemName_Click();
    } else {
        const QSignalBlocker quiet(lvSelectedProcess);
        lvSelectedProcess->clear();
    }
}

void Set_Proc_Seq::cboItemName_Click() {
    const QString part = cboItemName->currentText();
    // With no part chosen there is nothing to edit, so the buttons go off and both lists are
    // emptied.
    if (part.isEmpty()) {
        setEditing(false);
        clearLists();
        return;
    }
    try {
        const db::Session s = Module::shopFloor();
        // Available means every process not yet in this part's proc_seq rows, other than '00000',
        // sorted by process id.
        const db::Recordset available =
            s.query(QStringLiteral("SELECT proc_id, proc_desc FROM proc_list "
                                   "WHERE proc_id NOT IN (SELECT proc_id FROM proc_seq WHERE ltcc_pn = ?) "
                                   "AND proc_id <> '00000' ORDER BY proc_id"),
                    {part});
        const db::Recordset route = shopfloor::common::routeSteps(s, part, subItem());
        // Snapshot of the stored route as "seq|process" strings, handed to saveRoute later so a
        // save writes only over what was shown.
        loadedRoute_ = shopfloor::common::storedRoute(s, part, subItem());
        // The lists are replaced only after all three reads succeed; a failed read goes to the
        // catch, which empties them instead.
        clearLists();
        // The No column counts rows by position (1, 2, 3...), not by any value read from the
        // database.
        for (int i = 0; i < available.RecordCount(); ++i)
            AddListItem(lvProcess, {QString::number(i + 1), available.textAt(i, 0), available.textAt(i, 1)});
        {
            const QSignalBlocker quiet(lvSelectedProcess);
            for (int i = 0; i < route.RecordCount(); ++i)
                AddListItem(lvSelectedProcess, {route.textAt(i, 0), route.textAt(i, 1), route.textAt(i, 2)});
        }

        // The lock is checked in two steps: pt_list is counted only when lot_info has no rows. For
        // example, 0 lots and 3 pt_list rows give n = 3, a locked route and the message "3 Lots
        // are in use".
        long long n = countOf(s, QStringLiteral("SELECT COUNT(*) FROM lot_info WHERE ltcc_pn = ?"), part);
        if (n <= 0) n = countOf(s, QStringLiteral("SELECT COUNT(*) FROM pt_list WHERE ltcc_pn = ?"), part);
        RouteLocked = n > 0;
        // The buttons come on only for an unlocked part.
        setEditing(!RouteLocked);
        if (RouteLocked) {
            ui::msgBox("This Part No. cannot be modified, " + QString::number(n) +
                           (n > 1 ? QStringLiteral(" Lots are") : QStringLiteral(" Lot is")) + " in use",
                       ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("CAUTION"));
        }
    } catch (const platform::NumberedError& e) {
        // What could not be read must not be saved over the stored route: the lists
        // are emptied and only Cancel (which reads them again) stays on.
        clearLists();
        RouteLocked = true;
        setEditing(false);
        cmdCancel->setEnabled(true);
        ui::ShowError(e);
    }
}

// ---- editing the route ----

void Set_Proc_Seq::lvSorder(QTreeWidget* lv) {
    // Rewrites column 0 as 1..n in display order. Save reads this column back as each step's seq,
    // so it runs after every add, remove and move.
    for (int i = 0; i < lv->topLevelItemCount(); ++i) lv->topLevelItem(i)->setText(0, QString::number(i + 1));
}

void Set_Proc_Seq::cmdRight_Click() {
    if (RouteLocked) return;
    const QSignalBlocker quiet(lvSelectedProcess);
    // The first pass copies the selected rows in list order. The second pass deletes them from the
    // end backwards, so removing a row does not shift the index of rows still to be visited.
    for (int i = 0; i < lvProcess->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = lvProcess->topLevelItem(i);
        if (it->isSelected()) AddListItem(lvSelectedProcess, {it->text(0), it->text(1), it->text(2)});
    }
    for (int i = lvProcess->topLevelItemCount() - 1; i >= 0; --i)
        if (lvProcess->topLevelItem(i)->isSelected()) delete lvProcess->takeTopLevelItem(i);
    lvSorder(lvProcess);
    lvSorder(lvSelectedProcess);
    // Each arrow stays enabled only while its source list still has rows to move.
    cmdRight->setEnabled(lvProcess->topLevelItemCount() > 0);
    cmdLeft->setEnabled(lvSelectedProcess->topLevelItemCount() > 0);
    // Runs while signals are still blocked, so unselecting the first route row does not recompute
    // the move buttons.
    if (lvSelectedProcess->topLevelItemCount() > 0) lvSelectedProcess->topLevelItem(0)->setSelected(false);
}

void Set_Proc_Seq::cmdLeft_Click() {
    if (RouteLocked) return;
    const QSignalBlocker quiet(lvSelectedProcess);
    for (int i = 0; i < lvSelectedProcess->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = lvSelectedProcess->topLevelItem(i);
        if (it->isSelected())
            AddListItem(lvProcess, {QString::number(lvProcess->topLevelItemCount() + 1), it->text(1), it->text(2)});
    }
    for (int i = lvSelectedProcess->topLevelItemCount() - 1; i >= 0; --i)
        if (lvSelectedProcess->topLevelItem(i)->isSelected()) delete lvSelectedProcess->takeTopLevelItem(i);
    lvSorder(lvProcess);
    lvSorder(lvSelectedProcess);
    cmdRight->setEnabled(lvProcess->topLevelItemCount() > 0);
    cmdLeft->setEnabled(lvSelectedProcess->topLevelItemCount() > 0);
}

// Gives the index of the first selected route row, or -1 when none is selected.
int Set_Proc_Seq::selectedRouteIndex() const {
    for (int i = 0; i < lvSelectedProcess->topLevelItemCount(); ++i)
        if (lvSelectedProcess->topLevelItem(i)->isSelected()) return i;
    return -1;
}

void Set_Proc_Seq::selectRouteItem(int index, bool on) {
    // topLevelItem returns null for an out-of-range index, which is why the check below is needed.
    QTreeWidgetItem* it = lvSelectedProcess->topLevelItem(index);
    if (!it) return;
    it->setSelected(on);
    if (on) {
        // NoUpdate makes the row current without touching the selection, so the setSelected calls
        // alone decide what is selected.
        lvSelectedProcess->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
        lvSelectedProcess->scrollToItem(it);
    }
}

// Only the process and description columns are swapped. The items stay where they are, so the
// caller has to move the selection to the other row itself.
void Set_Proc_Seq::swapSteps(int a, int b) {
    QTreeWidgetItem* x = lvSelectedProcess->topLevelItem(a);
    QTreeWidgetItem* y = lvSelectedProcess->topLevelItem(b);
    for (int c = 1; c <= 2; ++c) {
        const QString t = x->text(c);
        x->setText(c, y->text(c));
        y->setText(c, t);
    }
}

void Set_Proc_Seq::cmdMoveDown_Click() {
    if (RouteLocked) return;
    // For example, with 4 steps and index 2 selected, rows 2 and 3 swap, the selection moves to
    // row 3, and Down goes off because row 3 is now the last.
    const int k = selectedRouteIndex();
    if (k < 0) return;
    // Up is turned on before the last-row check, because any row that can be moved down will no
    // longer be first afterwards.
    cmdMoveUp->setEnabled(true);
    const int last = lvSelectedProcess->topLevelItemCount() - 1;
    if (k == last) return;
    // Blocked so that the selection changes below do not trigger lvSelectedProcess_ItemClick,
    // which would reset the buttons already set here.
    const QSignalBlocker quiet(lvSelectedProcess);
    swapSteps(k, k + 1);
    selectRouteItem(k, false);
    selectRouteItem(k + 1, true);
    if (k + 1 == last) cmdMoveDown->setEnabled(false);
    lvSorder(lvSelectedProcess);
}

void Set_Proc_Seq::cmdMoveUp_Click() {
    if (RouteLocked) return;
    const int k = selectedRouteIndex();
    // k <= 0 covers both no selection (-1) and the top row.
    if (k <= 0) return;
    cmdMoveDown->setEnabled(true);
    const QSignalBlocker quiet(lvSelectedProcess);
    swapSteps(k - 1, k);
    selectRouteItem(k, false);
    selectRouteItem(k - 1, true);
    // A step moved onto row 0 cannot go further up.
    if (k - 1 == 0) cmdMoveUp->setEnabled(false);
    lvSorder(lvSelectedProcess);
}

// Sets the move buttons. With fewer than two steps or no row selected, both are off. On the first
// row only Down is on, on the last row only Up, and on a middle row both.
void Set_Proc_Seq::lvSelectedProcess_ItemClick(QTreeWidgetItem* item) {
    const int n = lvSelectedProcess->topLevelItemCount();
    if (n <= 1 || !item) {
        cmdMoveUp->setEnabled(false);
        cmdMoveDown->setEnabled(false);
        return;
    }
    const int k = lvSelectedProcess->indexOfTopLevelItem(item);
    if (!item->isSelected()) {
        cmdMoveUp->setEnabled(false);
        cmdMoveDown->setEnabled(false);
    } else if (k == 0) {
        cmdMoveUp->setEnabled(false);
        cmdMoveDown->setEnabled(true);
    } else {
        cmdMoveUp->setEnabled(true);
        cmdMoveDown->setEnabled(k != n - 1);
    }
}

// ---- save, cancel, exit ----

void Set_Proc_Seq::cmdSave_Click() {
    const QString part = cboItemName->currentText();
    // Both the project and the part must be chosen before anything is read.
    if (part.isEmpty() || cboProject->currentText().isEmpty()) {
        ui::msgBox(QStringLiteral("Please choose the Project ID or enter the Part No"), ui::Buttons::Ok,
                   ui::Icon::Exclamation, QStringLiteral("Information"));
        return;
    }
    if (lvSelectedProcess->topLevelItemCount() == 0) {
        ui::msgBox(QStringLiteral("Please setup Process Seq. before save"));
        return;
    }
    // Held in an optional so the busy cursor can be dropped before the error and result boxes
    // appear.
    std::optional<ui::BusyCursor> busy;
    busy.emplace();
    QVector<shopfloor::common::RouteStepRow> steps;
    auto outcome = shopfloor::common::RouteSaveOutcome::Saved;
    try {
        const db::Session s = Module::shopFloor();
        // Counts the part's wip_info rows. A count of 0 or 1 lets the save go on; a higher count
        // refuses it and turns Save off.
        const long long history =
            s.query(QStringLiteral("SELECT COUNT(*) cntt FROM wip_info WHERE ltcc_pn = ?"), {part})
                .value(QStringLiteral("cntt"))
                .toLongLong();
        if (history > 1) {
            ui::msgBox(QStringLiteral("This Process Flow is not allowed to change"));
            cmdSave->setEnabled(false);
            return;
        }
        // Declining the prompt returns with nothing written.
        if (!ui::confirm(QStringLiteral("Confirm to Save?"))) return;

        // The route is replaced whole or not at all, and only while the part still
        // stands as it was checked and shown.
        for (int i = 0; i < lvSelectedProcess->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = lvSelectedProcess->topLevelItem(i);
            // Each step's seq is parsed from the SEQ text, which lvSorder keeps equal to the row
            // position.
            steps.append({it->text(0).toInt(), it->text(1)});
        }
        // saveRoute compares loadedRoute_ with what is stored now and reports the outcome instead
        // of writing when the part has changed.
        outcome = shopfloor::common::saveRoute(s, part, subItem(), loadedRoute_, steps, Module::CurrentUserID);
    } catch (const platform::NumberedError& e) {
        busy.reset();
        ui::ShowError(e);
        return;
    }
    busy.reset();
    using Outcome = shopfloor::common::RouteSaveOutcome;
    switch (outcome) {
    case Outcome::Saved: break;
    case Outcome::HasHistory:
        ui::msgBox(QStringLiteral("This Process Flow is not allowed to change"));
        cmdSave->setEnabled(false);
        return;
    case Outcome::HasLots:
    case Outcome::RouteChanged:
    case Outcome::PartGone:
        ui::msgBox(outcome == Outcome::HasLots
                       ? QStringLiteral("Nothing was saved: lots of this Part No. were started on another "
                                        "workstation meanwhile, so its Process Flow cannot be changed.")
                   : outcome == Outcome::PartGone
                       ? QStringLiteral("Nothing was saved: this Part No. was removed on another workstation "
                                        "meanwhile.")
                       : QStringLiteral("Nothing was saved: the Process Flow of this Part No. was saved on another "
                                        "workstation meanwhile. It has been read again; make the changes on it and "
                                        "save again."),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        // Reloads the lists, the snapshot and the lock from the database, so the user edits the
        // current state.
        cboItemName_Click();
        return;
    }
    // The snapshot is rebuilt from the steps just written, so the next save compares against them
    // without reading the route again.
    loadedRoute_.clear();
    for (const shopfloor::common::RouteStepRow& step : steps)
        loadedRoute_ << QString::number(step.seq) + '|' + step.procId;
    ui::msgBox(QStringLiteral("Process Flow Sequence is saved successfully"), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("Information"));
}

// Cancel drops unsaved edits by reading the chosen part again.
void Set_Proc_Seq::cmdCancel_Click() { cboItemName_Click(); }

void Set_Proc_Seq::cmdExit_Click() { shell::ExitClosingSharedRs(this); }

}  // namespace shopfloor::settings
