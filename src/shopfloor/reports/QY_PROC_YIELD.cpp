/*
 * Process yield report for one part over an incoming period. LoadYieldMasterLots lists the master
 * lots of the chosen part and markings in the tick grid, and records every lot behind them in
 * msfgw and listedLots_. BuildYieldLayout lays out one row per step (INCOMING, then the route) in
 * steps_ and lstProc, and one block of kBlock columns per ticked master lot in blockMasters_.
 * compute, which must follow it, reads each master lot's completed history rows and hands them to
 * buildYieldTable, keeping table_ and LotRecords. fillResult, clicks, the process filter
 * (stepShown) and ExportYieldReport then all read those two.
 */
#include "shopfloor/reports/QY_PROC_YIELD.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <vector>

#include "platform/BusyCursor.h"
#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "platform/SpreadsheetChart.h"
#include "platform/SpreadsheetRange.h"
#include "platform/SpreadsheetWriter.h"
#include "shell/controls/ListViews.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/ExportFrame.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridExport.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/Reports.h"
#include "shopfloor/reports/ReportLists.h"

namespace Module = shell::Module;
using shell::AddListColumn;
using shell::AddListItem;
using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::InitListView;
using shell::StripeGridRow;
using shell::twipsToPixels;
using shopfloor::common::YieldHistoryRow;
using shopfloor::common::YieldTable;
using Column = shopfloor::common::YieldTable::Column;

