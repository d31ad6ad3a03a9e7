/*
 * Process output report window built on LotReportWindow: outputTexts and outputLotFrame give the
 * base its names, captions and lot pop-up, and the overridden hooks fill the part list, the
 * layout, the tally and the result. BuildOutputLayout records each part's route in routes_ while
 * the base lays out the work grid, then derives layout_ and source_.parts from those routes.
 * compute must run after it: it reads each part's move-outs block by block into an OutputTally
 * built on layout_ and keeps the finished table in table_. fillResult, resultText and the lot
 * pop-up all read table_, and resetExtras clears all four members together.
 */
#include "shopfloor/reports/QY_PROC_OUTPUT.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHash>
#include <QLabel>
#include <QTreeWidget>
#include <limits>

#include "platform/BusyCursor.h"
#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/frame/StopProgress.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/Reports.h"
#include "shopfloor/reports/ReportLists.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shell::StripeGridRow;

namespace shopfloor::reports {

namespace {

// Key of the first laid-out row, which stands for lot incoming rather than a route step.
const QString kIncoming = QStringLiteral("INCOMING");

// Names and captions the base window builds its controls from; chartWindow names
// QY_PROCOUTPUT_CHART, whose labelsOf reads this window's table.
shell::ReportTexts outputTexts() {
    shell::ReportTexts t;
    t.windowName = QStringLiteral("QY_PROC_OUTPUT");
    t.caption = QStringLiteral("Process Output");
    t.checkName = QStringLiteral("chkPart");
    t.checkCaption = QStringLiteral("Include Packing Part No");
    t.tickLabel = QStringLiteral("Part No (Click A to select/de-select all)");
    t.tickGridName = QStringLiteral("msfgPartNo");
    t.tickKeyHeader = QStringLiteral("Part No");
    t.filterLabel = QStringLiteral("Process List");
    t.filterName = QStringLiteral("cboProc");
    t.markingName = QStringLiteral("lstMarking");
    t.markingHeader = QStringLiteral("Marking");
    t.dateTable = QStringLiteral("wip_info");
    t.dateColumn = QStringLiteral("out_time");
    t.chartWindow = QStringLiteral("QY_PROCOUTPUT_CHART");
    return t;
}

// Geometry and columns of the lot pop-up: six headers with six widths, columns 0 to 2 merged, the
// lot number in column 3 and the part number in column 1.
LotFrameLayout outputLotFrame() {
    LotFrameLayout l;
    l.frame = QRect(1080, 2280, 7395, 4210);
    l.panel = QRect(30, 435, 7340, 3750);
    l.grid = QRect(0, 0, 7335, 3180);
    l.button = QRect(6000, 3240, 1215, 450);
    l.shownAt = QPoint(2080, 2080);
    l.headers = {"Process", "Part No", "Date", "Lot No", "Move Out", "Out QTY"};
    l.widths = {830, 1700, 950, 1000, 1620, 900};
    l.mergedCols = {0, 1, 2};
    l.lotCol = 3;
    l.partCol = 1;
    l.unloadBoth = true;
    l.partHistoryForLooseLot = true;
    return l;
}

// The move-outs of a part in the period: an LTCC lot counts when its priority is ticked,
// a packing part's move-outs when their lot is a packing lot. Joined rather than
// filtered through a list of lots, so that the part's move-outs in the period lead; in
// time order, as the period's index gives them, so that they come as they are found
// and the progress follows the period.
const char* const kLtccMoveOuts = "SELECT w.proc_id, w.out_time, w.out_qty, w.lot_no FROM wip_info w, lot_info l "
                                  "WHERE w.ltcc_pn = ? AND w.proc_id <> 'HOLD' AND w.out_time BETWEEN ? AND ? "
                                  "AND l.lot_no = w.lot_no AND l.priority IN (%1) "
                                  "ORDER BY w.out_time";
// A packing part's move-outs count only when their lot number appears as a pt_no in pt_list. There
// is no priority placeholder here, so the parameters stay part, from and to.
const char* const kPackingMoveOuts = "SELECT w.proc_id, w.out_time, w.out_qty, w.lot_no FROM wip_info w, pt_list q "
                                     "WHERE w.ltcc_pn = ? AND w.proc_id <> 'HOLD' AND w.out_time BETWEEN ? AND ? "
                                     "AND q.pt_no = w.lot_no "
                                     "ORDER BY w.out_time";

// A field as UTF-8, in place where the result allows it.
QByteArrayView utf8Field(const db::Recordset& rows, int r, int field, db::Recordset::NumberText& buf,
                         QByteArray& copy) {
    // When utf8At can expose the field in place, the view points into the result or buf. Otherwise
    // the text is converted into copy and the view points there, so the view lives only as long as
    // buf and copy, and only until the next call that reuses them.
    QByteArrayView v;
    if (rows.utf8At(r, field, buf, &v)) return v;
    copy = rows.stringAt(r, field).toUtf8();
    return copy;
}

}  // namespace

// The lot frame is set and the result grid's click is wired before Form_Load runs the base's
// loading.
QY_PROC_OUTPUT::QY_PROC_OUTPUT(QWidget* parent) : LotReportWindow(outputTexts(), parent) {
    setLotFrame(outputLotFrame());
    connect(msfgResult, &FlexGrid::clicked, this, &QY_PROC_OUTPUT::msfgResult_Click);
    Form_Load();
}

db::Session QY_PROC_OUTPUT::session() const { return Module::shopFloor(); }

void QY_PROC_OUTPUT::layOutWindow() {
    // Whole texts with any font: the tick box up to the pickers and above the tick
    // grid's caption, the pickers up to the marking list.
    shopfloor::reports::fitText(chkBox, shell::twipsToPixels(6000 - 120) - 4, Label1->y() - chkBox->y());
    shopfloor::reports::fitPickers(dtpFr, dtpTo, shell::twipsToPixels(8235 - 6000) - 4);
}

// Two fixed heading rows and three fixed columns: process ID, description and part. With row 0 and
// columns 0 and 1 merged, the two "Process" headings join into one cell spanning the ID and
// Description columns.
void QY_PROC_OUTPUT::setUpResultHeaders() {
    FlexGrid* g = msfgResult;
    g->setFixedRows(2);
    g->setFixedCols(3);
    g->setMergeCells(FlexGrid::MergeMode::RestrictAll);
    g->setMergeRow(0, true);
    g->setMergeCol(0, true);
    g->setMergeCol(1, true);
    const QStringList row0 = {"Process", "Process", "Move Out on"};
    const QStringList row1 = {"ID", "Description", "Part No"};
    const int widths[] = {830, 2200, 1650};
    for (int c = 0; c < 3; ++c) {
        g->setTextMatrix(0, c, row0[c]);
        g->setTextMatrix(1, c, row1[c]);
        g->setColWidth(c, widths[c]);
    }
}

// Fills the pickers, the part tick grid and the marking list. The check box decides whether
// packing parts are offered. With no parts at all, a message is shown and nothing else changes,
// including the pickers. A database error is reported through ShowError.
void QY_PROC_OUTPUT::LoadOutputSelections() {
    try {
        const db::Session s = session();
        const db::Recordset parts = shopfloor::common::reportParts(s, chkBox->isChecked());
        if (parts.EOF_()) {
            ui::msgBox(QStringLiteral("No Part No. can be found, this function cannot be used..."));
            return;
        }
        const QDateTime now = shopfloor::reports::databaseNow(s);
        setPicker(dtpFr, shopfloor::reports::defaultFrom(now));
        setPicker(dtpTo, shopfloor::reports::defaultTo(now));
        FlexGrid* g = tickGrid;
        // Only the heading row is kept. Each part then takes a new striped row with its number in
        // column 1 and description in column 2.
        g->setRows(1);
        for (int i = 0; i < parts.RecordCount(); ++i) {
            g->setRows(g->rows() + 1);
            const int r = g->rows() - 1;
            StripeGridRow(g, r);
            g->setTextMatrix(r, 1, parts.textAt(i, 0));
            g->setTextMatrix(r, 2, parts.textAt(i, 1));
        }
        shopfloor::reports::fillMarkingList(markingList, shopfloor::common::reportMarkings(s));
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e, ui::ErrorForm::Report);
    }
}

