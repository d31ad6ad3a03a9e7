#include "shopfloor/reports/QY_PROC_OUTPUT.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHash>
#include <QLabel>
#include <QPair>
#include <QTreeWidget>
#include <limits>

#include "platform/BusyCursor.h"
#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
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

const QString kIncoming = QStringLiteral("INCOMING");
const QString kComplete = QStringLiteral("ZZZZZ");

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
// filtered through a list of lots, so that the part's move-outs in the period lead.
const char* const kLtccMoveOuts =
    "SELECT w.proc_id, w.lot_no, w.out_time, w.out_qty, w.proc_seq FROM wip_info w, lot_info l "
    "WHERE w.ltcc_pn = ? AND w.proc_id <> 'HOLD' AND w.out_time BETWEEN ? AND ? "
    "AND l.lot_no = w.lot_no AND l.priority IN (%1) "
    "ORDER BY w.proc_id, w.out_time, w.lot_no";
const char* const kPackingMoveOuts =
    "SELECT w.proc_id, w.lot_no, w.out_time, w.out_qty, w.proc_seq FROM wip_info w, pt_list q "
    "WHERE w.ltcc_pn = ? AND w.proc_id <> 'HOLD' AND w.out_time BETWEEN ? AND ? "
    "AND q.pt_no = w.lot_no "
    "ORDER BY w.proc_id, w.out_time, w.lot_no";

}  // namespace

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
        g->setRows(1);
        for (int i = 0; i < parts.RecordCount(); ++i) {
            g->setRows(g->rows() + 1);
            const int r = g->rows() - 1;
            StripeGridRow(g, r);
            g->setTextMatrix(r, 1, parts.textAt(i, 0));
            g->setTextMatrix(r, 2, parts.textAt(i, 1));
        }
        shopfloor::reports::fillMarkingList(markingList, shopfloor::common::reportMarkings(s));
    } catch (const db::DbError& e) {
        ui::ShowError(e, ui::ErrorForm::Report);
    }
}

bool QY_PROC_OUTPUT::BuildOutputLayout() {
    PeriodLayout layout;
    layout.noTickText = QStringLiteral("No Part No has been selected to calculate...");
    layout.markingInUse = true;
    layout.firstKey = kIncoming;
    layout.firstDesc = QStringLiteral("Lot Incoming");
    const db::Session s = session();
    layout.elements = [s](const QString& part) { return shopfloor::common::partRouteWithDesc(s, part); };
    layout.addRows = [this] {
        FlexGrid* w = msfgw;
        FlexGrid* g = msfgResult;
        for (int k = 2; k < w->rows(); ++k) {
            for (int c = 2; c < w->cols(); ++c) {
                if (!w->textMatrix(k, c).isEmpty()) continue;
                g->setRows(g->rows() + 1);
                const int r = g->rows() - 1;
                g->setTextMatrix(r, 0, w->textMatrix(k, 0));
                g->setTextMatrix(r, 1, w->textMatrix(k, 1));
                g->setTextMatrix(r, 2, w->textMatrix(0, c));
            }
            filterCombo->addItem(w->textMatrix(k, 0));
        }
    };
    return buildPeriodLayout(layout);
}

QString QY_PROC_OUTPUT::productionDay(const QDateTime& t) const {
    const int k = dayIndex(shopfloor::reports::wallTime(t), laidOutDays());
    return k < 0 ? QString() : msfgResult->textMatrix(0, 3 + k);
}

int QY_PROC_OUTPUT::laidOutDays() const {
    // The day columns run from column 3 as long as each is headed by its own date.
    const QDateTime from = dtpFr->dateTime();
    int days = 0;
    for (int c = 3; c < msfgResult->cols(); ++c, ++days)
        if (msfgResult->textMatrix(0, c) != from.addDays(c - 3).toString(QStringLiteral("MM/dd/yyyy"))) break;
    return days;
}

