#pragma once
// The process output report's table as a value: one row per process and part number (the
// ticked parts' routes merged), one column per production day of the period, each cell
// the summed out quantity of the part's move-outs from that process within that day, and
// a total per row. It is tallied from the move-outs as they are read; what it counted is
// kept compactly (a lot's text once, then per move-out its lot, time and quantity), so
// the pop-up and the export list exactly the move-outs behind a cell without reading
// them again, and a year of them stays within a few tens of megabytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace shopfloor::common {

// A row: a process ("INCOMING" for the incoming step), its description and a part number.
struct OutputRow {
    QString process;
    QString description;
    QString part;
    bool operator==(const OutputRow&) const = default;
};

// One move-out as the report reads it: the process as stored ("00000" for the incoming
// step), the move-out time on the wall clock, the out quantity (NULL read as 0) and the lot.
struct MoveOut {
    QString part;
    QString procId;
    QDate date;
    QTime time;
    qint32 qty = 0;
    QString lot;
};

// A counted move-out as the pop-up and the export list it.
struct OutputRecord {
    QString process;  // as shown: "INCOMING" for the incoming step
    QString part;
    QString lot;
    QDate date;  // the move-out time on the wall clock, to the second
    QTime time;
    qint32 qty = 0;
    int day = -1;  // its production day among the table's; -1 outside them
};

// What a tally counted, kept per process (as shown) and part.
class OutputRecords;

// A part's route as the report reads it: its steps' process ids and descriptions, in
// route order.
struct PartRoute {
    QString part;
    QVector<QPair<QString, QString>> steps;
};
// What the table is laid out on before a move-out is read.
struct OutputLayout {
    QVector<OutputRow> rows;  // the merged route, "INCOMING" first; within a process the parts in tick order
    QStringList processes;    // the process filter's entries after "<ALL>", in route order
    // The period's start: every production day starts at this time of day.
    QDate fromDate;
    QTime fromTime;
    int days = 0;
};

struct OutputTable {
    QStringList dayHeads;  // "MM/dd/yyyy" of each production day
    QVector<OutputRow> rows;
    QStringList processes;
    // rows x days: the summed out quantity, none where nothing moved out.
    QVector<std::optional<qint32>> cells;
    QVector<qint32> totals;  // per row, the sum of its day cells above 0
    qint64 moveOuts = 0;     // every move-out read, also one that counts in no cell

    int dayCount() const { return int(dayHeads.size()); }
    std::optional<qint32> cell(int row, int day) const { return cells[qsizetype(row) * dayHeads.size() + day]; }
    // As the grid shows them: a day cell empty or its number, a total always a number.
    QString cellText(int row, int day) const;
    QString totalText(int row) const { return QString::number(totals[row]); }
    // A day cell of the row holds a quantity above 0 (what a chart label needs).
    bool hasOutput(int row) const;
    // The first row of the process and part; -1 when none.
    int rowOf(const QString& process, const QString& part) const;
    // The production day whose heading is the text; -1 when none.
    int dayOf(const QString& head) const { return int(dayHeads.indexOf(head)); }

    // The move-outs the tally counted for the row's process and part (a process twice in
    // a route lists the same ones in both its rows), of one production day or of all
    // (day -1), in order of move-out time and lot number.
    void recordsOf(int row, int day, const std::function<void(const OutputRecord&)>& each) const;
    // How many of them there are, of all days.
    qint64 recordCount(int row) const;

    // Shared with the tally that counted them.
    std::shared_ptr<const OutputRecords> records;
};

// The layout of the ticked parts' routes (in tick order) merged into one sequence of
// processes, "INCOMING" first: the first route as it is, each further route's steps found
// where the sequence holds them (the first such row, even above the step before) or, when
// new, put right after the row of the route's step before. A process row gets a row for
// every part whose route holds it, in tick order; the process list names every process
// row, in order.
OutputLayout outputLayout(const QVector<PartRoute>& routes, const QDate& fromDate, const QTime& fromTime, int days);

// The move-out's process as the report shows it: "INCOMING" for the incoming step.
QString outputProcess(const QString& procId);
// The production day of a wall-clock time: its index from 0 among the layout's days, -1
// when the time lies outside them.
int outputDay(const OutputLayout& layout, const QDate& date, const QTime& time);

// Tallies move-outs as they are read, one part's after another's.
class OutputTally {
public:
    explicit OutputTally(OutputLayout layout);

    // The move-outs added next are of this part.
    void beginPart(const QString& part);
    // One move-out of the current part; its process id as stored and its lot, in UTF-8.
    // A sum beyond the 32-bit range throws DbError 6, "Overflow". The move-out is kept for
    // the table's records unless it counts in no row.
    void add(QByteArrayView procId, QByteArrayView lot, const QDate& date, const QTime& time, qint32 qty);
    void add(const MoveOut& m);

    qint64 moveOuts() const { return moveOuts_; }
    // The processes of move-outs that no row of their part holds, each with its part, in
    // the order their rows are added: part after part as they came, each part's by process
    // id. The completion mark "ZZZZZ" is no process and counts nowhere.
    QVector<QPair<QString, QString>> offRoute() const;
    // The table; a process off the route gets its description from `descriptions` (by
    // process id) in a row of its own after the last row of its part. A total beyond the
    // 32-bit range throws DbError 6, "Overflow". The table shares the kept move-outs.
    OutputTable finish(const QHash<QString, QString>& descriptions = {}) const;

private:
    struct Key {
        QByteArray procId;
        int row;   // into rows_, then into the off-route rows; -1: counts nowhere
        int list;  // the kept move-outs of its process and part; -1: none kept
    };
    struct Part {
        QString name;
        std::vector<Key> keys;
    };
    const Key& keyFor(Part& part, QByteArrayView procId);

    OutputLayout layout_;
    QVector<Part> parts_;
    int current_ = -1;
    QVector<QPair<QString, QString>> offRoute_;  // (process, part) as first met
    std::vector<qint64> sums_;                   // (rows + off-route rows) x days
    std::vector<bool> filled_;
    qint64 moveOuts_ = 0;
    std::shared_ptr<OutputRecords> records_;
};

// The table of a list of move-outs.
OutputTable outputTable(const OutputLayout& layout, const QVector<MoveOut>& moveOuts,
                        const QHash<QString, QString>& descriptions = {});

}  // namespace shopfloor::common