// Describes the period layout to the base through two callbacks: elements supplies a part's route,
// and addRows fills the result rows once the routes are known. routes_ is what links them, so
// addRows sees every route elements has returned.
bool QY_PROC_OUTPUT::BuildOutputLayout() {
    PeriodLayout layout;
    layout.noTickText = QStringLiteral("No Part No has been selected to calculate...");
    layout.markingInUse = true;
    layout.firstKey = kIncoming;
    layout.firstDesc = QStringLiteral("Lot Incoming");
    const db::Session s = session();
    // The work grid merges the routes as the shell lays them out; the table is laid out
    // on the same routes, kept as they are read.
    layout.elements = [this, s](const QString& part) {
        // The recordset goes back to the caller unchanged; a copy of its process and description
        // pairs is kept in routes_, in the order the parts are asked for.
        db::Recordset route = shopfloor::common::partRouteWithDesc(s, part);
        shopfloor::common::PartRoute kept{part, {}};
        for (int r = 0; r < route.RecordCount(); ++r) kept.steps.append({route.textAt(r, 0), route.textAt(r, 1)});
        routes_ << kept;
        return route;
    };
    layout.addRows = [this] {
        const QDateTime from = dtpFr->dateTime();
        // The layout merges the kept routes over the period, starting at the From date and time
        // and spanning as many production days as periodDayCount gives.
        layout_ = shopfloor::common::outputLayout(routes_, from.date(), from.time(),
                                                  shell::periodDayCount(from, dtpTo->dateTime()));
        // compute walks source_.parts, so parts are read in route order.
        for (const shopfloor::common::PartRoute& route : std::as_const(routes_)) source_.parts << route.part;
        FlexGrid* g = msfgResult;
        for (const shopfloor::common::OutputRow& row : std::as_const(layout_.rows)) {
            g->setRows(g->rows() + 1);
            const int r = g->rows() - 1;
            g->setTextMatrix(r, 0, row.process);
            g->setTextMatrix(r, 1, row.description);
            g->setTextMatrix(r, 2, row.part);
        }
        // Every process in the layout becomes a filter entry.
        for (const QString& process : std::as_const(layout_.processes)) filterCombo->addItem(process);
    };
    return buildPeriodLayout(layout);
}