int QY_PROC_OUTPUT::dayIndex(const shopfloor::reports::WallTime& t, int days) const {
    // Production day k runs from the From time of day on the k-th calendar date after
    // From's to the same time on the next date, as the layout counts its columns.
    const shopfloor::reports::WallTime from = shopfloor::reports::wallTime(dtpFr->dateTime());
    if (days <= 0 || !t.isValid() || !from.isValid()) return -1;
    const qint64 k = shell::periodDayIndex(from.date, from.time, t.date, t.time);
    return k >= 0 && k < days ? int(k) : -1;
}

void QY_PROC_OUTPUT::compute() {
    ui::BusyCursor busy;
    FlexGrid* g = msfgResult;
    const db::Session s = session();
    const QDateTime from = dtpFr->dateTime();
    const QDateTime to = dtpTo->dateTime();
    OutputRecords.clear();
    detailRecords.clear();

    const QStringList ticked = shopfloor::reports::tickedPriorities(markingList);
    const QString ltccSql = QString::fromLatin1(kLtccMoveOuts).arg(shopfloor::reports::marks(int(ticked.size())));
    const QVariantList priorities = shopfloor::reports::priorityValues(ticked);
    const int days = laidOutDays();
    QStringList dayHeads;
    for (int k = 0; k < days; ++k) dayHeads << g->textMatrix(0, 3 + k);

    for (int c = 2; c < msfgw->cols(); ++c) {
        const QString part = msfgw->textMatrix(0, c);
        SetStatusText(QStringLiteral("Loading data from Part No ") + part + QStringLiteral("..."));
        const db::Recordset type = shopfloor::common::partType(s, part);
        db::Recordset rows;
        if (type.EOF_() || type.isNull(0)) {
            QVariantList params{part, from, to};
            params += priorities;
            rows = s.query(ltccSql, params);
        } else {
            rows = s.query(QString::fromLatin1(kPackingMoveOuts), {part, from, to});
        }
        SetStatusText(part + QStringLiteral(" loaded, calculating data... "));
        const int fProc = rows.fieldIndex(QStringLiteral("proc_id"));
        const int fLot = rows.fieldIndex(QStringLiteral("lot_no"));
        const int fOut = rows.fieldIndex(QStringLiteral("out_time"));
        const int fQty = rows.fieldIndex(QStringLiteral("out_qty"));
        OutputRecords.reserve(OutputRecords.size() + rows.RecordCount());
        for (rows.MoveFirst(); !rows.EOF_(); rows.MoveNext()) {
            OutputRecord rec;
            rec.part = part;
            const QString proc = rows.text(fProc);
            rec.process = proc == QLatin1String("00000") ? kIncoming : proc;
            rec.lot = rows.text(fLot);
            const shopfloor::reports::WallTime out = shopfloor::reports::wallTime(rows, fOut);
            rec.outTime = shopfloor::reports::wallTimeText(out);
            rec.outQty = rows.isNull(fQty) ? 0 : rows.value(fQty).toInt();
            const int k = dayIndex(out, days);
            if (k >= 0) rec.day = dayHeads[k];
            OutputRecords.append(rec);
        }
    }

    if (!OutputRecords.isEmpty()) {
        SetStatusText(QStringLiteral("Adding data now..."));
        // Where each day and each process of a part is, looked up once: the first column
        // and row that match, as a search from the left and from the top finds them.
        QHash<QString, int> colOf;
        for (int c = g->cols() - 1; c >= 3; --c) colOf.insert(g->textMatrix(0, c), c);
        QHash<QPair<QString, QString>, int> rowOf;
        const auto mapRows = [&] {
            rowOf.clear();
            for (int r = g->rows() - 1; r >= 2; --r) rowOf.insert({g->textMatrix(r, 0), g->textMatrix(r, 2)}, r);
        };
        mapRows();
        // A move-out of a process the part's route no longer holds gets a row of its own
        // at the end of the part's rows, so that it is counted somewhere. The completion
        // mark is no process and counts nowhere.
        QList<QPair<QString, QString>> offRoute;
        for (const OutputRecord& rec : std::as_const(OutputRecords)) {
            const QPair<QString, QString> key{rec.process, rec.part};
            if (rec.process != kComplete && !rowOf.contains(key) && !offRoute.contains(key)) offRoute << key;
        }
        for (const auto& [process, part] : std::as_const(offRoute)) {
            const db::Recordset d =
                s.query(QStringLiteral("SELECT proc_desc FROM proc_list WHERE proc_id = ?"), {process});
            int last = g->rows() - 1;
            while (last >= 2 && g->textMatrix(last, 2) != part) --last;
            const QString item =
                process + QLatin1Char('\t') + (d.EOF_() ? QString() : d.text(0)) + QLatin1Char('\t') + part;
            g->addItem(item, last >= 2 && last + 1 < g->rows() ? last + 1 : -1);
            if (filterCombo->findText(process, Qt::MatchExactly) < 0) filterCombo->addItem(process);
        }
        if (!offRoute.isEmpty()) mapRows();
        // Sums kept apart and written once; each starts from what its cell held.
        QHash<QPair<int, int>, qint64> sums;
        detailRecords.reserve(OutputRecords.size());
        for (const OutputRecord& rec : OutputRecords) {
            const int col = colOf.value(rec.day, -1);
            const int row = rowOf.value({rec.process, rec.part}, -1);
            detailRecords.append({rec.process, rec.part, rec.day, rec.lot, rec.outTime, QString::number(rec.outQty)});
            if (col < 0 || row < 0) continue;
            auto it = sums.find({row, col});
            if (it == sums.end()) {
                qint64 v = 0;
                quantityOf(g->textMatrix(row, col), &v);
                it = sums.insert({row, col}, v);
            }
            it.value() = checkedSum(it.value() + rec.outQty);
        }
        for (auto it = sums.cbegin(); it != sums.cend(); ++it)
            g->setTextMatrix(it.key().first, it.key().second, QString::number(it.value()));
    }

    g->setCols(g->cols() + 1);
    const int total = g->cols() - 1;
    g->setTextMatrix(0, total, QStringLiteral("TOTAL"));
    g->setCellFontBold(0, total, true);
    g->setColAlignment(total, Qt::AlignCenter);
    g->setColWidth(total, 970);
    for (int r = 2; r < g->rows(); ++r) {
        qint64 sum = 0;
        for (int c = 3; c < total; ++c) {
            qint64 v = 0;
            if (quantityOf(g->textMatrix(r, c), &v) && v > 0) sum = checkedSum(sum + v);
        }
        g->setTextMatrix(r, total, QString::number(sum));
        g->setCellFontBold(r, total, true);
    }
}

