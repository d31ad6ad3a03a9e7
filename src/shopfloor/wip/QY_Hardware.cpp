/*
 * An enquiry window for equipment assignments: which process, machine, operator and data terminal
 * go together, with the machine's line and its description. The constructor builds four filter
 * lists in a two-per-line panel. setUp formats the grid and fills the lists, each headed by
 * "<ALL>". resultStatement resets the grid and returns one parameterised query with a flag and a
 * value bound for each filter. fillResult appends one striped grid row per record, and
 * cmdexport_Click copies the grid, minus column 0, to a spreadsheet.
 */
#include "shopfloor/wip/QY_Hardware.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "platform/SpreadsheetRange.h"
#include "platform/SpreadsheetWriter.h"
#include "shell/controls/ComboText.h"
#include "shell/controls/Dragging.h"
#include "shell/controls/KeyFilter.h"
#include "shell/controls/ListViews.h"
#include "shell/controls/TabOrder.h"
#include "shell/controls/TextBoxGuard.h"
#include "shell/frame/Module.h"
#include "shell/frame/SysConfig.h"
#include "shell/grid/ExportFrame.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ListEdit.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/wip/FilterBand.h"

namespace Module = shell::Module;
namespace SysConfig = shell::SysConfig;
using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::StripeGridRow;

