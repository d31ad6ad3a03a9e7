/*
 * The process queue-time alert: it lists lots whose hours since their last Move Out have passed
 * the standard queue time less the remind margin, for one part or all parts and one process or
 * all. InitForm fills the part list, with or without packing parts per chkPart, and the process
 * list. A change of part refills the processes, and any filter change empties the grid. Show reads
 * the refresh minutes, loads at once and starts one-minute ticks that reload every RefreshMinutes
 * ticks. LoadAlertList keeps listed_ row-for-row with the grid, and the Lot No click reads it to
 * open a history.
 */
#include "shopfloor/wip/QY_QTIME_ALERT.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <optional>

#include "platform/BusyCursor.h"
#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "platform/SpreadsheetRange.h"
#include "platform/SpreadsheetWriter.h"
#include "platform/SqlDialect.h"
#include "shell/controls/KeyFilter.h"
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
using shell::KeyAsciiFilter;
using shell::StripeGridRow;
using shell::twipsToPixels;

namespace shopfloor::wip {

namespace {

const QString kAll = QStringLiteral("<ALL>");
// Red and blue are the colours the loader paints; the export fills a cell only when its text is
// red, yellow or green.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 255, 0);
const QColor kGreen(0, 255, 0);

// The leading number of a text as the refresh box gives it; 0 when there is none.
int leadingNumber(const QString& text) {
    // For example, " 15 " gives 15, "5x" gives 5, "-3" gives -3, and "x5", "-" or "" give 0.
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
    int j = i;
    while (j < t.size() && t[j].isDigit()) ++j;
    if (j == i) return 0;
    return t.left(j).toInt();
}

}  // namespace

QY_QTIME_ALERT::QY_QTIME_ALERT(QWidget* parent)
    : shopfloor::wip::ChildWindow(QStringLiteral("QY_QTIME_ALERT"),
                                  QStringLiteral("Enquiry - Process Queue time Alert"), 12984, 8076, parent) {
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(6, 4, 6, 4);
    auto* title = new QLabel(QStringLiteral("PROCESS ALERT"), this);
    title->setFont(shell::makeFont(QStringLiteral("Arial"), 24, true));
    QPalette tp = title->palette();
    tp.setColor(QPalette::WindowText, QColor(0, 0, 255));
    title->setPalette(tp);
    main->addWidget(title);

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(8);
    chkPart = new QCheckBox(QStringLiteral("Include Packing Part No"), this);
    chkPart->setObjectName(QStringLiteral("chkPart"));
    cboPartNo = new QComboBox(this);
    cboPartNo->setObjectName(QStringLiteral("cboPartNo"));
    cboPartNo->setFixedWidth(twipsToPixels(2200));
    cboProc = new QComboBox(this);
    cboProc->setObjectName(QStringLiteral("cboProc"));
    cboProc->setFixedWidth(twipsToPixels(2600));
    txtRefresh = new QLineEdit(this);
    txtRefresh->setObjectName(QStringLiteral("txtRefresh"));
    // Two characters at most, so the refresh interval that can be read is at most 99 minutes.
    txtRefresh->setMaxLength(2);
    txtRefresh->setAlignment(Qt::AlignCenter);
    txtRefresh->setFixedWidth(twipsToPixels(500));
    QPalette rp = txtRefresh->palette();
    rp.setColor(QPalette::Base, QColor(244, 244, 244));
    txtRefresh->setPalette(rp);
    KeyAsciiFilter::install(txtRefresh, true, false);

    top->addWidget(chkPart, 0, 0, 1, 2);
    top->addWidget(boldLabel(QStringLiteral("Part No"), cboPartNo, this), 1, 0);
    top->addWidget(cboPartNo, 1, 1);
    top->addWidget(boldLabel(QStringLiteral("Process ID"), cboProc, this), 1, 2);
    top->addWidget(cboProc, 1, 3);
    auto* refresh = new QHBoxLayout;
    refresh->addWidget(boldLabel(QStringLiteral("Refresh"), txtRefresh, this));
    refresh->addWidget(txtRefresh);
    refresh->addWidget(boldLabel(QStringLiteral("Min"), nullptr, this));
    top->addLayout(refresh, 1, 4);
    cmdShow = shopfloor::wip::makeButton(QStringLiteral("cmdShow"), QStringLiteral("Show"), this);
    cmdExport = shopfloor::wip::makeButton(QStringLiteral("cmdExport"), QStringLiteral("Export"), this);
    cmdExit = shopfloor::wip::makeButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdShow, cmdExport, cmdExit}) buttons->addWidget(b);
    top->addLayout(buttons, 0, 5, 2, 1);
    top->setColumnStretch(6, 1);
    main->addLayout(top);

    auto* below = new QHBoxLayout;
    below->addWidget(boldLabel(QStringLiteral("Click Lot No For WIP History"), nullptr, this));
    below->addStretch(1);
    lblUpd = new QLabel(QStringLiteral("Last Updated Time"), this);
    lblUpd->setObjectName(QStringLiteral("lblUpd"));
    // Shown by the first load, after which it carries that load's time.
    lblUpd->hide();
    below->addWidget(lblUpd);
    main->addLayout(below);
    msfgData = new FlexGrid(QStringLiteral("msfgData"), this);
    msfgData->setAccessibleName(QStringLiteral("Process Queue time Alert"));
    main->addWidget(msfgData, 1);

    // Enabled with interval 0: it does not tick before Show.
    timerWPL = new shopfloor::wip::RefreshTimer(this);
    timerWPL->setEnabled(true);
    timerWPL->setInterval(0);
    // Times come from the database clock, the same clock the queries compare out_time against.
    clock = [this] { return databaseNow(); };

    connect(chkPart, &QCheckBox::toggled, this, &QY_QTIME_ALERT::chkPart_Click);
    // Only the part list's handler is wrapped, because it queries; choosing a process only empties
    // the grid.
    connect(cboPartNo, &QComboBox::activated, this, [this] { trapped([this] { cboPartNo_Click(); }); });
    connect(cboProc, &QComboBox::activated, this, &QY_QTIME_ALERT::cboProc_Click);
    connect(cmdShow, &QPushButton::clicked, this, &QY_QTIME_ALERT::cmdShow_Click);
    connect(cmdExport, &QPushButton::clicked, this, &QY_QTIME_ALERT::cmdexport_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QY_QTIME_ALERT::cmdExit_Click);
    connect(msfgData, &FlexGrid::clicked, this, &QY_QTIME_ALERT::msfgData_Click);
    connect(timerWPL, &shopfloor::wip::RefreshTimer::tick, this, &QY_QTIME_ALERT::timerWPL_Timer);

    shell::PlaceChildForm(this);
    trapped([this] { InitForm(); });
}

