/*
 * Builds the Process Loading Analysis enquiry: for the ticked parts and a cut-off time, it counts
 * the lots waiting at each process step and shows them as a steps-by-parts matrix. The constructor
 * hands the base window its texts and lot pop-up layout, and the part and marking lists are filled
 * for ticking. buildLayout merges the ticked parts' routes into table_ and shows the empty matrix.
 * compute, which relies on table_.parts from that layout, queries each part's lots into
 * WipLotRecords and shows the counted table. Clicking a cell lists the records behind it in the
 * lot pop-up, and ExportWipReport writes the matrix, a lot detail block and a column chart.
 */
#include "shopfloor/reports/QY_WIP_QUEUE.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <limits>

#include "platform/BusyCursor.h"
#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "platform/SpreadsheetChart.h"
#include "platform/SpreadsheetRange.h"
#include "platform/SpreadsheetWriter.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/ExportFrame.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridExport.h"
#include "shell/grid/GridLook.h"
#include "shopfloor/common/Reports.h"
#include "shopfloor/reports/ReportLists.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shell::StripeGridRow;
using shell::twipsToPixels;
using shopfloor::common::LoadingTable;

namespace shopfloor::reports {

namespace {

// Used for every in time shown in the lot pop-up and the export, and for the cut-off in the export
// heading and chart title.
const QString kTimeFormat = QStringLiteral("MM/dd/yyyy HH:mm:ss");
// Replaces the process id "00000" in the lot records, so the matrix and lot lists show INCOMING
// for that step.
const QString kIncoming = QStringLiteral("INCOMING");

// Everything the selection band takes of frame1 is placed relative to it.
constexpr int kBandX = 60, kBandY = 60;

// Fixed texts and settings for the base LotReportWindow: only a cut-off picker (no from picker),
// one hidden tick column, and the chart options the base reads.
shell::ReportTexts wipTexts() {
    shell::ReportTexts t;
    t.windowName = QStringLiteral("QY_WIP_QUEUE");
    t.caption = QStringLiteral("Enquiry - Process Loading Analysis");
    t.checkName = QStringLiteral("chkPart");
    t.checkCaption = QStringLiteral("Include Packing Part No");
    t.tickLabel = QStringLiteral("Part No (Click A to select/de-select all)");
    t.tickGridName = QStringLiteral("msfgPartNo");
    t.tickKeyHeader = QStringLiteral("Part No");
    t.markingName = QStringLiteral("lstMarking");
    t.markingHeader = QStringLiteral("Marking");
    t.dateTable = QStringLiteral("wip_info");
    t.dateColumn = QStringLiteral("in_time");
    t.chartWindow = QStringLiteral("QY_PROCWIP_CHART");
    t.width = 13032;
    t.height = 7968;
    t.tickKeyWidth = 1800;
    t.tickDescWidth = 3600;
    t.tickHiddenCols = 1;  // the part's type
    t.resetOnTick = false;
    t.fromPicker = false;
    t.toCaption = QStringLiteral("Cut off");
    t.toBound = shell::PeriodPickers::ToBound::Earliest;
    t.filterInUse = false;
    t.chartFirstCol = 2;
    t.chartPassesDashes = true;
    t.chartCountsHiddenRows = true;
    t.chartAnswerKept = true;
    t.viewChartWithData = true;
    return t;
}

// Layout of the lot pop-up in twips; the five headers follow the order of the values fillLotList
// passes to addLotLine, with lotCol and partCol pointing at Lot No (2) and Part No (0).
LotFrameLayout wipLotFrame() {
    LotFrameLayout l;
    l.frame = QRect(2520, 2640, 6705, 4215);
    l.panel = QRect(45, 435, 6630, 3735);
    l.grid = QRect(0, 0, 6615, 3180);
    l.button = QRect(5340, 3225, 1215, 455);
    l.shownAt = QPoint(2080, 2080);
    l.panelColor = QColor(0xE0, 0xE0, 0xE0);
    l.headers = {"Part No", "Process", "Lot No", "In Time", "In QTY"};
    l.widths = {1700, 900, 1200, 1620, 850};
    l.mergedCols = {0, 1};
    l.lotCol = 2;
    l.partCol = 0;
    l.unloadBoth = true;
    l.partHistoryForLooseLot = true;
    return l;
}

// A lot of an LTCC part counts at its latest step (holds passed over) that began at or
// before the cut-off, unless its history shows it finished by then: moved out of the
// part's last route step, or packed. A lot belongs to the part its steps were made for,
// whatever part lot_info names. The lots are taken one by one from the part's steps and
// the finished ones dropped first (one index probe each), so that only the few lots
// still in process have their steps read.
const char* const kLtccLots =
    "SELECT a.lot_no, a.proc_seq, a.in_time, a.in_qty, a.out_time, a.out_qty, a.proc_id "
    "FROM (SELECT DISTINCT k.lot_no FROM wip_info k WHERE k.ltcc_pn = ?) l, wip_info a "
    "WHERE EXISTS (SELECT 1 FROM lot_info i WHERE i.lot_no = l.lot_no AND i.priority IN (%1)) "
    "AND NOT EXISTS (SELECT 1 FROM wip_info e WHERE e.lot_no = l.lot_no AND e.out_time <= ? "
    "AND e.proc_id IN (SELECT s.proc_id FROM proc_seq s WHERE s.ltcc_pn = ? "
    "AND s.proc_seq = (SELECT MAX(t.proc_seq) FROM proc_seq t WHERE t.ltcc_pn = ?))) "
    "AND NOT EXISTS (SELECT 1 FROM pt_detail p, pt_list q "
    "WHERE p.lot_no = l.lot_no AND q.pt_no = p.pt_no AND q.pack_date <= ?) "
    "AND EXISTS (SELECT 1 FROM lot_master d WHERE d.lot_no = l.lot_no) "
    "AND a.lot_no = l.lot_no "
    "AND a.proc_seq = (SELECT MAX(c.proc_seq) FROM wip_info c WHERE c.lot_no = l.lot_no "
    "AND c.ltcc_pn = ? AND c.proc_id <> 'HOLD' AND c.in_time <= ?) "
    "ORDER BY a.proc_id, a.in_time, a.lot_no";

// A packing lot counts the same way, whatever part its pt_list row names; markings do
// not filter packing lots.
const char* const kPackingLots =
    "SELECT a.lot_no, a.proc_seq, a.in_time, a.in_qty, a.out_time, a.out_qty, a.proc_id "
    "FROM (SELECT DISTINCT k.lot_no FROM wip_info k WHERE k.ltcc_pn = ?) l, wip_info a "
    "WHERE EXISTS (SELECT 1 FROM pt_list q WHERE q.pt_no = l.lot_no) "
    "AND NOT EXISTS (SELECT 1 FROM wip_info e WHERE e.lot_no = l.lot_no AND e.out_time <= ? "
    "AND e.proc_id IN (SELECT s.proc_id FROM proc_seq s WHERE s.ltcc_pn = ? "
    "AND s.proc_seq = (SELECT MAX(t.proc_seq) FROM proc_seq t WHERE t.ltcc_pn = ?))) "
    "AND a.lot_no = l.lot_no "
    "AND a.proc_seq = (SELECT MAX(c.proc_seq) FROM wip_info c WHERE c.lot_no = l.lot_no "
    "AND c.ltcc_pn = ? AND c.proc_id <> 'HOLD' AND c.in_time <= ?) "
    "ORDER BY a.proc_id, a.in_time, a.lot_no";

}  // namespace

// The lot frame is set and the grid click connected before Form_Load runs, so loading happens with
// both in place.
QY_WIP_QUEUE::QY_WIP_QUEUE(QWidget* parent) : LotReportWindow(wipTexts(), parent) {
    setLotFrame(wipLotFrame());
    connect(msfgResult, &FlexGrid::clicked, this, &QY_WIP_QUEUE::msfgResult_Click);
    Form_Load();
}

// Every query in this window, including the part lists, layout and counts, goes through this
// session.
db::Session QY_WIP_QUEUE::session() const { return Module::shopFloor(); }

// Lays out a grey band (frame1) with the selection controls, a boxed area behind the cut-off
// picker and marking list, and the result grid below.
void QY_WIP_QUEUE::layOutWindow() {
    frame1 = new QWidget(this);
    frame1->setObjectName(QStringLiteral("frame1"));
    frame1->setAutoFillBackground(true);
    QPalette p = frame1->palette();
    p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    frame1->setPalette(p);
    placeTwips(frame1, 60, 60, 12900, 2505);

    auto* shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFrameShape(QFrame::Box);
    shape->setStyleSheet(QStringLiteral("QFrame#Shape1 { background: #EDEBE4; border: 1px solid #C8C8B8; }"));
    placeTwips(shape, kBandX + 7770, kBandY + 300, 3015, 2085);
    shape->lower();
    // Lowering frame1 after the shape puts frame1 at the very bottom, so the box stays drawn above
    // the band but below the controls.
    frame1->lower();

    // Positions are given relative to the band origin, e.g. chkBox at x 480 lands at 60 + 480 =
    // 540 twips.
    auto band = [](QWidget* w, int x, int y, int width, int height) {
        placeTwips(w, kBandX + x, kBandY + y, width, height);
    };
    band(chkBox, 480, 120, 2685, 225);
    Label1->move(twipsToPixels(kBandX + 480), twipsToPixels(kBandY + 420));
    band(tickGrid, 480, 660, 7245, 1725);
    Label3->move(twipsToPixels(kBandX + 7920), twipsToPixels(kBandY + 480));
    band(dtpTo, 8580, 420, 2145, 330);
    band(markingList, 7860, 825, 2835, 1500);
    band(txtChoose, 9480, -90, 645, 330);
    // The four buttons stack from 390 in 450-twip steps (390, 840, 1290, 1740), each 450 tall, so
    // they touch.
    int top = 390;
    for (QPushButton* b : {cmdGenerate, cmdViewChart, cmdExport, cmdExit}) {
        band(b, 11175, top, 1215, 450);
        top += 450;
    }
    // Placed in window coordinates just under the band, which ends at 60 + 2505 = 2565 twips.
    placeTwips(msfgResult, 60, 2610, 12900, 5280);
}

// Two fixed heading rows (part names, then the Process ID / Process Desc labels) and two fixed key
// columns; the grid starts with a single part column (2) whose heading cells resetExtras clears.
void QY_WIP_QUEUE::setUpResultHeaders() {
    FlexGrid* g = msfgResult;
    g->setRows(3);
    g->setCols(3);
    g->setFixedRows(2);
    g->setFixedCols(2);
    g->setMergeCells(FlexGrid::MergeMode::RestrictColumns);
    g->setMergeRow(0, true);
    // Only the heading row merges here, not the report window's two key columns.
    g->setMergeCol(0, false);
    g->setMergeCol(1, false);
    g->setColWidth(1, 2360);
    g->setTextMatrix(0, 1, QStringLiteral("Part No"));
    g->setTextMatrix(1, 0, QStringLiteral("Process ID"));
    g->setTextMatrix(1, 1, QStringLiteral("Process Desc"));
}

void QY_WIP_QUEUE::initExtraGrids() {
    LotReportWindow::initExtraGrids();
    // The cut-off starts at today 00:00:00 by the workstation's clock.
    setPicker(dtpTo, QDateTime(QDate::currentDate(), QTime(0, 0, 0)));
}

// Emptying table_ makes resultText fall back to the grid's own text, and clearing column 2's
// headings removes a part name left from an earlier result.
void QY_WIP_QUEUE::resetExtras() {
    LotReportWindow::resetExtras();
    table_ = LoadingTable();
    msfgResult->setTextMatrix(0, 2, QString());
    msfgResult->setTextMatrix(1, 2, QString());
}

// Grid row r (from 1) shows listedParts_[r - 1], which buildLayout reads back for the ticked rows;
// on a database error the message is shown and the lists keep whatever rows were filled.
void QY_WIP_QUEUE::LoadPartAndMarkingLists() {
    try {
        const db::Session s = session();
        const db::Recordset parts = shopfloor::common::reportParts(s, chkBox->isChecked());
        FlexGrid* g = tickGrid;
        // Keeps only the heading row before the parts are appended.
        g->setRows(1);
        listedParts_.clear();
        for (int i = 0; i < parts.RecordCount(); ++i) {
            listedParts_ << parts.textAt(i, 0);
            g->setRows(g->rows() + 1);
            const int r = g->rows() - 1;
            StripeGridRow(g, r);
            g->setTextMatrix(r, 1, parts.textAt(i, 0));
            g->setTextMatrix(r, 2, parts.textAt(i, 1));
            g->setTextMatrix(r, 3, parts.textAt(i, 2));
        }

        shopfloor::reports::fillMarkingList(markingList, shopfloor::common::reportMarkings(s));
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e, ui::ErrorForm::Report);
    }
}

