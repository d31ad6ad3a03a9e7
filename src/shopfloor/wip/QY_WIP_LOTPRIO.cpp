/*
 * Lists lots whose priority falls in a chosen range, optionally narrowed to one part and one
 * process. In the grid they are grouped under one merged blue band per priority. A click on a lot
 * number opens its history by master lot, and Export writes the visible grid to a spreadsheet.
 * InitForm fills the priority, part and process lists once at construction, and cboPartNo_Click
 * refills the processes whenever the part changes. ShowPriorityList rebuilds the grid and listed_
 * together, so listed_[r] always describes grid row r (empty on band rows), and msfgData_Click
 * reads the lot from listed_ rather than from the grid text.
 */
#include "shopfloor/wip/QY_WIP_LOTPRIO.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "platform/BusyCursor.h"
#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "platform/SpreadsheetRange.h"
#include "platform/SpreadsheetWriter.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/ExportFrame.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/History.h"
#include "shopfloor/wip/LotHistoryLink.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::StripeGridRow;
using shell::twipsToPixels;

namespace shopfloor::wip {

namespace {

// First item of the part and process lists; ShowPriorityList turns it into an unbound condition,
// so the field is not filtered.
const QString kAll = QStringLiteral("<ALL>");
// Band background in the grid, and the font colour of the title and band cells in the export.
const QColor kBandBlue(0, 0, 255);

}  // namespace

QY_WIP_LOTPRIO::QY_WIP_LOTPRIO(QWidget* parent)
    : shopfloor::wip::ChildWindow(QStringLiteral("QY_WIP_LOTPRIO"),
                                  QStringLiteral("Enquiry - Lot traveler Priority List"), 12480, 7800, parent) {
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(6, 4, 6, 4);
    auto* top = new QGridLayout;
    top->setHorizontalSpacing(8);
    // Each list gets its object name and a fixed width given in twips, converted to pixels.
    auto makeList = [this](const QString& name, int widthTwips) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->setFixedWidth(twipsToPixels(widthTwips));
        return c;
    };
    cboPrio = makeList(QStringLiteral("cboPrio"), 1500);
    cboToPrio = makeList(QStringLiteral("cboToPrio"), 1500);
    cboPartNo = makeList(QStringLiteral("cboPartNo"), 2200);
    cboProc = makeList(QStringLiteral("cboProc"), 2600);
    // Captions sit on row 0 above their lists on row 1; the buttons span both rows in column 4,
    // and column 5 stretches to take the spare width.
    top->addWidget(boldLabel(QStringLiteral("Lot Priority From"), cboPrio, this), 0, 0);
    top->addWidget(boldLabel(QStringLiteral("To"), cboToPrio, this), 0, 1);
    top->addWidget(boldLabel(QStringLiteral("Part No"), cboPartNo, this), 0, 2);
    top->addWidget(boldLabel(QStringLiteral("Process ID"), cboProc, this), 0, 3);
    top->addWidget(cboPrio, 1, 0);
    top->addWidget(cboToPrio, 1, 1);
    top->addWidget(cboPartNo, 1, 2);
    top->addWidget(cboProc, 1, 3);
    cmdShow = shopfloor::wip::makeButton(QStringLiteral("cmdShow"), QStringLiteral("Show"), this);
    cmdExport = shopfloor::wip::makeButton(QStringLiteral("cmdExport"), QStringLiteral("Export"), this);
    cmdExit = shopfloor::wip::makeButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdShow, cmdExport, cmdExit}) buttons->addWidget(b);
    top->addLayout(buttons, 0, 4, 2, 1);
    top->setColumnStretch(5, 1);
    main->addLayout(top);
    Label3 = new QLabel(QStringLiteral("Click Lot No For WIP History"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
    main->addWidget(Label3);
    MsfgData = new FlexGrid(QStringLiteral("MsfgData"), this);
    MsfgData->setAccessibleName(QStringLiteral("Lot traveler Priority List"));
    main->addWidget(MsfgData, 1);

    connect(cboPrio, &QComboBox::activated, this, &QY_WIP_LOTPRIO::cboPrio_Click);
    connect(cboToPrio, &QComboBox::activated, this, &QY_WIP_LOTPRIO::cboToPrio_Click);
    // Only the part list goes through trapped, because its handler runs a query; the two priority
    // handlers only move list indexes.
    connect(cboPartNo, &QComboBox::activated, this, [this] { trapped([this] { cboPartNo_Click(); }); });
    connect(cmdShow, &QPushButton::clicked, this, &QY_WIP_LOTPRIO::cmdShow_Click);
    connect(cmdExport, &QPushButton::clicked, this, &QY_WIP_LOTPRIO::cmdexport_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QY_WIP_LOTPRIO::cmdExit_Click);
    connect(MsfgData, &FlexGrid::clicked, this, &QY_WIP_LOTPRIO::msfgData_Click);

    shell::PlaceChildForm(this);
    // The lists must be filled before Show can be used; InitForm also runs the first
    // cboPartNo_Click.
    trapped([this] { InitForm(); });
}

db::Session QY_WIP_LOTPRIO::session() const { return Module::shopFloor(); }

// leftJustified pads but does not cut, so priority "5" with marking "A1" gives "5  - A1", while a
// three-character priority keeps all three characters.
QString QY_WIP_LOTPRIO::priorityItem(const QString& priority, const QString& markingId) {
    return priority.leftJustified(2, QLatin1Char(' ')) + QStringLiteral(" - ") + markingId;
}

QString QY_WIP_LOTPRIO::processItem(const QString& procId, const QString& desc) {
    return shopfloor::wip::processItem(procId, desc);
}

void QY_WIP_LOTPRIO::InitForm() {
    FlexGrid* g = MsfgData;
    // Column 0 is the fixed, zero-width column and column 8 holds the master lot with width 0, so
    // neither shows; Free merge lets a band row merge across its columns.
    FormatFlexGrid(g, true);
    g->setRows(1);
    g->setCols(9);
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setMergeCells(FlexGrid::MergeMode::Free);
    shopfloor::wip::setHeadings(g,
                                {QStringLiteral("Priority"), QStringLiteral("Lot No"), QStringLiteral("Part No"),
                                 QStringLiteral("Proc ID"), QStringLiteral("Out Qty"), QStringLiteral("Status"),
                                 QStringLiteral("Move in"), QStringLiteral("Move out"), QString()},
                                {0, 1600, 2000, 1300, 900, 1900, 2000, 2000, 0});
    g->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 2; c <= 7; ++c) g->setColAlignment(c, Qt::AlignCenter);
    g->setColAlignment(8, Qt::AlignLeft | Qt::AlignVCenter);

    const db::Session s = session();
    cboPrio->clear();
    cboToPrio->clear();
    const db::Recordset prios = s.query(QStringLiteral(
        "SELECT DISTINCT a.priority, b.marking_id FROM lot_info a JOIN marking_list b ON a.priority = b.priority "
        "ORDER BY a.priority"));
    // Both priority lists get the same items in the same order, so one index means the same
    // priority in each; cboPrio_Click copies indexes on that basis.
    for (int i = 0; i < prios.RecordCount(); ++i) {
        const QString item = priorityItem(prios.textAt(i, 0), prios.textAt(i, 1));
        // Each item keeps its priority as a number; the choice is read from it.
        cboPrio->addItem(item, prios.at(i, 0).toInt());
        cboToPrio->addItem(item, prios.at(i, 0).toInt());
    }
    // Leaves no priority chosen, which cmdShow_Click rejects until the user picks one.
    cboPrio->setCurrentIndex(-1);
    cboToPrio->setCurrentIndex(-1);

    cboPartNo->clear();
    cboPartNo->addItem(kAll);
    const db::Recordset parts = s.query(
        QStringLiteral("SELECT DISTINCT ltcc_pn FROM lot_info WHERE status NOT IN ('LZ','LH') ORDER BY ltcc_pn"));
    for (int i = 0; i < parts.RecordCount(); ++i) cboPartNo->addItem(parts.textAt(i, 0));
    // Selects <ALL> and fills the process list for it.
    cboPartNo->setCurrentIndex(0);
    cboPartNo_Click();
}

