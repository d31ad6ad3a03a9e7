/*
 * Packing-lot data access in SQL: packing lots (pt_list), their member lots (pt_detail), lot
 * remnants (pt_unit), the packing lot's wip_info steps, and hand-overs queued in pt_handover and
 * written to tb_trbq_preprocess_info on a second session. savePackingLot, movePackingIn and
 * movePackingOut each open a transaction, lock rows, and compare what the screen showed with the
 * database, returning a result instead of writing when the two differ. The save locks the packing
 * part's row, then the number series, then the member lots in sorted order; a move locks the
 * pt_list row. Most other functions run one statement on the session they are given, inside the
 * caller's transaction if there is one.
 */
#include "shopfloor/common/Packing.h"

#include "platform/DbError.h"
#include "platform/Transaction.h"
#include "shopfloor/common/Lots.h"

namespace shopfloor::common {

bool packingLotExists(const db::Session& s, const QString& ptNo) {
    return s.scalar(QStringLiteral("SELECT count(*) FROM pt_list WHERE pt_no = ?"), {ptNo}).toLongLong() > 0;
}

// A packing number is written into wip_info.lot_no, as a lot number is, so the save refuses a
// number that lot_info already holds.
bool isLtccLotNo(const db::Session& s, const QString& lotNo) {
    return s.scalar(QStringLiteral("SELECT count(*) FROM lot_info WHERE lot_no = ?"), {lotNo}).toLongLong() > 0;
}

db::Recordset packingLot(const db::Session& s, const QString& ptNo) {
    return s.query(QStringLiteral("SELECT pt_no, ltcc_pn FROM pt_list WHERE pt_no = ?"), {ptNo});
}

db::Recordset packingLotStatus(const db::Session& s, const QString& ptNo) {
    return s.query(QStringLiteral("SELECT status FROM pt_list WHERE pt_no = ?"), {ptNo});
}

// Only parts of type 'P' in ltcc_master that also have a part_info row.
db::Recordset packingParts(const db::Session& s) {
    return s.query(QStringLiteral("SELECT a.ltcc_pn FROM part_info a JOIN ltcc_master b ON a.ltcc_pn = b.ltcc_pn "
                                  "WHERE b.pn_type = 'P' ORDER BY a.ltcc_pn"));
}

// Remnants of lots whose part packs into the given packing part, oldest update first, with the lot
// number breaking ties.
db::Recordset remnantLots(const db::Session& s, const QString& packingPart) {
    return s.query(QStringLiteral("SELECT a.lot_no, b.update_time, a.rest_qty "
                                  "FROM pt_unit a JOIN lot_info b ON a.lot_no = b.lot_no "
                                  "WHERE b.ltcc_pn IN (SELECT ltcc_pn FROM ltcc_master WHERE packing_pn = ?) "
                                  "ORDER BY b.update_time, a.lot_no"),
                   {packingPart});
}

db::Recordset completedLotsToPack(const db::Session& s, const QString& packingPart) {
    // The NULL test keeps a member row without a lot from hiding every lot.
    return s.query(QStringLiteral("SELECT lot_no, out_time, out_qty FROM lot_info "
                                  "WHERE lot_no IN (SELECT lot_no FROM lot_master WHERE status = 'LZ') "
                                  "AND lot_no NOT IN (SELECT lot_no FROM pt_detail WHERE lot_no IS NOT NULL) "
                                  "AND ltcc_pn IN (SELECT ltcc_pn FROM ltcc_master WHERE packing_pn = ?) "
                                  "ORDER BY update_time, lot_no"),
                   {packingPart});
}

// Any pt_detail row counts as packed, even when a remnant of the lot remains; the save checks a
// remnant with remnantHolds instead.
bool lotEverPacked(const db::Session& s, const QString& lotNo) {
    return s.scalar(QStringLiteral("SELECT count(*) FROM pt_detail WHERE lot_no = ?"), {lotNo}).toLongLong() > 0;
}

// True only when the remnant still holds exactly rest. Example: the screen read 400, but another
// save has since left 150, so the result is false.
bool remnantHolds(const db::Session& s, const QString& lotNo, qint64 rest) {
    return s.scalar(QStringLiteral("SELECT count(*) FROM pt_unit WHERE lot_no = ? AND rest_qty = ?"), {lotNo, rest})
               .toLongLong() > 0;
}

// pack_date and update_time both take t.
void insertPackingLot(const db::Session& s, const QString& ptNo, const QString& packingPart, const QString& user,
                      const QDateTime& t, qint64 chips) {
    s.execute(QStringLiteral("INSERT INTO pt_list (pt_no, ltcc_pn, update_user, update_time, pack_date, chips_qty) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {ptNo, packingPart, user, t, t, chips});
}

void insertPackedLot(const db::Session& s, const QString& ptNo, const QString& lotNo, qint64 chips, const QString& user,
                     const QDateTime& t) {
    s.execute(QStringLiteral("INSERT INTO pt_detail (pt_no, lot_no, chips_qty, update_user, update_time) "
                             "VALUES (?, ?, ?, ?, ?)"),
              {ptNo, lotNo, chips, user, t});
}

// Removes every remnant row of the lot; the save then writes the new one, if any.
void deleteRemnants(const db::Session& s, const QString& lotNo) {
    s.execute(QStringLiteral("DELETE FROM pt_unit WHERE lot_no = ?"), {lotNo});
}

void insertRemnant(const db::Session& s, const QString& lotNo, qint64 rest, const QString& user, const QDateTime& t) {
    s.execute(QStringLiteral("INSERT INTO pt_unit (lot_no, rest_qty, update_user, update_time) VALUES (?, ?, ?, ?)"),
              {lotNo, rest, user, t});
}

int markLotPacked(const db::Session& s, const QString& lotNo) {
    return s.execute(QStringLiteral("UPDATE lot_master SET status = 'LZ' WHERE lot_no = ?"), {lotNo});
}

// The packing lot's first step: '00000' with step number 1, opened and closed at t, with in and
// out quantity both the total. Its first Move In is therefore step 2.
void insertPackingIncoming(const db::Session& s, const QString& ptNo, const QString& packingPart, const QString& user,
                           const QDateTime& t, qint64 total) {
    s.execute(QStringLiteral("INSERT INTO wip_info (lot_no, proc_id, proc_seq, in_time, operator_id, in_qty, "
                             "out_time, out_qty, ltcc_pn, status, update_user, update_time) "
                             "VALUES (?, '00000', 1, ?, ?, ?, ?, ?, ?, 'PP', ?, ?)"),
              {ptNo, t, user, total, t, total, packingPart, user, t});
}

// '00000' reads as INCOMING. The inner join to status_list leaves out a step whose status that
// table lacks, while the left join keeps a step whose operator is missing from user_list.
db::Recordset packingLotHistory(const db::Session& s, const QString& ptNo) {
    return s.query(
        QStringLiteral("SELECT a.proc_seq, a.ltcc_pn, "
                       "CASE WHEN a.proc_id = '00000' THEN 'INCOMING' ELSE a.proc_id END AS proc_id, "
                       "a.in_time, a.in_qty, a.out_time, a.out_qty, a.mc_id, a.status, b.user_name, c.status_desc "
                       "FROM wip_info a LEFT JOIN user_list b ON a.operator_id = b.user_id "
                       "JOIN status_list c ON a.status = c.status "
                       "WHERE a.lot_no = ? ORDER BY a.proc_seq"),
        {ptNo});
}

// Newest packing step first.
db::Recordset packingSteps(const db::Session& s, const QString& ptNo) {
    return s.query(QStringLiteral("SELECT proc_seq, proc_id FROM wip_info WHERE lot_no = ? AND status = 'PP' "
                                  "ORDER BY proc_seq DESC"),
                   {ptNo});
}

// The highest step number; movePackingIn compares it with the one the screen showed.
qint64 lastStepNo(const db::Session& s, const QString& lotNo) {
    return s.scalar(QStringLiteral("SELECT MAX(proc_seq) FROM wip_info WHERE lot_no = ?"), {lotNo}).toLongLong();
}

// Opens a step: out_time stays empty, and in_time and update_time come from the database clock
// through the dialect's now().
void insertPackingStep(const db::Session& s, const QString& ptNo, qint64 stepNo, const QString& procId, qint64 inQty,
                       const QString& packingPart, const QString& machine, const QString& operatorId,
                       const QString& terminalIp) {
    const db::SqlDialect& d = s.dialect();
    // The chosen operator stamps the row, as on the lot screen.
    s.execute(QStringLiteral("INSERT INTO wip_info (mc_id, lot_no, proc_id, proc_seq, in_time, operator_id, "
                             "in_qty, ltcc_pn, status, gw21_ip, update_user, update_time) "
                             "VALUES (?, ?, ?, ?, %1, ?, ?, ?, 'PP', ?, ?, %1)")
                  .arg(d.now()),
              {machine, ptNo, procId, stepNo, operatorId, inQty, packingPart, terminalIp, operatorId});
}

// Closes only the open step with that number. It returns 0 when that step is already closed or
// does not exist, which movePackingOut reads as DoneAlready.
int closePackingStep(const db::Session& s, const QString& ptNo, qint64 stepNo, qint64 outQty, const QString& user) {
    const db::SqlDialect& d = s.dialect();
    return s.execute(QStringLiteral("UPDATE wip_info SET out_time = %1, out_qty = ?, update_user = ?, "
                                    "update_time = %1 WHERE lot_no = ? AND proc_seq = ? AND out_time IS NULL")
                         .arg(d.now()),
                     {outQty, user, ptNo, stepNo});
}

// Marks the packing lot complete ('PZ'); after this, lockedState refuses any further move.
int completePackingLot(const db::Session& s, const QString& ptNo, const QString& user) {
    const db::SqlDialect& d = s.dialect();
    return s.execute(
        QStringLiteral("UPDATE pt_list SET status = 'PZ', update_user = ?, update_time = %1 WHERE pt_no = ?")
            .arg(d.now()),
        {user, ptNo});
}

namespace {

// The save's checks and writes; the caller's transaction.
PackingSaved writePackingLot(const db::Session& s, const PackingSave& p) {
    // out keeps its default result. savePackingLot commits only when the result is Saved, so an
    // early return here leaves the transaction uncommitted.
    PackingSaved out;
    // The packing part's row, then the number series: a second packing lot of the part,
    // or a second one under the same number, waits here until this one ends and then
    // finds the number taken, on a database without keys too; an edit of the part
    // waits for the packing lot.
    s.query(s.dialect().lockRows(QStringLiteral("SELECT ltcc_pn FROM part_info WHERE ltcc_pn = ?")), {p.packingPart});
    // When lockNumberSeries finds no row, the save stops before anything is written.
    if (!lockNumberSeries(s)) return {PackingSaveResult::NoSeriesRow, {}, {}};
    // Then the lots' rows, in one order at every workstation: a second save of one of
    // them waits here until this one ends, and two saves cannot wait for each other.
    QStringList lots;
    for (const PackedLot& l : p.lots)
        if (!lots.contains(l.lotNo)) lots << l.lotNo;
    lots.sort();
    for (const QString& lot : lots)
        s.query(s.dialect().lockRows(QStringLiteral("SELECT lot_no, status FROM lot_master WHERE lot_no = ?")), {lot});
    // The checks run only after every lock is held, so a competing save waiting on these locks
    // sees this save's rows when it reaches its own checks.
    if (packingLotExists(s, p.ptNo)) return {PackingSaveResult::NumberTaken, {}, {}};
    if (isLtccLotNo(s, p.ptNo)) return {PackingSaveResult::LtccLotNo, {}, {}};
    for (const PackedLot& l : p.lots) {
        // A remnant lot must still hold exactly the goods the screen read; any other lot must
        // never have been packed. The first lot that fails is named in the result.
        const bool available = l.remnant ? remnantHolds(s, l.lotNo, l.goods) : !lotEverPacked(s, l.lotNo);
        if (!available) return {PackingSaveResult::LotTaken, l.lotNo, {}};
    }
    // One database time is used for every row the save writes and is returned to the caller.
    out.time = databaseNow(s);
    const QDateTime& t = out.time;
    insertPackingLot(s, p.ptNo, p.packingPart, p.user, t, p.total);
    for (const PackedLot& l : p.lots) {
        insertPackedLot(s, p.ptNo, l.lotNo, l.packed, p.user, t);
        if (l.remnant) deleteRemnants(s, l.lotNo);
        // Example: goods 1000 and packed 600 leave a remnant of 400; packing all 1000 leaves none.
        if (l.goods - l.packed > 0) insertRemnant(s, l.lotNo, l.goods - l.packed, p.user, t);
        markLotPacked(s, l.lotNo);
    }
    // The incoming step and the optional pending hand-over are written last, in the same
    // transaction.
    insertPackingIncoming(s, p.ptNo, p.packingPart, p.user, t, p.total);
    if (p.handOver) insertPendingHandOver(s, {p.ptNo, p.packingPart, p.project, t, p.total}, p.user);
    return out;
}

}  // namespace

PackingSaved savePackingLot(const db::Session& s, const PackingSave& p) {
    try {
        db::Transaction tx(s);
        PackingSaved out = writePackingLot(s, p);
        if (out.result == PackingSaveResult::Saved) tx.commit();
        return out;
    } catch (const db::DbError&) {
        // The number taken by a save that did not wait for ours (no row to lock yet):
        // the other workstation's win.
        bool taken = false;
        // By now unwinding has destroyed tx, so this check reads outside the failed transaction.
        // An error in the check is swallowed, and throw; rethrows the original DbError.
        try {
            taken = packingLotExists(s, p.ptNo);
        } catch (const db::DbError&) {
        }
        if (taken) return {PackingSaveResult::NumberTaken, {}, {}};
        throw;
    }
}

db::Recordset lockPackingLot(const db::Session& s, const QString& ptNo) {
    return s.query(s.dialect().lockRows(QStringLiteral("SELECT pt_no, status FROM pt_list WHERE pt_no = ?")), {ptNo});
}

namespace {

// The lot under its lock: why it may not move, or Moved when it may.
PackingMove lockedState(const db::Session& s, const QString& ptNo) {
    // Gone when there is no pt_list row and Complete for 'PZ'. Otherwise Moved, meaning the move
    // may go on, with the row now locked.
    const db::Recordset lot = lockPackingLot(s, ptNo);
    if (lot.isEmpty()) return PackingMove::Gone;
    if (lot.text(1) == QLatin1String("PZ")) return PackingMove::Complete;
    return PackingMove::Moved;
}

}  // namespace

PackingMove movePackingIn(const db::Session& s, const PackingMoveIn& m) {
    try {
        db::Transaction tx(s);
        const PackingMove state = lockedState(s, m.ptNo);
        if (state != PackingMove::Moved) return state;
        // Example: the screen showed step 3, but another workstation has already added step 4. MAX
        // gives 4, so the result is DoneAlready and nothing is written.
        if (lastStepNo(s, m.ptNo) != m.shownLastStep) return PackingMove::DoneAlready;
        insertPackingStep(s, m.ptNo, m.shownLastStep + 1, m.procId, m.inQty, m.packingPart, m.machine, m.operatorId,
                          m.terminalIp);
        tx.commit();
        return PackingMove::Moved;
    } catch (const db::DbError&) {
        // A step number taken by a writer that did not wait for the lock: its win.
        bool moved = false;
        try {
            // If the last step differs after the error, another writer added a step first;
            // otherwise the error is rethrown.
            moved = lastStepNo(s, m.ptNo) != m.shownLastStep;
        } catch (const db::DbError&) {
        }
        if (moved) return PackingMove::DoneAlready;
        throw;
    }
}

// No catch here: a DbError passes to the caller.
PackingMove movePackingOut(const db::Session& s, const QString& ptNo, qint64 stepToClose, const QString& procId,
                           qint64 outQty, const QString& packingPart, const QString& user) {
    db::Transaction tx(s);
    const PackingMove state = lockedState(s, ptNo);
    if (state != PackingMove::Moved) return state;
    if (closePackingStep(s, ptNo, stepToClose, outQty, user) == 0) return PackingMove::DoneAlready;
    // The first row is the packing part's last route step, in the highest sub item at the highest
    // step order. Closing a step of that process completes the packing lot; a part without a route
    // never completes one.
    const db::Recordset last =
        s.query(QStringLiteral("SELECT proc_id FROM proc_seq WHERE ltcc_pn = ? ORDER BY sub_item DESC, proc_seq DESC"),
                {packingPart});
    if (!last.isEmpty() && last.text(0) == procId) completePackingLot(s, ptNo, user);
    tx.commit();
    return PackingMove::Moved;
}

// Runs on the link session, not on the local one.
void deleteHandOver(const db::Session& link, const QString& ptNo) {
    link.execute(QStringLiteral("DELETE FROM tb_trbq_preprocess_info WHERE qalot_no = ?"), {ptNo});
}

void insertHandOver(const db::Session& link, const QString& ptNo, const QString& packingPart, const QDateTime& t,
                    qint64 goods, const QString& customer, const QString& project) {
    link.execute(QStringLiteral("INSERT INTO tb_trbq_preprocess_info (qalot_no, part_no, create_time, goods_qty, "
                                "customer_name, proj_code) VALUES (?, ?, ?, ?, ?, ?)"),
                 {ptNo, packingPart, t, goods, customer, project});
}

// Queues the hand-over in pt_handover with the save's time and goods; deletePendingHandOver
// removes a queued row by its packing number.
void insertPendingHandOver(const db::Session& s, const HandOver& h, const QString& user) {
    s.execute(QStringLiteral("INSERT INTO pt_handover (pt_no, ltcc_pn, proj_id, create_time, chips_qty, update_user) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {h.ptNo, h.packingPart, h.project, h.time, h.goods, user});
}

void deletePendingHandOver(const db::Session& s, const QString& ptNo) {
    s.execute(QStringLiteral("DELETE FROM pt_handover WHERE pt_no = ?"), {ptNo});
}

QList<HandOver> pendingHandOvers(const db::Session& s) {
    db::Recordset rs = s.query(
        QStringLiteral("SELECT pt_no, ltcc_pn, proj_id, create_time, chips_qty FROM pt_handover ORDER BY pt_no"));
    QList<HandOver> out;
    // textAt and at take the row index, but dateTime takes only a column, so setPosition first
    // puts the recordset on row i.
    for (int i = 0; i < rs.RecordCount(); ++i) {
        rs.setPosition(i);
        out.append({rs.textAt(i, 0), rs.textAt(i, 1), rs.textAt(i, 2), rs.dateTime(3), rs.at(i, 4).toLongLong()});
    }
    return out;
}

bool handOverTableMissing(const db::Session& s) {
    try {
        // WHERE 1 = 0 reads no rows, so only a missing table or some other failure can throw.
        s.query(QStringLiteral("SELECT count(*) FROM pt_handover WHERE 1 = 0"));
        return false;
    } catch (const db::DbError& e) {
        // Each engine's own words for a table it does not have.
        static const char* const kWords[] = {
            "no such table",        // SQLite
            "does not exist",       // PostgreSQL: relation "pt_handover" does not exist
            "ORA-00942",            // Oracle
            "Invalid object name",  // SQL Server
        };
        // An error whose description contains none of these words is rethrown.
        for (const char* w : kWords)
            if (e.description().contains(QLatin1String(w), Qt::CaseInsensitive)) return true;
        throw;
    }
}

QString handOverTableMissingText(const db::Session& s) {
    const QString what =
        QStringLiteral("The table pt_handover is missing from this database. QA Packing keeps in it each hand-over "
                       "to the TRBQ database until it is sent, so no packing lot can be saved with a hand-over. ");
    QString script;
    // SQLite gets no script, because the program creates the table in its embedded database at
    // start.
    switch (s.dialect().kind()) {
    case db::SqlDialect::Kind::SQLite:
        return what + QStringLiteral("The program adds the table to its embedded database when it starts: start "
                                     "the program again.");
    case db::SqlDialect::Kind::PostgreSQL: script = QStringLiteral("postgresql"); break;
    case db::SqlDialect::Kind::SqlServer: script = QStringLiteral("sqlserver"); break;
    case db::SqlDialect::Kind::Oracle: script = QStringLiteral("oracle"); break;
    }
    return what + QStringLiteral("Run db/keys/") + script +
           QStringLiteral(".sql on the database, as the owner of its tables, to create it.");
}

QDateTime databaseNow(const db::Session& s) {
    const db::SqlDialect& d = s.dialect();
    // The time comes from the database server, not the workstation. The dialect supplies both the
    // now expression and the text that follows the column, so one query serves every engine.
    return s.query(QStringLiteral("SELECT %1 AS now_time%2").arg(d.now(), d.fromDual())).dateTime(0);
}

}  // namespace shopfloor::common