// Reads the ticked markings from markingList; compute turns them into the priority filter of the
// LTCC query.
QStringList QY_WIP_QUEUE::tickedPriorities() const { return shopfloor::reports::tickedPriorities(markingList); }

// Returns false, with nothing counted, when no part is ticked or the ticked routes give no
// process.
bool QY_WIP_QUEUE::buildLayout() {
    ClearResult();
    if (!selectionReady(QStringLiteral("No Part No has been selected to calculate..."), true)) return false;
    ui::BusyCursor busy;
    msfgResult->hide();
    WipLotRecords.clear();

    // The ticked parts' routes, merged.
    const db::Session s = session();
    QVector<shopfloor::common::LoadingRoute> routes;
    // The scan stops once as many routes as ticked rows are collected, and never reads past
    // listedParts_.
    const int ticked = tickCount();
    for (int r = 1; r < tickGrid->rows() && r - 1 < listedParts_.size() && routes.size() < ticked; ++r) {
        // An empty column 0 marks a row that is not ticked.
        if (tickGrid->textMatrix(r, 0).isEmpty()) continue;
        shopfloor::common::LoadingRoute route;
        route.part = listedParts_[r - 1];
        const db::Recordset rs = shopfloor::common::partRouteWithDesc(s, route.part);
        for (int i = 0; i < rs.RecordCount(); ++i) route.steps.append({rs.textAt(i, 0), rs.textAt(i, 1)});
        routes.append(route);
    }
    // Drawn before any counting, so the matrix shows the merged steps and part columns with empty
    // counts.
    table_ = shopfloor::common::loadingLayout(routes);
    showResult(table_);
    if (!table_.hasProcesses()) {
        ui::msgBox(QStringLiteral("Process cannot be found"));
        // The grid is shown again on this failure path so the empty headings stay visible.
        msfgResult->show();
        return false;
    }
    return true;
}

