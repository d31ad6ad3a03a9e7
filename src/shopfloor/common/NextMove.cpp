/*
 * Works out a lot's next move. historySteps turns a lotHistory recordset into HistoryStep values;
 * nextMove uses the last step and the lot status to choose move in or move out, and which process
 * that applies to; checkStep then tests the proposed move against the step's facts (serials, good
 * quantity, machines). Both work only on what the caller passes in, so history, route and facts
 * are read first, and nextMove runs before checkStep. A refusal set by nextMove passes through
 * checkStep unchanged.
 */
#include "shopfloor/common/NextMove.h"

#include <QStringList>
#include <array>

#include "shopfloor/common/Lots.h"

namespace shopfloor::common {

QString moveCaption(Move move) { return move == Move::In ? QStringLiteral("Move In") : QStringLiteral("Move Out"); }

QVector<HistoryStep> historySteps(const db::Recordset& history) {
    // Field indexes follow lotHistory's order: 0 proc_seq, 1 ltcc_pn, 2 proc_id, 4 in_qty, 5
    // out_time, 6 out_qty.
    auto number = [&](int row, int field) -> std::optional<qint64> {  // none when NULL
        qint64 n = 0;
        if (history.int64At(row, field, &n)) return n;  // in place, without a variant
        const QVariant v = history.at(row, field);
        if (v.isNull()) return std::nullopt;
        return v.toLongLong();
    };
    // A lot's rows mostly repeat their part: a part as the row before's shares its string.
    std::array<db::Recordset::NumberText, 2> bufs{};  // a number's text, this row's and the row before's
    QByteArrayView before;
    QVector<HistoryStep> steps;
    steps.reserve(history.RecordCount());
    for (int i = 0; i < history.RecordCount(); ++i) {
        HistoryStep step;
        step.seq = number(i, 0).value_or(0);
        QByteArrayView part;
        // Rows write into alternating buffers (i % 2), so the view kept in before still points
        // into the previous row's buffer while this row reads into the other one.
        const bool read = history.utf8At(i, 1, bufs[size_t(i % 2)], &part);
        // When the part's bytes equal the row before's, the earlier QString is shared; otherwise
        // the text is read again.
        step.ltccPn = read && i > 0 && !part.isEmpty() && part == before ? steps.last().ltccPn : history.textAt(i, 1);
        before = read ? part : QByteArrayView();
        step.procId = processShown(history.textAt(i, 2));
        step.inQty = number(i, 4);
        step.outQty = number(i, 6);
        step.open = history.at(i, 5).isNull();
        steps.append(step);
    }
    return steps;
}

NextMove nextMove(const LotRecords& lot) {
    NextMove move;
    move.subItem = lot.subItem;
    if (lot.history.isEmpty()) {
        move.refusal = MoveRefusal::NoHistory;
        return move;
    }
    const HistoryStep& last = lot.history.last();
    move.last = last;
    // A completed lot is refused before its last row is looked at, so an open last row cannot turn
    // it into a move out.
    if (lot.status == QLatin1String(kLotCompleted)) {
        move.refusal = MoveRefusal::Completed;
        move.process = QString::fromLatin1(kCompleteText);
        return move;
    }
    // An open last step means moving out of that same process with its in_qty; the process item
    // comes from the first route step with that process id.
    if (last.open) {
        move.direction = Move::Out;
        move.process = last.procId;
        for (const RouteStep& step : lot.route) {
            if (step.procId != last.procId) continue;
            move.processItem = step.subItem;
            break;
        }
        move.stepQty = last.inQty.value_or(0);
        return move;
    }
    move.direction = Move::In;
    move.processItem = QString();
    move.stepQty = last.outQty.value_or(0);
    // For a move in, stepQty is the last step's out_qty, and the route picks the next process from
    // the shown process ids.
    if (lot.route.isEmpty()) {
        move.refusal = MoveRefusal::NoRoute;
        return move;
    }
    QStringList shown;
    shown.reserve(lot.history.size());
    for (const HistoryStep& step : lot.history) shown << step.procId;
    const RouteStep next = nextRouteStep(lot.route, shown, lot.subItem);
    move.process = next.procId;
    move.processItem = next.subItem;
    return move;
}

// A step lacks serials only when all three hold: the part has a chip map, the serials are
// incomplete, and the step is a serial-number step.
bool serialsMissing(const StepFacts& facts) { return facts.chipMap && !facts.serialComplete && facts.serialStep; }

NextMove checkStep(NextMove move, const StepFacts& facts) {
    // Checks run in a fixed order: serials first, then chip rows (goodQty nullopt), then machines,
    // which are tested for moves in only.
    if (move.refusal != MoveRefusal::None || !move.direction) return move;
    if (serialsMissing(facts)) {
        move.refusal = MoveRefusal::SerialsMissing;
        return move;
    }
    if (!facts.goodQty) {
        move.refusal = MoveRefusal::NoChipRows;
        return move;
    }
    move.goodQty = facts.goodQty;
    if (*move.direction == Move::In && !facts.hasMachines) move.refusal = MoveRefusal::NoMachine;
    return move;
}

}  // namespace shopfloor::common