void QY_WIP_LOTPRIO::cboPartNo_Click() {
    cboProc->clear();
    cboProc->addItem(kAll);
    const db::Session s = session();
    const QString part = cboPartNo->currentText();
    // For <ALL>, every distinct process is listed by id; for one part, only its route steps are
    // listed, in proc_seq order. The item data is the bare id, which ShowPriorityList binds
    // instead of the "id - desc" text.
    const db::Recordset rs =
        part == kAll ? s.query(QStringLiteral("SELECT DISTINCT a.proc_id, b.proc_desc FROM proc_seq a "
                                              "JOIN proc_list b ON a.proc_id = b.proc_id ORDER BY a.proc_id"))
                     : s.query(QStringLiteral("SELECT a.proc_id, b.proc_desc FROM proc_seq a "
                                              "JOIN proc_list b ON a.proc_id = b.proc_id "
                                              "WHERE a.ltcc_pn = ? ORDER BY a.ltcc_pn, a.proc_seq"),
                               {part});
    for (int i = 0; i < rs.RecordCount(); ++i)
        cboProc->addItem(processItem(rs.textAt(i, 0), rs.textAt(i, 1)), rs.textAt(i, 0));
    cboProc->setCurrentIndex(0);
}

void QY_WIP_LOTPRIO::cboPrio_Click() {
    // Choosing a From priority moves To to the same index, so the range starts as a single
    // priority.
    if (cboPrio->currentIndex() >= 0) cboToPrio->setCurrentIndex(cboPrio->currentIndex());
}

