#include "shopfloor/common/YieldTable.h"

#include <QHash>
#include <QPair>
#include <cmath>

#include "platform/DbError.h"
#include "shopfloor/common/Reports.h"

namespace shopfloor::common {

QString YieldTable::heading(Column c) {
    switch (c) {
    case Column::Input: return QStringLiteral("Input");
    case Column::Output: return QStringLiteral("Output");
    case Column::Defect: return QStringLiteral("Defect");
    case Column::Yield: return QStringLiteral("Yield");
    case Column::Assembly: return QStringLiteral("Assembly");
    }
    return {};
}

int YieldTable::stepOf(const QString& process) const {
    for (int s = 0; s < steps.size(); ++s)
        if (steps[s].process == process) return s;
    return -1;
}

QString YieldTable::text(int step, int block, Column c) const {
    if (block < 0 || block >= blocks.size() || step < 0 || step >= blocks[block].cells.size()) return {};
    const Cell& cell = blocks[block].cells[step];
    if (!cell.counted) return {};
    switch (c) {
    case Column::Input: return QString::number(cell.in);
    case Column::Output: return QString::number(cell.out);
    case Column::Defect: return QString::number(cell.defect);
    case Column::Yield: return cell.hasYield ? yieldText(cell.yield) : QString();
    case Column::Assembly: return yieldText(cell.assembly);
    }
    return {};
}

QString YieldTable::gridText(int row, int col) const {
    if (row < 0 || col < 0 || row >= gridRows() || col >= gridCols()) return {};
    if (col < 2) {
        if (row == 0) return QStringLiteral("Process");
        if (row == 1) return col == 0 ? QStringLiteral("ID") : QStringLiteral("Description");
        const YieldStep& s = steps[row - 2];
        return col == 0 ? s.process : s.description;
    }
    const int block = (col - 2) / kBlockWidth;
    const auto c = Column((col - 2) % kBlockWidth);
    if (row == 0) return blocks[block].head;
    if (row == 1) return heading(c);
    return text(row - 2, block, c);
}

bool YieldTable::shownFraction(int step, int block, Column c, double* value) const {
    if (c != Column::Yield && c != Column::Assembly) return false;
    if (block < 0 || block >= blocks.size() || step < 0 || step >= blocks[block].cells.size()) return false;
    const Cell& cell = blocks[block].cells[step];
    if (!cell.counted || (c == Column::Yield && !cell.hasYield)) return false;
    const double v = c == Column::Yield ? cell.yield : cell.assembly;
    if (v == 1.0) {
        *value = 1.0;
        return true;
    }
    // As the percentage text reads back: its hundredths of a percent over 10,000.
    const qint64 hundredths = percentHundredths(v);
    double shown = double(hundredths) / 100.0 / 100.0;
    if (v < 0 && hundredths > 0) shown = -shown;
    *value = shown;
    return true;
}

YieldResult buildYieldTable(const QVector<YieldStep>& steps, const QVector<YieldMasterLot>& masters,
                            QVector<YieldLotRecord> room) {
    YieldResult result;
    result.records = std::move(room);
    result.records.clear();
    YieldTable& t = result.table;
    t.steps = steps;
    const int stepCount = int(steps.size());
    QHash<QString, int> firstStep;
    for (int s = stepCount - 1; s >= 0; --s) firstStep.insert(steps[s].process, s);
    // Records are at most every row read: one allocation for them all.
    qsizetype rowCount = 0;
    for (const YieldMasterLot& m : masters) rowCount += m.rows.size();
    result.records.reserve(rowCount);

    QVector<QPair<int, int>> keys;  // each row's lot and step
    QVector<int> lotRows;           // per lot and step: its finished rows
    QVector<int> stepRows;          // per step: the finished rows of every lot
    QVector<bool> passed(stepCount);
    for (const YieldMasterLot& m : masters) {
        YieldTable::Block block;
        block.head = m.master;
        block.cells.resize(stepCount);
        QStringList passedSteps;
        const QVector<YieldHistoryRow>& rows = m.rows;
        // Lots by number, the listed ones first, then any other lot the rows name; a
        // process by its first step, -1 off the route.
        QHash<QString, int> lotIds;
        for (const QString& lot : m.lots)
            if (!lotIds.contains(lot)) lotIds.insert(lot, int(lotIds.size()));
        const int listed = int(lotIds.size());
        keys.resize(rows.size());
        const QString* lastProcess = nullptr;
        int lastStep = -1;
        for (int i = 0; i < rows.size(); ++i) {
            const YieldHistoryRow& r = rows[i];
            // The rows come by process: its step is mostly the last row's.
            if (!lastProcess || *lastProcess != r.process) {
                lastProcess = &r.process;
                lastStep = firstStep.value(r.process, -1);
            }
            auto lot = lotIds.constFind(r.lot);
            if (lot == lotIds.cend()) lot = lotIds.insert(r.lot, int(lotIds.size()));
            keys[i] = {lot.value(), lastStep};
        }
        lotRows.fill(0, qsizetype(lotIds.size()) * stepCount);
        stepRows.fill(0, stepCount);
        for (int i = 0; i < rows.size(); ++i) {
            const auto [lot, step] = keys[i];
            if (step < 0) continue;
            ++lotRows[qsizetype(lot) * stepCount + step];
            ++stepRows[step];
        }
        // A step counts when its finished rows are as many as the lots, one for each lot.
        // A lot that went through it twice leaves it empty: counting one passage would
        // hide the other's losses, and both would count pieces twice.
        passed.fill(false);
        if (listed > 0) {
            for (const YieldStep& s : steps) {
                const int first = firstStep.value(s.process);
                bool once = stepRows[first] == listed;
                for (int lot = 0; lot < listed && once; ++lot) once = lotRows[qsizetype(lot) * stepCount + first] == 1;
                if (once) {
                    passedSteps << s.process;
                    passed[first] = true;
                }
            }
        }
        for (int i = 0; i < rows.size(); ++i) {
            const int step = keys[i].second;
            if (step < 0 || !passed[step]) continue;
            const YieldHistoryRow& r = rows[i];
            YieldLotRecord& rec = result.records.emplace_back();
            rec.master = m.master;
            rec.lot = r.lot;
            rec.process = r.process;
            rec.inQty = r.inQty;
            rec.outQty = r.outQty;
            rec.defectQty = qint32(checked32(qint64(r.inQty) - r.outQty));
            rec.inAt = r.inAt;
            rec.outAt = r.outAt;
            YieldTable::Cell& cell = block.cells[step];
            cell.in = checked32(cell.in + rec.inQty);
            cell.out = checked32(cell.out + rec.outQty);
            cell.defect = checked32(cell.defect + rec.defectQty);
            cell.counted = true;
        }
        result.passed.append(passedSteps);
        t.blocks.append(block);
    }

    // TOTAL: the master lots' quantities summed; its Defect is Input less Output.
    if (masters.size() > 1) {
        YieldTable::Block total;
        total.head = QStringLiteral("TOTAL");
        total.total = true;
        total.cells.resize(stepCount);
        for (int s = 0; s < stepCount; ++s) {
            YieldTable::Cell& sum = total.cells[s];
            for (const YieldTable::Block& b : t.blocks) {
                const YieldTable::Cell& c = b.cells[s];
                if (!c.counted) continue;
                sum.in = checked32(sum.in + c.in);
                sum.out = checked32(sum.out + c.out);
                sum.counted = true;
            }
            sum.defect = checked32(sum.in - sum.out);
        }
        t.blocks.append(total);
    }

    // Yield and Assembly. A step without input shows no yield but passes the Assembly
    // above it on; a step without numbers restarts the cumulative product.
    for (YieldTable::Block& b : t.blocks) {
        bool chained = false;  // the step above has an Assembly
        double above = 0;
        for (int s = 0; s < stepCount; ++s) {
            YieldTable::Cell& c = b.cells[s];
            if (!c.counted) {
                chained = false;
                continue;
            }
            const bool fromAbove = s > 0 && chained;
            if (c.in > 0) {
                c.hasYield = true;
                c.yield = double(c.out) / double(c.in);
                c.assembly = fromAbove ? c.yield * above : c.yield;
            } else {
                c.assembly = fromAbove ? above : 1.0;
            }
            above = c.assembly;
            chained = true;
        }
    }
    return result;
}

QString yieldText(double value) {
    if (value == 1.0) return QStringLiteral("100%");
    // Rounded on the decimal value (its 15 significant digits), halves up: 0.07125 is
    // 7.13%, though its binary value lies just below 0.07125.
    const qint64 hundredths = percentHundredths(value);
    const qint64 whole = hundredths / 100;
    QString decimals = QStringLiteral("%1").arg(int(hundredths % 100), 2, 10, QLatin1Char('0'));
    while (decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
    QString text = (whole == 0 ? QString() : QString::number(whole)) + QLatin1Char('.') + decimals + QLatin1Char('%');
    if (value < 0 && hundredths > 0) text.prepend(QLatin1Char('-'));
    return text;
}

qint64 percentHundredths(double value) {
    const double magnitude = std::fabs(value);
    if (!std::isfinite(magnitude) || magnitude >= 1e12) return qint64(std::llround(magnitude * 10000.0));
    if (magnitude == 0) return 0;
    // d.dddddddddddddde±x: fifteen significant digits D, so value = D * 10^(x - 14), and
    // the hundredths of a percent are value * 10^4 = D * 10^(x - 10).
    const QString e = QString::number(magnitude, 'e', 14);
    const int at = int(e.indexOf(QLatin1Char('e')));
    const qint64 digits = QString(e.left(at)).remove(QLatin1Char('.')).toLongLong();
    const int shift = e.mid(at + 1).toInt() - 10;
    if (shift >= 0) {
        qint64 v = digits;
        for (int k = 0; k < shift; ++k) v *= 10;
        return v;
    }
    if (shift < -16) return 0;
    qint64 scale = 1;
    for (int k = 0; k < -shift; ++k) scale *= 10;
    return digits / scale + ((digits % scale) * 2 >= scale ? 1 : 0);
}

}  // namespace shopfloor::common
