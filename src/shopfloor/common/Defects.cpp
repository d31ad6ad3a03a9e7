/*
 * Reads and writes the defect records in panel_info, linking panels to lots through lot_master and
 * steps to sequence numbers through wip_info. Chips of a map are addressed by panel and map_id or
 * by serial, while parts without a chip map keep one row per panel, step and defect code, with
 * map_id 0 and a quantity. After defects change, rebalanceStepQuantities reads a lot's step
 * history and its count of defective chips per step, recomputes in_qty and out_qty from a chosen
 * step onward with rebalancedSteps, and writes them back. Each insert and update of panel_info
 * stamps update_user and the database clock.
 */
#include "shopfloor/common/Defects.h"

namespace shopfloor::common {

namespace {

// Null or invalid values become nullopt, so a missing quantity stays distinct from 0.
std::optional<qint64> optionalNumber(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return std::nullopt;
    return v.toLongLong();
}

}  // namespace

// ---- defect codes ----

bool isDefectCode(const db::Session& s, const QString& code) {
    // An empty code is refused without a query.
    if (code.isEmpty()) return false;
    return s.scalar(QStringLiteral("SELECT count(*) FROM defect_code WHERE defect_id = ?"), {code}).toLongLong() > 0;
}

QSet<QString> defectCodes(const db::Session& s) {
    const db::Recordset rs = s.query(QStringLiteral("SELECT defect_id FROM defect_code"));
    QSet<QString> out;
    // Only the first column is read; equal codes collapse into one entry of the set.
    for (int i = 0; i < rs.RecordCount(); ++i) out.insert(rs.textAt(i, 0));
    return out;
}

// ---- chips ----

bool serialExists(const db::Session& s, const QString& serial) {
    if (serial.isEmpty()) return false;
    // Any row carrying the serial is enough; DISTINCT only trims the rows returned.
    return !s.query(QStringLiteral("SELECT DISTINCT sn_no FROM panel_info WHERE sn_no = ?"), {serial}).isEmpty();
}

// Panel, map position, defect and step of the serial within the lot; the result is empty when the
// serial sits on a panel of another lot.
db::Recordset serialInLot(const db::Session& s, const QString& lotNo, const QString& serial) {
    return s.query(QStringLiteral("SELECT b.panel_no, b.map_id, b.defect_id, b.proc_id "
                                  "  FROM lot_master a "
                                  "  JOIN panel_info b ON a.panel_no = b.panel_no "
                                  " WHERE a.lot_no = ? "
                                  "   AND b.sn_no = ? "
                                  " ORDER BY b.panel_no, b.map_id"),
                   {lotNo, serial});
}

db::Recordset panelChips(const db::Session& s, const QString& panelNo) {
    return s.query(QStringLiteral("SELECT map_id, defect_id, proc_id, sn_no "
                                  "  FROM panel_info "
                                  " WHERE panel_no = ? "
                                  " ORDER BY map_id"),
                   {panelNo});
}

QStringList panelSnapshot(const db::Session& s, const QString& panelNo) {
    const db::Recordset rs = panelChips(s, panelNo);
    QStringList out;
    out.reserve(rs.RecordCount());
    // Each chip becomes one line of map_id|sn_no|defect_id|proc_id in map order, for example
    // "7|S1|D1|P1", so equal snapshots mean those four values are unchanged on every chip.
    for (int i = 0; i < rs.RecordCount(); ++i)
        out << QStringList{rs.textAt(i, 0), rs.textAt(i, 3), rs.textAt(i, 1), rs.textAt(i, 2)}.join(QLatin1Char('|'));
    return out;
}

int writeChipDefect(const db::Session& s, const QString& panelNo, int mapId, const QString& procId, const QString& code,
                    const QString& userId) {
    // defect_qty is bound as 1 when a code is given and 0 when the code is empty.
    return s.execute(QStringLiteral("UPDATE panel_info "
                                    "   SET defect_id = ?, proc_id = ?, defect_qty = ?, update_user = ?, "
                                    "       update_time = %1 "
                                    " WHERE panel_no = ? "
                                    "   AND map_id = ?")
                         .arg(s.dialect().now()),
                     {code, procId, code.isEmpty() ? 0 : 1, userId, panelNo, mapId});
}

// Every panel of the lot is listed, even one with no good chips, whose cnt is then null from the
// LEFT JOIN rather than 0. The lot number is bound twice: once for the subquery that limits the
// counting, once for the outer filter.
db::Recordset lotPanelGoodCounts(const db::Session& s, const QString& lotNo) {
    return s.query(QStringLiteral("SELECT a.panel_no, b.cnt "
                                  "  FROM lot_master a "
                                  "  LEFT JOIN (SELECT panel_no, count(*) AS cnt "
                                  "               FROM panel_info "
                                  "              WHERE defect_id IS NULL "
                                  "                AND panel_no IN (SELECT panel_no FROM lot_master WHERE lot_no = ?) "
                                  "              GROUP BY panel_no) b ON a.panel_no = b.panel_no "
                                  " WHERE a.lot_no = ? "
                                  " ORDER BY a.panel_no"),
                   {lotNo, lotNo});
}

db::Recordset lotSteps(const db::Session& s, const QString& lotNo) {
    return s.query(QStringLiteral("SELECT proc_seq, proc_id FROM wip_info WHERE lot_no = ? ORDER BY proc_seq"),
                   {lotNo});
}

// ---- the import ----

db::Recordset importSteps(const db::Session& s, const QString& lotNo, const QString& partNo) {
    // A route with several serial-number rows starts at the first of them.
    return s.query(
        QStringLiteral("SELECT proc_seq, proc_id "
                       "  FROM wip_info "
                       " WHERE lot_no = ? "
                       "   AND proc_id IN (SELECT proc_id "
                       "                     FROM proc_seq "
                       "                    WHERE ltcc_pn = ? "
                       "                      AND proc_seq >= (SELECT MIN(proc_seq) "
                       "                                         FROM proc_seq "
                       "                                        WHERE ltcc_pn = ? "
                       "                                          AND proc_id IN (SELECT proc_id "
                       "                                                            FROM proc_list "
                       "                                                           WHERE proc_type = 'SN'))) "
                       " ORDER BY proc_seq"),
        {lotNo, partNo, partNo});
}

db::Recordset recordedChips(const db::Session& s, const QString& lotNo, const QString& procId) {
    // With an empty procId every serial-numbered chip of the lot is listed, defective or not; with
    // a step, only that step's chips that carry a defect. The inner join to user_list drops chips
    // whose update_user has no user_list row.
    if (procId.isEmpty())
        return s.query(QStringLiteral("SELECT a.proc_id, a.panel_no, a.sn_no, a.defect_id, a.update_user, "
                                      "       a.update_time, b.user_name "
                                      "  FROM panel_info a "
                                      "  JOIN user_list b ON a.update_user = b.user_id "
                                      " WHERE a.panel_no IN (SELECT panel_no FROM lot_master WHERE lot_no = ?) "
                                      "   AND a.sn_no IS NOT NULL "
                                      " ORDER BY a.panel_no, a.sn_no"),
                       {lotNo});
    return s.query(QStringLiteral("SELECT a.proc_id, a.panel_no, a.sn_no, a.defect_id, a.update_user, "
                                  "       a.update_time, b.user_name "
                                  "  FROM panel_info a "
                                  "  JOIN user_list b ON a.update_user = b.user_id "
                                  " WHERE a.panel_no IN (SELECT panel_no FROM lot_master WHERE lot_no = ?) "
                                  "   AND a.proc_id = ? "
                                  "   AND a.sn_no IS NOT NULL "
                                  "   AND a.defect_id IS NOT NULL "
                                  " ORDER BY a.panel_no, a.sn_no"),
                   {lotNo, procId});
}

QHash<QString, QString> lotSerials(const db::Session& s, const QString& lotNo) {
    const db::Recordset rs =
        s.query(QStringLiteral("SELECT sn_no, proc_id "
                               "  FROM panel_info "
                               " WHERE panel_no IN (SELECT panel_no FROM lot_master WHERE lot_no = ?) "
                               "   AND sn_no IS NOT NULL"),
                {lotNo});
    QHash<QString, QString> out;
    out.reserve(rs.RecordCount());
    // insert replaces, so a serial on several rows keeps the step of the last row read.
    for (int i = 0; i < rs.RecordCount(); ++i) out.insert(rs.textAt(i, 0), rs.textAt(i, 1));
    return out;
}

QHash<QString, QString> lotsOfSerials(const db::Session& s, const QStringList& serials) {
    QHash<QString, QString> out;
    constexpr int kBatch = 200;
    // Serials are looked up 200 at a time with one placeholder each, bounding every IN list: 450
    // serials run as batches of 200, 200 and 50. An empty list runs no query and returns an empty
    // map.
    for (qsizetype from = 0; from < serials.size(); from += kBatch) {
        const QStringList batch = serials.mid(from, kBatch);
        QStringList marks;
        QVariantList values;
        for (const QString& serial : batch) {
            marks << QStringLiteral("?");
            values << serial;
        }
        const db::Recordset rs = s.query(QStringLiteral("SELECT b.sn_no, a.lot_no "
                                                        "  FROM lot_master a "
                                                        "  JOIN panel_info b ON a.panel_no = b.panel_no "
                                                        " WHERE b.sn_no IN (%1)")
                                             .arg(marks.join(QStringLiteral(", "))),
                                         values);
        // A serial found in several lots keeps the first lot returned.
        for (int i = 0; i < rs.RecordCount(); ++i)
            if (!out.contains(rs.textAt(i, 0))) out.insert(rs.textAt(i, 0), rs.textAt(i, 1));
    }
    return out;
}

// Clears the defect on every row with the serial, whatever its panel or step.
int clearSerialDefect(const db::Session& s, const QString& serial, const QString& userId) {
    return s.execute(QStringLiteral("UPDATE panel_info "
                                    "   SET defect_id = NULL, defect_qty = 0, update_user = ?, update_time = %1 "
                                    " WHERE sn_no = ?")
                         .arg(s.dialect().now()),
                     {userId, serial});
}

int writeSerialDefect(const db::Session& s, const QString& serial, const QString& procId, const QString& code,
                      const QString& userId) {
    // Sets the step together with the code, so the defect is recorded against procId.
    return s.execute(QStringLiteral("UPDATE panel_info "
                                    "   SET proc_id = ?, defect_id = ?, defect_qty = 1, update_user = ?, "
                                    "       update_time = %1 "
                                    " WHERE sn_no = ?")
                         .arg(s.dialect().now()),
                     {procId, code, userId, serial});
}

// ---- step quantities ----

std::optional<qint64> incomingStep(const db::Session& s, const QString& lotNo) {
    // MIN over no rows is null, so a lot without a '00000' step gives nullopt.
    return optionalNumber(
        s.scalar(QStringLiteral("SELECT MIN(proc_seq) FROM wip_info WHERE lot_no = ? AND proc_id = '00000'"), {lotNo}));
}

QVector<StepQuantity> rebalancedSteps(const QVector<StepQuantity>& history, const QHash<QString, qint64>& defects,
                                      qint64 fromSeq) {
    QVector<StepQuantity> out;
    QSet<QString> counted;
    // Each procId yields its defect count only once, at its first step from fromSeq on; the step
    // is marked counted even if it has no out_qty and subtracts nothing.
    auto defectsAt = [&](const StepQuantity& step) -> qint64 {
        if (counted.contains(step.procId)) return 0;
        counted.insert(step.procId);
        return defects.value(step.procId, 0);
    };
    bool started = false;
    qint64 running = 0;
    for (const StepQuantity& step : history) {
        // Steps before fromSeq are skipped and left out of the result; if no step has fromSeq, the
        // result is empty.
        if (!started && step.seq != fromSeq) continue;
        const qint64 n = defectsAt(step);
        if (!started) {
            // The starting step needs both quantities, otherwise nothing is rebalanced.
            if (!step.outQty || !step.inQty) return out;
            started = true;
            // Example with P1 having 3 defects and P2 having 2: steps 10 P1 (in 100, out 98), 20
            // P2 (in 98, out 97), 30 P1 (in 97, no out) from 10 become 10 (100, 97), 20 (97, 95),
            // 30 (95, none).
            running = *step.inQty - n;
            StepQuantity w = step;
            w.outQty = running;
            out << w;
            continue;
        }
        StepQuantity w = step;
        w.inQty = running;
        // A step without out_qty takes the running count as in_qty but keeps out_qty empty and
        // leaves the running count unchanged.
        if (step.outQty) {
            running -= n;
            w.outQty = running;
        }
        out << w;
    }
    return out;
}

// Steps before fromSeq are read but not written; nothing is written when rebalancedSteps returns
// no steps.
void rebalanceStepQuantities(const db::Session& s, const QString& lotNo, qint64 fromSeq) {
    const db::Recordset rs = s.query(QStringLiteral("SELECT proc_seq, proc_id, in_qty, out_qty "
                                                    "  FROM wip_info "
                                                    " WHERE lot_no = ? "
                                                    " ORDER BY proc_seq"),
                                     {lotNo});
    QVector<StepQuantity> history;
    history.reserve(rs.RecordCount());
    for (int i = 0; i < rs.RecordCount(); ++i)
        history << StepQuantity{rs.at(i, 0).toLongLong(), rs.textAt(i, 1), optionalNumber(rs.at(i, 2)),
                                optionalNumber(rs.at(i, 3))};
    // Each chip with a defect counts 1, whatever its defect_qty.
    const db::Recordset counts =
        s.query(QStringLiteral("SELECT proc_id, COUNT(*) AS cnt "
                               "  FROM panel_info "
                               " WHERE panel_no IN (SELECT panel_no FROM lot_master WHERE lot_no = ?) "
                               "   AND defect_id IS NOT NULL "
                               " GROUP BY proc_id"),
                {lotNo});
    QHash<QString, qint64> defects;
    for (int i = 0; i < counts.RecordCount(); ++i) defects.insert(counts.textAt(i, 0), counts.at(i, 1).toLongLong());

    // One UPDATE per rebalanced step; an empty quantity is written as a null of type LongLong.
    for (const StepQuantity& w : rebalancedSteps(history, defects, fromSeq))
        s.execute(QStringLiteral("UPDATE wip_info SET in_qty = ?, out_qty = ? WHERE lot_no = ? AND proc_seq = ?"),
                  {w.inQty ? QVariant(*w.inQty) : QVariant(QMetaType(QMetaType::LongLong)),
                   w.outQty ? QVariant(*w.outQty) : QVariant(QMetaType(QMetaType::LongLong)), lotNo, w.seq});
}

// ---- quantities of parts without chip map ----

PanelOwner panelOwner(const db::Session& s, const QString& panelNo) {
    const db::Recordset rs =
        s.query(QStringLiteral("SELECT lot_no, panel_no FROM lot_master WHERE panel_no = ?"), {panelNo});
    PanelOwner o;
    // With no lot_master row the default-constructed PanelOwner is returned; otherwise found is
    // set and the lot comes from the first row.
    if (rs.isEmpty()) return o;
    o.found = true;
    o.lotNo = rs.textAt(0, 0);
    return o;
}

qint64 markedQuantity(const db::Session& s, const QString& panelNo, const QString& procId, const QString& code) {
    // A sum over no rows is null, which reads as 0 here.
    return s
        .scalar(QStringLiteral("SELECT SUM(defect_qty) "
                               "  FROM panel_info "
                               " WHERE panel_no = ? "
                               "   AND proc_id = ? "
                               "   AND defect_id = ?"),
                {panelNo, procId, code})
        .toLongLong();
}

qint64 panelDefectTotal(const db::Session& s, const QString& panelNo) {
    // COALESCE counts a row with a null defect_qty as 0 in the sum.
    return s.scalar(QStringLiteral("SELECT SUM(COALESCE(defect_qty, 0)) FROM panel_info WHERE panel_no = ?"), {panelNo})
        .toLongLong();
}

db::Recordset lotDefectQuantities(const db::Session& s, const QString& lotNo, const QString& procId) {
    return s.query(QStringLiteral("SELECT panel_no, proc_id, defect_id, defect_qty "
                                  "  FROM panel_info "
                                  " WHERE panel_no IN (SELECT panel_no FROM lot_master WHERE lot_no = ?) "
                                  "   AND proc_id = ? "
                                  " ORDER BY panel_no, proc_id, defect_id"),
                   {lotNo, procId});
}

qint64 panelDefectRows(const db::Session& s, const QString& panelNo, const QString& procId, const QString& code) {
    return s
        .scalar(QStringLiteral("SELECT count(*) "
                               "  FROM panel_info "
                               " WHERE panel_no = ? "
                               "   AND proc_id = ? "
                               "   AND defect_id = ?"),
                {panelNo, procId, code})
        .toLongLong();
}

void writePanelDefectQuantity(const db::Session& s, const QString& panelNo, const QString& procId, const QString& code,
                              qint64 qty, const QString& userId) {
    // The clock expression is spliced into whichever statement runs.
    const QString now = s.dialect().now();
    // Counting first decides between update and insert: existing rows for the panel, step and code
    // all get the new quantity; otherwise a single row is inserted with map_id 0.
    if (panelDefectRows(s, panelNo, procId, code) > 0) {
        s.execute(QStringLiteral("UPDATE panel_info "
                                 "   SET defect_qty = ?, update_user = ?, update_time = %1 "
                                 " WHERE panel_no = ? "
                                 "   AND proc_id = ? "
                                 "   AND defect_id = ?")
                      .arg(now),
                  {qty, userId, panelNo, procId, code});
    } else {
        s.execute(QStringLiteral("INSERT INTO panel_info (panel_no, map_id, proc_id, defect_id, defect_qty, "
                                 "                        update_user, update_time) "
                                 "VALUES (?, 0, ?, ?, ?, ?, %1)")
                      .arg(now),
                  {panelNo, procId, code, qty, userId});
    }
}

void deletePanelDefect(const db::Session& s, const QString& panelNo, const QString& procId, const QString& code) {
    // Removes every row of the panel, step and code, whatever its map_id.
    s.execute(QStringLiteral("DELETE FROM panel_info WHERE panel_no = ? AND proc_id = ? AND defect_id = ?"),
              {panelNo, procId, code});
}

}  // namespace shopfloor::common
