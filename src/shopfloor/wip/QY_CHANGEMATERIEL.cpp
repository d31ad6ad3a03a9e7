/*
 * The material-changing enquiry: a date range and four drop-down filters (process, machine, part
 * number, material) over a grid of material changes. The constructor builds and places the
 * filters, connects the pickers' change handlers and calls Form_Load. setUp formats the grid and
 * fills the filters, resultStatement builds the parameterised query from them, and fillResult
 * appends the returned rows. The picker handlers keep From no later than To and neither later than
 * the current time, writing corrections with signals blocked so that they do not fire again.
 * cmdexport_Click copies the grid to a spreadsheet.
 */
#include "shopfloor/wip/QY_CHANGEMATERIEL.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "platform/SpreadsheetRange.h"
#include "platform/SpreadsheetWriter.h"
#include "shell/frame/Module.h"
#include "shell/frame/SysConfig.h"
#include "shell/grid/ExportFrame.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/History.h"
#include "shopfloor/wip/FilterBand.h"

namespace Module = shell::Module;
namespace SysConfig = shell::SysConfig;
using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::StripeGridRow;

namespace shopfloor::wip {

namespace {

// Must be the exact text filterParams tests for, since it is the entry that turns a filter off.
const QString kAll = QStringLiteral("<ALL>");
// Column 0 is a blank zero-width column; columns 1 to 9 hold the nine result fields.
constexpr int kCols = 10;

QDateTimeEdit* picker(const QString& name, QWidget* parent) {
    auto* d = new QDateTimeEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    d->setCalendarPopup(true);
    d->setFont(plainFont());
    // Wide enough for the seconds.
    d->setFixedSize(SysConfig::tw(2500), SysConfig::tw(390));
    return d;
}

// Pickers hold whole seconds.
QDateTime toSecond(const QDateTime& t) {
    // Drops the milliseconds, e.g. 10:15:30.750 becomes 10:15:30, so that the query bounds and the
    // handlers' comparisons work in whole seconds.
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

void setQuietly(QDateTimeEdit* p, const QDateTime& t) {
    // Blocks dateTimeChanged for this scope, so the clamp handlers do not run on a value set by
    // code.
    const QSignalBlocker quiet(p);
    p->setDateTime(toSecond(t));
}

// The value compared is the list's own displayed text.
QVariantList filter(const QComboBox* cbo) { return shopfloor::wip::filterParams(cbo, cbo->currentText()); }

}  // namespace

QY_CHANGEMATERIEL::QY_CHANGEMATERIEL(QWidget* parent)
    : shell::Enquiry(QStringLiteral("QY_CHANGEMATERIEL"), QStringLiteral("Enquiry - Material Changing Information"),
                     11736, 7812, parent) {
    dtpFm = picker(QStringLiteral("dtpFm"), Picture1);
    dtpTo = picker(QStringLiteral("dtpTo"), Picture1);
    cboProc = shopfloor::wip::filterList(QStringLiteral("cboProc"), 3000, Picture1);
    cboMC = shopfloor::wip::filterList(QStringLiteral("cboMC"), 2265, Picture1);
    cboPartNo = shopfloor::wip::filterList(QStringLiteral("cboPartNo"), 2265, Picture1);
    cboComp = shopfloor::wip::filterList(QStringLiteral("cboComp"), 3000, Picture1);
    // Each filter under its label, three to a line.
    QGridLayout* g = panelLayout();
    g->setVerticalSpacing(0);
    g->setHorizontalSpacing(SysConfig::tw(165));
    const auto put = [&](const QString& text, QWidget* w, int row, int col) {
        g->addWidget(shopfloor::wip::blueCaption(text, w, Picture1), row * 2, col);
        g->addWidget(w, row * 2 + 1, col);
    };
    put(QStringLiteral("Change From"), dtpFm, 0, 0);
    put(QStringLiteral("To"), dtpTo, 0, 1);
    put(QStringLiteral("Process ID"), cboProc, 0, 2);
    put(QStringLiteral("Machine ID"), cboMC, 1, 0);
    put(QStringLiteral("LTCC Part No"), cboPartNo, 1, 1);
    put(QStringLiteral("Material ID"), cboComp, 1, 2);
    // Grid row 2 is the caption row of the second line of filters, so this sets the gap between
    // the two lines. The stretch in column 3 and row 4 keeps the filters packed at the top left.
    g->setRowMinimumHeight(2, SysConfig::tw(300));
    g->setColumnStretch(3, 1);
    g->setRowStretch(4, 1);
    msfginfo->setAccessibleName(QStringLiteral("Material changes"));
    connect(dtpFm, &QDateTimeEdit::dateTimeChanged, this, &QY_CHANGEMATERIEL::dtpFm_Change);
    connect(dtpTo, &QDateTimeEdit::dateTimeChanged, this, &QY_CHANGEMATERIEL::dtpTo_Change);
    Form_Load();
}

db::Session QY_CHANGEMATERIEL::session() const { return Module::shopFloor(); }

// The grid is formatted before the filters are filled.
void QY_CHANGEMATERIEL::setUp() {
    InitChangeGrid();
    LoadChangeFilters();
}

void QY_CHANGEMATERIEL::InitChangeGrid() {
    FlexGrid* g = msfginfo;
    FormatFlexGrid(g, true);
    g->setFixedCols(0);
    g->setRows(1);
    g->setCols(kCols);
    const QStringList headers{QString(),
                              QStringLiteral("Change time"),
                              QStringLiteral("Process ID"),
                              QStringLiteral("Machine ID"),
                              QStringLiteral("LTCC Part No"),
                              QStringLiteral("Material ID"),
                              QStringLiteral("Change user"),
                              QStringLiteral("Material Code"),
                              QStringLiteral("Vendor"),
                              QStringLiteral("Vendor Lot No")};
    // Width 0 hides column 0; only the columns after it are centred.
    const int widths[kCols] = {0, 2000, 1600, 1500, 1500, 1500, 1500, 1400, 1200, 1400};
    for (int c = 0; c < kCols; ++c) {
        g->setTextMatrix(0, c, headers[c]);
        g->setColWidth(c, widths[c]);
        if (c > 0) g->setColAlignment(c, Qt::AlignCenter);
    }
}

void QY_CHANGEMATERIEL::LoadChangeFilters() {
    const db::Session s = session();
    // Clearing first means a reload does not duplicate entries, and "<ALL>" at index 0 makes each
    // filter start switched off.
    const auto fill = [](QComboBox* cbo, const db::Recordset& rs) {
        cbo->clear();
        cbo->addItem(kAll);
        for (int i = 0; i < rs.RecordCount(); ++i) cbo->addItem(rs.textAt(i, 0));
        cbo->setCurrentIndex(0);
    };
    // Every row also carries the database's current time as sysdate, so the range can follow the
    // server clock.
    const db::Recordset procs =
        s.query(QStringLiteral("SELECT DISTINCT proc_id, %1 AS sysdate FROM component_chg_hist ORDER BY proc_id")
                    .arg(s.dialect().now()));
    // The database's clock when it has changes to give it, else the workstation's; the
    // time of day is kept.
    const QDateTime to = procs.isEmpty() ? QDateTime::currentDateTime() : procs.dateTime(QStringLiteral("sysdate"));
    // From is set to seven days before To, e.g. To 03/10 14:00:00 gives From 03/03 14:00:00. Both
    // are set quietly, because otherwise From's handler would clamp it against To's old value.
    setQuietly(dtpFm, to.addDays(-7));
    setQuietly(dtpTo, to);
    fill(cboProc, procs);
    fill(cboMC, s.query(QStringLiteral("SELECT DISTINCT mc_id FROM component_chg_hist ORDER BY mc_id")));
    // Part numbers come from part_info and include parts with no recorded change.
    fill(cboPartNo, s.query(QStringLiteral("SELECT ltcc_pn FROM part_info ORDER BY ltcc_pn")));
    // The materials that have changes, so that the material filter can find something.
    fill(cboComp, s.query(QStringLiteral("SELECT DISTINCT comp_id FROM component_chg_hist "
                                         "WHERE comp_id IS NOT NULL ORDER BY comp_id")));
}

// Clamps From to no later than To and no later than now. It writes back only on a change, which
// together with setQuietly keeps the handler from re-running. Example: From set to 15:00 with To
// at 12:00 becomes 12:00.
void QY_CHANGEMATERIEL::dtpFm_Change() {
    QDateTime v = dtpFm->dateTime();
    if (v > dtpTo->dateTime()) v = dtpTo->dateTime();
    const QDateTime now = QDateTime::currentDateTime();
    if (v > now) v = now;
    if (v != dtpFm->dateTime()) setQuietly(dtpFm, v);
}

// Clamps To to no earlier than From and no later than now, writing back only on a change.
void QY_CHANGEMATERIEL::dtpTo_Change() {
    QDateTime v = dtpTo->dateTime();
    if (v < dtpFm->dateTime()) v = dtpFm->dateTime();
    const QDateTime now = QDateTime::currentDateTime();
    if (v > now) v = now;
    if (v != dtpTo->dateTime()) setQuietly(dtpTo, v);
}

shell::Enquiry::Statement QY_CHANGEMATERIEL::resultStatement() {
    // There are ten parameters in placeholder order: the two range bounds, then a switch and value
    // each for process, machine, part number and material. A list on "<ALL>" supplies 0, so its
    // clause is true for every row.
    QVariantList params{toSecond(dtpFm->dateTime()), toSecond(dtpTo->dateTime())};
    params << filter(cboProc) << filter(cboMC) << filter(cboPartNo) << filter(cboComp);
    // Outer joins: a change stays listed after its user or its material was deleted.
    return Statement{QStringLiteral("SELECT a.comp_id, a.proc_id, a.ltcc_pn, a.mc_id, a.chg_time, a.update_user, "
                                    "b.user_name, c.comp_code, c.vendor_lot_no, c.vendor_id "
                                    "FROM component_chg_hist a "
                                    "LEFT JOIN user_list b ON a.update_user = b.user_id "
                                    "LEFT JOIN component_list c ON a.comp_id = c.comp_id "
                                    "WHERE a.chg_time BETWEEN ? AND ? "
                                    "AND (CAST(? AS INTEGER) = 0 OR a.proc_id = ?) "
                                    "AND (CAST(? AS INTEGER) = 0 OR a.mc_id = ?) "
                                    "AND (CAST(? AS INTEGER) = 0 OR a.ltcc_pn = ?) "
                                    "AND (CAST(? AS INTEGER) = 0 OR a.comp_id = ?) "
                                    "ORDER BY a.chg_time, a.proc_id, a.mc_id, a.ltcc_pn"),
                     params};
}

// With no rows, only the message is shown and the grid keeps what it had. New rows are appended
// after the existing ones and striped.
void QY_CHANGEMATERIEL::fillResult(const db::Recordset& rs) {
    if (rs.isEmpty()) {
        ui::msgBox(QStringLiteral("No data can be found"));
        return;
    }
    FlexGrid* g = msfginfo;
    static const char* const fields[] = {"chg_time",  "proc_id",   "mc_id",     "ltcc_pn",      "comp_id",
                                         "user_name", "comp_code", "vendor_id", "vendor_lot_no"};
    int at[9];
    // Field positions are looked up by name once; grid columns 1 to 9 follow this field order,
    // with the time formatted and the rest shown as raw text.
    for (int f = 0; f < 9; ++f) at[f] = rs.fieldIndex(QLatin1String(fields[f]));
    db::Recordset row = rs;
    for (int i = 0; i < rs.RecordCount(); ++i) {
        row.setPosition(i);
        const int r = g->rows();
        g->setRows(r + 1);
        StripeGridRow(g, r);
        g->setTextMatrix(r, 1, shopfloor::common::GeneralDateText(row.dateTime(at[0])));
        for (int f = 1; f < 9; ++f) g->setTextMatrix(r, f + 1, rs.textAt(i, at[f]));
    }
}

void QY_CHANGEMATERIEL::cmdexport_Click() {
    FlexGrid* g = msfginfo;
    const int rows = g->rows();
    const int cols = g->cols();
    // The grid counts as empty when it holds only its heading row.
    const shell::ExportFrame frame{.empty = rows <= 1, .emptyText = QStringLiteral("No data can be found to export")};
    shell::ExportSheet(frame, [&](spreadsheet::SpreadsheetWriter& sheet) {
        sheet.setText(1, 1, QStringLiteral("Change Materiel info"));
        sheet.setText(1, 3,
                      QStringLiteral("Export on:") + shopfloor::common::GeneralDateText(QDateTime::currentDateTime()));
        sheet.freezePanes(4, 1);
        // Grid row r goes to sheet row r+3, so the headings are on row 3 and data starts on row 4,
        // where the panes freeze. Column 0 is skipped, and grid column c goes to sheet column c.
        for (int r = 0; r < rows; ++r)
            for (int c = 1; c < cols; ++c) sheet.setText(r + 3, c, g->textMatrix(r, c));
        // Left-aligns column 1 from the title row down to the last data row.
        sheet.setHorizontalAlignment(spreadsheet::Range(1, 1, rows + 2, 1), spreadsheet::HAlign::Left);
        sheet.autofitColumns(spreadsheet::Range(1, 1, rows + 2, cols - 1));
        sheet.setWrapText(sheet.usedRange(), false);
    });
}

}  // namespace shopfloor::wip