void QY_WIP_LOTPRIO::cboToPrio_Click() {
    if (cboPrio->currentIndex() < 0) return;
    // Compares the numeric item data, not the text: To 3 with From 10 is pulled back to 10.
    if (cboToPrio->currentData().toInt() < cboPrio->currentData().toInt())
        cboToPrio->setCurrentIndex(cboPrio->currentIndex());
}

void QY_WIP_LOTPRIO::cmdShow_Click() {
    if (cboPrio->currentIndex() < 0) {
        ui::msgBox(QStringLiteral("Please enter the Priority"));
        cboPrio->setFocus();
        return;
    }
    ShowPriorityList();
}

void QY_WIP_LOTPRIO::clearList() {
    FlexGrid* g = MsfgData;
    // Merge flags are cleared on every row before the row count drops, so rows that are later
    // reused do not keep band merging.
    for (int r = 1; r < g->rows(); ++r)
        if (g->mergeRow(r)) g->setMergeRow(r, false);
    g->setRows(1);
    listed_.clear();
}

void QY_WIP_LOTPRIO::ShowPriorityList() {
    FlexGrid* g = MsfgData;
    // Held in an optional so the error path can drop the busy cursor before showing its message.
    std::optional<ui::BusyCursor> busy;
    busy.emplace();
    g->setRedraw(false);
    try {
        const int from = cboPrio->currentData().toInt();
        // With no To chosen, the range is the single From priority.
        const int to = cboToPrio->currentIndex() < 0 ? from : cboToPrio->currentData().toInt();
        // '' binds as NULL on the shop floor: no condition on the part or process.
        const QString part = cboPartNo->currentText() == kAll ? QString() : cboPartNo->currentText();
        const QString proc = cboProc->currentText() == kAll ? QString() : cboProc->currentData().toString();
        db::Recordset rs = session().query(
            QStringLiteral("SELECT a.priority, a.lot_no, a.master_lot, a.ltcc_pn, a.proc_id, a.in_time, a.out_time, "
                           "a.out_qty, c.marking_id, e.status_desc "
                           "FROM lot_info a "
                           "JOIN marking_list c ON a.priority = c.priority "
                           "JOIN (SELECT DISTINCT lot_no, status FROM lot_master) d ON a.lot_no = d.lot_no "
                           "LEFT JOIN status_list e ON d.status = e.status "
                           "WHERE a.priority >= ? AND a.priority <= ? "
                           "AND (CAST(? AS VARCHAR(20)) IS NULL OR a.ltcc_pn = ?) "
                           "AND (CAST(? AS VARCHAR(5)) IS NULL OR a.proc_id = ?) "
                           "ORDER BY a.priority, a.lot_no"),
            {from, to, part, part, proc, proc});
        // The bar runs to the record count and is stepped once per record below.
        shell::ProgressStart(rs.RecordCount());
        clearList();
        // Starts at 999, so the first record with a different priority opens a band; after that, a
        // band opens each time the priority changes, and ORDER BY a.priority keeps equal
        // priorities together.
        int previous = 999;
        for (int i = 0; i < rs.RecordCount(); ++i) {
            rs.setPosition(i);
            const int prio = rs.value(QStringLiteral("priority")).toInt();
            if (prio != previous) {
                // The band row gets the same text in columns 1 to 8 and is flagged as a merge row
                // so it shows as one cell; the merge flag also marks it for msfgData_Click and
                // clearList.
                const int b = g->rows();
                g->setRows(b + 1);
                g->setMergeRow(b, true);
                const QString band = QStringLiteral("Priority: ") + QString::number(prio) + QStringLiteral(" - ") +
                                     rs.text(QStringLiteral("marking_id"));
                for (int c = 1; c <= 8; ++c) {
                    g->setTextMatrix(b, c, band);
                    g->setCellBackColor(b, c, kBandBlue);
                    g->setCellForeColor(b, c, Qt::white);
                    g->setCellFontBold(b, c, true);
                    g->setCellFontSize(b, c, 11);
                }
                previous = prio;
            }
            const int r = g->rows();
            g->setRows(r + 1);
            // listed_ grows with the grid, leaving default empty entries on band rows.
            listed_.resize(r + 1);
            listed_[r] = {rs.text(QStringLiteral("master_lot")), rs.text(QStringLiteral("lot_no"))};
            StripeGridRow(g, r);
            g->setTextMatrix(r, 1, rs.text(QStringLiteral("lot_no")));
            g->setTextMatrix(r, 2, rs.text(QStringLiteral("ltcc_pn")));
            const QString proc = rs.text(QStringLiteral("proc_id"));
            // Process id 00000 shows as INCOMING.
            g->setTextMatrix(r, 3, proc == QLatin1String("00000") ? QStringLiteral("INCOMING") : proc);
            g->setTextMatrix(r, 4, shopfloor::common::CellText(rs.value(QStringLiteral("out_qty"))));
            g->setTextMatrix(r, 5, rs.text(QStringLiteral("status_desc")));
            g->setTextMatrix(r, 6, shopfloor::common::GeneralDateText(rs.dateTime(QStringLiteral("in_time"))));
            g->setTextMatrix(r, 7, shopfloor::common::GeneralDateText(rs.dateTime(QStringLiteral("out_time"))));
            g->setTextMatrix(r, 8, rs.text(QStringLiteral("master_lot")));
            shell::ProgressStep(i + 1);
        }
    } catch (const platform::NumberedError& e) {
        g->setRedraw(true);
        shell::ProgressEnd();
        busy.reset();
        ui::ShowError(e);
        return;
    }
    g->setRedraw(true);
    shell::ProgressEnd();
}