// The four members are cleared together, so after a reset outputTable is empty and no layout is
// left for compute to tally into.
void QY_PROC_OUTPUT::resetExtras() {
    LotReportWindow::resetExtras();
    routes_.clear();
    layout_ = {};
    table_ = {};
    source_ = {};
}

// outputDay gives the index k of the production day that holds t, or a negative value outside the
// period. k = 2 gives the date two days after fromDate, formatted as month/day/year.
QString QY_PROC_OUTPUT::productionDay(const QDateTime& t) const {
    const int k = shopfloor::common::outputDay(layout_, t.date(), t.time());
    return k < 0 ? QString() : layout_.fromDate.addDays(k).toString(QStringLiteral("MM/dd/yyyy"));
}

// For each part, picks the packing or the marked-lot query, reads its move-outs in blocks of
// readBlock rows and tallies them. It then looks up descriptions for processes off the routes,
// finishes the table and fills the grid. Stopping throws GenerateStopped between parts.
void QY_PROC_OUTPUT::compute() {
    ui::BusyCursor busy;
    const db::Session s = session();
    source_.from = dtpFr->dateTime();
    source_.to = dtpTo->dateTime();
    const QStringList ticked = shopfloor::reports::tickedPriorities(markingList);
    const QVariantList priorities = shopfloor::reports::priorityValues(ticked);
    // The %1 is filled with marks for the ticked priorities, whose values are appended after part,
    // from and to.
    const QString ltccSql = QString::fromLatin1(kLtccMoveOuts).arg(shopfloor::reports::marks(int(ticked.size())));

    // The progress of a part is how far into the period its move-outs, read in time
    // order, have come.
    const qint64 start = shopfloor::reports::wallTime(source_.from).seconds();
    // The span is at least one second, so the division below never divides by zero when From
    // equals To or lies after it.
    const double span = double(qMax<qint64>(1, shopfloor::reports::wallTime(source_.to).seconds() - start));
    shell::StopProgress progress(this, windowTitle());
    shopfloor::common::OutputTally tally(layout_);
    const auto parts = int(source_.parts.size());
    for (int i = 0; i < parts; ++i) {
        const QString part = source_.parts[i];
        QString status = QStringLiteral("Loading data from Part No ") + part + QStringLiteral("...");
        SetStatusText(status);
        const db::Recordset type = shopfloor::common::partType(s, part);
        // A part counts as packing when partType returns a row whose first field is not NULL.
        const bool packing = !type.EOF_() && !type.isNull(0);
        QVariantList params{part, source_.from, source_.to};
        // Only the marked-lot query has priority placeholders.
        if (!packing) params += priorities;
        bool opened = false;
        // Switches the status to "calculating" once per part: at the first block, or after the
        // query when no block came.
        const auto open = [&] {
            if (opened) return;
            opened = true;
            status = part + QStringLiteral(" loaded, calculating data... ");
            SetStatusText(status);
        };
        // The part is opened in the tally before any of its move-outs are added.
        tally.beginPart(part);
        s.queryBlocks(packing ? QString::fromLatin1(kPackingMoveOuts) : ltccSql, params, readBlock,
                      [&](const db::Recordset& block) {
                          open();
                          const db::Recordset& rows = block;
                          db::Recordset::NumberText procBuf, lotBuf;
                          QByteArray procCopy, lotCopy;
                          shopfloor::reports::WallTime out;
                          for (int r = 0; r < rows.RecordCount(); ++r) {
                              // The buffers and copies are reused row by row, so the process and
                              // lot views handed to tally.add are valid only for that row.
                              const QByteArrayView proc = utf8Field(rows, r, 0, procBuf, procCopy);
                              const QByteArrayView lot = utf8Field(rows, r, 3, lotBuf, lotCopy);
                              out = shopfloor::reports::wallTimeAt(rows, r, 1);
                              tally.add(proc, lot, out.date, out.time, rows.at(r, 2).toInt());
                          }
                          // into is how far the last row's move-out lies into the period. For part
                          // i = 1 of 4 with into = 0.5, the step is 1000 × 1.5 / 4 = 375. The
                          // step's answer is what this callback returns to queryBlocks.
                          const double into = out.isValid() ? double(out.seconds() - start) / span : 0;
                          return progress.step(int(1000 * (i + qBound(0.0, into, 1.0)) / parts), status);
                      });
        open();
        // After part i the bar stands at 1000 × (i + 1) / parts, for example 500 after the second
        // of four parts. A refused step throws GenerateStopped.
        if (!progress.step(1000 * (i + 1) / parts, status)) throw shell::GenerateStopped();
    }

    if (tally.moveOuts() > 0) SetStatusText(QStringLiteral("Adding data now..."));
    // A move-out of a process the part's route no longer holds gets a row of its own at
    // the end of the part's rows, so that it is counted somewhere.
    QHash<QString, QString> descriptions;
    // Each process off a route is looked up once, however many parts hit it. A process missing
    // from proc_list gets an empty description.
    for (const auto& [process, part] : tally.offRoute()) {
        if (descriptions.contains(process)) continue;
        const db::Recordset d = s.query(QStringLiteral("SELECT proc_desc FROM proc_list WHERE proc_id = ?"), {process});
        descriptions.insert(process, d.EOF_() ? QString() : d.text(0));
    }
    table_ = tally.finish(descriptions);
    fillResult();
}

