/*
 * Maintenance screen for man-hour codes in MANHOUR_LIST, built on shell::ListEdit, which drives
 * the modes and buttons and calls the overrides here. The constructor lays out the grid and the
 * edit panel, registers the key, description and group boxes, and ends with Form_Load. fillList
 * loads the codes and the group names for the combo, and copyRow moves a grid row into the boxes.
 * canDelete refuses a code used as a route step in proc_seq on the shop floor database, or the
 * incoming code. validate and write then handle New, Edit and Del.
 */
#include "worktime/Mtc_ManHour.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

#include "platform/Recordset.h"
#include "shell/frame/Module.h"
#include "shell/frame/RegionalTime.h"
#include "shell/frame/SysConfig.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/ScreenKit.h"

namespace Module = shell::Module;
namespace SysConfig = shell::SysConfig;
using shell::Enabled;
using shell::ListEdit;

namespace worktime {

namespace {

// The incoming step's code, which every route starts with.
const QString kIncomingCode = QStringLiteral("00000");

}  // namespace

Mtc_ManHour::Mtc_ManHour(QWidget* parent)
    : ListEdit(QStringLiteral("Mtc_ManHour"), QStringLiteral("Maintenance - ManHour List"), parent) {
    setFont(shell::makeFont(QStringLiteral("Tahoma"), 9.6));
    resize(SysConfig::tw(9336), SysConfig::tw(6336));

    msfgPGRP = makeGrid(QStringLiteral("msfgPGRP"), QStringLiteral("msfgPGRP"), this);
    msfgPGRP->setMinimumSize(SysConfig::tw(9150) / 2, SysConfig::tw(4725));

    Frame1 = makePanel(QStringLiteral("Frame1"));
    txtID = makeKeyBox(QStringLiteral("txtID"), 5, Frame1);
    txtDesc = makeTextBox(QStringLiteral("txtDesc"), 30, Frame1);
    cboGroup = makeDropDownList(QStringLiteral("cboGroup"), Frame1);
    addCaptionedRow(Frame1, {{QStringLiteral("ManHour ID"), txtID},
                             {QStringLiteral("Description"), txtDesc},
                             {QStringLiteral("ManHour Group"), cboGroup}});

    placeListAndEditArea(msfgPGRP, Frame1);
    addShapeButtons(Captions::AccessKeys, QStringLiteral("cmdExport"), QStringLiteral("&Export"));

    setGrid(msfgPGRP);
    setKeyBox(txtID);
    setDescBox(txtDesc);
    addInput(cboGroup);
    auto& v = variants();
    v.doubleClickEdits = false;
    v.exportChoices = shell::ExportChoices::list(shell::ExportChoices::EmptyGrid::Silent,
                                                 QStringLiteral("Confirm to export?"), 0, true);
    buildStandardStates();
    // The key and the group are fixed once a code is created.
    states().set(cboGroup, Enabled::Off, Enabled::On, Enabled::Off, Enabled::Keep);

    Form_Load();
}

void Mtc_ManHour::initList() {
    msfgPGRP->clear();
    layoutGrid({"ManHour ID", "ManHour description", "ManHour Group"}, {0, 2066, 4000, 2967}, {2});
    // Columns 1 and 3, the ID and the group, are centred; the description keeps the default
    // alignment.
    msfgPGRP->setColAlignment(1, Qt::AlignCenter);
    msfgPGRP->setColAlignment(3, Qt::AlignCenter);
}

void Mtc_ManHour::fillList() {
    // Rows are sorted by group and then by ID, so the codes of one group sit together.
    const db::Recordset codes =
        Module::personnel().query("SELECT MANHOUR_ID, MANHOUR_DESC, MANHOUR_GROUP" +
                                  QStringLiteral(" FROM MANHOUR_LIST ") + "ORDER BY MANHOUR_GROUP, MANHOUR_ID");
    fillGrid(codes);

    // The combo offers only the groups present in MANHOUR_GROUP, each group name once.
    const db::Recordset groups = Module::personnel().query(
        "SELECT distinct MANHOUR_GROUP " + QStringLiteral(" FROM MANHOUR_GROUP ") + "ORDER BY MANHOUR_GROUP ");
    cboGroup->clear();
    for (int i = 0; i < groups.RecordCount(); ++i) cboGroup->addItem(groups.textAt(i, 0));
    cboGroup->setCurrentIndex(-1);  // no choice until a row is shown or one is made
}

void Mtc_ManHour::copyRow(int row) {
    // Grid columns 1 to 3 hold the three queried fields in query order.
    txtID->setText(msfgPGRP->textMatrix(row, 1));
    txtDesc->setText(msfgPGRP->textMatrix(row, 2));
    // A group the list does not hold leaves the combo as it was.
    const int i = cboGroup->findText(msfgPGRP->textMatrix(row, 3), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) cboGroup->setCurrentIndex(i);
}

void Mtc_ManHour::cmdEdit_Click() {
    showSelectedRow();
    // An empty ID after showing the selection means no row was chosen, so the screen stays in
    // browse.
    if (txtID->text().isEmpty()) return;
    enterMode(Mode::Edit);
    txtDesc->setFocus();
}

bool Mtc_ManHour::canDelete() {
    const QString code = msfgPGRP->textMatrix(chosenRow(), 1);
    // A code that is also a step of some route stays.
    const long long n = countOf(Module::shopFloor().query(
        "SELECT count(*) " + QStringLiteral(" FROM proc_seq ") + "WHERE proc_id = ?", {code}));
    // The usage check runs first, and its message is shown only when refusedInUse says the count
    // forbids the delete.
    if (refusedInUse(n, QStringLiteral("This Man-Hour ID cannot be removed, "), QStringLiteral(" ManHour No. are"),
                     QStringLiteral(" Man-Hour No. is")))
        return false;
    // The incoming code cannot be deleted even when no route uses it.
    if (code == kIncomingCode) {
        ui::msgBox(QStringLiteral("This Man-Hour ID cannot be removed"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("CAUTION"));
        return false;
    }
    return true;
}

bool Mtc_ManHour::validate(Mode mode) {
    // Edit changes only the description and Del is checked by canDelete, so only New needs the ID
    // check.
    if (mode != Mode::New) return true;
    const QString info = QStringLiteral("Information");
    // An existing code is refused by the table's key; a code may belong to no group.
    return !refuseIfEmpty(txtID->text().trimmed(), QStringLiteral("Please enter the ManHour ID"), info, txtID);
}

void Mtc_ManHour::write(Mode mode) {
    if (mode == Mode::New) {
        // The ID is stored trimmed. With no group chosen the combo's current text is empty, and
        // that empty text is what gets stored.
        Module::personnel().execute("INSERT INTO MANHOUR_LIST( MANHOUR_ID, MANHOUR_DESC, MANHOUR_GROUP, UPDATE_USER, "
                                    "UPDATE_TIME) " +
                                        QStringLiteral("  Values(?,?,?,?,?)"),
                                    {txtID->text().trimmed(), txtDesc->text(), cboGroup->currentText(),
                                     Module::CurrentUserID, shell::ClientNowText()});
    } else if (mode == Mode::Edit) {
        // Only the description and the audit fields change; the ID and the group stay as created.
        Module::personnel().execute(
            "UPDATE MANHOUR_LIST " + QStringLiteral("  SET MANHOUR_DESC = ?,") + "      update_user = ?," +
                "      update_time = ? " + "WHERE MANHOUR_ID = ?",
            {txtDesc->text(), Module::CurrentUserID, shell::ClientNowText(), txtID->text().trimmed()});
    } else if (mode == Mode::Del) {
        // The row deleted is the grid's chosen row, not whatever the key box holds.
        Module::personnel().execute("DELETE FROM MANHOUR_LIST " + QStringLiteral("WHERE MANHOUR_ID = ?"),
                                    {msfgPGRP->textMatrix(chosenRow(), 1)});
    }
}

}  // namespace worktime