void QY_PROC_OUTPUT::msfgResult_Click() {
    beginLotList();
    FlexGrid* g = msfgResult;
    int row = 0, col = 0;
    if (!clickedDataCell(g, 3, &row, &col)) return;  // headings, processes and parts list nothing
    const QString text = g->textMatrix(row, col);
    qint64 v = 0;
    if (text.isEmpty() || (quantityOf(text, &v) && v == 0)) return;
    try {
        fillLotList(row, col);
    } catch (const db::DbError& e) {
        shell::ProgressEnd();
        beginLotList();
        ui::ShowError(e, ui::ErrorForm::Report);
    }
}

void QY_PROC_OUTPUT::fillLotList(int row, int col) {
    FlexGrid* g = msfgResult;
    ui::BusyCursor busy;
    const QString part = g->textMatrix(row, 2);
    const QString process = g->textMatrix(row, 0);
    const QString head = g->textMatrix(0, col);
    const bool total = head == QLatin1String("TOTAL");
    shell::ProgressStart(int(OutputRecords.size()) + 1);
    for (int i = 0; i < OutputRecords.size(); ++i) {
        const OutputRecord& r = OutputRecords[i];
        if (r.part.trimmed() == part && r.process == process && (total || r.day == head))
            addLotLine({r.process, part, r.day, r.lot, r.outTime, QString::number(r.outQty)});
        shell::ProgressStep(i + 1);
    }
    shell::ProgressEnd();
    showLotFrame();
}

}  // namespace shopfloor::reports