// Sizes the grid to the two heading rows plus the table's rows, writes only the day cells that
// hold output, then appends the TOTAL column at the previous column count. With three fixed and
// five day columns, TOTAL lands in column 8.
void QY_PROC_OUTPUT::fillResult() {
    FlexGrid* g = msfgResult;
    const shopfloor::common::OutputTable& t = table_;
    // The laid-out rows, with a row of its own for a process off a part's route.
    g->setRows(2 + int(t.rows.size()));
    for (int r = 0; r < t.rows.size(); ++r) {
        g->setTextMatrix(r + 2, 0, t.rows[r].process);
        g->setTextMatrix(r + 2, 1, t.rows[r].description);
        g->setTextMatrix(r + 2, 2, t.rows[r].part);
        for (int d = 0; d < t.dayCount(); ++d)
            if (t.cell(r, d)) g->setTextMatrix(r + 2, 3 + d, t.cellText(r, d));
    }
    // Processes already added by the layout are skipped, so the filter lists each one once.
    for (const QString& process : t.processes)
        if (filterCombo->findText(process, Qt::MatchExactly) < 0) filterCombo->addItem(process);

    g->setCols(g->cols() + 1);
    const int total = g->cols() - 1;
    g->setTextMatrix(0, total, QStringLiteral("TOTAL"));
    g->setCellFontBold(0, total, true);
    g->setColAlignment(total, Qt::AlignCenter);
    g->setColWidth(total, 970);
    for (int r = 0; r < t.rows.size(); ++r) {
        g->setTextMatrix(r + 2, total, t.totalText(r));
        g->setCellFontBold(r + 2, total, true);
    }
}