// Copies the table into table_ unless it already is table_; rows are 2 headings + steps, plus a
// TOTAL row only once counted, e.g. 5 steps and 3 parts counted give 8 rows and 5 columns.
void QY_WIP_QUEUE::showResult(const LoadingTable& table) {
    if (&table != &table_) table_ = table;
    const LoadingTable& t = table_;
    FlexGrid* g = msfgResult;
    const int parts = int(t.parts.size());
    const int steps = int(t.steps.size());
    g->setRows(2 + steps + (t.counted ? 1 : 0));
    g->setCols(2 + parts);
    for (int p = 0; p < parts; ++p) {
        const int c = 2 + p;
        const QString& part = t.parts[p];
        g->setColAlignment(c, Qt::AlignCenter);
        g->setTextMatrix(0, c, part);
        g->setTextMatrix(1, c, QString());
        // No part column narrower than 450.
        const int per = part.size() == 1 ? 450 : part.size() == 2 ? 225 : 150;
        g->setColWidth(c, int(part.size()) * per);
    }
    for (int s = 0; s < steps; ++s) {
        g->setTextMatrix(2 + s, 0, t.steps[s].process);
        g->setTextMatrix(2 + s, 1, t.steps[s].description);
        for (int p = 0; p < parts; ++p) g->setTextMatrix(2 + s, 2 + p, t.text(s, p));
    }
    // Before compute there is no TOTAL row to fill.
    if (!t.counted) return;
    const int total = g->rows() - 1;
    g->setTextMatrix(total, 0, QStringLiteral("TOTAL"));
    g->setCellFontBold(total, 0, true);
    for (int p = 0; p < parts; ++p) {
        g->setTextMatrix(total, 2 + p, t.totalText(p));
        g->setCellFontBold(total, 2 + p, true);
    }
}

