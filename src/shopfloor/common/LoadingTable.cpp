/*
 * Builds the loading analysis in two passes: loadingLayout merges the ticked parts' routes into
 * one row sequence and marks which cells lie on each route, then withLoadingLots sums the lots'
 * input quantities into those cells and computes each part's total. loadingChartLabels and the
 * table's accessors only read the result; totals count only once withLoadingLots has set counted.
 */
#include "shopfloor/common/LoadingTable.h"

#include <QHash>
#include <QSet>
#include <limits>

#include "platform/DbError.h"
#include "shopfloor/common/Reports.h"

namespace shopfloor::common {

// Linear search for the first row; later parts never add a process already listed, so a duplicate
// can come only from the first part's route.
int LoadingTable::stepOf(const QString& process) const {
    for (int s = 0; s < steps.size(); ++s)
        if (steps[s].process == process) return s;
    return -1;
}

QString LoadingTable::text(int step, int part) const {
    // Out-of-range indices give an empty text, the same as an on-route cell without lots.
    if (step < 0 || step >= cells.size() || part < 0 || part >= cells[step].size()) return {};
    const Cell& c = cells[step][part];
    if (!c.onRoute) return QStringLiteral("--");
    return c.qty ? QString::number(*c.qty) : QString();
}

LoadingTable loadingLayout(const QVector<LoadingRoute>& routes) {
    LoadingTable t;
    t.steps.append({QStringLiteral("INCOMING"), QStringLiteral("Lot Incoming")});
    for (int p = 0; p < routes.size(); ++p) {
        const LoadingRoute& route = routes[p];
        t.parts << route.part;
        if (p == 0) {
            for (const LoadingStep& s : route.steps) t.steps.append(s);
            continue;
        }
        // Example: rows INCOMING, X, Y and a route X, Z, Y, W: X is found (position 1), Z is
        // inserted at 2, Y is found at 3, W is inserted at 4, giving INCOMING, X, Z, Y, W.
        int at = 0;  // the position: the incoming row
        for (const LoadingStep& s : route.steps) {
            int found = -1;
            for (int r = 0; r < t.steps.size(); ++r)
                if (t.steps[r].process == s.process) {
                    found = r;
                    break;
                }
            if (found >= 0) {
                // A found row may lie above the previous position, so the next new process is
                // inserted below that earlier row.
                at = found;
            } else {
                t.steps.insert(at + 1, s);
                ++at;
            }
        }
    }
    // A cell is on its part's route when the route holds the row's process.
    t.cells.resize(t.steps.size());
    // Each part's own process set decides its cells; the incoming row (r == 0) is on every route.
    QVector<QSet<QString>> held(routes.size());
    for (int p = 0; p < routes.size(); ++p)
        for (const LoadingStep& s : routes[p].steps) held[p].insert(s.process);
    for (int r = 0; r < t.steps.size(); ++r) {
        t.cells[r].resize(routes.size());
        for (int p = 0; p < routes.size(); ++p) t.cells[r][p].onRoute = r == 0 || held[p].contains(t.steps[r].process);
    }
    // Totals start at zero with counted false, so totalText reads "0" until lots are added.
    t.totals.fill(0, routes.size());
    return t;
}

LoadingTable withLoadingLots(LoadingTable t, const QVector<LoadingLot>& lots) {
    QHash<QString, int> partCol, stepRow;
    // Filling from the last index back lets the first occurrence win, so a duplicate part or
    // process maps to its first column or row.
    for (int p = int(t.parts.size()) - 1; p >= 0; --p) partCol.insert(t.parts[p], p);
    for (int r = int(t.steps.size()) - 1; r >= 0; --r) stepRow.insert(t.steps[r].process, r);
    for (const LoadingLot& lot : lots) {
        const auto col = partCol.constFind(lot.part);
        const auto row = stepRow.constFind(lot.process);
        if (col == partCol.cend() || row == stepRow.cend()) continue;
        LoadingTable::Cell& c = t.cells[row.value()][col.value()];
        if (!c.onRoute) continue;
        // A cell's first lot turns its empty quantity into a number, so an on-route cell whose
        // lots sum to 0 shows "0", not an empty text.
        c.qty = checked32(c.qty.value_or(0) + lot.inQty);
    }
    // Totals are recomputed from the cells, counting only quantities above 0, so a negative sum
    // lowers no total.
    t.totals.fill(0, t.parts.size());
    t.counted = true;
    for (int p = 0; p < t.parts.size(); ++p)
        for (int r = 0; r < t.steps.size(); ++r) {
            const std::optional<qint64>& q = t.cells[r][p].qty;
            if (q && *q > 0) t.totals[p] = checked32(t.totals[p] + *q);
        }
    return t;
}

QStringList loadingChartLabels(const LoadingTable& table) {
    QStringList labels;
    for (int p = 0; p < table.parts.size(); ++p) {
        // Once lots are in, a positive total suffices; before that, or with a zero total, any
        // positive cell does.
        bool positive = table.counted && table.totals.value(p) > 0;
        for (int s = 0; s < table.cells.size() && !positive; ++s) {
            const auto& row = table.cells[s];
            positive = p < row.size() && row[p].qty && *row[p].qty > 0;
        }
        if (positive) labels << table.parts[p];
    }
    return labels;
}

}  // namespace shopfloor::common