namespace shopfloor::reports {

namespace {

// Format of the incoming times in the master lot lists and of the period in the export heading.
const QString kTimeFormat = QStringLiteral("MM/dd/yyyy HH:mm:ss");
const QString kIncoming = QStringLiteral("INCOMING");
// Number of result columns each master lot's block takes; column k of a block is Column(k).
constexpr int kBlock = YieldTable::kBlockWidth;

// Names, sizes and captions for the base window. There is no check box caption, and filterInUse is
// false because lstProc, built here, filters the rows by process instead.
shell::ReportTexts yieldTexts() {
    shell::ReportTexts t;
    t.windowName = QStringLiteral("QY_PROC_YIELD");
    t.caption = QStringLiteral("Process Yield");
    t.checkName = QStringLiteral("chkPart");
    t.tickLabel = QStringLiteral("Master Lot No (Click A to select/de-select all)");
    t.tickGridName = QStringLiteral("msfgLotList");
    t.tickKeyHeader = QStringLiteral("Master Lot");
    t.markingName = QStringLiteral("lstMarking");
    t.markingHeader = QStringLiteral("Marking");
    t.dateTable = QStringLiteral("wip_info");
    t.dateColumn = QStringLiteral("in_time");
    t.chartWindow = QStringLiteral("QY_PROCYIELD_CHART");
    t.width = 13104;
    t.height = 7872;
    t.tickKeyWidth = 1380;
    t.tickDescHeader = QStringLiteral("Incoming Date");
    t.tickDescWidth = 2000;
    t.markingWidth = 1650;
    t.fromCaption = QStringLiteral("Incoming From");
    t.filterInUse = false;
    t.resetCols = 2;
    t.chartFirstCol = 2;
    t.chartCountsHiddenRows = true;
    t.chartAnswerKept = true;
    t.viewChartWithData = true;
    return t;
}

// The lot pop-up has eight columns, with the lot number in column 2 and no part column (partCol
// -1).
LotFrameLayout yieldLotFrame() {
    LotFrameLayout l;
    l.frame = QRect(1320, 3360, 8895, 4185);
    l.panel = QRect(30, 435, 8840, 3725);
    l.grid = QRect(0, 0, 8850, 3180);
    l.button = QRect(7560, 3220, 1215, 450);
    l.shownAt = QPoint(2050, 2080);
    l.headers = {"Process", "Master Lot", "Lot No", "Move In", "In Qty", "Move Out", "Out QTY", "Defect Qty"};
    l.widths = {830, 900, 1100, 1620, 800, 1620, 800, 880};
    l.mergedCols = {0, 1, 2};
    l.lotCol = 2;
    l.partCol = -1;
    l.unloadBoth = false;
    l.partHistoryForLooseLot = false;
    return l;
}

// The incoming rows of the part's lots with a ticked marking and a master lot, in the
// period.
const char* const kMasterLots = "SELECT master_lot, in_time, lot_no FROM wip_info "
                                "WHERE lot_no IN (SELECT lot_no FROM lot_info WHERE ltcc_pn = ? AND priority IN (%1)) "
                                "AND proc_id = '00000' AND master_lot IS NOT NULL AND in_time BETWEEN ? AND ? "
                                "ORDER BY in_time, master_lot, lot_no";

// The completed history rows of one master lot's lots: the lots listed for it (their
// incoming row in the period), chosen again by the same conditions rather than by a
// list of lot numbers. The master lot's rows lead; each lot's part and marking is then
// looked up, rather than every lot of the part being tried.
const char* const kMasterLotRows =
    "SELECT lot_no, proc_id, in_qty, out_qty, in_time, out_time FROM wip_info "
    "WHERE lot_no IN (SELECT i.lot_no FROM wip_info i WHERE i.master_lot = ? AND i.proc_id = '00000' "
    "AND i.in_time BETWEEN ? AND ? "
    "AND EXISTS (SELECT 1 FROM lot_info l WHERE l.lot_no = i.lot_no AND l.ltcc_pn = ? AND l.priority IN (%1))) "
    "AND proc_id <> 'HOLD' AND out_qty IS NOT NULL "
    "ORDER BY proc_id, lot_no";

// Makes a bold Arial 8.4 caption for buddy, sized to its text and placed at the given twips.
QLabel* bandLabel(const QString& text, QWidget* buddy, QWidget* parent, int x, int y) {
    QLabel* l = shell::makeCaption(text, buddy, parent);
    l->setFont(shell::makeFont(QStringLiteral("Arial"), 8.4, true));
    l->adjustSize();
    l->move(twipsToPixels(x), twipsToPixels(y));
    return l;
}

// A date-time field as wall-clock seconds; kNoTime when none.
qint64 secondsAt(const db::Recordset& rs, int row, int field) {
    // An invalid or NULL time becomes kNoTime, which timeText later shows as empty.
    const WallTime t = wallTimeAt(rs, row, field);
    return t.isValid() ? t.seconds() : YieldHistoryRow::kNoTime;
}

// A quantity field; 0 when NULL. Whole numbers are read in place, without a variant.
int quantityAt(const db::Recordset& rs, int row, int field) {
    qint64 n = 0;
    if (rs.int64At(row, field, &n)) return int(n);
    const QVariant v = rs.at(row, field);
    return v.isNull() ? 0 : v.toInt();
}

// A time as the report shows it, "MM/dd/yyyy HH:mm:ss"; empty when none.
QString timeText(qint64 seconds) {
    return seconds == YieldHistoryRow::kNoTime ? QString() : wallTimeText(WallTime::fromSeconds(seconds));
}

// The texts of a field, each distinct one made once: a master lot's rows name a few
// lots and processes thousands of times, and a string each was most of reading them.
class SharedTexts {
public:
    // Fields that cannot be read as UTF-8 in place are converted every time and never cached.
    // Example with lots A, B, C read for two processes: A, B and C are new (0, 1, 2). Then A
    // misses last_ = 2 and has no next entry, so the hash finds 0. B then matches seen_[1] as the
    // entry after last_, with no hashing.
    QString at(const db::Recordset& rs, int row, int field) {
        db::Recordset::NumberText buf;
        QByteArrayView u;
        if (!rs.utf8At(row, field, buf, &u)) return rs.textAt(row, field);
        // The rows come process by process, each through the master lot's lots in the
        // same order: the text of the row before, or the one met after it, is compared
        // before a key is hashed (hashing every row took a fifth of Generate).
        if (last_ < seen_.size()) {
            if (seen_[last_].key == u) return seen_[last_].text;
            if (last_ + 1 < seen_.size() && seen_[last_ + 1].key == u) return seen_[++last_].text;
        }
        // fromRawData wraps the view without copying; the bytes only need to live through the
        // lookup.
        const auto it = index_.constFind(QByteArray::fromRawData(u.data(), u.size()));
        if (it != index_.cend()) {
            last_ = *it;
            return seen_[last_].text;
        }
        last_ = seen_.size();
        // The key is copied because u may point into buf, which ends with this call.
        seen_.push_back({u.toByteArray(), QString::fromUtf8(u)});
        index_.insert(seen_.back().key, last_);
        return seen_.back().text;
    }

private:
    struct Seen {
        QByteArray key;
        QString text;
    };
    // Positions in seen_ never change, so index_ can hold them.
    std::vector<Seen> seen_;  // in the order first met
    // Maps each distinct text's bytes to its position in seen_.
    QHash<QByteArray, size_t> index_;
    // Position of the text returned last; the next row is compared with it and the one after.
    size_t last_ = 0;
};

}  // namespace

// Creates the controls the base does not have: the part combo, the process list, the lot label and
// its caption, and the hidden msfgProc work grid. Changing the part reloads the master lots.
// Ticking a process entry (column 0) re-applies the filter, and clicking the "A" header flips
// every entry.
QY_PROC_YIELD::QY_PROC_YIELD(QWidget* parent) : LotReportWindow(yieldTexts(), parent) {
    cboPartNo = new QComboBox(this);
    cboPartNo->setObjectName(QStringLiteral("cboPartNo"));
    cboPartNo->setFont(shell::makeFont(QStringLiteral("Arial"), 8.4, true));
    connect(cboPartNo, &QComboBox::currentIndexChanged, this, [this] { LoadYieldMasterLots(); });

    lstProc = new QTreeWidget(this);
    lstProc->setObjectName(QStringLiteral("lstProc"));
    lstProc->header()->setSectionsClickable(true);
    connect(lstProc->header(), &QHeaderView::sectionClicked, this, &QY_PROC_YIELD::toggleAllProcesses);
    connect(lstProc, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        if (column == 0) ApplyProcessFilter();
    });