// Grid row 2 and column 2 map to step 0 and part 0; the row just past the last step is TOTAL,
// which only a counted table has.
QString QY_WIP_QUEUE::resultText(int row, int col) const {
    const LoadingTable& t = table_;
    const int step = row - 2, part = col - 2;
    // Outside the matrix held (a reset grid has no rows) the grid's own text.
    if (step < 0 || part < 0 || part >= t.parts.size() || step > t.steps.size() ||
        (step == t.steps.size() && !t.counted))
        return LotReportWindow::resultText(row, col);
    return step == t.steps.size() ? t.totalText(part) : t.text(step, part);
}

// For each part in the layout, a type lookup with no row or a null type selects the LTCC query;
// any other type selects the packing query.
void QY_WIP_QUEUE::compute() {
    ui::BusyCursor busy;
    const db::Session s = session();
    const QDateTime cutOff = dtpTo->dateTime();

    const QStringList ticked = tickedPriorities();
    const QVariantList priorities = shopfloor::reports::priorityValues(ticked);
    // marks builds one placeholder per ticked marking for the priority IN list of kLtccLots.
    const QString ltccSql = QString::fromLatin1(kLtccLots).arg(shopfloor::reports::marks(int(ticked.size())));

    for (const QString& part : table_.parts) {
        SetStatusText(QStringLiteral("Loading data from Part No ") + part + QStringLiteral("..."));
        const db::Recordset type = shopfloor::common::partType(s, part);
        const bool ltcc = type.EOF_() || type.isNull(0);
        db::Recordset lots;
        if (ltcc) {
            QVariantList params{part};
            params += priorities;
            // The values follow the query's placeholders: the part for the lot list, the
            // priorities, then cut-off, part and part for the finished-at-last-step test, cut-off
            // for packing, and part and cut-off for the latest step.
            params << cutOff << part << part << cutOff << part << cutOff;
            lots = s.query(ltccSql, params);
        } else {
            // Same order as the LTCC query without the priorities and the packing test.
            lots = s.query(QString::fromLatin1(kPackingLots), {part, cutOff, part, part, part, cutOff});
        }
        SetStatusText(part + QStringLiteral(" loaded, calculating data... "));
        for (lots.MoveFirst(); !lots.EOF_(); lots.MoveNext()) {
            WipLotRecord rec;
            rec.part = part;
            const QString proc = lots.text(QStringLiteral("proc_id"));
            rec.process = proc == QLatin1String("00000") ? kIncoming : proc;
            rec.lot = lots.text(QStringLiteral("lot_no"));
            rec.inTime = lots.dateTime(QStringLiteral("in_time")).toString(kTimeFormat);
            // A null in_qty is recorded as 0.
            rec.inQty = lots.isNull(QStringLiteral("in_qty")) ? 0 : lots.value(QStringLiteral("in_qty")).toInt();
            WipLotRecords.append(rec);
        }
    }

    if (!WipLotRecords.isEmpty()) SetStatusText(QStringLiteral("Adding data now..."));
    // withLoadingLots returns the counted table, which showResult copies into table_ before
    // drawing it with its TOTAL row.
    showResult(shopfloor::common::withLoadingLots(table_, WipLotRecords));
}

