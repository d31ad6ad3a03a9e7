/*
 * Edits equip_list rows, each tying a process, a machine and an operator to a data-terminal
 * gateway. fillList reads the rows, with user names joined in, into the grid and refills the four
 * drop-downs. Choosing a row copies it into the drop-downs through copyRow. A new row is checked
 * for blanks and duplicates in validate, checked again under a row lock in write, then inserted. A
 * delete removes the row chosen in the grid, keyed by its process, machine and operator id.
 */
#include "shopfloor/settings/Set_DT200.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "platform/SpreadsheetRange.h"
#include "platform/SpreadsheetWriter.h"
#include "shell/frame/Module.h"
#include "shell/grid/ExportFrame.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/Lots.h"
#include "shopfloor/common/Routes.h"
#include "shopfloor/settings/PartCascade.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::twipsToPixels;

namespace shopfloor::settings {

namespace {

// Grid columns. kOperatorName holds the joined user name, and the hidden kOperatorId column holds
// the operator's user id, which copyRow and the delete read. Column 0 is a blank zero-width
// column, 5 is the node id, and 6 and 7 are the update user and time.
enum Col { kProc = 1, kMachine = 2, kOperatorName = 3, kGateway = 4, kNode = 5, kOperatorId = 8 };

// One message serves both the check before confirmation and the one inside the transaction, so a
// duplicate reads the same whichever catches it.
const QString kAssignedAlready = QStringLiteral("This Process and machine has been assigned already");

// Picks only an exact, case-sensitive match. When nothing matches, the current index is left as it
// was, which is why copyRow clears the operator box before calling this.
void setShown(QComboBox* c, const QString& text) {
    const int i = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) c->setCurrentIndex(i);
}

}  // namespace

Set_DT200::Set_DT200(QWidget* parent)
    : shell::ListEdit(QStringLiteral("Set_DT200"), QStringLiteral("Setting - Usage control"), parent) {
    msfgData = makeGrid(QStringLiteral("msfgData"), QStringLiteral("Usage control list"), this);
    msfgData->setMinimumSize(twipsToPixels(8000), twipsToPixels(4000));
    setGrid(msfgData);

    Frame1 = makePanel(QStringLiteral("Frame1"));
    cboProc = shopfloor::settings::makeDropDown(QStringLiteral("cboProc"), Frame1);
    cboOperator = shopfloor::settings::makeDropDown(QStringLiteral("cboOperator"), Frame1);
    cboMC = shopfloor::settings::makeDropDown(QStringLiteral("cboMC"), Frame1);
    cboGW21 = shopfloor::settings::makeDropDown(QStringLiteral("cboGW21"), Frame1);
    auto* fields = new QGridLayout(Frame1);
    // Each entry is caption, drop-down, grid row and label column. Labels sit in columns 0 and 2
    // and drop-downs in 1 and 3, the two columns stretched below.
    const QList<std::tuple<QString, QComboBox*, int, int>> placed = {{QStringLiteral("Process ID"), cboProc, 0, 0},
                                                                     {QStringLiteral("Operator"), cboOperator, 1, 0},
                                                                     {QStringLiteral("Machine ID"), cboMC, 0, 2},
                                                                     {QStringLiteral("Data Terminal"), cboGW21, 1, 2}};
    for (const auto& [caption, combo, line, column] : placed) {
        QLabel* l = shopfloor::settings::makeLabel(caption, combo, Frame1);
        l->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
        fields->addWidget(l, line, column);
        fields->addWidget(combo, line, column + 1);
    }
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    placeListAndEditArea(msfgData, Frame1);

    addButtons({{"cmdNew", "&New"},
                {"cmdDelete", "&Delete"},
                {"cmdSave", "&Save"},
                {"cmdCancel", "&Cancel"},
                {"cmdExport", "E&xport"},
                {"cmdExit", "E&xit"}});
    for (const char* name : {"cmdNew", "cmdDelete", "cmdSave", "cmdCancel", "cmdExport", "cmdExit"}) {
        QPushButton* b = button(QLatin1String(name));
        b->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
        b->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(192, 192, 255); }"));
    }

    // No Edit button is added and a double-click does not edit, so a row is changed only by
    // deleting it and adding it again.
    Variants& v = variants();
    v.deleteKind = DeleteKind::ThroughSave;
    v.cancelKind = CancelKind::Reselecting;
    v.afterSave = AfterSave::Cancel;
    v.selectionFillsBoxes = true;
    v.doubleClickEdits = false;
    buildStandardStates();
    using E = shell::Enabled;
    states().set(Frame1, E::Off, E::On, E::Off, E::Keep);

    Form_Load();
}