    lblLot = new QLabel(QStringLiteral("Lot"), this);
    lblLot->setObjectName(QStringLiteral("lblLot"));
    Label4 = bandLabel(QStringLiteral("Selected"), txtChoose, this, 11325, 2115);
    Label4->setObjectName(QStringLiteral("Label4"));

    msfgProc = new FlexGrid(QStringLiteral("msfgProc"), this);
    placeTwips(msfgProc, 9120, 2880, 4155, 1995);
    msfgProc->hide();

    setLotFrame(yieldLotFrame());
    connect(msfgResult, &FlexGrid::clicked, this, &QY_PROC_YIELD::msfgResult_Click);
    Form_Load();
}

db::Session QY_PROC_YIELD::session() const { return Module::shopFloor(); }

// Hides the base's check box and places every control in twips. The four buttons stack 450 apart
// at tops 150, 600, 1050 and 1500.
void QY_PROC_YIELD::layOutWindow() {
    chkBox->hide();
    auto* partLabel = bandLabel(QStringLiteral("Part No"), cboPartNo, this, 240, 120);
    partLabel->setObjectName(QStringLiteral("lblPartNo"));
    placeTwips(cboPartNo, 240, 360, 2200, 330);
    Label9->move(twipsToPixels(240), twipsToPixels(960));
    placeTwips(dtpFr, 240, 1185, 2205, 330);
    Label3->move(twipsToPixels(240), twipsToPixels(1665));
    placeTwips(dtpTo, 240, 1905, 2205, 330);
    bandLabel(QStringLiteral("Marking List"), markingList, this, 2865, 120)->setObjectName(QStringLiteral("Label7"));
    placeTwips(markingList, 2865, 360, 2235, 2025);
    Label1->move(twipsToPixels(5160), twipsToPixels(120));
    placeTwips(tickGrid, 5160, 360, 4005, 2025);
    bandLabel(QStringLiteral("Process List"), lstProc, this, 9240, 120)->setObjectName(QStringLiteral("Label6"));
    lstProc->setAccessibleName(QStringLiteral("Process List"));
    placeTwips(lstProc, 9240, 360, 1875, 2025);
    int top = 150;
    for (QPushButton* b : {cmdGenerate, cmdViewChart, cmdExport, cmdExit}) {
        placeTwips(b, 11500, top, 1215, 450);
        top += 450;
    }
    placeTwips(txtChoose, 12105, 2085, 400, 330);
    txtChoose->show();
    txtChoose->setAccessibleName(QStringLiteral("Selected"));
    lblLot->setFont(shell::makeFont(QStringLiteral("Arial"), 8.4, true));
    lblLot->move(twipsToPixels(12570), twipsToPixels(2115));
    placeTwips(msfgResult, 90, 2520, 12915, 5280);
    placeTwips(msfgw, 9120, 4920, 4515, 2475);

    // Whole texts with any font: the pickers up to the marking list, the master-lot
    // caption up to the process list's, "Selected" just before its counter.
    fitPickers(dtpFr, dtpTo, twipsToPixels(2865 - 240) - 4);
    fitText(Label1, twipsToPixels(9240 - 5160) - 4, Label1->height() + 4);
    Label4->adjustSize();
    // "Selected" ends 2 pixels left of its counter, whatever width the font gives it.
    Label4->move(txtChoose->x() - Label4->width() - 2, Label4->y());
}

// Three rows and three columns, of which two rows and two columns are fixed: process ID and
// description.
void QY_PROC_YIELD::setUpResultHeaders() {
    FlexGrid* g = msfgResult;
    g->setRows(3);
    g->setCols(3);
    g->setFixedRows(2);
    g->setFixedCols(2);
    g->setMergeCells(FlexGrid::MergeMode::RestrictAll);
    g->setMergeRow(0, true);
    g->setMergeCol(0, true);
    g->setMergeCol(1, true);
    const int widths[] = {830, 2200, 1650};
    for (int c = 0; c < 3; ++c) g->setColWidth(c, widths[c]);
    g->setTextMatrix(0, 0, QStringLiteral("Process"));
    g->setTextMatrix(0, 1, QStringLiteral("Process"));
    g->setTextMatrix(1, 0, QStringLiteral("ID"));
    g->setTextMatrix(1, 1, QStringLiteral("Description"));
}

