/*
 * Fills the shell::Enquiry shape for a serial-number search: checkStatement finds the part of the
 * panel carrying the serial, resultStatement lists the steps of the lots holding that panel, and
 * the overrides fill the grid, the display boxes and the export header from them. fillResult keeps
 * each row's master lot and lot in listed_, which msfginfo_DblClick reads to open the master-lot
 * history.
 */
#include "shopfloor/wip/QY_WIP_Serial.h"

#include <QGridLayout>
#include <QLineEdit>

#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shopfloor/common/History.h"
#include "shopfloor/wip/LotHistoryLink.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shell::StripeGridRow;

namespace shopfloor::wip {

QY_WIP_Serial::QY_WIP_Serial(QWidget* parent)
    : shell::Enquiry(QStringLiteral("QY_WIP_Serial"), QStringLiteral("Enquiry - WIP by Serial"), 12210, 7350, parent) {
    txtSerial = addSearchTextBox(QStringLiteral("txtSerial"), QStringLiteral("Serial No"), 0, 9, 1500);
    txtPN = addSearchTextBox(QStringLiteral("txtPN"), QStringLiteral("Part No"), 1, 0, 2200);
    txtMarking = addSearchTextBox(QStringLiteral("txtMarking"), QStringLiteral("Marking"), 2, 0, 2600);
    // Both boxes are filled by the search, not typed in; the grey is set for the disabled palette
    // too, so it shows while they are disabled.
    for (QLineEdit* box : {txtPN, txtMarking}) {
        // Display only.
        box->setEnabled(false);
        QPalette p = box->palette();
        p.setColor(QPalette::Base, QColor(224, 224, 224));
        p.setColor(QPalette::Disabled, QPalette::Base, QColor(224, 224, 224));
        box->setPalette(p);
    }
    panelLayout()->setColumnStretch(3, 1);
    handleSearchBoxKeys(txtSerial);
    // The two columns with no caption and width 0 (5 and 11) stay hidden; fillResult writes
    // columns 0 to 4 and 6 to 10.
    setColumns({{QStringLiteral("Seq"), 500, {}},
                {QStringLiteral("Master Lot"), 950, {}},
                {QStringLiteral("Lot No"), 1250, {}},
                {QStringLiteral("Panel No"), 1200, {}},
                {QStringLiteral("Process"), 1000, {}},
                {QString(), 0, {}},
                {QStringLiteral("In Time"), 1950, {}},
                {QStringLiteral("Out Time"), 1950, {}},
                {QStringLiteral("Machine"), 1350, {}},
                {QStringLiteral("Update by"), 1400, {}},
                {QStringLiteral("Defect Code"), 1030, {}},
                {QString(), 0, {}}},
               {1, 2, 3});
    msfginfo->setAccessibleName(QStringLiteral("WIP history of the serial number"));
    connect(msfginfo, &FlexGrid::doubleClicked, this, &QY_WIP_Serial::msfginfo_DblClick);
    Form_Load();
}

db::Session QY_WIP_Serial::session() const { return Module::shopFloor(); }

std::optional<shell::Enquiry::Statement> QY_WIP_Serial::checkStatement() {
    // The serial is trimmed; panel_info gives the panel holding it and prod_master that panel's
    // part.
    return Statement{QStringLiteral("SELECT ltcc_pn, panel_no FROM prod_master "
                                    "WHERE panel_no IN (SELECT panel_no FROM panel_info WHERE sn_no = ?)"),
                     {txtSerial->text().trimmed()}};
}

QWidget* QY_WIP_Serial::checkFocus() { return txtSerial; }

// Only the first row's first column (ltcc_pn) is shown; any further rows are ignored.
void QY_WIP_Serial::checkRead(const db::Recordset& rs) { txtPN->setText(rs.textAt(0, 0)); }

shell::Enquiry::Statement QY_WIP_Serial::resultStatement() {
    // Joins each lot_master row of the serial's panel to its wip_info steps and to the chip's
    // panel_info record; step '00000' shows as INCOMING, a missing user_list entry leaves the name
    // empty, and rows run by sub_item, then step order.
    return Statement{
        QStringLiteral("SELECT a.master_lot, a.lot_no, a.panel_no, "
                       "CASE b.proc_id WHEN '00000' THEN 'INCOMING' ELSE b.proc_id END AS proc_id, "
                       "b.in_time, b.out_time, b.mc_id, a.marking_id, c.proc_id AS pid, c.defect_id, d.user_name "
                       "FROM lot_master a "
                       "JOIN wip_info b ON a.master_lot = b.master_lot AND a.lot_no = b.lot_no "
                       "JOIN (SELECT panel_no, proc_id, defect_id FROM panel_info WHERE sn_no = ?) c "
                       "  ON a.panel_no = c.panel_no "
                       "LEFT JOIN user_list d ON b.update_user = d.user_id "
                       "ORDER BY a.sub_item, b.proc_seq"),
        {txtSerial->text().trimmed()}};
}

void QY_WIP_Serial::fillResult(const db::Recordset& result) {
    db::Recordset rs = result;
    FlexGrid* g = msfginfo;
    // Sizes listed_ to the data rows already in the grid (row 0 is the header) so that appended
    // steps keep row r at listed_[r - 1]; with only the header, listed_ starts empty.
    listed_.resize(g->rows() - 1);
    shell::ProgressStart(rs.RecordCount());
    try {
        for (int i = 0; i < rs.RecordCount(); ++i) {
            rs.setPosition(i);
            const int r = g->rows();
            g->setRows(r + 1);
            StripeGridRow(g, r);
            const ListedStep step{rs.text(QStringLiteral("master_lot")), rs.text(QStringLiteral("lot_no"))};
            listed_.append(step);
            g->setTextMatrix(r, 0, QString::number(r));
            g->setTextMatrix(r, 1, step.masterLot);
            g->setTextMatrix(r, 2, step.lotNo);
            g->setTextMatrix(r, 3, rs.text(QStringLiteral("panel_no")));
            const QString shown = rs.text(QStringLiteral("proc_id"));
            g->setTextMatrix(r, 4, shown);
            g->setTextMatrix(r, 6, shopfloor::common::GeneralDateText(rs.dateTime(QStringLiteral("in_time"))));
            g->setTextMatrix(r, 7, shopfloor::common::GeneralDateText(rs.dateTime(QStringLiteral("out_time"))));
            g->setTextMatrix(r, 8, rs.text(QStringLiteral("mc_id")));
            g->setTextMatrix(r, 9, rs.text(QStringLiteral("user_name")));
            // Undoes the INCOMING label so the step compares with panel_info's proc_id: INCOMING
            // becomes 00000 and matches a pid of 00000.
            const QString procId = shown == QLatin1String("INCOMING") ? QStringLiteral("00000") : shown;
            const QString pid = rs.text(QStringLiteral("pid"));
            shell::ProgressStep(i + 1);
            // The defect column is filled only on the step that panel_info names; progress is
            // counted before, so a break still reports this row.
            if (!pid.isEmpty() && procId == pid) {
                const QString defect = rs.text(QStringLiteral("defect_id"));
                g->setTextMatrix(r, 10, defect);
                // The chip's history ends at the step that found it defective.
                if (!defect.isEmpty()) break;
            }
        }
        // The marking comes from the last record fetched, even when the listing stopped earlier at
        // a defect; a null or unknown marking_id leaves txtMarking unchanged.
        if (!rs.isEmpty()) {
            rs.setPosition(rs.RecordCount() - 1);
            if (!rs.isNull(QStringLiteral("marking_id"))) {
                const db::Recordset m =
                    session().query(QStringLiteral("SELECT marking_desc FROM marking_list WHERE marking_id = ?"),
                                    {rs.value(QStringLiteral("marking_id"))});
                if (!m.isEmpty()) txtMarking->setText(m.textAt(0, 0));
            }
        }
    } catch (...) {
        shell::ProgressEnd();
        throw;
    }
    shell::ProgressEnd();
}

void QY_WIP_Serial::clearDisplayBoxes() {
    txtPN->clear();
    txtMarking->clear();
}

QList<shell::KeyCell> QY_WIP_Serial::exportKeyCells() const {
    return {{2, QStringLiteral("Serial No: ") + txtSerial->text()},
            {5, QStringLiteral("Part No: ") + txtPN->text()},
            {8, QStringLiteral("Marking: ") + txtMarking->text()}};
}

void QY_WIP_Serial::msfginfo_DblClick() {
    FlexGrid* g = msfginfo;
    const int row = g->rowSel();
    // Needs a selected data row that listed_ covers; a header click or an empty grid does nothing.
    if (g->rows() <= 1 || row < 1 || row >= g->rows() || row > listed_.size()) return;
    // Only the Lot No column drills down.
    if (g->colSel() != 2) return;
    const ListedStep& step = listed_.at(row - 1);
    shopfloor::wip::DrillToMasterLot(step.masterLot, step.lotNo);
}

}  // namespace shopfloor::wip
