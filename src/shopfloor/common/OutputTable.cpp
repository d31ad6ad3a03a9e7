/*
 * Builds the process output report. outputLayout merges the ticked parts' routes into rows.
 * OutputTally then takes move-outs one at a time: it maps each raw process id of the current part
 * to a row once, and adds the quantity into a flat rows-by-days array of sums. finish() turns
 * those sums into an OutputTable. Move-outs of a process that no row of their part holds get extra
 * rows numbered after the laid-out ones, and finish() places each one after its part's rows. Each
 * counted move-out is also kept in the shared OutputRecords, where each lot text is stored once,
 * so recordsOf() can later list the move-outs behind a cell.
 */
#include "shopfloor/common/OutputTable.h"

#include <QHashFunctions>
#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>
#include <string>

#include "platform/DbError.h"
#include "shell/shapes/Report.h"
#include "shopfloor/common/Reports.h"

namespace shopfloor::common {

namespace {

const QString kIncoming = QStringLiteral("INCOMING");
const QString kIncomingId = QStringLiteral("00000");
const QByteArray kComplete = QByteArrayLiteral("ZZZZZ");
constexpr qint64 kDay = 86400;

// Seconds on the wall clock from a fixed day, to the whole second: differences are
// wall-clock seconds.
qint64 wallSeconds(const QDate& date, const QTime& time) {
    // Milliseconds are dropped, not rounded: 10:00:00.900 gives 36000 seconds into its day. No
    // time zone is involved, so a clock change leaves no gap or overlap.
    return date.toJulianDay() * kDay + time.msecsSinceStartOfDay() / 1000;
}

// The lots' texts, each kept once in one buffer and numbered from 0 as first met: a
// year's move-outs name a lot ten times or more.
class LotTexts {
public:
    // Returns the text's number, and the same number for a text met before. The table grows before
    // probing so that it is at most half full after the insert; this keeps probe runs short and
    // ensures slotOf meets a free slot. The first call grows it from empty to 64 slots.
    quint32 add(QByteArrayView text) {
        if ((size_t(ends_.size()) + 1) * 2 > slots_.size()) grow();
        const size_t at = slotOf(text);
        if (slots_[at]) return slots_[at] - 1;
        // The ends are quint32, so all texts together must stay within the 32-bit range. The throw
        // comes before anything is stored.
        if (bytes_.size() + size_t(text.size()) > std::numeric_limits<quint32>::max())
            throw db::DbError(6, QStringLiteral("Overflow"));
        bytes_.append(text.data(), size_t(text.size()));
        ends_.push_back(quint32(bytes_.size()));
        slots_[at] = quint32(ends_.size());
        return quint32(ends_.size() - 1);
    }
    // Text n runs from the end of text n-1 (0 for the first text) to its own end. n must be a
    // number that add() returned.
    QByteArrayView at(quint32 n) const {
        const quint32 begin = n ? ends_[n - 1] : 0;
        return {bytes_.data() + begin, qsizetype(ends_[n] - begin)};
    }

private:
    // The slot holding the text, or the free one where it goes.
    size_t slotOf(QByteArrayView text) const {
        // The slot count is always a power of two (64, then doubled), so masking the hash wraps
        // the probe. Linear probing steps on until it meets the text or an empty slot.
        const size_t mask = slots_.size() - 1;
        for (size_t i = qHashBits(text.data(), size_t(text.size())) & mask;; i = (i + 1) & mask)
            if (!slots_[i] || at(slots_[i] - 1) == text) return i;
    }
    // Every text is re-placed into a table twice the size, or 64 slots at first, because each slot
    // position depends on the mask.
    void grow() {
        std::vector<quint32> old(std::max<size_t>(64, slots_.size() * 2), 0);
        old.swap(slots_);
        for (quint32 n = 0; n < ends_.size(); ++n) slots_[slotOf(at(n))] = n + 1;
    }
    std::string bytes_;
    std::vector<quint32> ends_;   // where each lot's text ends in bytes_
    std::vector<quint32> slots_;  // open addressing: 0 free, else the lot's number + 1
};

}  // namespace

// Per process (as shown) and part, the move-outs counted for it in order of move-out
// time and lot number: 16 bytes each, the lot by its number.
class OutputRecords {
public:
    struct Entry {
        qint64 seconds;  // wallSeconds() of the move-out
        quint32 lot;
        qint32 qty;
    };
    struct List {
        QString process, part;
        std::deque<Entry> entries;  // in pieces: no copy of all of them as they grow
    };