// Signals are blocked so rebuilding the columns cannot reach ApplyProcessFilter through
// itemChanged.
void QY_PROC_YIELD::initProcessList() {
    const QSignalBlocker b(lstProc);
    InitListView(lstProc, true);
    AddListColumn(lstProc, QStringLiteral("A"), 300);
    AddListColumn(lstProc, QStringLiteral("Process"), 1250);
}

// msfgw lists every lot behind the listed master lots (master lot, move-in time, lot); msfgProc
// holds the steps the last master lot passed.
void QY_PROC_YIELD::initExtraGrids() {
    LotReportWindow::initExtraGrids();
    initProcessList();
    FormatFlexGrid(msfgw, true);
    msfgw->setRows(2);
    msfgw->setCols(3);
    const QStringList wHeads = {"Master Lot", "Move in", "Lot No"};
    const int wWidths[] = {1000, 1700, 1200};
    for (int c = 0; c < 3; ++c) {
        msfgw->setTextMatrix(0, c, wHeads[c]);
        msfgw->setColWidth(c, wWidths[c]);
    }
    FormatFlexGrid(msfgProc, true);
    msfgProc->setRows(2);
    msfgProc->setCols(2);
    msfgProc->setTextMatrix(0, 0, QStringLiteral("Master Lot"));
    msfgProc->setTextMatrix(0, 1, QStringLiteral("Process"));
    msfgProc->setColWidth(0, 1000);
    msfgProc->setColWidth(1, 1700);
}

// Drops the table and steps and rebuilds the empty process list. The caption reads "Lot" for zero
// or one ticked master lot and "Lots" from two on.
void QY_PROC_YIELD::resetExtras() {
    LotReportWindow::resetExtras();
    table_ = YieldTable();
    steps_.clear();
    initProcessList();
    lblLot->setText(tickCount() < 2 ? QStringLiteral("Lot") : QStringLiteral("Lots"));
    lblLot->adjustSize();
}

// Packing parts are never offered here (false). The combo is filled with its signals blocked and
// left with no current item, so no master lot search runs until a part is picked.
void QY_PROC_YIELD::LoadYieldSelections() {
    try {
        const db::Session s = session();
        const db::Recordset parts = shopfloor::common::reportParts(s, false);
        if (parts.EOF_()) {
            ui::msgBox(QStringLiteral("No Part No. can be found, this function cannot be used..."));
            return;
        }
        const QDateTime now = shopfloor::reports::databaseNow(s);
        setPicker(dtpFr, shopfloor::reports::defaultFrom(now));
        setPicker(dtpTo, shopfloor::reports::defaultTo(now));
        {
            const QSignalBlocker b(cboPartNo);
            cboPartNo->clear();
            for (int i = 0; i < parts.RecordCount(); ++i) cboPartNo->addItem(parts.textAt(i, 0));
            cboPartNo->setCurrentIndex(-1);
        }
        shopfloor::reports::fillMarkingList(markingList, shopfloor::common::reportMarkings(s));
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e, ui::ErrorForm::Report);
    }
}

// Clears the count, the result and both master lists before checking the part and markings, so a
// failed check leaves nothing from an earlier part.
void QY_PROC_YIELD::LoadYieldMasterLots() {
    FlexGrid* g = tickGrid;
    try {
        txtChoose->setText(QStringLiteral("0"));
        ResetYieldResult();
        g->setRows(1);
        listedMasters_.clear();
        listedLots_.clear();
        const QString part = cboPartNo->currentText();
        if (part.isEmpty()) {
            ui::msgBox(QStringLiteral("Please selected a Part No first"));
            cboPartNo->setFocus();
            return;
        }
        const QStringList ticked = shopfloor::reports::tickedPriorities(markingList);
        if (ticked.isEmpty()) {
            ui::msgBox(QStringLiteral("Please select at least 1 marking type for searching..."));
            markingList->setFocus();
            return;
        }
        // Parameter order follows the query's placeholders: part, each ticked priority, From, To.
        QVariantList params{part};
        params += shopfloor::reports::priorityValues(ticked);
        params << dtpFr->dateTime() << dtpTo->dateTime();
        const db::Recordset rs = session().query(
            QString::fromLatin1(kMasterLots).arg(shopfloor::reports::marks(int(ticked.size()))), params);
        if (rs.EOF_()) {
            ui::msgBox(QStringLiteral("No Master Lot can be for this Part No. within the selected period of time"));
            return;
        }
        ui::BusyCursor busy;
        g->hide();
        msfgw->setRows(1);
        QSet<QString> listed;
        db::Recordset cur = rs;
        // Rows come by incoming time, so the tick grid lists each master lot once, at its earliest
        // time, while msfgw and listedLots_ take every row. For (M1, L1), (M2, L3), (M1, L2), the
        // grid shows M1 and M2 and listedLots_ keeps three pairs. Tick grid row r matches
        // listedMasters_[r - 1].
        for (cur.MoveFirst(); !cur.EOF_(); cur.MoveNext()) {
            const QString master = cur.text(0);
            const QString when = cur.dateTime(1).toString(kTimeFormat);
            listedLots_.append({master, cur.text(2)});
            if (!listed.contains(master)) {
                listed.insert(master);
                listedMasters_ << master;
                g->setRows(g->rows() + 1);
                const int r = g->rows() - 1;
                StripeGridRow(g, r);
                g->setTextMatrix(r, 1, master);
                g->setTextMatrix(r, 2, when);
            }
            msfgw->setRows(msfgw->rows() + 1);
            const int w = msfgw->rows() - 1;
            msfgw->setTextMatrix(w, 0, master);
            msfgw->setTextMatrix(w, 1, when);
            msfgw->setTextMatrix(w, 2, cur.text(2));
        }
        g->show();
    } catch (const platform::NumberedError& e) {
        // The grid is shown again, since the error may come after it was hidden.
        g->show();
        ui::ShowError(e, ui::ErrorForm::Report);
    }
}

