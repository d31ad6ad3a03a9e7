#include "shopfloor/common/OutputTable.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/DbError.h"
#include "shell/shapes/Report.h"
#include "shopfloor/common/Reports.h"

namespace shopfloor::common {

namespace {

const QString kIncoming = QStringLiteral("INCOMING");
const QString kIncomingId = QStringLiteral("00000");
const QByteArray kComplete = QByteArrayLiteral("ZZZZZ");

}  // namespace

QString OutputTable::cellText(int row, int day) const {
    const std::optional<qint32> v = cell(row, day);
    return v ? QString::number(*v) : QString();
}

bool OutputTable::hasOutput(int row) const {
    for (int d = 0; d < dayCount(); ++d) {
        const std::optional<qint32> v = cell(row, d);
        if (v && *v > 0) return true;
    }
    return false;
}

int OutputTable::rowOf(const QString& process, const QString& part) const {
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].process == process && rows[r].part == part) return r;
    return -1;
}

QString outputProcess(const QString& procId) { return procId == kIncomingId ? kIncoming : procId; }

int outputDay(const OutputLayout& layout, const QDate& date, const QTime& time) {
    if (layout.days <= 0 || !date.isValid() || !time.isValid() || !layout.fromDate.isValid()) return -1;
    const qint64 k = shell::periodDayIndex(layout.fromDate, layout.fromTime, date, time);
    return k >= 0 && k < layout.days ? int(k) : -1;
}

OutputLayout outputLayout(const QVector<PartRoute>& routes, const QDate& fromDate, const QTime& fromTime, int days) {
    // The merged sequence: process id and description.
    QVector<QPair<QString, QString>> merged{{kIncoming, QStringLiteral("Lot Incoming")}};
    for (int i = 0; i < routes.size(); ++i) {
        int at = 0;  // the row of the route's step before, the incoming row at first
        for (const auto& step : routes[i].steps) {
            if (i == 0) {
                merged.append(step);
                continue;
            }
            int found = -1;
            for (int r = 0; r < merged.size() && found < 0; ++r)
                if (merged[r].first == step.first) found = r;
            if (found >= 0) {
                at = found;
            } else {
                merged.insert(++at, step);
            }
        }
    }
    OutputLayout l;
    for (int r = 0; r < merged.size(); ++r) {
        for (const PartRoute& route : routes) {
            bool holds = r == 0;
            for (int k = 0; k < route.steps.size() && !holds; ++k) holds = route.steps[k].first == merged[r].first;
            if (holds) l.rows.append(OutputRow{merged[r].first, merged[r].second, route.part});
        }
        l.processes << merged[r].first;
    }
    l.fromDate = fromDate;
    l.fromTime = fromTime;
    l.days = days;
    return l;
}

OutputTally::OutputTally(OutputLayout layout) : layout_(std::move(layout)) {
    const size_t cells = size_t(layout_.rows.size()) * size_t(std::max(0, layout_.days));
    sums_.assign(cells, 0);
    filled_.assign(cells, false);
}

void OutputTally::beginPart(const QString& part) {
    for (int i = 0; i < parts_.size(); ++i) {
        if (parts_[i].name == part) {
            current_ = i;
            return;
        }
    }
    parts_.append({part, {}});
    current_ = int(parts_.size()) - 1;
}

int OutputTally::rowFor(Part& part, QByteArrayView procId) {
    for (const Key& k : part.keys)
        if (k.procId.size() == procId.size() &&
            std::memcmp(k.procId.constData(), procId.data(), size_t(procId.size())) == 0)
            return k.row;
    // A process met for the first time in this part: its first row, else a row of its own.
    const QString process = outputProcess(QString::fromUtf8(procId));
    int row = -1;
    for (int r = 0; r < layout_.rows.size() && row < 0; ++r)
        if (layout_.rows[r].process == process && layout_.rows[r].part == part.name) row = r;
    if (row < 0 && procId != QByteArrayView(kComplete)) {
        row = int(layout_.rows.size() + offRoute_.size());
        offRoute_.append({process, part.name});
        const size_t days = size_t(std::max(0, layout_.days));
        sums_.resize(sums_.size() + days, 0);
        filled_.resize(filled_.size() + days, false);
    }
    part.keys.push_back({procId.toByteArray(), row});
    return row;
}

void OutputTally::add(QByteArrayView procId, const QDate& date, const QTime& time, qint32 qty) {
    if (current_ < 0) beginPart(QString());
    ++moveOuts_;
    const int row = rowFor(parts_[current_], procId);
    const int day = outputDay(layout_, date, time);
    if (row < 0 || day < 0) return;
    const size_t at = size_t(row) * size_t(layout_.days) + size_t(day);
    sums_[at] = checked32(sums_[at] + qty);
    filled_[at] = true;
}

void OutputTally::add(const MoveOut& m) {
    if (current_ < 0 || parts_[current_].name != m.part) beginPart(m.part);
    add(QByteArrayView(m.procId.toUtf8()), m.date, m.time, m.qty);
}

QVector<QPair<QString, QString>> OutputTally::offRoute() const {
    QVector<QPair<QString, QString>> out;
    for (const Part& p : parts_) {
        QVector<QPair<QString, QString>> mine;
        for (const auto& key : offRoute_)
            if (key.second == p.name) mine.append(key);
        std::stable_sort(mine.begin(), mine.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        out += mine;
    }
    return out;
}

OutputTable OutputTally::finish(const QHash<QString, QString>& descriptions) const {
    OutputTable t;
    const int days = std::max(0, layout_.days);
    for (int d = 0; d < days; ++d) t.dayHeads << layout_.fromDate.addDays(d).toString(QStringLiteral("MM/dd/yyyy"));
    t.processes = layout_.processes;
    t.moveOuts = moveOuts_;

    // Where each row's sums are: the laid-out rows, then the off-route rows each placed
    // after the last row of its part.
    QVector<int> source;
    for (int r = 0; r < layout_.rows.size(); ++r) {
        t.rows.append(layout_.rows[r]);
        source.append(r);
    }
    for (const auto& [process, part] : offRoute()) {
        int last = int(t.rows.size()) - 1;
        while (last >= 0 && t.rows[last].part != part) --last;
        const int at = last >= 0 ? last + 1 : int(t.rows.size());
        t.rows.insert(at, OutputRow{process, descriptions.value(process), part});
        source.insert(at, int(layout_.rows.size() + offRoute_.indexOf({process, part})));
        if (!t.processes.contains(process)) t.processes.append(process);
    }

    t.cells.resize(t.rows.size() * days);
    t.totals.resize(t.rows.size());
    for (int r = 0; r < t.rows.size(); ++r) {
        qint64 total = 0;
        for (int d = 0; d < days; ++d) {
            const size_t at = size_t(source[r]) * size_t(days) + size_t(d);
            if (!filled_[at]) continue;
            const auto v = qint32(sums_[at]);
            t.cells[r * days + d] = v;
            if (v > 0) total = checked32(total + v);
        }
        t.totals[r] = qint32(total);
    }
    return t;
}

OutputTable outputTable(const OutputLayout& layout, const QVector<MoveOut>& moveOuts,
                        const QHash<QString, QString>& descriptions) {
    OutputTally tally(layout);
    for (const MoveOut& m : moveOuts) tally.add(m);
    return tally.finish(descriptions);
}

}  // namespace shopfloor::common