    // Example: From 07:30:00.500 puts the start at 07:30:01, so a move-out at 07:30:00.700, which
    // wallSeconds truncates to 07:30:00, falls before day 0. An invalid From puts the start at 0.
    // Negative days count as 0, and then dayOf gives -1 for every time.
    OutputRecords(const QDate& fromDate, const QTime& fromTime, int days)
        // A production day starts at From's time of day; a move-out's whole second counts
        // from the first whole second at or after it.
        : start_(fromDate.isValid() && fromTime.isValid()
                     ? fromDate.toJulianDay() * kDay + (fromTime.msecsSinceStartOfDay() + 999) / 1000
                     : 0),
          days_(std::max(0, days)) {}

    // Index of the pair's list, created empty on first use. Lists are only appended, so an index
    // once given stays valid.
    int listOf(const QString& process, const QString& part) {
        const auto key = qMakePair(process, part);
        const auto it = index_.constFind(key);
        if (it != index_.constEnd()) return *it;
        lists_.push_back({process, part, {}});
        index_.insert(key, int(lists_.size()) - 1);
        return int(lists_.size()) - 1;
    }
    // Null when nothing was ever listed for the pair. The pointer points into lists_ and stays
    // valid only until a later listOf adds a list.
    const List* find(const QString& process, const QString& part) const {
        const auto it = index_.constFind(qMakePair(process, part));
        return it == index_.constEnd() ? nullptr : &lists_[size_t(*it)];
    }

    // This is one step of insertion sort: the new entry is swapped backward past each entry that
    // orders after it, which costs nothing when entries arrive in time order. Example: entries at
    // second 100 for lot B, then second 100 for lot A, end with A before B.
    void add(int list, QByteArrayView lot, qint64 seconds, qint32 qty) {
        std::deque<Entry>& e = lists_[size_t(list)].entries;
        e.push_back({seconds, lots_.add(lot), qty});
        // The move-outs come in time order; one of the same second goes by its lot.
        for (size_t i = e.size() - 1; i > 0 && after(e[i - 1], e[i]); --i) std::swap(e[i - 1], e[i]);
    }

    // Whole days since start_, or -1 for a time before start_ or at or after the end of the last
    // day. Example: start_ + 86400 is day 1, but with days_ 1 it gives -1.
    int dayOf(qint64 seconds) const {
        if (seconds < start_) return -1;
        const qint64 d = (seconds - start_) / kDay;
        return d < days_ ? int(d) : -1;
    }
    qint64 dayStart(int day) const { return start_ + qint64(day) * kDay; }
    QString lotText(quint32 n) const { return QString::fromUtf8(lots_.at(n)); }

private:
    // The later second orders after; on the same second, the lot texts are compared byte by byte.
    // Entries equal in both are not after each other, so the swapping stops and their arrival
    // order stays.
    bool after(const Entry& a, const Entry& b) const {
        return a.seconds != b.seconds ? a.seconds > b.seconds : lots_.at(a.lot) > lots_.at(b.lot);
    }
    qint64 start_;
    int days_;
    std::vector<List> lists_;
    QHash<QPair<QString, QString>, int> index_;
    LotTexts lots_;
};

// An empty text for a cell no move-out filled. A filled cell whose sum is 0 shows "0".
QString OutputTable::cellText(int row, int day) const {
    const std::optional<qint32> v = cell(row, day);
    return v ? QString::number(*v) : QString();
}

// Only a positive sum counts; a cell filled with a net 0 or less does not.
bool OutputTable::hasOutput(int row) const {
    for (int d = 0; d < dayCount(); ++d) {
        const std::optional<qint32> v = cell(row, d);
        if (v && *v > 0) return true;
    }
    return false;
}

// A missing records pointer or a row out of range lists nothing. For a single day, two binary
// searches cut the entries to [dayStart(day), dayStart(day+1)). This works because add() keeps
// each list sorted by seconds.
void OutputTable::recordsOf(int row, int day, const std::function<void(const OutputRecord&)>& each) const {
    if (!records || row < 0 || row >= rows.size()) return;
    const OutputRecords::List* list = records->find(rows[row].process, rows[row].part);
    if (!list) return;
    auto first = list->entries.begin();
    auto last = list->entries.end();
    if (day >= 0) {
        const auto bySeconds = [](const OutputRecords::Entry& e, qint64 s) { return e.seconds < s; };
        first = std::lower_bound(first, last, records->dayStart(day), bySeconds);
        last = std::lower_bound(first, last, records->dayStart(day + 1), bySeconds);
    }
    for (auto it = first; it != last; ++it) {
        // Splits the seconds back into Julian day and second of day with floor division, because
        // C++ division truncates toward zero and a negative value would land on the wrong day.
        // Example: -10 gives day -1 and second 86390.
        qint64 d = it->seconds / kDay, rest = it->seconds % kDay;
        if (rest < 0) {
            rest += kDay;
            --d;
        }
        // The day comes from OutputRecords::dayOf, which counts from start_ rounded up to the
        // whole second.
        each({list->process, list->part, records->lotText(it->lot), QDate::fromJulianDay(d),
              QTime::fromMSecsSinceStartOfDay(int(rest) * 1000), it->qty, records->dayOf(it->seconds)});
    }
}

qint64 OutputTable::recordCount(int row) const {
    if (!records || row < 0 || row >= rows.size()) return 0;
    const OutputRecords::List* list = records->find(rows[row].process, rows[row].part);
    return list ? qint64(list->entries.size()) : 0;
}

// A linear scan that returns the first match, so for a process with two rows it finds the upper
// one.
int OutputTable::rowOf(const QString& process, const QString& part) const {
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].process == process && rows[r].part == part) return r;
    return -1;
}