// Checks part, markings and ticks. It then writes INCOMING in row 2 and one row per route step,
// with a checked, numbered lstProc entry for each, and returns false when the route adds no row.
// Next come the block headings for each ticked master lot.
bool QY_PROC_YIELD::BuildYieldLayout() {
    ResetYieldResult();
    const QString part = cboPartNo->currentText();
    if (part.isEmpty()) {
        ui::msgBox(QStringLiteral("Please selected a Part No first"));
        cboPartNo->setFocus();
        return false;
    }
    if (shopfloor::reports::tickedPriorities(markingList).isEmpty()) {
        ui::msgBox(QStringLiteral("Please select at least 1 marking type for searching..."));
        markingList->setFocus();
        return false;
    }
    if (tickCount() == 0) {
        ui::msgBox(QStringLiteral("No Master Lot has been selected to calculate..."));
        tickGrid->setFocus();
        return false;
    }
    FlexGrid* g = msfgResult;
    g->hide();
    g->setRows(3);
    g->setTextMatrix(2, 0, kIncoming);
    g->setTextMatrix(2, 1, QStringLiteral("Lot Incoming"));
    steps_ = {{kIncoming, QStringLiteral("Lot Incoming")}};
    blockMasters_.clear();
    // Blocked so adding checked entries does not filter the grid before it is complete.
    const QSignalBlocker b(lstProc);
    AddListItem(lstProc, {QStringLiteral("1"), kIncoming})->setCheckState(0, Qt::Checked);
    const db::Recordset route = shopfloor::common::partRouteWithDesc(session(), part);
    for (int i = 0; i < route.RecordCount(); ++i) {
        steps_.append({route.textAt(i, 0), route.textAt(i, 1)});
        g->setRows(g->rows() + 1);
        const int r = g->rows() - 1;
        g->setTextMatrix(r, 0, steps_.last().process);
        g->setTextMatrix(r, 1, steps_.last().description);
        AddListItem(lstProc, {QString::number(lstProc->topLevelItemCount() + 1), steps_.last().process})
            ->setCheckState(0, Qt::Checked);
    }
    if (g->rows() == 3) {
        ui::msgBox(QStringLiteral("Process cannot be found"));
        g->show();
        return false;
    }
    // The first block starts at column 2. With two ticked master lots the grid has 2 + 2 × kBlock
    // columns, and the blocks take columns 2 to kBlock + 1 and kBlock + 2 to 2 × kBlock + 1.
    g->setCols(kBlock * tickCount() + 2);
    int c = 1;
    for (int r = 1; r < tickGrid->rows() && r - 1 < listedMasters_.size(); ++r) {
        // A row with nothing in column 0 is not ticked. A master lot whose block would not fit in
        // the columns made above is left out.
        if (tickGrid->textMatrix(r, 0).isEmpty() || c + 1 >= g->cols()) continue;
        const QString master = listedMasters_[r - 1];
        blockMasters_ << master;
        for (int k = 0; k < kBlock; ++k) {
            ++c;
            g->setColAlignment(c, Qt::AlignCenter);
            g->setTextMatrix(0, c, master);
            g->setColWidth(c, 820);
            g->setTextMatrix(1, c, YieldTable::heading(Column(k)));
        }
    }
    g->show();
    return true;
}