void QY_WIP_LOTPRIO::msfgData_Click() {
    FlexGrid* g = MsfgData;
    const int row = g->rowSel();
    // Ignores the heading, band rows and any row without a listed_ entry; only a click in the lot
    // number column (1) drills down.
    if (g->rows() <= 1 || row < 1 || row >= g->rows() || g->mergeRow(row) || row >= listed_.size()) return;
    if (g->colSel() != 1) return;
    shopfloor::wip::DrillToMasterLot(listed_.at(row).masterLot, listed_.at(row).lotNo);
}

void QY_WIP_LOTPRIO::cmdexport_Click() {
    using spreadsheet::Range;
    FlexGrid* g = MsfgData;
    // A grid holding only its heading row counts as empty.
    const shell::ExportFrame frame{.empty = g->rows() < 2, .emptyText = QString(), .progress = true};
    shell::ExportSheet(frame, [&](spreadsheet::SpreadsheetWriter& sheet) {
        sheet.setValue(1, 2, QStringLiteral("Lot traveler Priority List"));
        sheet.setBold(Range::cell(1, 2), true);
        sheet.setFontColor(Range::cell(1, 2), kBandBlue);
        sheet.setText(1, 4, QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")));
        sheet.freezePanes(4, 2);
        QList<int> visible;
        // Only columns wider than zero are exported, so hidden column 0 and master-lot column 8
        // are left out; visible[i] is the grid column for sheet column i + 1.
        for (int c = 0; c < g->cols(); ++c)
            if (g->colWidth(c) > 0) visible << c;
        for (int i = 0; i < visible.size(); ++i) sheet.setValue(3, i + 1, g->textMatrix(0, visible[i]));
        if (!visible.isEmpty()) {
            sheet.setBold(Range(3, 1, 3, int(visible.size())), true);
            sheet.setHorizontalAlignment(Range(3, 1, 3, int(visible.size())), spreadsheet::HAlign::Center);
        }
        shell::ProgressStart(g->rows());
        // Headings go on sheet row 3 and data starts at row 4; rows of zero height are skipped
        // without using a sheet row.
        int sheetRow = 3;
        for (int r = 1; r < g->rows(); ++r) {
            if (g->rowHeight(r) == 0) continue;
            ++sheetRow;
            for (int i = 0; i < visible.size(); ++i) {
                const QString text = g->textMatrix(r, visible[i]);
                sheet.setValue(sheetRow, i + 1, text);
                sheet.setHorizontalAlignment(Range::cell(sheetRow, i + 1), spreadsheet::HAlign::Center);
                // A band row carries its text in every column, so writing stops after its first
                // cell.
                if (text.startsWith(QLatin1String("Priority"))) {
                    // A band becomes one bold blue cell.
                    sheet.setBold(Range::cell(sheetRow, i + 1), true);
                    sheet.setFontColor(Range::cell(sheetRow, i + 1), kBandBlue);
                    break;
                }
            }
            shell::ProgressStep(r);
        }
        // Final formatting covers every used cell.
        const Range used = sheet.usedRange();
        sheet.setWrapText(used, false);
        sheet.autofitColumns(used);
        sheet.setFontName(used, QStringLiteral("Tahoma"));
        sheet.setFontSize(used, 9);
    });
}

void QY_WIP_LOTPRIO::cmdExit_Click() { shell::ExitClosingSharedRs(this); }

}  // namespace shopfloor::wip