db::Session QY_QTIME_ALERT::session() const { return Module::shopFloor(); }

QDateTime QY_QTIME_ALERT::databaseNow() const {
    const db::Session s = session();
    const db::Recordset rs =
        s.query(QStringLiteral("SELECT %1 AS now_time%2").arg(s.dialect().now(), s.dialect().fromDual()));
    // With no row back, the local clock is used instead.
    return rs.isEmpty() ? QDateTime::currentDateTime() : rs.dateTime(0);
}

// ---- set-up and filters ----

void QY_QTIME_ALERT::InitForm() {
    // The refresh box goes back to 30 on every call, including each toggle of chkPart.
    txtRefresh->setText(QStringLiteral("30"));
    FlexGrid* g = msfgData;
    FormatFlexGrid(g, true);
    g->setRows(1);
    g->setCols(11);
    g->setMergeCells(FlexGrid::MergeMode::Free);
    // Eleven columns; the widths of 0 hide Priority (0) and the last, untitled column.
    shopfloor::wip::setHeadings(g,
                                {QStringLiteral("Priority"), QStringLiteral("Lot No"), QStringLiteral("Part No"),
                                 QStringLiteral("Proc ID"), QStringLiteral("Move in"), QStringLiteral("Move out"),
                                 QStringLiteral("Queue time(Hr)"), QStringLiteral("Std Queue time(Hr)"),
                                 QStringLiteral("Remind time(Min)"), QStringLiteral("Exceed time(Hr)"), QString()},
                                {0, 1400, 1700, 800, 1650, 1650, 1180, 1480, 1350, 1250, 0});
    for (int c = 1; c <= 9; ++c) g->setColAlignment(c, Qt::AlignCenter);

    const db::Session s = session();
    cboPartNo->clear();
    cboPartNo->addItem(kAll);
    // Unticked, only parts whose pn_type is NULL are offered; ticked, the packing parts are listed
    // as well.
    const db::Recordset parts =
        chkPart->isChecked()
            ? s.query(QStringLiteral("SELECT a.ltcc_pn, b.ltcc_desc, b.pn_type FROM part_info a "
                                     "JOIN ltcc_master b ON a.ltcc_pn = b.ltcc_pn ORDER BY a.ltcc_pn"))
            : s.query(QStringLiteral("SELECT a.ltcc_pn, b.ltcc_desc, b.pn_type FROM part_info a "
                                     "JOIN ltcc_master b ON a.ltcc_pn = b.ltcc_pn WHERE b.pn_type IS NULL "
                                     "ORDER BY a.ltcc_pn"));
    for (int i = 0; i < parts.RecordCount(); ++i) cboPartNo->addItem(parts.textAt(i, 0));
    cboPartNo->setCurrentIndex(0);
    // This empties the grid and listed_ together and fills the processes for "<ALL>".
    cboPartNo_Click();
    // The processes of every route, once more.
    fillProcesses(kAll);
    cboProc_Click();
}