// Reads, for each block's master lot in blockMasters_ order, the completed history rows of its
// listed lots, then builds the table. Parameter order follows kMasterLotRows: master, From, To,
// part, then the priorities.
void QY_PROC_YIELD::compute() {
    ui::BusyCursor busy;
    const db::Session s = session();
    LotRecords.clear();
    const QStringList ticked = shopfloor::reports::tickedPriorities(markingList);
    const QString sql = QString::fromLatin1(kMasterLotRows).arg(shopfloor::reports::marks(int(ticked.size())));
    const QVariantList priorities = shopfloor::reports::priorityValues(ticked);
    const QString part = cboPartNo->currentText();

    // Each ticked master lot's finished rows, as read.
    QVector<shopfloor::common::YieldMasterLot> masters;
    masters.reserve(blockMasters_.size());
    // The same two caches serve every master lot, so a lot or process text met before is made
    // once.
    SharedTexts lots, processes;
    for (const QString& master : blockMasters_) {
        SetStatusText(QStringLiteral("Loading data from Master Lot ") + master + QStringLiteral("..."));
        shopfloor::common::YieldMasterLot m;
        m.master = master;
        for (const auto& [listedMaster, lot] : listedLots_)
            if (listedMaster == master) m.lots << lot;
        QVariantList params{master, dtpFr->dateTime(), dtpTo->dateTime(), part};
        params += priorities;
        const db::Recordset rs = s.query(sql, params);
        m.rows.reserve(rs.RecordCount());
        for (int i = 0; i < rs.RecordCount(); ++i) {
            YieldHistoryRow& row = m.rows.emplace_back();
            row.lot = lots.at(rs, i, 0);
            row.process = processes.at(rs, i, 1);
            // The incoming step is keyed INCOMING in steps_, so the '00000' rows are renamed to
            // match it.
            if (row.process == QLatin1String("00000")) row.process = kIncoming;
            row.inQty = quantityAt(rs, i, 2);
            row.outQty = quantityAt(rs, i, 3);
            row.inAt = secondsAt(rs, i, 4);
            row.outAt = secondsAt(rs, i, 5);
        }
        masters.append(std::move(m));
    }

    // LotRecords, just cleared, is handed in and replaced by the records the build returns.
    shopfloor::common::YieldResult result = shopfloor::common::buildYieldTable(steps_, masters, std::move(LotRecords));
    LotRecords = std::move(result.records);
    table_ = std::move(result.table);
    // The work grid keeps the steps the last master lot passed.
    msfgProc->setRows(1);
    if (!result.passed.isEmpty())
        for (const QString& proc : result.passed.last()) {
            msfgProc->setRows(msfgProc->rows() + 1);
            msfgProc->setTextMatrix(msfgProc->rows() - 1, 0, blockMasters_.last());
            msfgProc->setTextMatrix(msfgProc->rows() - 1, 1, proc);
        }
    if (!LotRecords.isEmpty()) SetStatusText(QStringLiteral("Adding data now..."));
    fillResult();
}

// Adds the columns the table has beyond the laid-out blocks, headed in bold, then writes the
// counted cells of every block. Block b starts at column 2 + kBlock × b, and the TOTAL block's
// cells are bold.
void QY_PROC_YIELD::fillResult() {
    FlexGrid* g = msfgResult;
    const YieldTable& t = table_;
    g->hide();
    if (g->cols() < t.gridCols()) {
        // The TOTAL block.
        const int from = g->cols();
        g->setCols(t.gridCols());
        for (int c = from; c < t.gridCols(); ++c) {
            g->setTextMatrix(1, c, t.gridText(1, c));
            g->setColAlignment(c, Qt::AlignCenter);
            g->setTextMatrix(0, c, t.gridText(0, c));
            g->setColWidth(c, 820);
            g->setCellFontBold(0, c, true);
        }
    }
    for (int b = 0; b < t.blocks.size(); ++b) {
        const YieldTable::Block& block = t.blocks[b];
        const int first = 2 + kBlock * b;
        for (int step = 0; step < block.cells.size(); ++step) {
            if (!block.cells[step].counted) continue;
            for (int k = 0; k < kBlock; ++k) {
                const QString text = t.text(step, b, Column(k));
                if (!text.isEmpty()) g->setTextMatrix(step + 2, first + k, text);
                if (block.total) g->setCellFontBold(step + 2, first + k, true);
            }
        }
    }
    g->show();
}

QString QY_PROC_YIELD::resultText(int row, int col) const {
    // Outside the result held (a reset grid has no steps) the grid's own text.
    if (table_.steps.isEmpty() || row >= table_.gridRows() || col >= table_.gridCols())
        return LotReportWindow::resultText(row, col);
    return table_.gridText(row, col);
}

// lstProc entry i and steps_[i] were added in the same loop, so entry i stands for step i. An
// unticked entry hides every step with the same process, such as a process the route passes twice.
bool QY_PROC_YIELD::stepShown(int step) const {
    if (step < 0 || step >= steps_.size()) return false;
    // The list holds the steps in the result's order; an unticked entry hides every row
    // of its process.
    const QString& process = steps_[step].process;
    for (int i = 0; i < lstProc->topLevelItemCount() && i < steps_.size(); ++i)
        if (lstProc->topLevelItem(i)->checkState(0) != Qt::Checked && steps_[i].process == process) return false;
    return true;
}

