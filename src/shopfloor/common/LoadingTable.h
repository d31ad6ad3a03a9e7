#pragma once
// The process loading analysis as a value: the work in progress of the ticked parts at a
// cut-off, one row per process of their routes merged into one sequence (the incoming
// step first), one column per part, and a TOTAL per part. Built from the routes and the
// lots the analysis reads, without a window; the window and its export read it.

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace shopfloor::common {

// A process row: the incoming step reads "INCOMING", "Lot Incoming".
struct LoadingStep {
    QString process;
    QString description;
};

// A ticked part and its route, in route order.
struct LoadingRoute {
    QString part;
    QVector<LoadingStep> steps;
};

// A lot counted at the cut-off: where its latest step stood then.
struct LoadingLot {
    QString part;     // the part column the lot was read for
    QString process;  // proc_id, "INCOMING" for the incoming step
    QString lot;
    QString inTime;  // "MM/dd/yyyy HH:mm:ss"
    qint32 inQty = 0;
};

class LoadingTable {
public:
    // A part's cell at a process: off its route ("--"), on it with no lot (empty), or
    // the summed input quantity of its lots there.
    struct Cell {
        bool onRoute = true;
        std::optional<qint64> qty;
    };

    QStringList parts;
    QVector<LoadingStep> steps;    // the incoming step first
    QVector<QVector<Cell>> cells;  // [step][part]
    QVector<qint64> totals;        // per part: the sum of its quantities above 0
    bool counted = false;          // the lots are in: the TOTAL row stands

    // Whether any route holds a process (else only the incoming row stands).
    bool hasProcesses() const { return steps.size() > 1; }
    int stepOf(const QString& process) const;  // first row of the process, -1: none
    // A cell as the analysis shows it: "--", "" or the quantity.
    QString text(int step, int part) const;
    QString totalText(int part) const { return QString::number(totals.value(part)); }
};

// The rows and columns of the ticked parts, no lot counted yet. The first part's route
// gives the first rows; each further part walks its route from the incoming row: a
// process already listed becomes its position (even above the last), one not listed is
// inserted directly below the position. A part's cell is "--" where its route lacks the
// row's process.
LoadingTable loadingLayout(const QVector<LoadingRoute>& routes);

// The layout with the lots added in: each lot's input quantity goes to the cell of its
// part and its process (the first row of that process); lots of a part or process
// without a column or row, or whose cell is off the route, are passed over. Sums are
// 32-bit: beyond it the "Overflow" error (db::DbError 6).
LoadingTable withLoadingLots(LoadingTable table, const QVector<LoadingLot>& lots);

// The parts the loading chart draws: those with a quantity above 0 at some process or in
// their TOTAL, in column order.
QStringList loadingChartLabels(const LoadingTable& table);

// A window showing a loading analysis: the chart reads its table, not its grid.
class LoadingSource {
public:
    virtual ~LoadingSource() = default;
    virtual const LoadingTable& loadingTable() const = 0;

protected:
    LoadingSource() = default;
    LoadingSource(const LoadingSource&) = default;
    LoadingSource& operator=(const LoadingSource&) = default;
};

}  // namespace shopfloor::common