void QY_QTIME_ALERT::fillProcesses(const QString& part) {
    cboProc->clear();
    cboProc->addItem(kAll);
    const db::Session s = session();
    // The two query shapes differ, so the fields are looked up by name below. With one part there
    // is no DISTINCT: a process that occurs twice in the route is listed twice, in route order.
    const db::Recordset rs =
        part == kAll ? s.query(QStringLiteral("SELECT DISTINCT a.proc_id, b.proc_desc FROM proc_seq a "
                                              "JOIN proc_list b ON a.proc_id = b.proc_id ORDER BY a.proc_id"))
                     : s.query(QStringLiteral("SELECT a.ltcc_pn, a.proc_seq, a.proc_id, a.sub_item, b.proc_desc "
                                              "FROM proc_seq a JOIN proc_list b ON a.proc_id = b.proc_id "
                                              "WHERE a.ltcc_pn = ? ORDER BY a.ltcc_pn, a.proc_seq"),
                               {part});
    const int fId = rs.fieldIndex(QStringLiteral("proc_id"));
    const int fDesc = rs.fieldIndex(QStringLiteral("proc_desc"));
    for (int i = 0; i < rs.RecordCount(); ++i)
        cboProc->addItem(shopfloor::wip::processItem(rs.textAt(i, fId), rs.textAt(i, fDesc)), rs.textAt(i, fId));
    cboProc->setCurrentIndex(0);
}

void QY_QTIME_ALERT::chkPart_Click() {
    // The whole form is rebuilt, so the part list matches the new tick and the grid is emptied.
    trapped([this] { InitForm(); });
}

void QY_QTIME_ALERT::cboPartNo_Click() {
    ClearResultGrid();
    fillProcesses(cboPartNo->currentText());
    // The process list is refilled first, so its "<ALL>" is current when the grid is cleared
    // again.
    cboProc_Click();
}

void QY_QTIME_ALERT::cboProc_Click() { ClearResultGrid(); }

void QY_QTIME_ALERT::ClearResultGrid() {
    msfgData->setRows(1);
    // listed_ is cleared with the rows so that row r always maps to listed_[r - 1].
    listed_.clear();
}

// ---- refresh ----

