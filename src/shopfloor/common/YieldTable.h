#pragma once
// The process yield report as a value: for the ticked master lots of one part, per step
// of the part's route (the incoming step first) the Input, Output, Defect, Yield and
// cumulative yield (Assembly) of each master lot, a TOTAL block over them when there
// are several, and the lot rows behind the numbers. Built from the rows the report
// reads, without a window; the window, its chart labels and its export read it.

#include <QString>
#include <QStringList>
#include <QVector>
#include <limits>

namespace shopfloor::common {

// A step as the report lists it: the incoming step reads "INCOMING", "Lot Incoming".
struct YieldStep {
    QString process;
    QString description;
};

// A finished history row of one of a master lot's lots, as the report reads it.
struct YieldHistoryRow {
    static constexpr qint64 kNoTime = std::numeric_limits<qint64>::min();
    QString lot;
    QString process;  // proc_id, "INCOMING" for the incoming step
    qint32 inQty = 0, outQty = 0;
    // Wall-clock seconds from the reader's fixed origin, kNoTime when none; the reader
    // writes them out as the times shown.
    qint64 inAt = kNoTime, outAt = kNoTime;
};

// A ticked master lot: the lots listed for it in the period, and their finished rows in
// the order read (by process, then lot).
struct YieldMasterLot {
    QString master;
    QStringList lots;
    QVector<YieldHistoryRow> rows;
};

// A history row counted in the table.
struct YieldLotRecord {
    QString master;
    QString lot;
    QString process;  // "INCOMING" for the incoming step
    qint32 inQty = 0, outQty = 0, defectQty = 0;
    qint64 inAt = YieldHistoryRow::kNoTime, outAt = YieldHistoryRow::kNoTime;  // the row's
};

class YieldTable {
public:
    // The five columns of a block, left to right.
    enum class Column { Input, Output, Defect, Yield, Assembly };
    static constexpr int kBlockWidth = 5;
    static QString heading(Column c);

    // One block's numbers at one step.
    struct Cell {
        bool counted = false;  // every lot finished the step: the cells are filled
        qint64 in = 0, out = 0, defect = 0;
        bool hasYield = false;  // an Input above 0
        double yield = 0;
        double assembly = 0;
    };
    struct Block {
        QString head;  // the master lot, or "TOTAL"
        bool total = false;
        QVector<Cell> cells;  // one per step
    };

    QVector<YieldStep> steps;
    QVector<Block> blocks;  // the master lots in tick order, then TOTAL when more than one

    int stepOf(const QString& process) const;  // first step of the process, -1: none
    // A cell as the report shows it: a whole number, a percentage ("95.33%"), or empty.
    QString text(int step, int block, Column c) const;
    // What a cell shows, in the grid's rows and columns: two heading rows ("Process",
    // "ID" / the master lot and the column's name) and two key columns (process id,
    // description) before the blocks of five.
    int gridRows() const { return int(steps.size()) + 2; }
    int gridCols() const { return int(blocks.size()) * kBlockWidth + 2; }
    QString gridText(int row, int col) const;
    // A percentage cell as a number, rounded as shown (0.9533 for "95.33%"); false for an
    // empty cell.
    bool shownFraction(int step, int block, Column c, double* value) const;
};

struct YieldResult {
    YieldTable table;
    // The rows counted, master lot by master lot, each in the order read.
    QVector<YieldLotRecord> records;
    // Per master lot, the steps every one of its lots finished once (a step the route
    // holds twice, twice).
    QVector<QStringList> passed;
};

// The table of the ticked master lots over the steps. A step counts for a master lot when
// its finished rows there are exactly as many as its lots, one for each lot: a step that
// a lot has not finished yet, or went through more than once, stays empty. A step with
// an Input of 0 shows no Yield and passes the Assembly above it on; a step without
// numbers restarts the cumulative product. Sums are 32-bit: beyond it the "Overflow"
// error (db::DbError 6).
// The records take the room of `room` (its rows are dropped): a window that passes its
// last records in allocates nothing for them again.
YieldResult buildYieldTable(const QVector<YieldStep>& steps, const QVector<YieldMasterLot>& masters,
                            QVector<YieldLotRecord> room = {});

// "100%" for exactly 1, else the value as "#.##%" renders it (95.33%, 95.%, .4%, .%).
QString yieldText(double value);
// The value as hundredths of a percent, rounded half up on its decimal digits.
qint64 percentHundredths(double value);

}  // namespace shopfloor::common