// For example, "U01" and "Alice" give "U01     - Alice". leftJustified does not truncate, so an id
// longer than 8 characters stays whole and pushes the " - " right.
QString Set_DT200::operatorItem(const QString& userId, const QString& userName) {
    return userId.leftJustified(8, QLatin1Char(' ')) + " - " + userName;
}

void Set_DT200::initList() {
    FlexGrid* g = msfgData;
    FormatFlexGrid(g, true);
    g->setFixedRows(1);
    g->setRows(1);
    g->setCols(9);
    const QStringList titles = {"",        "Process ID",  "Machine ID",  "Operator",  "Data Terminal",
                                "Node ID", "Update User", "Update Time", "OperatorID"};
    // Columns 0 and 5 to 8 get width 0. They stay in the grid as data for copyRow, the delete and
    // the export without being shown.
    const QVector<int> widths = {0, 1500, 2000, 2200, 1800, 0, 0, 0, 0};
    for (int c = 0; c < 9; ++c) {
        g->setTextMatrix(0, c, titles[c]);
        g->setColWidth(c, widths[c]);
    }
    for (int c = kProc; c <= kGateway; ++c) g->setColAlignment(c, Qt::AlignCenter);
    g->setColAlignment(kNode, Qt::AlignLeft | Qt::AlignVCenter);
}

void Set_DT200::fillList() {
    const db::Session s = Module::shopFloor();
    // The eight selected fields line up with grid columns 1 to 8 and their titles. The LEFT JOINs
    // keep rows whose update user or operator has no user_list entry; their names come out blank.
    const db::Recordset rs = s.query(QStringLiteral(
        "SELECT a.proc_id, a.mc_id, c.user_name operator, a.gw21_ip, a.dt200_id, b.user_name, a.update_time, "
        "a.operator OperatorID FROM equip_list a LEFT JOIN user_list b ON a.update_user = b.user_id "
        "LEFT JOIN user_list c ON a.operator = c.user_id ORDER BY a.proc_id, a.mc_id, a.operator"));
    fillGrid(rs, 1);

    const db::Recordset procs = shopfloor::common::processList(s);
    const db::Recordset machines = s.query(QStringLiteral("SELECT DISTINCT mc_id FROM mc_master ORDER BY mc_id"));
    const db::Recordset gateways = s.query(QStringLiteral("SELECT DISTINCT gw21_ip FROM dt200_info ORDER BY gw21_ip"));
    const db::Recordset users = s.query(QStringLiteral("SELECT user_id, user_name FROM user_list ORDER BY user_id"));
    cboProc->clear();
    for (int i = 0; i < procs.RecordCount(); ++i) cboProc->addItem(procs.textAt(i, 0));
    cboMC->clear();
    for (int i = 0; i < machines.RecordCount(); ++i) cboMC->addItem(machines.textAt(i, 0));
    cboGW21->clear();
    for (int i = 0; i < gateways.RecordCount(); ++i) cboGW21->addItem(gateways.textAt(i, 0));
    cboOperator->clear();
    // The item text shows id and name, and the item data keeps the bare id for chosenOperatorId.
    for (int i = 0; i < users.RecordCount(); ++i)
        cboOperator->addItem(operatorItem(users.textAt(i, 0), users.textAt(i, 1)), users.textAt(i, 0));
    // Every box starts blank, so validate refuses a New until each one is chosen.
    for (QComboBox* c : {cboProc, cboMC, cboGW21, cboOperator}) c->setCurrentIndex(-1);
}

void Set_DT200::copyRow(int row) {
    FlexGrid* g = msfgData;
    setShown(cboProc, g->textMatrix(row, kProc));
    setShown(cboMC, g->textMatrix(row, kMachine));
    setShown(cboGW21, g->textMatrix(row, kGateway));
    // Cleared first because an operator missing from the list, for example one whose name came out
    // blank from the join, would otherwise leave the previous row's operator showing.
    cboOperator->setCurrentIndex(-1);
    setShown(cboOperator, operatorItem(g->textMatrix(row, kOperatorId), g->textMatrix(row, kOperatorName)));
}

void Set_DT200::clearEditBoxes() {
    for (QComboBox* c : {cboProc, cboMC, cboGW21, cboOperator}) c->setCurrentIndex(-1);
}

void Set_DT200::cmdNew_Click() {
    enterMode(Mode::New);
    clearEditBoxes();
    cboProc->setFocus();
}

QString Set_DT200::chosenOperatorId() const {
    // The item keeps its user id beside its text, so an id is read back whole.
    const QVariant id = cboOperator->currentData();
    // Without item data (nothing chosen, or typed text), the id is cut from the text. "U01     -
    // Alice" gives "U01     ", then "U01".
    return id.isValid() ? id.toString().trimmed() : cboOperator->currentText().left(8).trimmed();
}