void QY_QTIME_ALERT::cmdShow_Click() {
    // For example, "15" loads now and reloads on every 15th minute tick. "0", "" or "-3" disable
    // the timer, which also stops an earlier refresh, and leave the grid as it is.
    const int minutes = leadingNumber(txtRefresh->text());
    timerWPL->setEnabled(minutes > 0);
    if (!timerWPL->isEnabled()) return;
    LoadAlertList(true);
    RefreshMinutes = minutes;
    MinutesElapsed = 0;
    // Set after the first load, so the one-minute count starts once Show's rows are in.
    timerWPL->setInterval(60000);
}

void QY_QTIME_ALERT::timerWPL_Timer() {
    ++MinutesElapsed;
    // With RefreshMinutes 15, ticks 1 to 14 only count; tick 15 reloads and starts the count
    // again.
    if (MinutesElapsed == RefreshMinutes) {
        MinutesElapsed = 0;
        LoadAlertList(false);
    }
}

void QY_QTIME_ALERT::LoadAlertList(bool fromShow) {
    FlexGrid* g = msfgData;
    lblUpd->show();
    // Only Show moves focus, so a timed refresh does not take it from elsewhere.
    if (fromShow) txtRefresh->setFocus();
    // Held in an optional so the cursor can be restored before an error box or the label update.
    std::optional<ui::BusyCursor> busy;
    busy.emplace();
    // The grid is hidden while it fills and shown again only on success.
    g->hide();
    try {
        const db::Session s = session();
        const db::SqlDialect& d = s.dialect();
        const QString part = cboPartNo->currentText();
        // '' binds as NULL on the shop floor: no condition on the process.
        const QString proc = cboProc->currentText() == kAll ? QString() : cboProc->currentData().toString();
        // One instant is bound to every placeholder, so all rows and the label share the same now.
        const QDateTime now = clock ? clock() : databaseNow();
        // Hours since the Move Out, from whole minutes so that a wait of exactly the
        // standard time compares equal on every database.
        const QString lotQueue =
            QStringLiteral("(%1 / 60.0)").arg(d.minutesBetween(QStringLiteral("a.out_time"), QStringLiteral("?")));
        const QString packQueue =
            QStringLiteral("(%1 / 60.0)").arg(d.minutesBetween(QStringLiteral("b.out_time"), QStringLiteral("?")));

        QString sql;
        QVariantList params;
        if (part != kAll) {
            // No type means the part has no record, which raises error 3021. An empty type is an
            // LTCC part, and any other value is a packing part.
            const std::optional<QString> type = shopfloor::common::PartType(s, part);
            if (!type)
                throw db::DbError(3021, QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                                       "deleted. Requested operation requires a current record."));
            if (type->isEmpty()) {
                // One LTCC part: the route step the lot left, counted from its last Move Out.
                sql = QStringLiteral(
                          "SELECT a.priority, a.lot_no, a.master_lot, a.ltcc_pn, a.proc_id, a.proc_seq, a.status, "
                          "a.in_time, a.out_time, %1 AS qtime, b.std_queue_time, b.remind_time, "
                          "%1 - b.std_queue_time AS exceedtime, c.marking_id "
                          "FROM lot_info a "
                          "JOIN proc_seq b ON a.ltcc_pn = b.ltcc_pn AND a.proc_id = b.proc_id "
                          "JOIN marking_list c ON a.priority = c.priority "
                          "WHERE a.lot_no IN (SELECT lot_no FROM wip_info WHERE out_time IS NOT NULL) "
                          "AND b.send_msg = 1 AND a.status <> 'LZ' "
                          "AND %1 > (b.std_queue_time - b.remind_time / 60.0) "
                          "AND a.ltcc_pn = ? "
                          "AND (CAST(? AS VARCHAR(5)) IS NULL OR a.proc_id = ?) "
                          "ORDER BY a.proc_id, a.lot_no")
                          .arg(lotQueue);
                // The values follow the placeholders in text order: three for the queue expression
                // (select, exceed and where), then the part, then the process twice.
                params = {now, now, now, part, proc, proc};
            } else {
                // One packing part: the latest history row of each open packing lot.
                sql = QStringLiteral(
                          "SELECT a.pt_no AS lot_no, a.ltcc_pn, a.status, b.master_lot, b.proc_id, b.proc_seq, "
                          "b.in_time, b.out_time, %1 AS qtime, c.std_queue_time, c.remind_time, "
                          "%1 - c.std_queue_time AS exceedtime "
                          "FROM pt_list a "
                          "JOIN wip_info b ON a.pt_no = b.lot_no "
                          "JOIN proc_seq c ON a.ltcc_pn = c.ltcc_pn AND b.proc_id = c.proc_id "
                          "JOIN (SELECT lot_no, MAX(proc_seq) AS proc_seq FROM wip_info WHERE ltcc_pn = ? "
                          "  GROUP BY lot_no) d ON a.pt_no = d.lot_no AND b.proc_seq = d.proc_seq "
                          "WHERE (a.status <> 'PZ' OR a.status IS NULL) AND b.out_time IS NOT NULL "
                          "AND c.send_msg = 1 "
                          "AND %1 > (c.std_queue_time - c.remind_time / 60.0) "
                          "AND a.ltcc_pn = ? "
                          "AND (CAST(? AS VARCHAR(5)) IS NULL OR b.proc_id = ?) "
                          "ORDER BY b.proc_id, a.pt_no")
                          .arg(packQueue);
                // Here the subquery's part comes between the two selected times and the where
                // clause's time, hence now, now, part, now, part, proc, proc.
                params = {now, now, part, now, part, proc, proc};
            }
        } else {
            // Every LTCC lot; with the packing lots ticked, every open packing lot too,
            // sorted together (the names the UNION's order needs are the first part's).
            sql = QStringLiteral("SELECT a.priority, a.lot_no AS lot_no, a.ltcc_pn AS ltcc_pn, a.status, a.master_lot, "
                                 "a.proc_id AS proc_id, a.proc_seq, "
                                 "a.in_time, a.out_time, %1 AS qtime, b.std_queue_time, b.remind_time, "
                                 "%1 - b.std_queue_time AS exceedtime, c.marking_id "
                                 "FROM lot_info a "
                                 "JOIN proc_seq b ON a.ltcc_pn = b.ltcc_pn AND a.proc_id = b.proc_id "
                                 "JOIN marking_list c ON a.priority = c.priority "
                                 "WHERE a.lot_no IN (SELECT lot_no FROM wip_info WHERE out_time IS NOT NULL) "
                                 "AND b.send_msg = 1 AND a.status <> 'LZ' "
                                 "AND %1 > (b.std_queue_time - b.remind_time / 60.0) "
                                 "AND (CAST(? AS VARCHAR(5)) IS NULL OR a.proc_id = ?) ")
                      .arg(lotQueue);
            // The lot half's five placeholders; when the packing half is added, its five values
            // are appended in the same order.
            params = {now, now, now, proc, proc};
            if (!chkPart->isChecked()) {
                // Unticked, only LTCC lots are listed, even with every part chosen.
                sql += QStringLiteral("ORDER BY a.ltcc_pn, a.proc_id, a.lot_no");
            } else {
                sql += QStringLiteral(
                           "UNION ALL "
                           "SELECT 0 AS priority, a.pt_no AS lot_no, a.ltcc_pn, a.status, b.master_lot, b.proc_id, "
                           "b.proc_seq, b.in_time, b.out_time, %1 AS qtime, c.std_queue_time, c.remind_time, "
                           "%1 - c.std_queue_time AS exceedtime, CAST(NULL AS VARCHAR(10)) AS marking_id "
                           "FROM pt_list a "
                           "JOIN wip_info b ON a.pt_no = b.lot_no "
                           "JOIN proc_seq c ON a.ltcc_pn = c.ltcc_pn AND b.proc_id = c.proc_id "
                           "JOIN (SELECT lot_no, MAX(proc_seq) AS proc_seq FROM wip_info GROUP BY lot_no) d "
                           "  ON a.pt_no = d.lot_no AND b.proc_seq = d.proc_seq "
                           "WHERE (a.status <> 'PZ' OR a.status IS NULL) AND b.out_time IS NOT NULL "
                           "AND c.send_msg = 1 "
                           "AND %1 > (c.std_queue_time - c.remind_time / 60.0) "
                           "AND (CAST(? AS VARCHAR(5)) IS NULL OR b.proc_id = ?) "
                           "ORDER BY ltcc_pn, proc_id, lot_no")
                           .arg(packQueue);
                params += QVariantList{now, now, now, proc, proc};
            }
        }
        db::Recordset rs = s.query(sql, params);
        g->setRows(1);
        listed_.clear();
        // An empty result is stamped with the local time; otherwise the database instant is used.
        const QDateTime loaded = rs.isEmpty() ? QDateTime::currentDateTime() : now;
        // Fields by name once, not for every cell (an unknown one fails at its first read).
        auto field = [&rs](const char* name) { return rs.fieldIndex(QString::fromLatin1(name)); };
        const int fLot = field("lot_no"), fPart = field("ltcc_pn"), fMaster = field("master_lot");
        const int fProc = field("proc_id"), fIn = field("in_time"), fOut = field("out_time");
        const int fQueue = field("qtime"), fStd = field("std_queue_time"), fRemind = field("remind_time");
        const int fExceed = field("exceedtime");
        listed_.reserve(rs.RecordCount());
        for (int i = 0; i < rs.RecordCount(); ++i) {
            // The record is positioned before each row is read by field.
            rs.setPosition(i);
            const int r = g->rows();
            g->setRows(r + 1);
            StripeGridRow(g, r);
            const QString lot = rs.text(fLot), part = rs.text(fPart), master = rs.text(fMaster);
            // Appended in the same order as the grid rows, which the click handler relies on.
            listed_.append({lot, part, master});
            g->setTextMatrix(r, ColLot, lot);
            g->setTextMatrix(r, ColPart, part);
            g->setTextMatrix(r, ColProc, rs.text(fProc));
            g->setTextMatrix(r, ColMoveIn, shopfloor::common::GeneralDateText(rs.dateTime(fIn)));
            g->setTextMatrix(r, ColMoveOut, shopfloor::common::GeneralDateText(rs.dateTime(fOut)));
            // Queue hours are shown to two decimals, for example 3.5 gives "3.50".
            g->setTextMatrix(r, ColQueue, QString::number(rs.value(fQueue).toDouble(), 'f', 2));
            g->setTextMatrix(r, ColStd, shopfloor::common::CellText(rs.value(fStd)));
            g->setTextMatrix(r, ColRemind, shopfloor::common::CellText(rs.value(fRemind)));
            g->setTextMatrix(r, ColMaster, master);
            const double exceed = rs.value(fExceed).toDouble();
            QColor colour;
            if (exceed > 0) {
                g->setTextMatrix(r, ColExceed, QString::number(exceed, 'f', 2));
                colour = kRed;
            } else {
                g->setTextMatrix(r, ColExceed, QStringLiteral("0"));
                colour = kBlue;
            }
            // Only the Lot No and Exceed cells are coloured, bolded and sized, so the export fills
            // only those.
            for (int c : {int(ColLot), int(ColExceed)}) {
                g->setCellForeColor(r, c, colour);
                g->setCellFontBold(r, c, true);
                g->setCellFontSize(r, c, 9);
            }
        }
        if (g->rows() > 1) {
            g->setCurrentCell(g->rows() - 1, ColExceed);
            g->setRowSel(1);
        }
        g->show();
        // The cursor is restored before the label changes, so the label shows once the wait is
        // over.
        busy.reset();
        lblUpd->setText(QStringLiteral("Last Updated: ") + loaded.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")));
    } catch (const platform::NumberedError& e) {
        // The grid stays hidden until a later load succeeds.
        busy.reset();
        // The label keeps its last text, and the rows may already have been cleared before the
        // error.
        ui::ShowError(e);
    }
}