QString outputProcess(const QString& procId) { return procId == kIncomingId ? kIncoming : procId; }

// A layout without days, an invalid time or no From date puts every time outside the table.
// Otherwise periodDayIndex's index is kept only when it falls in [0, days).
int outputDay(const OutputLayout& layout, const QDate& date, const QTime& time) {
    if (layout.days <= 0 || !date.isValid() || !time.isValid() || !layout.fromDate.isValid()) return -1;
    const qint64 k = shell::periodDayIndex(layout.fromDate, layout.fromTime, date, time);
    return k >= 0 && k < layout.days ? int(k) : -1;
}

OutputLayout outputLayout(const QVector<PartRoute>& routes, const QDate& fromDate, const QTime& fromTime, int days) {
    // The merged sequence: process id and description.
    QVector<QPair<QString, QString>> merged{{kIncoming, QStringLiteral("Lot Incoming")}};
    // Example: routes p1 A,B,C and p2 A,X,C. p1 gives INCOMING,A,B,C. For p2, A is found at row 1;
    // X is new and goes in at row 2; C is found at row 4. The result is INCOMING,A,X,B,C.
    for (int i = 0; i < routes.size(); ++i) {
        int at = 0;  // the row of the route's step before, the incoming row at first
        for (const auto& step : routes[i].steps) {
            if (i == 0) {
                merged.append(step);
                continue;
            }
            // The search starts at the top and takes the first row with the id, so a step of a
            // further route can land above its step before.
            int found = -1;
            for (int r = 0; r < merged.size() && found < 0; ++r)
                if (merged[r].first == step.first) found = r;
            if (found >= 0) {
                at = found;
            } else {
                // at moves onto the new row, so a run of new steps stays in route order after the
                // step before.
                merged.insert(++at, step);
            }
        }
    }
    OutputLayout l;
    // Row 0 (INCOMING) gets a row for every part. Any other process row gets a row for each part
    // whose route holds its id, in tick order. In the example, X gets p2 only and B gets p1 only.
    for (int r = 0; r < merged.size(); ++r) {
        for (const PartRoute& route : routes) {
            bool holds = r == 0;
            for (int k = 0; k < route.steps.size() && !holds; ++k) holds = route.steps[k].first == merged[r].first;
            if (holds) l.rows.append(OutputRow{merged[r].first, merged[r].second, route.part});
        }
        // Each merged row is listed once, so a process that appears twice in the sequence is
        // listed twice.
        l.processes << merged[r].first;
    }
    l.fromDate = fromDate;
    l.fromTime = fromTime;
    l.days = days;
    return l;
}

OutputTally::OutputTally(OutputLayout layout)
    : layout_(std::move(layout)),
      records_(std::make_shared<OutputRecords>(layout_.fromDate, layout_.fromTime, layout_.days)) {
    // Both arrays are flat with a stride of days per row. keyFor appends one stride of cells for
    // each off-route row.
    const size_t cells = size_t(layout_.rows.size()) * size_t(std::max(0, layout_.days));
    sums_.assign(cells, 0);
    filled_.assign(cells, false);
}

// Parts are found by name, so a return to a part reuses the keys it already cached.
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