// Lists lots only for a part cell with a nonzero count: a TOTAL above 0 or an on-route step cell
// holding a quantity above 0.
void QY_WIP_QUEUE::msfgResult_Click() {
    beginLotList();
    FlexGrid* g = msfgResult;
    int row = 0, col = 0;
    if (!clickedDataCell(g, 2, &row, &col)) return;  // the header rows and the process columns list no lots
    const LoadingTable& t = table_;
    const int step = row - 2, part = col - 2;
    if (part < 0 || part >= t.parts.size()) return;
    // Nothing behind an empty cell, a "--" or a 0.
    if (t.counted && step == t.steps.size()) {
        if (t.totals.value(part) == 0) return;
    } else {
        if (step < 0 || step >= t.steps.size()) return;
        const LoadingTable::Cell& cell = t.cells[step][part];
        if (!cell.onRoute || !cell.qty || *cell.qty == 0) return;
    }

    try {
        fillLotList(step, part);
    } catch (const platform::NumberedError& e) {
        // On a database error the progress is ended and the list begun afresh before the message,
        // so no half-filled list or progress is left.
        shell::ProgressEnd();
        beginLotList();
        ui::ShowError(e, ui::ErrorForm::Report);
    }
}

// A TOTAL click walks the steps in matrix order, so lots come grouped by process; a step click
// scans all records once for that process.
void QY_WIP_QUEUE::fillLotList(int step, int partCol) {
    ui::BusyCursor busy;
    const LoadingTable& t = table_;
    const QString part = t.parts[partCol];
    auto line = [this, &part](const WipLotRecord& r) {
        addLotLine({part, r.process, r.lot, r.inTime, QString::number(r.inQty)});
    };
    if (step == t.steps.size()) {
        // TOTAL: the part's lots at every process, in the matrix's order.
        shell::ProgressStart(msfgResult->rows());
        for (int s = 0; s < t.steps.size(); ++s) {
            const QString& process = t.steps[s].process;
            for (const WipLotRecord& rec : WipLotRecords)
                if (rec.part.trimmed() == part && rec.process == process) line(rec);
            shell::ProgressStep(s + 2);
        }
    } else {
        const QString& process = t.steps[step].process;
        shell::ProgressStart(int(WipLotRecords.size()));
        for (int i = 0; i < WipLotRecords.size(); ++i) {
            const WipLotRecord& rec = WipLotRecords[i];
            if (rec.part.trimmed() == part && rec.process == process) line(rec);
            shell::ProgressStep(i + 1);
        }
    }
    shell::ProgressEnd();
    showLotFrame();
}