// ---- drill-down ----

void QY_QTIME_ALERT::msfgData_Click() {
    FlexGrid* g = msfgData;
    const int row = g->rowSel();
    // Only a click on the Lot No column of a data row that has a listed_ entry opens a history.
    if (g->rows() <= 1 || row <= 0 || row >= g->rows() || row > listed_.size() || g->colSel() != ColLot) return;
    const QString lot = listed_.at(row - 1).lotNo;
    const QString part = listed_.at(row - 1).partNo;
    const QString master = listed_.at(row - 1).masterLot;
    // Nothing is unloaded or opened unless the user confirms.
    if (!shopfloor::wip::ConfirmLotHistory()) return;
    trapped([&] {
        // Open lot histories are closed before the new one opens.
        shopfloor::wip::UnloadLotHistories(true);
        const std::optional<QString> type = shopfloor::common::PartType(session(), part);
        if (!type)
            throw db::DbError(3021, QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                                   "deleted. Requested operation requires a current record."));
        // An LTCC part opens its master lot's history; a packing part opens its part-number
        // history.
        if (type->isEmpty()) shopfloor::wip::ShowMasterLotHistory(master, lot);
        else shopfloor::wip::ShowPartNoHistory(part, lot);
    });
}

// ---- export ----

void QY_QTIME_ALERT::cmdexport_Click() {
    using spreadsheet::Range;
    FlexGrid* g = msfgData;
    // An empty grid exports nothing and sends no text of its own.
    shell::ExportSheet({.empty = g->rows() <= 1, .emptyText = QString()}, [&](spreadsheet::SpreadsheetWriter& sheet) {
        sheet.setValue(1, 2, QStringLiteral("Process Queue time Alert Information"));
        sheet.setBold(Range::cell(1, 2), true);
        sheet.setFontColor(Range::cell(1, 2), kBlue);
        sheet.setFontSize(Range::cell(1, 2), 10);
        // The update label goes into row 1, after the title, so the sheet records the time of the
        // load.
        sheet.setText(1, 4, lblUpd->text());
        sheet.freezePanes(4, 2);
        QList<int> visible;
        for (int c = 0; c < g->cols(); ++c)
            if (g->colWidth(c) > 0) visible << c;
        for (int i = 0; i < visible.size(); ++i) sheet.setValue(3, i + 1, g->textMatrix(0, visible[i]));
        if (!visible.isEmpty()) {
            sheet.setBold(Range(3, 1, 3, int(visible.size())), true);
            sheet.setHorizontalAlignment(Range(3, 1, 3, int(visible.size())), spreadsheet::HAlign::Center);
        }
        int sheetRow = 3;
        for (int r = 1; r < g->rows(); ++r) {
            // Rows of height 0 are skipped, and the sheet rows stay consecutive from row 4.
            if (g->rowHeight(r) == 0) continue;
            ++sheetRow;
            for (int i = 0; i < visible.size(); ++i) {
                sheet.setValue(sheetRow, i + 1, g->textMatrix(r, visible[i]));
                const Range cell = Range::cell(sheetRow, i + 1);
                sheet.setHorizontalAlignment(cell, spreadsheet::HAlign::Center);
                const QColor fore = g->cellForeColor(r, visible[i]);
                // Blue cells, within the margin, get no fill; red ones, past the standard, are
                // filled red.
                if (fore == kRed || fore == kYellow || fore == kGreen) sheet.setFillColor(cell, fore);
            }
        }
        // The wrap, fit and font are applied over the used range once every value has been
        // written.
        const Range used = sheet.usedRange();
        sheet.setWrapText(used, false);
        sheet.autofitColumns(used);
        sheet.setFontName(used, QStringLiteral("Tahoma"));
        sheet.setFontSize(used, 9);
    });
}

void QY_QTIME_ALERT::cmdExit_Click() { shell::ExitClosingSharedRs(this); }

}  // namespace shopfloor::wip