namespace shopfloor::wip {

namespace {

const QString kAll = QStringLiteral("<ALL>");
// Nine grid columns: a hidden column 0, six visible ones, then Node ID and OperatorID, which are
// also hidden by their zero widths.
constexpr int kCols = 9;

// All four filter lists are made here, so they share filterList's settings and its fixed second
// argument.
QComboBox* list(const QString& name, QWidget* parent) { return shopfloor::wip::filterList(name, 2115, parent); }

}  // namespace

QY_Hardware::QY_Hardware(QWidget* parent)
    : shell::Enquiry(QStringLiteral("QY_Hardware"), QStringLiteral("Enquiry - Hardware Information"), 10380, 7080,
                     parent) {
    cboProc = list(QStringLiteral("cboProc"), Picture1);
    cboMC = list(QStringLiteral("cboMC"), Picture1);
    cboGW21 = list(QStringLiteral("cboGW21"), Picture1);
    cboOperator = list(QStringLiteral("cboOperator"), Picture1);
    // The label before its list, two filters to a line.
    QGridLayout* g = panelLayout();
    g->setVerticalSpacing(SysConfig::tw(165));
    g->setHorizontalSpacing(SysConfig::tw(120));
    g->addWidget(shopfloor::wip::blueCaption(QStringLiteral("Process ID"), cboProc, Picture1), 0, 0);
    g->addWidget(cboProc, 0, 1);
    g->addWidget(shopfloor::wip::blueCaption(QStringLiteral("Machine ID"), cboMC, Picture1), 0, 2);
    g->addWidget(cboMC, 0, 3);
    g->addWidget(shopfloor::wip::blueCaption(QStringLiteral("Data Terminal"), cboGW21, Picture1), 1, 0);
    g->addWidget(cboGW21, 1, 1);
    g->addWidget(shopfloor::wip::blueCaption(QStringLiteral("Operator"), cboOperator, Picture1), 1, 2);
    g->addWidget(cboOperator, 1, 3);
    g->setColumnMinimumWidth(2, SysConfig::tw(600));
    // The empty fifth column and third row take up any spare space, so the filters stay packed at
    // the top left.
    g->setColumnStretch(4, 1);
    g->setRowStretch(2, 1);
    msfginfo->setAccessibleName(QStringLiteral("Hardware information"));
    Form_Load();
}

db::Session QY_Hardware::session() const { return Module::shopFloor(); }

// leftJustified pads but never truncates. For example, "U7" and "Line Lead" give "U7" plus six
// blanks, then " - Line Lead", while a ten-character id stays whole.
QString QY_Hardware::operatorItem(const QString& userId, const QString& userName) {
    return userId.leftJustified(8, QLatin1Char(' ')) + QStringLiteral(" - ") + userName;
}

void QY_Hardware::setUp() { LoadHardwareFilters(); }

void QY_Hardware::InitHardwareGrid() {
    FlexGrid* g = msfginfo;
    FormatFlexGrid(g, true);
    // The grid goes back to the header row alone, so the next rows are appended from row 1.
    g->clear();
    g->setFixedCols(0);
    g->setRows(1);
    g->setCols(kCols);
    const QStringList headers{QString(),
                              QStringLiteral("Process ID"),
                              QStringLiteral("Machine ID"),
                              QStringLiteral("Operator"),
                              QStringLiteral("Line ID"),
                              QStringLiteral("Description"),
                              QStringLiteral("Data Terminal"),
                              QStringLiteral("Node ID"),
                              QStringLiteral("OperatorID")};
    // A width of 0 hides column 0, Node ID (7) and OperatorID (8); they are still filled and
    // exported.
    const int widths[kCols] = {0, 1100, 1600, 1500, 1000, 2000, 1500, 0, 0};
    for (int c = 0; c < kCols; ++c) {
        g->setTextMatrix(0, c, headers[c]);
        g->setColWidth(c, widths[c]);
    }
    // Only the six visible data columns are centred.
    for (int c = 1; c <= 6; ++c) g->setColAlignment(c, Qt::AlignCenter);
}

void QY_Hardware::LoadHardwareFilters() {
    // The grid is reset before the lists, so a failing query below still leaves an empty,
    // formatted grid.
    InitHardwareGrid();
    const db::Session s = session();
    // Each list gets "<ALL>" at index 0, selected, then column 0 of every record in query order.
    const auto fill = [](QComboBox* cbo, const db::Recordset& rs) {
        cbo->clear();
        cbo->addItem(kAll);
        for (int i = 0; i < rs.RecordCount(); ++i) cbo->addItem(rs.textAt(i, 0));
        cbo->setCurrentIndex(0);
    };
    fill(cboProc, s.query(QStringLiteral("SELECT DISTINCT proc_id FROM proc_list ORDER BY proc_id")));
    fill(cboMC, s.query(QStringLiteral("SELECT DISTINCT mc_id FROM mc_master ORDER BY mc_id")));

    const db::Recordset users = s.query(QStringLiteral("SELECT user_id, user_name FROM user_list ORDER BY user_id"));
    cboOperator->clear();
    cboOperator->addItem(kAll);
    // The id rides along with the entry, so that an id of any length is read back whole.
    for (int i = 0; i < users.RecordCount(); ++i)
        cboOperator->addItem(operatorItem(users.textAt(i, 0), users.textAt(i, 1)), users.textAt(i, 0));
    cboOperator->setCurrentIndex(0);

    // A terminal that is NULL gives an empty entry, last, as the shop-floor server sorts.
    fill(cboGW21, s.query(QStringLiteral("SELECT DISTINCT gw21_ip, CASE WHEN gw21_ip IS NULL THEN 1 ELSE 0 END AS "
                                         "no_ip FROM equip_list ORDER BY no_ip, gw21_ip")));
}

// The grid is cleared here, so each new run replaces the rows of the last one rather than adding
// to them.
shell::Enquiry::Statement QY_Hardware::resultStatement() {
    InitHardwareGrid();
    QVariantList params;
    // Every filter that is not "<ALL>" applies; its flag is bound beside its value.
    params << filterParams(cboProc, cboProc->currentText()) << filterParams(cboMC, cboMC->currentText())
           << filterParams(cboOperator, cboOperator->currentData()) << filterParams(cboGW21, cboGW21->currentText());
    // The terminal list's empty entry stands for the assignments without a terminal.
    const bool noTerminal = cboGW21->currentIndex() > 0 && cboGW21->currentText().isEmpty();
    // This ninth value feeds the last CAST(? AS INTEGER) = 1. Choosing the empty terminal entry
    // sends 1, so rows whose gw21_ip is NULL match even though "= ''" does not.
    params << (noTerminal ? 1 : 0);
    // The inner joins drop assignments whose machine or line is missing from its master. The LEFT
    // JOIN keeps assignments with an unknown operator, whose user_name then reads empty.
    return Statement{QStringLiteral("SELECT DISTINCT a.proc_id, a.mc_id, a.operator, d.user_name, b.line_id, "
                                    "c.line_desc, a.gw21_ip, a.dt200_id "
                                    "FROM equip_list a "
                                    "JOIN mc_master b ON a.mc_id = b.mc_id "
                                    "JOIN line_master c ON b.line_id = c.line_id "
                                    "LEFT JOIN user_list d ON a.operator = d.user_id "
                                    "WHERE (CAST(? AS INTEGER) = 0 OR a.proc_id = ?) "
                                    "AND (CAST(? AS INTEGER) = 0 OR a.mc_id = ?) "
                                    "AND (CAST(? AS INTEGER) = 0 OR a.operator = ?) "
                                    "AND (CAST(? AS INTEGER) = 0 OR a.gw21_ip = ? "
                                    "OR (CAST(? AS INTEGER) = 1 AND a.gw21_ip IS NULL)) "
                                    "ORDER BY a.proc_id, a.mc_id, a.operator"),
                     params};
}

void QY_Hardware::fillResult(const db::Recordset& rs) {
    FlexGrid* g = msfginfo;
    // Field f goes to grid column f + 1. The name lands under "Operator" (3), dt200_id under "Node
    // ID" (7) and the operator id in the hidden "OperatorID" (8).
    static const char* const fields[] = {"proc_id",   "mc_id",   "user_name", "line_id",
                                         "line_desc", "gw21_ip", "dt200_id",  "operator"};
    int at[8];
    // Field positions are looked up once by name, so the SELECT's column order does not matter.
    for (int f = 0; f < 8; ++f) at[f] = rs.fieldIndex(QLatin1String(fields[f]));
    for (int i = 0; i < rs.RecordCount(); ++i) {
        // Rows are appended after whatever the grid already holds, which relies on resultStatement
        // having cut it back to the header.
        const int r = g->rows();
        g->setRows(r + 1);
        StripeGridRow(g, r);
        for (int f = 0; f < 8; ++f) g->setTextMatrix(r, f + 1, rs.textAt(i, at[f]));
    }
}

void QY_Hardware::cmdexport_Click() {
    FlexGrid* g = msfginfo;
    const int rows = g->rows();
    const int cols = g->cols();
    // The export counts as empty when the grid has only its header row.
    shell::ExportSheet({.empty = rows <= 1}, [&](spreadsheet::SpreadsheetWriter& sheet) {
        sheet.setFontSize(spreadsheet::Range::rows(1, 1), 14);
        sheet.freezePanes(2, 1);
        // Hidden columns too, column 0 left out; the texts as they stand.
        for (int r = 0; r < rows; ++r)
            for (int c = 1; c < cols; ++c) sheet.setText(r + 1, c, g->textMatrix(r, c));
        // The first sheet column, Process ID, is left-aligned over every row, header included.
        sheet.setHorizontalAlignment(spreadsheet::Range(1, 1, rows, 1), spreadsheet::HAlign::Left);
        sheet.autofitColumns(spreadsheet::Range(1, 1, rows, cols - 1));
        sheet.setWrapText(sheet.usedRange(), false);
    });
}

}  // namespace shopfloor::wip
