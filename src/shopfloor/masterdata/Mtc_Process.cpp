/*
 * Maintains the process list: a grid of every proc_list row, ordered by group and then by ID, with
 * a key box, a description and two drop-down lists for group and type. The constructor builds the
 * window through MasterDataScreen's helpers and ends in Form_Load. fillList reloads the grid and
 * both lists from the database. copyRow carries a chosen row into the boxes, and validate and
 * write then insert, update or delete the proc_list row. Edit's UPDATE never sets proc_group, so a
 * process keeps the group it was created with.
 */
#include "shopfloor/masterdata/Mtc_Process.h"

#include <QComboBox>
#include <QLineEdit>

#include "shell/grid/FlexGrid.h"

namespace shopfloor::masterdata {

namespace {
// The incoming step of every lot.
const QString kIncoming = QStringLiteral("00000");
}  // namespace

Mtc_Process::Mtc_Process(QWidget* parent)
    : MasterDataScreen(QStringLiteral("Mtc_Process"), QStringLiteral("Maintenance - Process List"), QSize(9336, 6336),
                       parent) {
    addGrid(QStringLiteral("msfgPGRP"));
    addKeyAndDescription(QStringLiteral("txtID"), 5, QStringLiteral("Process ID"));
    cboGroup_ = makeDropDownList(QStringLiteral("cboGroup"), inputFrame());
    cboType_ = makeDropDownList(QStringLiteral("cboType"), inputFrame());
    addField(QStringLiteral("Process Group"), cboGroup_, 0, 3);
    addField(QStringLiteral("Process Type"), cboType_, 0, 4);
    addInput(cboGroup_);
    addInput(cboType_);
    addStandardButtons(QStringLiteral("cmdExport"), QStringLiteral("&Export"));

    useSelectingShape(DeleteKind::ThroughSave, shell::ExportChoices::EmptyGrid::Silent, 0);
    variants().exportChoices.barcodeKey = true;
    buildStandardStates();
    // A process keeps its group for life: the group list is locked in an edit.
    using E = shell::Enabled;
    states().set(cboGroup_, E::Off, E::On, E::Off, E::Keep);
    finishLayout();
    Form_Load();
}

void Mtc_Process::initList() {
    // Five widths for four titles: the first width is column 0, kept at zero, so the data sits in
    // columns 1 to 4 (ID, description, group, type), the indexes copyRow and selectedText use.
    layoutGrid({"Process ID", "Process description", "Process Group", "Process Type"}, {0, 1700, 4000, 1600, 1100},
               {2});
    grid()->setColAlignment(1, Qt::AlignCenter);
    grid()->setColAlignment(3, Qt::AlignCenter);
    grid()->setColAlignment(4, Qt::AlignCenter);
}

void Mtc_Process::fillList() {
    // Sorting by group first keeps each group's processes together in the grid.
    fillGrid(session().query("SELECT proc_id, proc_desc, proc_group, proc_type FROM proc_list "
                             "ORDER BY proc_group, proc_id"));

    cboGroup_->clear();
    // The group choices come from the proc_group table, not from groups already used in proc_list,
    // so a new group can be chosen before any process has it.
    const db::Recordset groups = session().query("SELECT DISTINCT proc_group FROM proc_group ORDER BY proc_group ");
    for (int i = 0; i < groups.RecordCount(); ++i) cboGroup_->addItem(groups.textAt(i, 0));
    // No choice after a reload: a New starts with an empty group, which validate refuses.
    cboGroup_->setCurrentIndex(-1);

    // The process types: every status but the lot statuses, after an empty entry.
    cboType_->clear();
    // The empty first entry lets a process have no type; writing it stores an empty proc_type.
    cboType_->addItem(QString());
    const db::Recordset types = session().query(
        "SELECT DISTINCT status FROM status_list WHERE status NOT IN ('LZ', 'LH', 'LP') ORDER BY status");
    for (int i = 0; i < types.RecordCount(); ++i) cboType_->addItem(types.textAt(i, 0));
    cboType_->setCurrentIndex(-1);
}

void Mtc_Process::copyRow(int row) {
    MasterDataScreen::copyRow(row);
    // Each list takes the row's entry when it has one, and keeps its choice otherwise.
    const int g = cboGroup_->findText(grid()->textMatrix(row, 3));
    if (g >= 0) cboGroup_->setCurrentIndex(g);
    const QString type = grid()->textMatrix(row, 4);
    // An empty type clears the list to index -1, so currentText is "" and a following Edit writes
    // an empty type rather than the previous row's.
    if (type.isEmpty()) {
        cboType_->setCurrentIndex(-1);
    } else {
        const int t = cboType_->findText(type);
        if (t >= 0) cboType_->setCurrentIndex(t);
    }
}

bool Mtc_Process::canDelete() {
    const QString id = selectedText(1);
    // A process named in any part's route (proc_seq) stays; the count picks the singular or plural
    // wording.
    if (refuseIfInUse({.countSql = "SELECT count(*) FROM proc_seq WHERE proc_id = ?",
                       .opening = "This Process ID cannot be removed, ",
                       .plural = " Part No. are",
                       .singular = " Part No. is"},
                      id))
        return false;
    // The incoming step is refused even when no route uses it.
    if (id == kIncoming) {
        refuseInUse(QStringLiteral("This Process ID cannot be removed"));
        return false;
    }
    return true;
}

bool Mtc_Process::validate(Mode mode) {
    // Only New is checked: Edit cannot change the key or group, and Delete was checked by
    // canDelete.
    if (mode != Mode::New) return true;
    if (refuseEmptyKey(QStringLiteral("Please enter the Process ID"), keyBox()) ||
        refuseDuplicateKey("proc_list", "proc_id", QStringLiteral("Process ID")))
        return false;
    if (cboGroup_->currentText().isEmpty()) {
        refuseInfo(QStringLiteral("Please choose the Process Group"), cboGroup_);
        return false;
    }
    return true;
}

void Mtc_Process::write(Mode mode) {
    const QString id = keyText().trimmed();
    if (mode == Mode::New) {
        // The dialect's now() is spliced into the SQL text, so update_time comes from the database
        // clock rather than the workstation.
        session().execute("INSERT INTO proc_list (proc_id, proc_desc, proc_group, proc_type, update_user, update_time) "
                          "VALUES (?, ?, ?, ?, ?, " +
                              session().dialect().now() + ")",
                          {id, descBox()->text(), cboGroup_->currentText(), cboType_->currentText(), writer()});
    } else if (mode == Mode::Edit) {
        // proc_group is left out on purpose, matching the list locked during an edit.
        session().execute("UPDATE proc_list SET proc_desc = ?, proc_type = ?, update_user = ?, update_time = " +
                              session().dialect().now() + " WHERE proc_id = ?",
                          {descBox()->text(), cboType_->currentText(), writer(), id});
    } else if (mode == Mode::Del) {
        // Delete takes its ID from column 1 of the selected grid row, not from the key box, and
        // runs recheckDelete on that row before removing it.
        recheckDelete(QStringLiteral("proc_list"), QStringLiteral("proc_id"), selectedText(1));
        session().execute("DELETE FROM proc_list WHERE proc_id = ?", {selectedText(1)});
    }
}

}  // namespace shopfloor::masterdata