// Only a click on the "A" header flips the entries, one by one, so ticked ones become unticked and
// the rest ticked. Signals are blocked during the flip so the filter runs once at the end, for any
// header.
void QY_PROC_YIELD::toggleAllProcesses(int column) {
    if (lstProc->headerItem()->text(column) == QLatin1String("A")) {
        const QSignalBlocker b(lstProc);
        for (int i = 0; i < lstProc->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = lstProc->topLevelItem(i);
            it->setCheckState(0, it->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    }
    ApplyProcessFilter();
}

void QY_PROC_YIELD::ApplyProcessFilter() {
    ui::BusyCursor busy;
    FlexGrid* g = msfgResult;
    shell::ProgressStart(g->rows() + 1);
    g->hide();
    for (int r = 2; r < g->rows(); ++r) {
        // A row height of 0 hides a step's row; 380 shows it.
        g->setRowHeight(r, stepShown(r - 2) ? 380 : 0);
        shell::ProgressStep(r);
    }
    g->show();
    shell::ProgressEnd();
    bool any = false;
    for (int i = 0; i < lstProc->topLevelItemCount(); ++i)
        any = any || lstProc->topLevelItem(i)->checkState(0) == Qt::Checked;
    // With no process ticked, View Chart and Export are disabled and focus goes to the list.
    cmdViewChart->setEnabled(any);
    cmdExport->setEnabled(any);
    if (!any) lstProc->setFocus();
}

void QY_PROC_YIELD::msfgResult_Click() {
    beginLotList();
    FlexGrid* g = msfgResult;
    int row = 0, col = 0;
    if (!clickedDataCell(g, 2, &row, &col)) return;
    // For col = 2 + kBlock + 1, block is 1 and column is Column(1).
    const int step = row - 2, block = (col - 2) / kBlock;
    const auto column = Column((col - 2) % kBlock);
    // Only quantities list lots: not empty cells, nor percentages.
    if (column == Column::Yield || column == Column::Assembly || table_.text(step, block, column).isEmpty()) return;
    try {
        fillLotList(step, block);
    } catch (const platform::NumberedError& e) {
        shell::ProgressEnd();
        beginLotList();
        ui::ShowError(e, ui::ErrorForm::Report);
    }
}

// Lists the records of the clicked step's process that belong to the block's master lot (compared
// after trimming), or all of them in the TOTAL block, with one progress step per record.
void QY_PROC_YIELD::fillLotList(int step, int block) {
    ui::BusyCursor busy;
    const QString& process = table_.steps[step].process;
    const YieldTable::Block& b = table_.blocks[block];
    shell::ProgressStart(int(LotRecords.size()) + 1);
    for (int i = 0; i < LotRecords.size(); ++i) {
        const LotRecord& r = LotRecords[i];
        if (r.process == process && (b.total || b.head == r.master.trimmed()))
            addLotLine({r.process, r.master, r.lot, timeText(r.inAt), QString::number(r.inQty), timeText(r.outAt),
                        QString::number(r.outQty), QString::number(r.defectQty)});
        shell::ProgressStep(i + 1);
    }
    shell::ProgressEnd();
    showLotFrame();
}

// Writes the sheet in three parts: the Assembly rows that the chart draws, the detail lot records
// of the shown steps, and the whole result transposed. It then adds a line chart of the Assembly
// rows. Only shown steps appear in each part.
void QY_PROC_YIELD::ExportYieldReport() {
    using spreadsheet::Range;
    const YieldTable& t = table_;
    const int rows = t.gridRows();
    const int cols = t.gridCols();
    QVector<int> shown;  // steps
    for (int s = 0; s < t.steps.size(); ++s)
        if (stepShown(s)) shown << s;
    shell::ExportFrame frame;
    frame.empty = msfgResult->rows() <= 2;
    frame.ready = [&] {
        if (!HasChartData()) {
            ui::msgBox(QStringLiteral("No data can be found..."));
            return false;
        }
        // The chart's range ends in the column of the last shown process, which must have a name.
        if (shown.size() > 254) {
            ui::msgBox(QStringLiteral("Excel cannot receive more than 254 processes datas..."));
            return false;
        }
        return true;
    };
    frame.progress = true;
    shell::ExportSheet(frame, [&](spreadsheet::SpreadsheetWriter& writer) {
        spreadsheet::SpreadsheetWriter* sheet = &writer;
        shell::ProgressStart(cols + 1);
        sheet->setText(1, 1, QStringLiteral("Process Yield"));
        sheet->setText(1, 2, QStringLiteral("Part No: ") + cboPartNo->currentText());
        sheet->setText(2, 2, QStringLiteral("Incoming From: ") + dtpFr->dateTime().toString(kTimeFormat));
        sheet->setText(3, 2, QStringLiteral("To: ") + dtpTo->dateTime().toString(kTimeFormat));
        sheet->freezePanes(7, 1);
        sheet->setText(5, 1, QString());
        sheet->setText(6, 1, QStringLiteral("Master Lot"));

        // The Assembly block: one row per block, its percentages as the numbers they show,
        // so that the chart can draw them.
        int L = 6;
        int P = 0;
        for (int c = 2; c < cols; ++c) {
            if ((c - 2) % kBlock == int(Column::Assembly)) {
                const int block = (c - 2) / kBlock;
                ++L;
                sheet->setValue(L, 1, t.blocks[block].head);
                int col = 1;
                for (int s : shown) {
                    ++col;
                    double shownValue = 0;
                    if (t.shownFraction(s, block, Column::Assembly, &shownValue)) sheet->setNumber(L, col, shownValue);
                    sheet->setValue(5, col, t.steps[s].description);
                    sheet->setValue(6, col, t.steps[s].process);
                }
                P = col - 1;
            }
            shell::ProgressStep(c);
        }
        sheet->autofitColumns(Range(1, 1, L, rows));

        // Every lot behind the shown steps, a single one too.
        int D = 0;
        if (!LotRecords.isEmpty()) {
            sheet->setText(L + 2, 1, QStringLiteral("Detail"));
            const QStringList heads = {"Process", "Master Lot", "Lot No",  "Move In",
                                       "In Qty",  "Move Out",   "Out QTY", "Defect Qty"};
            for (int k = 0; k < heads.size(); ++k) sheet->setText(L + 3, k + 1, heads[k]);
            shell::ProgressStart(rows);
            for (int r = 2; r < rows; ++r) {
                if (stepShown(r - 2)) {
                    for (const LotRecord& rec : LotRecords) {
                        if (rec.process != t.steps[r - 2].process) continue;
                        ++D;
                        const int at = L + 3 + D;
                        sheet->setText(at, 1, rec.process);
                        sheet->setText(at, 2, rec.master);
                        sheet->setText(at, 3, rec.lot);
                        sheet->setText(at, 4, timeText(rec.inAt));
                        sheet->setNumber(at, 5, rec.inQty);
                        sheet->setText(at, 6, timeText(rec.outAt));
                        sheet->setNumber(at, 7, rec.outQty);
                        sheet->setNumber(at, 8, rec.defectQty);
                    }
                }
                shell::ProgressStep(r);
            }
            sheet->autofitColumns(Range(1, 1, L + 3 + D, rows > 8 ? rows : 8));
        }

        // The whole result, turned through a right angle.
        const int S = LotRecords.isEmpty() ? L + 6 + P : L + 5 + D;
        sheet->setText(S, 1, QStringLiteral("Summary"));
        for (int c = 0; c < cols; ++c) {
            int col = 0;
            for (int r = 0; r < rows; ++r) {
                if (r >= 2 && !stepShown(r - 2)) continue;
                sheet->setValue(S + 1 + c, ++col, t.gridText(r, c));
            }
        }
        sheet->setText(S + 1, 1, QString());
        sheet->setText(S + 1, 2, QString());
        sheet->setText(S + 2, 1, QStringLiteral("Master Lot"));
        sheet->setText(S + 2, 2, QStringLiteral("Item"));

        spreadsheet::Chart chart;
        chart.type = spreadsheet::ChartType::Line;
        // The series covers A6 through column P + 1 at row L: the process ids as names and one row
        // per block.
        chart.series = spreadsheet::seriesFromRange(
            Range::fromA1(QStringLiteral("A6:") + spreadsheet::columnName(P + 1) + QString::number(L)),
            spreadsheet::PlotBy::Columns);
        chart.title = QStringLiteral("Process Yield Chart");
        chart.legend = spreadsheet::LegendPosition::Bottom;
        // N is the number of blocks drawn. For example, 12 blocks give an axis font of 8; more
        // than 20 give 6.
        const int N = L - 6;
        chart.categoryAxis.fontName = QStringLiteral("Arial");
        chart.categoryAxis.fontSize = N > 20 ? 6 : N > 10 ? 8 : 10;
        chart.valueAxis.fontName = QStringLiteral("Arial");
        chart.valueAxis.fontSize = 8;
        chart.valueAxis.numberFormat = QStringLiteral("0%");
        chart.borderColor = QColor(0, 0, 0);
        chart.borderWidth = 0.75;
        chart.onChartSheet = true;
        if (!chart.series.isEmpty()) sheet->addChart(chart);
        sheet->setWrapText(sheet->usedRange(), false);
    });
}

}  // namespace shopfloor::reports
