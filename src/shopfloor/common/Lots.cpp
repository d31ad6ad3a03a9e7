/*
 * Implements the shared lot helpers: process ids converted for display, chip positions mapped to
 * grid cells and labels, chip-map and defect-list grids built and widened, and the statements that
 * read a lot's header, part, history, status, good quantity and steps. Each statement function
 * runs its query on the given session and turns an empty result into found = false, "" or nullopt,
 * while a NULL where a number is required throws DbError 94. The map builder and FitChipColumns
 * share one default column width, so fitting only ever widens. The two lock functions hold their
 * rows only while the caller's transaction stays open.
 */
#include "shopfloor/common/Lots.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QTableView>
#include <algorithm>

#include "platform/DbError.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"

using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::pixelsToTwips;

namespace shopfloor::common {

namespace {

// A NULL where the screens need a number: the part or history row is broken.
[[noreturn]] void invalidNull() { throw db::DbError(94, QStringLiteral("Invalid use of Null")); }

// Reads a required integer field by name; a NULL throws instead of letting toInt turn it into 0,
// which would give, for example, a map with no columns.
int wholeNumber(const db::Recordset& rs, const char* field) {
    if (rs.isNull(QLatin1String(field))) invalidNull();
    return rs.value(QLatin1String(field)).toInt();
}

}  // namespace

// Exact, case-sensitive match on the two fixed ids only: "00000" gives "INCOMING", while "zzzzz"
// or "HOLD" come back as they are.
QString processShown(const QString& procId) {
    if (procId == QLatin1String(kIncomingProc)) return QString::fromLatin1(kIncomingText);
    if (procId == QLatin1String(kCompleteProc)) return QString::fromLatin1(kCompleteText);
    return procId;
}

// Only "INCOMING" is mapped back, so "Complete" stays "Complete" rather than becoming 'ZZZZZ'.
QString processStored(const QString& shown) {
    if (shown == QLatin1String(kIncomingText)) return QString::fromLatin1(kIncomingProc);
    return shown;
}

// ---- chip positions ----

ChipCell chipCell(int mapId, int panelCols) {
    // A map_id or column count below 1 gives {0, 0}, a cell in the fixed label row and column
    // rather than in the chip area.
    if (mapId < 1 || panelCols < 1) return {};
    // With panelCols 4, map_id 6 gives row 5 / 4 + 1 = 2 and column 5 % 4 + 1 = 2; map_id 4 gives
    // row 1, column 4.
    return {(mapId - 1) / panelCols + 1, (mapId - 1) % panelCols + 1};
}

// The inverse of chipCell with no range check: row 2, column 2 and 4 columns give 1 * 4 + 2 = 6.
int chipMapId(int gridRow, int gridCol, int panelCols) { return (gridRow - 1) * panelCols + gridCol; }

// With 5 panel rows, grid row 1 is labelled 5 and grid row 5 is labelled 1.
int chipRowLabel(int gridRow, int panelRows) { return panelRows + 1 - gridRow; }

QString chipColumnLetters(int j) {
    // Turns 1 into A and 26 into Z.
    auto letter = [](int n) { return QChar(QLatin1Char(char('A' + n - 1))); };
    if (j < 1) return {};
    if (j <= 26) return QString(letter(j));
    // Two letters cover 27 to 702. A multiple of 26 borrows one from the first letter: 27 gives
    // "AA", 52 gives 52 % 26 == 0, so first 1 and second 26, "AZ", and 53 gives "BA".
    const int first = (j % 26 == 0) ? j / 26 - 1 : j / 26;
    const int second = (j % 26 == 0) ? 26 : j % 26;
    return QString(letter(first)) + letter(second);
}

// ---- chip-map grids ----

namespace {
// The width in twips that every chip column is built with and that FitChipColumns never goes
// below.
constexpr int kChipColumnWidth = 1400;
}

// The size is set while no row or column is fixed, and only then are row 0 and column 0 made fixed
// to hold the column letters and row labels.
void BuildPanelMapGrid(FlexGrid* grid, int maxChips, int panelRows, int panelCols) {
    // maxChips only decides whether a map is built; the grid's size comes from panelRows and
    // panelCols alone.
    if (!grid || maxChips <= 0) return;
    FormatFlexGrid(grid, true);
    grid->clear();
    grid->setFixedRows(0);
    grid->setFixedCols(0);
    grid->setRows(panelRows + 1);
    grid->setCols(panelCols + 1);
    grid->setRowHeightMin(350);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->view()->setSelectionBehavior(QAbstractItemView::SelectItems);

    // Column 0 holds the row labels, so it gets its own narrower width.
    grid->setColWidth(0, 500);
    grid->setColAlignment(0, Qt::AlignCenter);
    for (int i = 1; i <= panelRows; ++i) grid->setTextMatrix(i, 0, QString::number(chipRowLabel(i, panelRows)));
    for (int j = 1; j <= panelCols; ++j) {
        grid->setTextMatrix(0, j, chipColumnLetters(j));
        grid->setColWidth(j, kChipColumnWidth);
        grid->setColAlignment(j, Qt::AlignCenter);
    }
    // Gives every chip cell its starting look, the same as when a shown map is emptied between
    // panels.
    ClearPanelMap(grid);
}

void ClearPanelMap(FlexGrid* grid) {
    if (!grid) return;
    // Starting at the fixed counts leaves the label row and column untouched.
    for (int r = grid->fixedRows(); r < grid->rows(); ++r) {
        for (int c = grid->fixedCols(); c < grid->cols(); ++c) {
            grid->setTextMatrix(r, c, QString());
            grid->setCellBackColor(r, c, grid->backColor());
            grid->setCellForeColor(r, c, Qt::black);
            grid->setCellFontBold(r, c, true);
        }
    }
}

// Measures the widest non-empty chip text in pixels with each cell's own font, so bold text is
// measured as it is drawn.
void FitChipColumns(FlexGrid* grid) {
    if (!grid) return;
    int widest = 0;
    for (int r = grid->fixedRows(); r < grid->rows(); ++r)
        for (int c = grid->fixedCols(); c < grid->cols(); ++c) {
            const QString text = grid->textMatrix(r, c);
            if (!text.isEmpty()) widest = std::max(widest, QFontMetrics(grid->cellFont(r, c)).horizontalAdvance(text));
        }
    // Room for the cell's margins and grid line on both sides.
    const int twips = std::max(kChipColumnWidth, pixelsToTwips(widest + 12));
    // Every chip column gets the same width and is only ever raised. For example, a widest text of
    // 120 px is converted with its 12 px margin; if that comes out below 1400 twips the columns
    // stay at 1400, and a column that is already wider is left alone.
    for (int c = grid->fixedCols(); c < grid->cols(); ++c)
        if (grid->colWidth(c) < twips) grid->setColWidth(c, twips);
}

void BuildDefectListGrid(FlexGrid* grid) {
    if (!grid) return;
    FormatFlexGrid(grid, true);
    grid->clear();
    grid->setFixedCols(0);
    // Only the header row exists after the build; data rows are added by the screen that fills the
    // list.
    grid->setRows(1);
    grid->setFixedRows(1);
    grid->setCols(5);
    // Merging is limited to the columns switched on next, so Defect Qty never merges.
    grid->setMergeCells(FlexGrid::MergeMode::RestrictColumns);
    for (int c = 1; c <= 3; ++c) grid->setMergeCol(c, true);
    struct Column {
        const char* header = nullptr;
        int width = 0;
        Qt::Alignment align;
    };
    // Column 0 has an empty header and a width of 0, which hides it.
    static const Column columns[] = {{"", 0, Qt::AlignLeft | Qt::AlignVCenter},
                                     {"Panel No", 2300, Qt::AlignLeft | Qt::AlignVCenter},
                                     {"Process", 1600, Qt::AlignLeft | Qt::AlignVCenter},
                                     {"Defect Code", 1600, Qt::AlignLeft | Qt::AlignVCenter},
                                     {"Defect Qty", 1600, Qt::AlignCenter}};
    for (int c = 0; c < 5; ++c) {
        grid->setTextMatrix(0, c, QString::fromLatin1(columns[c].header));
        grid->setColWidth(c, columns[c].width);
        grid->setColAlignment(c, columns[c].align);
    }
}

// ---- statements ----

LotHeader lotHeader(const db::Session& s, const QString& lotNo) {
    // DISTINCT folds the panels' rows into one when they agree; only the first row is read when
    // they differ.
    const db::Recordset rs = s.query(QStringLiteral("SELECT DISTINCT master_lot, sub_item "
                                                    "  FROM lot_master "
                                                    " WHERE lot_no = ?"),
                                     {lotNo});
    LotHeader h;
    if (rs.isEmpty()) return h;
    h.found = true;
    h.masterLot = rs.text(0);
    h.subItem = rs.text(1);
    return h;
}

LotPart lotPart(const db::Session& s, const QString& lotNo) {
    // The nested subqueries lead from the lot to its panel_no values, then to their ltcc_pn, then
    // to ltcc_master; if the panels name several parts, only the first row returned is used.
    const db::Recordset rs =
        s.query(QStringLiteral("SELECT max_chips, ltcc_pn, panel_rows, panel_cols, action1, action2 "
                               "  FROM ltcc_master "
                               " WHERE ltcc_pn IN (SELECT DISTINCT ltcc_pn "
                               "                     FROM prod_master "
                               "                    WHERE panel_no IN (SELECT panel_no "
                               "                                         FROM lot_master "
                               "                                        WHERE lot_no = ?))"),
                {lotNo});
    LotPart p;
    if (rs.isEmpty()) return p;
    // The three sizes go through wholeNumber, so a NULL chip count or map size throws, while part
    // number and action codes are read as text.
    p.maxChips = wholeNumber(rs, "max_chips");
    p.panelRows = wholeNumber(rs, "panel_rows");
    p.panelCols = wholeNumber(rs, "panel_cols");
    p.partNo = rs.text(QStringLiteral("ltcc_pn"));
    // For example, action1 "N" and action2 "N" make "NN", which hasChipMap reads as a part without
    // a chip map.
    p.actionCode = rs.text(QStringLiteral("action1")) + rs.text(QStringLiteral("action2"));
    p.found = true;
    return p;
}

db::Recordset lotHistory(const db::Session& s, const QString& lotNo) {
    // lotNo is bound twice, once for the defect subquery and once for the wip_info filter. The
    // subquery totals defect_qty per proc_id over all the lot's panels, so when a process appears
    // in several history rows, each of those rows shows the same total.
    return s.query(QStringLiteral("SELECT a.proc_seq, a.ltcc_pn, "
                                  "       CASE a.proc_id WHEN '00000' THEN 'INCOMING' ELSE a.proc_id END AS proc_id, "
                                  "       a.in_time, a.in_qty, a.out_time, a.out_qty, b.user_name, d.cnt, "
                                  "       c.status_desc, a.mc_id, a.status "
                                  "  FROM wip_info a "
                                  "  LEFT JOIN user_list b ON a.operator_id = b.user_id "
                                  "  JOIN status_list c ON a.status = c.status "
                                  "  LEFT JOIN (SELECT proc_id, SUM(defect_qty) AS cnt "
                                  "               FROM panel_info "
                                  "              WHERE panel_no IN (SELECT panel_no FROM lot_master WHERE lot_no = ?) "
                                  "                AND defect_id IS NOT NULL "
                                  "              GROUP BY proc_id) d ON a.proc_id = d.proc_id "
                                  " WHERE a.lot_no = ? "
                                  " ORDER BY a.proc_seq"),
                   {lotNo, lotNo});
}

QString historyDefectQty(const QVariant& cnt, const QVariant& inQty, const QVariant& outQty) {
    // A recorded count wins even when it is 0. With cnt NULL, in 100 and out 97 give "3"; in 100
    // and out 100 give ""; in 10 and out 12 give "-2".
    if (!cnt.isNull() && cnt.isValid()) return cnt.toString();
    if (inQty.isNull() || !inQty.isValid() || outQty.isNull() || !outQty.isValid()) return {};
    const qint64 diff = inQty.toLongLong() - outQty.toLongLong();
    return diff == 0 ? QString() : QString::number(diff);
}

QString lotStatus(const db::Session& s, const QString& lotNo, const QString& masterLot) {
    // A lot may have no master lot: then its status is read by the lot alone.
    const db::Recordset rs = masterLot.isEmpty() ? s.query(QStringLiteral("SELECT status "
                                                                          "  FROM lot_master "
                                                                          " WHERE lot_no = ?"),
                                                           {lotNo})
                                                 : s.query(QStringLiteral("SELECT status "
                                                                          "  FROM lot_master "
                                                                          " WHERE lot_no = ? "
                                                                          "   AND master_lot = ?"),
                                                           {lotNo, masterLot});
    // The first row's status; "" when the lot has no row, or no row with that master lot.
    return rs.isEmpty() ? QString() : rs.text(0);
}

std::optional<QString> processType(const db::Session& s, const QString& procId) {
    const db::Recordset rs = s.query(QStringLiteral("SELECT proc_type "
                                                    "  FROM proc_list "
                                                    " WHERE proc_id = ?"),
                                     {procId});
    // An unknown process gives nullopt, which stays distinct from a process whose proc_type is
    // empty.
    if (rs.isEmpty()) return std::nullopt;
    return rs.text(0);
}

bool isSerialStep(const db::Session& s, const QString& procId) {
    // An unknown process counts as not a serial step; the comparison with "SN" is exact.
    const auto type = processType(s, procId);
    return type && *type == QLatin1String("SN");
}

std::optional<qint64> goodQuantity(const db::Session& s, const QString& lotNo, const QString& actionCode) {
    if (hasChipMap(actionCode)) {
        // Counts the defect-free chip rows per panel and adds them up: panels with 3 and 5 good
        // chips give 8. A panel whose chips are all rejected has no group at all.
        const db::Recordset rs =
            s.query(QStringLiteral("SELECT panel_no, count(*) AS cnt "
                                   "  FROM panel_info "
                                   " WHERE defect_id IS NULL "
                                   "   AND panel_no IN (SELECT panel_no FROM lot_master WHERE lot_no = ?) "
                                   " GROUP BY panel_no "
                                   " ORDER BY panel_no"),
                    {lotNo});
        if (rs.isEmpty()) {
            // Every chip rejected is a good quantity of 0; no chip rows at all is not.
            const qint64 chips =
                s.scalar(QStringLiteral("SELECT count(*) "
                                        "  FROM panel_info "
                                        " WHERE panel_no IN (SELECT panel_no FROM lot_master WHERE lot_no = ?)"),
                         {lotNo})
                    .toLongLong();
            if (chips == 0) return std::nullopt;
            return 0;
        }
        qint64 sum = 0;
        for (int i = 0; i < rs.RecordCount(); ++i) sum += rs.at(i, 1).toLongLong();
        return sum;
    }
    // Parts without a chip map: the good quantity is the incoming quantity less the recorded
    // defects.
    qint64 qty = 0;
    const db::Recordset incoming = s.query(QStringLiteral("SELECT in_qty "
                                                          "  FROM wip_info "
                                                          " WHERE lot_no = ? "
                                                          "   AND proc_id = '00000'"),
                                           {lotNo});
    if (!incoming.isEmpty()) {
        // An incoming row with a NULL in_qty throws; no incoming row at all leaves qty at 0.
        if (incoming.isNull(0)) invalidNull();
        qty = incoming.value(0).toLongLong();
    }
    const QVariant defects =
        s.scalar(QStringLiteral("SELECT SUM(defect_qty) "
                                "  FROM panel_info "
                                " WHERE panel_no IN (SELECT panel_no FROM lot_master WHERE lot_no = ?)"),
                 {lotNo});
    // SUM over no rows is NULL and counts as 0: in_qty 100 and 7 recorded defects give 93.
    return qty - (defects.isNull() ? 0 : defects.toLongLong());
}

db::Recordset machinesOfProcess(const db::Session& s, const QString& procId) {
    // DISTINCT drops duplicate equip_list rows, and the LEFT JOIN keeps a machine whose operator
    // has no user_list row.
    return s.query(QStringLiteral("SELECT DISTINCT a.mc_id, a.operator AS user_id, b.user_name, a.gw21_ip "
                                  "  FROM equip_list a "
                                  "  LEFT JOIN user_list b ON a.operator = b.user_id "
                                  " WHERE a.proc_id = ? "
                                  " ORDER BY a.mc_id, b.user_name"),
                   {procId});
}

StepRow latestInProcessStep(const db::Session& s, const QString& lotNo) {
    const db::Recordset rs = s.query(QStringLiteral("SELECT proc_seq, proc_id "
                                                    "  FROM wip_info "
                                                    " WHERE lot_no = ? "
                                                    "   AND status = 'LP' "
                                                    " ORDER BY proc_seq DESC"),
                                     {lotNo});
    StepRow r;
    // Only the first row is read, which is the 'LP' row with the highest proc_seq.
    if (rs.isEmpty()) return r;
    r.found = true;
    r.seq = rs.value(0).toLongLong();
    r.procId = rs.text(1);
    return r;
}

LastStep lastShownStep(const db::Session& s, const QString& lotNo) {
    // Joins status_list the same way lotHistory does, so the row found is the last row the history
    // grid shows; open means its out_time is NULL.
    const db::Recordset rs = s.query(QStringLiteral("SELECT a.proc_seq, a.proc_id, a.out_time "
                                                    "  FROM wip_info a "
                                                    "  JOIN status_list c ON a.status = c.status "
                                                    " WHERE a.lot_no = ? "
                                                    " ORDER BY a.proc_seq DESC"),
                                     {lotNo});
    LastStep r;
    if (rs.isEmpty()) return r;
    r.found = true;
    r.seq = rs.value(0).toLongLong();
    r.procId = rs.text(1);
    r.open = rs.isNull(2);
    return r;
}

// ---- many workstations ----

void lockLot(const db::Session& s, const QString& lotNo) {
    // The dialect wraps the select in its row-locking form and the result is discarded, because
    // only the lock matters. A lot without lot_master rows locks nothing here.
    s.query(s.dialect().lockRows(QStringLiteral("SELECT lot_no, status FROM lot_master WHERE lot_no = ?")), {lotNo});
}

bool lockNumberSeries(const db::Session& s) {
    // The result's emptiness is the answer: no row means no lock was taken.
    return !s.query(s.dialect().lockRows(QStringLiteral("SELECT proc_id FROM proc_list WHERE proc_id = '00000'")))
                .isEmpty();
}

QString numberSeriesRowMissingText() {
    return QStringLiteral(
        "Nothing was saved: the process 00000 (INCOMING, the incoming step of every lot) is missing from the "
        "process list (proc_list) of this database. Saves of new serial numbers, material ids and packing lot "
        "numbers take turns on its row, so that two workstations never store one number twice; without it none "
        "of them can be saved. Add it again in Shop Floor > Master Data > Process List: Process ID 00000, "
        "description INCOMING; then save again.");
}

bool isKeyCollision(const platform::NumberedError& e) {
    // Each engine's own words for it; other failures (a lock, a NULL, a check) are not.
    static const char* const kWords[] = {
        "UNIQUE constraint failed",                        // SQLite
        "duplicate key value violates unique constraint",  // PostgreSQL
        "ORA-00001",                                       // Oracle
        "Violation of PRIMARY KEY constraint",             // SQL Server
        "Violation of UNIQUE KEY constraint",
        "Cannot insert duplicate key row",
    };
    // Matching is a case-insensitive substring search of the error's description. A wording
    // outside the list returns false, so that failure is handled like any other error; the last
    // two entries are further SQL Server wordings.
    const QString text = e.description();
    for (const char* w : kWords)
        if (text.contains(QLatin1String(w), Qt::CaseInsensitive)) return true;
    return false;
}

}  // namespace shopfloor::common