bool Set_DT200::validate(Mode mode) {
    // Only a New is checked here. A delete passes, and write takes its key from the grid row.
    if (mode != Mode::New) return true;
    const QList<QPair<QComboBox*, QString>> checks = {{cboProc, QStringLiteral("Please choose the Process")},
                                                      {cboMC, QStringLiteral("Please choose the Machine")},
                                                      {cboOperator, QStringLiteral("Please choose the Operator")},
                                                      {cboGW21, QStringLiteral("Please choose the Data terminal")}};
    for (const auto& [combo, message] : checks) {
        if (combo->currentText().isEmpty()) {
            refuse(message, ui::Icon::None, QString(), combo);
            return false;
        }
    }
    // A first duplicate check against the database before confirmation. write repeats it under a
    // lock, because another workstation may insert in between.
    if (assigned(Module::shopFloor())) {
        ui::msgBox(kAssignedAlready);
        return false;
    }
    return true;
}

// Static and empty unless a test sets it. Only validateAfterConfirm calls it.
std::function<void()>& Set_DT200::beforeWrite() {
    static std::function<void()> hook;
    return hook;
}

bool Set_DT200::validateAfterConfirm(Mode) {
    if (beforeWrite()) beforeWrite()();
    return true;
}

bool Set_DT200::assigned(const db::Session& s) const {
    // The gateway is not part of the match, so the same process, machine and operator on another
    // terminal also counts as assigned.
    return s.scalar(QStringLiteral("SELECT COUNT(*) FROM equip_list "
                                   "WHERE proc_id = ? AND mc_id = ? AND operator = ?"),
                    {cboProc->currentText(), cboMC->currentText(), chosenOperatorId()})
               .toLongLong() > 0;
}

void Set_DT200::write(Mode mode) {
    const db::Session s = Module::shopFloor();
    if (mode == Mode::New) {
        // The process's row is locked, so that two workstations assigning to one
        // process take turns; the check is made again after the other's save.
        s.query(s.dialect().lockRows(QStringLiteral("SELECT proc_id FROM proc_list WHERE proc_id = ?")),
                {cboProc->currentText()});
        // Runs after the lock, so a row a second workstation committed while this one waited is
        // found here.
        if (assigned(s)) throw Refused{kAssignedAlready, false, ui::Icon::None};
        try {
            s.execute("INSERT INTO equip_list (proc_id, mc_id, gw21_ip, operator, update_user, update_time) "
                      "VALUES (?, ?, ?, ?, ?, " +
                          s.dialect().now() + ")",
                      {cboProc->currentText(), cboMC->currentText(), cboGW21->currentText(), chosenOperatorId(),
                       Module::CurrentUserID});
        } catch (const db::DbError& e) {
            // A unique-key collision from the insert becomes the same refusal. Any other database
            // error is rethrown unchanged.
            if (shopfloor::common::isKeyCollision(e)) throw Refused{kAssignedAlready, false, ui::Icon::None};
            throw;
        }
    } else if (mode == Mode::Del) {
        // The delete key comes from the chosen grid row, including the hidden operator id column,
        // not from the drop-downs.
        const int r = msfgData->rowSel();
        s.execute(
            QStringLiteral("DELETE FROM equip_list WHERE proc_id = ? AND mc_id = ? AND operator = ?"),
            {msfgData->textMatrix(r, kProc), msfgData->textMatrix(r, kMachine), msfgData->textMatrix(r, kOperatorId)});
    }
}

void Set_DT200::afterWriteFailed(Mode mode) {
    // Save stays armed for the row the user confirmed; another row must not be
    // chosen under it. Cancel enables the list again.
    if (mode == Mode::Del) msfgData->setEnabled(false);
}

void Set_DT200::cmdExport_Click() {
    FlexGrid* g = msfgData;
    // The export counts as empty when the grid holds only its header row.
    shell::ExportSheet({.empty = g->rows() <= 1}, [g](spreadsheet::SpreadsheetWriter& sheet) {
        sheet.setText(1, 1, QStringLiteral("Hardware configure"));
        const int rows = g->rows();
        for (int r = 0; r < rows; ++r)
            for (int c = 1; c <= 8; ++c) sheet.setValue(r + 2, c, g->textMatrix(r, c));
        // Frozen at row 3, column 1, where the data begins, so the caption and titles stay
        // visible.
        sheet.freezePanes(3, 1);
        sheet.autofitColumns(spreadsheet::Range(2, 1, rows + 1, 8));
    });
}

}  // namespace shopfloor::settings