void QY_WIP_QUEUE::ExportWipReport() {
    using spreadsheet::Range;
    const LoadingTable& t = table_;
    // The grid's rows (headings, processes, TOTAL) and columns (two keys, the parts).
    const int R = int(t.steps.size()) + 3;
    const int C = int(t.parts.size()) + 2;
    shell::ExportFrame frame;
    // Fewer than 3 rows means the grid has only its two heading rows.
    frame.empty = msfgResult->rows() < 3;
    frame.ready = [&] {
        if (!HasChartData()) {
            ui::msgBox(QStringLiteral("No data can be found..."));
            return false;
        }
        // The chart's range ends in sheet column C, which must have a name (IT at most).
        if (C > 254) {
            ui::msgBox(QStringLiteral("Excel cannot receive more than 252 Part No datas..."));
            return false;
        }
        return true;
    };
    frame.progress = true;
    const QDateTime cutOff = dtpTo->dateTime();
    shell::ExportSheet(frame, [&](spreadsheet::SpreadsheetWriter& writer) {
        spreadsheet::SpreadsheetWriter* sheet = &writer;
        shell::ProgressStart(R + 1);
        // Sheet rows: title, cut-off, the ticked markings in row 3 at their list positions
        // (unticked ones leave gaps), headings in row 5, then grid row r at sheet row r + 4.
        sheet->setText(1, 1, QStringLiteral("Process WIP"));
        sheet->setText(2, 1, QStringLiteral("Cut off: ") + cutOff.toString(kTimeFormat));
        for (int k = 0; k < markingList->topLevelItemCount(); ++k) {
            QTreeWidgetItem* it = markingList->topLevelItem(k);
            if (it->checkState(0) == Qt::Checked) sheet->setText(3, k + 1, it->text(1).trimmed());
        }
        sheet->freezePanes(6, 1);
        // The sheet puts the description before the process id, the reverse of the grid, and
        // starts the parts at column 3.
        sheet->setText(5, 1, QStringLiteral("Process Desc"));
        sheet->setText(5, 2, QStringLiteral("Process ID"));
        for (int p = 0; p < t.parts.size(); ++p) sheet->setValue(5, p + 3, t.parts[p]);
        // The process rows, then TOTAL; a "--" is an empty cell.
        for (int r = 2; r < R; ++r) {
            const int s = r - 2;
            // The last loop pass (s equal to the step count) writes TOTAL at sheet row R + 3.
            const bool total = s == t.steps.size();
            sheet->setValue(r + 4, 1, total ? QString() : t.steps[s].description);
            sheet->setValue(r + 4, 2, total ? QStringLiteral("TOTAL") : t.steps[s].process);
            for (int p = 0; p < t.parts.size(); ++p) {
                if (total) {
                    sheet->setValue(r + 4, p + 3, t.totalText(p));
                    continue;
                }
                const LoadingTable::Cell& cell = t.cells[s][p];
                // Off-route cells and cells without a quantity stay empty.
                if (cell.onRoute && cell.qty) sheet->setValue(r + 4, p + 3, QString::number(*cell.qty));
            }
            shell::ProgressStep(r);
        }
        // Rows 1 to R + 3 reach the TOTAL row.
        sheet->autofitColumns(Range(1, 1, R + 3, C));

        // Every lot behind the matrix is listed, a single one too.
        const int n = int(WipLotRecords.size());
        // With R = 7 the Detail label goes in row 12, the headings in 13 and the first lot in 14.
        if (n >= 1) {
            sheet->setText(R + 5, 1, QStringLiteral("Detail"));
            const QStringList heads = {"Part No", "Process", "Lot No", "In Time", "In QTY"};
            for (int c = 0; c < heads.size(); ++c) sheet->setText(R + 6, c + 1, heads[c]);
            shell::ProgressStart(n);
            for (int k = 1; k <= n; ++k) {
                const WipLotRecord& rec = WipLotRecords[k - 1];
                sheet->setValue(R + 6 + k, 1, rec.part);
                sheet->setValue(R + 6 + k, 2, rec.process);
                sheet->setValue(R + 6 + k, 3, rec.lot);
                sheet->setText(R + 6 + k, 4, rec.inTime);
                sheet->setNumber(R + 6 + k, 5, rec.inQty);
                shell::ProgressStep(k);
            }
            // At least six columns are fitted so the five detail columns are covered when there
            // are few parts.
            sheet->autofitColumns(Range(1, 1, R + 7 + n, C > 6 ? C : 6));
        }

        spreadsheet::Chart chart;
        chart.type = spreadsheet::ChartType::ColumnClustered;
        // From the process-id heading in B5 to the last part column at the last process row (R +
        // 2), leaving out TOTAL; with R = 7 and C = 5 this is B5:E9.
        chart.series = spreadsheet::seriesFromRange(
            Range::fromA1(QStringLiteral("B5:") + spreadsheet::columnName(C) + QString::number(R + 2)),
            spreadsheet::PlotBy::Columns);
        chart.title = QStringLiteral("Process WIP Chart") + QStringLiteral(" (Cut off: ") +
                      cutOff.toString(kTimeFormat) + QStringLiteral(")");
        chart.legend = spreadsheet::LegendPosition::Bottom;
        chart.categoryAxis.fontName = QStringLiteral("Arial");
        // R - 3 is the number of steps: up to 10 take font 10, up to 20 take 8, more take 6.
        const int p = R - 3;
        chart.categoryAxis.fontSize = p <= 10 ? 10 : p <= 20 ? 8 : 6;
        chart.borderColor = QColor(0, 0, 0);
        chart.borderWidth = 0.75;
        chart.onChartSheet = true;
        // The chart is added only when the range gave at least one series.
        if (!chart.series.isEmpty()) sheet->addChart(chart);
        sheet->setWrapText(sheet->usedRange(), false);
    });
}

}  // namespace shopfloor::reports
