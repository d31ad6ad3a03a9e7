/*
 * Carries out the writes that move a lot, together with the checks that can refuse them. Each
 * write opens a transaction and locks the lot. It then checks the lot again, either through the
 * refusal helpers, through its own queries, or through the WHERE clause of its update. When the
 * lot no longer matches what the caller saw, it returns a refusal before committing. Move-in and
 * hold turn key collisions from concurrent writers into refusals and rethrow any other database
 * error. statusRefusal is shared by move-in, move-out, hold and inStepRefusal.
 */
#include "shopfloor/processing/LotMoves.h"

#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "platform/Transaction.h"
#include "shopfloor/common/Lots.h"
#include "shopfloor/common/Routes.h"

namespace shopfloor::processing {

using namespace shopfloor::common;

namespace {

// The lot's status, as the move's first check reads it.
QString statusRefusal(const db::Session& s, const QString& lotNo, const QString& masterLot) {
    // Statuses other than on-hold and completed pass; holdLot passes an empty master lot.
    const QString status = lotStatus(s, lotNo, masterLot);
    if (status == QLatin1String(kLotOnHold)) return kOnHoldNow;
    if (status == QLatin1String(kLotCompleted)) return kCompletedAll;
    return {};
}

QString moveInRefusal(const db::Session& s, const MoveIn& m) {
    // A status refusal takes precedence over the step checks below.
    if (QString r = statusRefusal(s, m.lotNo, m.masterLot); !r.isEmpty()) return r;
    const StepRow inProcess = latestInProcessStep(s, m.lotNo);
    // If the newest in-process step is already this process, the move-in has run already.
    if (inProcess.found && inProcess.procId == m.procId) return kDoneAlready;
    const LastStep last = lastShownStep(s, m.lotNo);
    // The screen built stepNo from a closed last step. If another workstation has since opened a
    // step or added one, the step is open or the number differs, and the move is refused.
    if (!last.found || last.open || nextStepNumber(last.seq) != m.stepNo) return kMovedMeanwhile;
    return {};
}

QString moveOutRefusal(const db::Session& s, const MoveOut& m) {
    if (QString r = statusRefusal(s, m.lotNo, m.masterLot); !r.isEmpty()) return r;
    const StepRow inProcess = latestInProcessStep(s, m.lotNo);
    // The checks run in order: no open step, then a different process, then a different step
    // number, each with its own text.
    if (!inProcess.found) return kNoStepInProcess;
    if (inProcess.procId != m.procId) return kDataMismatch;
    if (inProcess.seq != m.stepNo) return kDoneAlready;
    return {};
}

}  // namespace

QString inStepRefusal(const db::Session& s, const QString& lotNo, const QString& masterLot, const QString& procId) {
    if (QString r = statusRefusal(s, lotNo, masterLot); !r.isEmpty()) return r;
    const LastStep last = lastShownStep(s, lotNo);
    // Unlike move-in, the last shown step must still be open, and its process, as processShown
    // gives it, must be procId.
    if (!last.found || !last.open || processShown(last.procId) != procId) return kMovedMeanwhile;
    return {};
}

MoveResult writeMoveIn(const db::Session& s, const MoveIn& m) {
    // The dialect's timestamp expression is spliced into the SQL through %1, so every time column
    // in a statement uses the same expression.
    const QString now = s.dialect().now();
    try {
        db::Transaction t(s);
        // The lot is locked before the checks, so the checks and the writes run under the same
        // lock.
        lockLot(s, m.lotNo);
        // Returning here leaves the transaction uncommitted, so nothing is written.
        if (QString r = moveInRefusal(s, m); !r.isEmpty()) return {r};
        // operatorId fills both operator_id and update_user of the history row, while lot_info
        // below is stamped with userId.
        s.execute(QStringLiteral("INSERT INTO wip_info (mc_id, lot_no, proc_id, proc_seq, in_time, operator_id, "
                                 "                      in_qty, ltcc_pn, status, master_lot, gw21_ip, update_user, "
                                 "                      update_time) "
                                 "VALUES (?, ?, ?, ?, %1, ?, ?, ?, 'LP', ?, ?, ?, %1)")
                      .arg(now),
                  {m.machineId, m.lotNo, m.procId, m.stepNo, m.operatorId, m.qty, m.ltccPn, m.masterLot, m.gatewayIp,
                   m.operatorId});
        // The lot's current step is reset to the new one: out_time is cleared, out_qty is set to 0
        // and the status to 'LP'.
        s.execute(QStringLiteral("UPDATE lot_info "
                                 "   SET proc_id = ?, proc_seq = ?, in_time = %1, in_qty = ?, out_time = NULL, "
                                 "       out_qty = 0, status = 'LP', operator_id = ?, update_user = ?, "
                                 "       update_time = %1 "
                                 " WHERE lot_no = ?")
                      .arg(now),
                  {m.procId, m.stepNo, m.qty, m.operatorId, m.userId, m.lotNo});
        t.commit();
        return {};
    } catch (const db::DbError& e) {
        // Only a key collision becomes a refusal; any other database error reaches the caller.
        if (!isKeyCollision(e)) throw;
    }
    // The step number was taken meanwhile: what the other write did, as the checks say it.
    const QString r = moveInRefusal(s, m);
    // The checks run again outside the failed transaction; if they now pass, the generic moved
    // text is returned, since nothing was written.
    return {r.isEmpty() ? kMovedMeanwhile : r};
}

MoveResult writeMoveOut(const db::Session& s, const MoveOut& m) {
    const QString now = s.dialect().now();
    // Unlike move-in, no key collision is caught here, so database errors reach the caller.
    db::Transaction t(s);
    lockLot(s, m.lotNo);
    if (QString r = moveOutRefusal(s, m); !r.isEmpty()) return {r};
    // The out_time IS NULL condition lets the update close only a step that is still open; its row
    // count tells whether one was.
    const int closed = s.execute(QStringLiteral("UPDATE wip_info "
                                                "   SET out_time = %1, out_qty = ?, update_user = ?, update_time = %1 "
                                                " WHERE lot_no = ? "
                                                "   AND proc_seq = ? "
                                                "   AND out_time IS NULL")
                                     .arg(now),
                                 {m.qty, m.userId, m.lotNo, m.stepNo});
    // Zero rows means the step was closed by another write after the check, so it is reported as
    // done already.
    if (closed == 0) return {kDoneAlready};
    s.execute(QStringLiteral("UPDATE lot_info "
                             "   SET out_time = %1, out_qty = ?, update_user = ?, update_time = %1 "
                             " WHERE lot_no = ? "
                             "   AND proc_seq = ?")
                  .arg(now),
              {m.qty, m.userId, m.lotNo, m.stepNo});
    MoveResult result;
    // The lot is complete when the process just closed is the last one on the part's route.
    result.completed = lastRouteProcess(s, m.ltccPn) == m.procId;
    // Every lot_master row with this lot_no is set to 'LZ', inside the same transaction.
    if (result.completed) s.execute(QStringLiteral("UPDATE lot_master SET status = 'LZ' WHERE lot_no = ?"), {m.lotNo});
    t.commit();
    return result;
}

HoldOutcome holdLot(const db::Session& s, const QString& lotNo, qint64 listedSeq, const QString& userId) {
    const QString now = s.dialect().now();
    try {
        db::Transaction t(s);
        lockLot(s, lotNo);
        // The highest step number in the lot's history; an empty result means the lot has no step
        // rows.
        const db::Recordset last = s.query(QStringLiteral("SELECT lot_no, max(proc_seq) "
                                                          "  FROM wip_info "
                                                          " WHERE lot_no = ? "
                                                          " GROUP BY lot_no"),
                                           {lotNo});
        if (last.isEmpty()) return HoldOutcome::NoHistory;
        const qint64 seq = last.at(0, 1).toLongLong();
        // listedSeq is the step number the list showed; any newer step means the lot has moved.
        if (listedSeq != seq) return HoldOutcome::Moved;
        // Held or completed since the list was read (a completion keeps the step number).
        if (!statusRefusal(s, lotNo, QString()).isEmpty()) return HoldOutcome::Moved;
        const db::Recordset step = s.query(QStringLiteral("SELECT out_qty, ltcc_pn, out_time "
                                                          "  FROM wip_info "
                                                          " WHERE lot_no = ? "
                                                          "   AND proc_seq = ?"),
                                           {lotNo, seq});
        // The last step must exist with an out quantity and an out time, that is, it must be
        // finished; an open step counts as moved.
        if (step.isEmpty() || step.isNull(0) || step.isNull(2)) return HoldOutcome::Moved;
        // The hold row takes the next step number, the last step's out quantity as its in
        // quantity, and the last step's part. A concurrent write that takes the same number fails
        // on the key and is caught below.
        s.execute(QStringLiteral("INSERT INTO wip_info (lot_no, proc_id, proc_seq, in_time, operator_id, in_qty, "
                                 "                      ltcc_pn, update_user, update_time, status) "
                                 "VALUES (?, ?, ?, %1, ?, ?, ?, ?, %1, ?)")
                      .arg(now),
                  {lotNo, kHoldProc, nextStepNumber(seq), userId, step.at(0, 0), step.text(1), userId, kLotOnHold});
        s.execute(QStringLiteral("UPDATE lot_master SET status = ? WHERE lot_no = ?"), {kLotOnHold, lotNo});
        t.commit();
        return HoldOutcome::Held;
    } catch (const db::DbError& e) {
        if (!isKeyCollision(e)) throw;
    }
    // This is reached only after a key collision: another write took the step number.
    return HoldOutcome::Moved;
}

bool releaseLot(const db::Session& s, const QString& lotNo, const QString& procId, qint64 seq, const QString& userId) {
    const QString now = s.dialect().now();
    db::Transaction t(s);
    lockLot(s, lotNo);
    // Lot, process, step, hold status and an open out_time must all match the listed row, so a
    // second release of the same row updates nothing.
    const int closed = s.execute(QStringLiteral("UPDATE wip_info "
                                                "   SET out_time = %1, out_qty = in_qty, update_user = ?, "
                                                "       update_time = %1 "
                                                " WHERE lot_no = ? AND proc_id = ? AND proc_seq = ? "
                                                "   AND status = ? AND out_time IS NULL")
                                     .arg(now),
                                 {userId, lotNo, procId, seq, kLotOnHold});
    // Nothing matched: the function returns without committing and leaves the status alone.
    if (closed == 0) return false;
    s.execute(QStringLiteral("UPDATE lot_master SET status = ? WHERE lot_no = ?"), {kLotInProcess, lotNo});
    t.commit();
    return true;
}

}  // namespace shopfloor::processing