// Keys are cached per part by the raw bytes, so the conversion and the row search run once per
// process id and part.
const OutputTally::Key& OutputTally::keyFor(Part& part, QByteArrayView procId) {
    for (const Key& k : part.keys)
        if (k.procId.size() == procId.size() &&
            std::memcmp(k.procId.constData(), procId.data(), size_t(procId.size())) == 0)
            return k;
    // A process met for the first time in this part: its first row, else a row of its own.
    const QString process = outputProcess(QString::fromUtf8(procId));
    int row = -1;
    for (int r = 0; r < layout_.rows.size() && row < 0; ++r)
        if (layout_.rows[r].process == process && layout_.rows[r].part == part.name) row = r;
    // When no row is found and the id is not ZZZZZ, the process gets an off-route row, numbered
    // after all laid-out rows and earlier off-route rows, with a stride of fresh zero cells. ZZZZZ
    // without a row keeps row -1 and list -1 and counts nowhere. The returned reference is used
    // before the part's next keyFor call can reallocate its keys.
    if (row < 0 && procId != QByteArrayView(kComplete)) {
        row = int(layout_.rows.size() + offRoute_.size());
        offRoute_.append({process, part.name});
        const size_t days = size_t(std::max(0, layout_.days));
        sums_.resize(sums_.size() + days, 0);
        filled_.resize(filled_.size() + days, false);
    }
    // Two ids shown alike ("00000" and "INCOMING") keep their move-outs in one list.
    const int list = row < 0 ? -1 : records_->listOf(process, part.name);
    part.keys.push_back({procId.toByteArray(), row, list});
    return part.keys.back();
}

// Every call counts in moveOuts_. A move-out outside the period, or of a process without a row,
// adds to nothing else and is not kept in the records.
void OutputTally::add(QByteArrayView procId, QByteArrayView lot, const QDate& date, const QTime& time, qint32 qty) {
    if (current_ < 0) beginPart(QString());
    ++moveOuts_;
    const Key& key = keyFor(parts_[current_], procId);
    const int day = outputDay(layout_, date, time);
    if (key.row < 0 || day < 0) return;
    // Example: with 7 days, row 3 and day 2 give cell 23.
    const size_t at = size_t(key.row) * size_t(layout_.days) + size_t(day);
    // The qint64 sum passes through checked32 before it is stored; this is where the 32-bit limit
    // is kept.
    sums_[at] = checked32(sums_[at] + qty);
    filled_[at] = true;
    records_->add(key.list, lot, wallSeconds(date, time), qty);
}

void OutputTally::add(const MoveOut& m) {
    if (current_ < 0 || parts_[current_].name != m.part) beginPart(m.part);
    // The UTF-8 temporaries live until the call returns, which covers every use of the views;
    // keyFor stores its own copy of the process id, and the lot is appended into LotTexts.
    add(QByteArrayView(m.procId.toUtf8()), QByteArrayView(m.lot.toUtf8()), m.date, m.time, m.qty);
}

// Grouped by part in the order the parts were first met, then by process id within a part. The
// stable sort keeps equal ids in the order they were first met.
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
    t.records = records_;

    // Where each row's sums are: the laid-out rows, then the off-route rows each placed
    // after the last row of its part.
    QVector<int> source;
    for (int r = 0; r < layout_.rows.size(); ++r) {
        t.rows.append(layout_.rows[r]);
        source.append(r);
    }
    // Each off-route row goes after the current last row of its part, which may be an off-route
    // row placed just before it, so a part's off-route rows keep offRoute()'s order. A part with
    // no row at all gets its off-route rows at the end.
    for (const auto& [process, part] : offRoute()) {
        int last = int(t.rows.size()) - 1;
        while (last >= 0 && t.rows[last].part != part) --last;
        const int at = last >= 0 ? last + 1 : int(t.rows.size());
        t.rows.insert(at, OutputRow{process, descriptions.value(process), part});
        // source holds the row in sums_: the laid-out rows first, then each off-route row at its
        // index in offRoute_.
        source.insert(at, int(layout_.rows.size() + offRoute_.indexOf({process, part})));
        if (!t.processes.contains(process)) t.processes.append(process);
    }

    t.cells.resize(t.rows.size() * days);
    t.totals.resize(t.rows.size());
    for (int r = 0; r < t.rows.size(); ++r) {
        qint64 total = 0;
        for (int d = 0; d < days; ++d) {
            const size_t at = size_t(source[r]) * size_t(days) + size_t(d);
            // A cell never filled stays an empty optional. The total adds only positive cells,
            // each step passing through checked32.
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
