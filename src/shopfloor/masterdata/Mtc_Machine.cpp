/*
 * Maintains machines in mc_master, each tied to a line chosen from a drop-down filled from
 * line_master. It writes its own SQL: fillList reloads the line list and the machine grid joined
 * to user names, and copyRow adds the line to the base copy. write inserts, updates or deletes by
 * the trimmed Machine ID, stamping the writer and the dialect's current time. Checks come in
 * stages: validate requires a key and a line before confirmation, validateAfterConfirm tests a new
 * key for duplicates afterwards, and canDelete refuses while equip_list processes use the machine.
 */
#include "shopfloor/masterdata/Mtc_Machine.h"

#include <QComboBox>
#include <QLineEdit>

#include "shell/grid/FlexGrid.h"

namespace shopfloor::masterdata {

Mtc_Machine::Mtc_Machine(QWidget* parent)
    : MasterDataScreen(QStringLiteral("Mtc_Machine"), QStringLiteral("Maintenance - Machine"), QSize(9408, 6708),
                       parent) {
    addGrid(QStringLiteral("msfgMachine"));
    addKeyAndDescription(QStringLiteral("txtID"), 10, QStringLiteral("Machine ID"));
    cboLine_ = makeDropDownList(QStringLiteral("cboLine"), inputFrame());
    addField(QStringLiteral("Line ID"), cboLine_, 0, 3);
    addInput(cboLine_);
    addStandardButtons(QStringLiteral("cmdExport"), QStringLiteral("E&xport"));

    useRowCopyingShape(true, shell::ExportChoices::EmptyGrid::Silent, 14);
    variants().exportAlwaysOn = true;
    buildStandardStates();
    finishLayout();
    Form_Load();
}

void Mtc_Machine::initList() {
    layoutGrid({"Machine ID", "Machine Description", "Line ID", "User ID", "User Name", "Update Time"},
               {0, 1800, 5650, 1400, 0, 0, 0}, {1, 2, 3});
}

void Mtc_Machine::fillList() {
    // The line list is read again at every load; the line it shows stays chosen.
    const QString chosen = cboLine_->currentText();
    cboLine_->clear();
    const db::Recordset lines = session().query("SELECT DISTINCT line_id FROM line_master ORDER BY line_id ");
    for (int i = 0; i < lines.RecordCount(); ++i)
        if (!lines.at(i, 0).isNull()) cboLine_->addItem(lines.textAt(i, 0));
    // Restoring by text keeps the earlier pick across the refill; an empty pick, or a line no
    // longer listed, gives index -1 and nothing chosen.
    cboLine_->setCurrentIndex(chosen.isEmpty() ? -1 : cboLine_->findText(chosen));

    fillGrid(session().query("SELECT a.mc_id, a.mc_desc, a.line_id, a.update_user, b.user_name, a.update_time "
                             " FROM mc_master a LEFT JOIN user_list b ON a.update_user = b.user_id "
                             "ORDER BY a.line_id, a.mc_id "));
}

void Mtc_Machine::copyRow(int row) {
    MasterDataScreen::copyRow(row);
    // The line comes from grid column 3; a line missing from the list gives -1, which validate
    // then refuses.
    cboLine_->setCurrentIndex(cboLine_->findText(grid()->textMatrix(row, 3)));
}

bool Mtc_Machine::canDelete() {
    return !refuseIfInUse({.countSql = "SELECT COUNT(DISTINCT proc_id) FROM equip_list WHERE mc_id = ?",
                           .opening = "This Machine cannot be removed, ",
                           .plural = " Process are",
                           .singular = " Process is",
                           .tail = " linked..."},
                          selectedText(1).trimmed());
}

// The checks run whatever the mode; the key is tested trimmed, so a key of only spaces counts as
// empty.
bool Mtc_Machine::validate(Mode) {
    if (keyText().trimmed().isEmpty()) {
        refusePlain(QStringLiteral("Please enter the Machine ID"), keyBox());
        return false;
    }
    if (cboLine_->currentIndex() < 0) {
        refuseInfo(QStringLiteral("Please choose the Production Line"), cboLine_);
        return false;
    }
    return true;
}

bool Mtc_Machine::validateAfterConfirm(Mode mode) {
    // Only a new machine is tested for a duplicate, and only after the confirmation; an edit or
    // delete passes here.
    return mode != Mode::New || !refuseDuplicateKey("mc_master", "mc_id", QStringLiteral("Machine"));
}

void Mtc_Machine::write(Mode mode) {
    const QString line = cboLine_->currentText().trimmed();
    if (mode == Mode::New) {
        session().execute("INSERT INTO mc_master (mc_id, mc_desc, line_id, update_user, update_time) "
                          "VALUES (?, ?, ?, ?, " +
                              session().dialect().now() + ")",
                          {keyText().trimmed(), descBox()->text().trimmed(), line, writer()});
    } else if (mode == Mode::Edit) {
        session().execute("UPDATE mc_master SET mc_desc = ?, line_id = ?, update_user = ?, update_time = " +
                              session().dialect().now() + " WHERE mc_id = ?",
                          {descBox()->text().trimmed(), line, writer(), keyText().trimmed()});
    } else if (mode == Mode::Del) {
        // recheckDelete gets the same table, column and trimmed key as the DELETE, and runs before
        // it.
        recheckDelete(QStringLiteral("mc_master"), QStringLiteral("mc_id"), selectedText(1).trimmed());
        session().execute("DELETE FROM mc_master WHERE mc_id = ?", {selectedText(1).trimmed()});
    }
}

void Mtc_Machine::afterWrite(Mode mode) {
    // A delete reports the selected row's key; new and edited machines report the key box.
    if (mode == Mode::Del) {
        ui::msgBox("Machine " + selectedText(1).trimmed() + " had been deleted successfully...");
        return;
    }
    ui::msgBox("Machine " + keyText().trimmed() + " information had been updaed successfully...");
}

}  // namespace shopfloor::masterdata