// Maps grid coordinates onto table_: row 2 is table row 0, and column 3 is day 0. With five days,
// columns 3 to 7 give day cells and column 8 gives the total. Anything outside the table falls
// back to the base's text.
QString QY_PROC_OUTPUT::resultText(int row, int col) const {
    const int r = row - 2;
    if (r < 0 || r >= table_.rows.size()) return LotReportWindow::resultText(row, col);
    const shopfloor::common::OutputRow& key = table_.rows[r];
    const int day = col - 3;
    if (col == 0) return key.process;
    if (col == 1) return key.description;
    if (col == 2) return key.part;
    if (day >= 0 && day < table_.dayCount()) return table_.cellText(r, day);
    if (day == table_.dayCount()) return table_.totalText(r);
    return LotReportWindow::resultText(row, col);
}

// Table row is row - 2. A record without a production day (m.day of -1) gets an empty date
// heading.
void QY_PROC_OUTPUT::moveOutsOf(int row, int day, const std::function<void(const shell::ReportDetail&)>& each) const {
    table_.recordsOf(row - 2, day, [&](const shopfloor::common::OutputRecord& m) {
        each({m.process, m.part, m.day >= 0 ? table_.dayHeads[m.day] : QString(), m.lot,
              shopfloor::reports::wallTimeText({m.date, m.time}), QString::number(m.qty)});
    });
}

void QY_PROC_OUTPUT::detailOf(int row, const std::function<void(const shell::ReportDetail&)>& each) {
    moveOutsOf(row, -1, each);
}

// The count of kept move-outs behind result row row, read from table row row - 2.
qint64 QY_PROC_OUTPUT::detailCount(int row) const { return table_.recordCount(row - 2); }

// Clicks on headings, fixed columns, empty cells and zero quantities leave the pop-up cleared.
// When listing fails, the progress that fillLotList started is closed and the list is cleared
// again before the error is shown.
void QY_PROC_OUTPUT::msfgResult_Click() {
    beginLotList();
    FlexGrid* g = msfgResult;
    int row = 0, col = 0;
    if (!clickedDataCell(g, 3, &row, &col)) return;  // headings, processes and parts list nothing
    const QString text = resultText(row, col);
    qint64 v = 0;
    if (text.isEmpty() || (quantityOf(text, &v) && v == 0)) return;
    try {
        fillLotList(row, col);
    } catch (const platform::NumberedError& e) {
        shell::ProgressEnd();
        beginLotList();
        ui::ShowError(e, ui::ErrorForm::Report);
    }
}

// The progress maximum is the kept count plus one, capped at INT_MAX - 1 before the +1 so the int
// cannot overflow. A TOTAL cell lists every day, passing -1 as the day.
void QY_PROC_OUTPUT::fillLotList(int row, int col) {
    ui::BusyCursor busy;
    const shopfloor::common::OutputRow& key = table_.rows[row - 2];
    const int day = col - 3;
    const bool total = day == table_.dayCount();
    const qint64 kept = table_.recordCount(row - 2);
    shell::ProgressStart(int(qMin<qint64>(kept, std::numeric_limits<int>::max() - 1)) + 1);
    int listed = 0;
    // A part number that ends in blanks matches no move-out here.
    if (key.part.trimmed() == key.part) {
        moveOutsOf(row, total ? -1 : day, [&](const shell::ReportDetail& d) {
            addLotLine({d.process, d.part, d.date, d.lot, d.outTime, d.qty});
            shell::ProgressStep(++listed);
        });
    }
    shell::ProgressEnd();
    showLotFrame();
}

}  // namespace shopfloor::reports
