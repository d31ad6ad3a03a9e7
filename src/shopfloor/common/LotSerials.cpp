/*
 * Counts a lot's chips and panels to tell whether its serial numbers are complete and locked, and
 * saves one panel's serial numbers in a single transaction. savePanelSerials runs writeSerials,
 * which locks the number series and the lot's rows, refuses a held, completed, changed or locked
 * panel, writes each position's serial by update or insert, and commits only when no serial of the
 * panel has a second holder. A database error becomes a SerialTaken result when a serial already
 * stands at another position; otherwise it propagates.
 */
#include "shopfloor/common/LotSerials.h"

#include "platform/DbError.h"
#include "platform/Transaction.h"
#include "shopfloor/common/Lots.h"

namespace shopfloor::common {

namespace {
// An empty result counts as 0; the count is read from the first column of the first row.
qint64 countOf(const db::Recordset& rs) { return rs.isEmpty() ? 0 : rs.at(0, 0).toLongLong(); }
}  // namespace

qint64 countLotChips(const db::Session& s, const QString& lotNo) {
    return countOf(s.query(QStringLiteral("SELECT count(*) FROM panel_info "
                                          "WHERE panel_no IN (SELECT panel_no FROM lot_master WHERE lot_no = ?)"),
                           {lotNo}));
}

qint64 countLotChipsWithoutSerial(const db::Session& s, const QString& lotNo) {
    return countOf(s.query(QStringLiteral("SELECT count(*) FROM panel_info "
                                          "WHERE panel_no IN (SELECT panel_no FROM lot_master WHERE lot_no = ?) "
                                          "  AND sn_no IS NULL"),
                           {lotNo}));
}

qint64 countLotPanels(const db::Session& s, const QString& lotNo) {
    return countOf(s.query(QStringLiteral("SELECT count(panel_no) AS cnt FROM lot_master WHERE lot_no = ?"), {lotNo}));
}

// Example: 5 panels at 20 chips need exactly 100 chip rows, none without a serial; a pcsPerPanel
// of 0, an empty lot number or a lot without chip rows is never complete.
bool IsLotSerialComplete(const db::Session& s, const QString& lotNo, int pcsPerPanel) {
    if (pcsPerPanel == 0 || lotNo.isEmpty()) return false;
    if (countLotChipsWithoutSerial(s, lotNo) != 0) return false;
    const qint64 chips = countLotChips(s, lotNo);
    if (chips == 0) return false;
    // The product is taken in qint64, so a large pcsPerPanel times the panel count does not
    // overflow int.
    return chips == qint64(pcsPerPanel) * countLotPanels(s, lotNo);
}

// The inner query, limited to one row by the dialect, finds the lowest step number of an 'SN'
// process on the part's route; the outer one lists the processes at that number by sub item. The
// part is bound once per placeholder.
db::Recordset firstSerialStep(const db::Session& s, const QString& part) {
    return s.query(QStringLiteral("SELECT proc_id FROM proc_seq WHERE ltcc_pn = ? AND proc_seq = (%1) "
                                  "ORDER BY sub_item")
                       .arg(s.dialect().limit(
                           QStringLiteral("SELECT a.proc_seq FROM proc_seq a, proc_list b "
                                          "WHERE a.proc_id = b.proc_id AND b.proc_type = 'SN' AND a.ltcc_pn = ? "
                                          "ORDER BY a.proc_seq"),
                           1)),
                   {part, part});
}

// Only history rows in status 'LP' count.
bool lotEnteredStep(const db::Session& s, const QString& lotNo, const QString& procId) {
    return s.scalar(QStringLiteral("SELECT count(*) FROM wip_info WHERE lot_no = ? AND proc_id = ? "
                                   "AND status = 'LP'"),
                    {lotNo, procId})
               .toLongLong() > 0;
}

bool lotSerialsLocked(const db::Session& s, const QString& lotNo, const QString& part, int pcsPerPanel) {
    if (!IsLotSerialComplete(s, lotNo, pcsPerPanel)) return false;
    const db::Recordset step = firstSerialStep(s, part);
    if (step.isEmpty()) return false;
    // Only the first process listed for the first serial step is tested; a part without an 'SN'
    // step is never locked.
    return lotEnteredStep(s, lotNo, step.text(0));
}

// Position and serial joined by '|', a NULL serial as empty: position 3 with serial A1 gives
// "3|A1", without serial "3|".
QString chipRowKey(const QVariant& mapId, const QVariant& serial) {
    return QString::number(mapId.toLongLong()) + QLatin1Char('|') + (serial.isNull() ? QString() : serial.toString());
}

// Rows without map_id are left out; the whole ordered list is compared with the one shown, so an
// added, removed or renumbered chip counts as a change.
QStringList panelChipRows(const db::Session& s, const QString& panelNo) {
    const db::Recordset rs = s.query(QStringLiteral("SELECT map_id, sn_no FROM panel_info "
                                                    "WHERE panel_no = ? AND map_id IS NOT NULL ORDER BY map_id, sn_no"),
                                     {panelNo});
    QStringList out;
    for (int i = 0; i < rs.RecordCount(); ++i) out << chipRowKey(rs.at(i, 0), rs.at(i, 1));
    return out;
}

namespace {

// A serial of the panel that another chip holds too.
QString collidingSerial(const db::Session& s, const QString& panelNo) {
    // The subquery counts every chip with that serial, this panel's own row included, so a count
    // above 1 means a second holder; the first such serial by position is returned.
    const db::Recordset rs =
        s.query(QStringLiteral("SELECT a.sn_no FROM panel_info a WHERE a.panel_no = ? AND a.sn_no IS NOT NULL "
                               "AND (SELECT count(*) FROM panel_info b WHERE b.sn_no = a.sn_no) > 1 ORDER BY a.map_id"),
                {panelNo});
    return rs.isEmpty() ? QString() : rs.text(0);
}

// A serial of the cells that a chip at another position holds.
QString serialStoredElsewhere(const db::Session& s, const PanelSerials& p) {
    // Cell index plus one is the position, matching map_id; a row with the serial on another
    // panel, at another position or with no position counts.
    for (int k = 1; k <= p.cells.size(); ++k) {
        const QString& serial = p.cells.at(k - 1);
        if (serial.isEmpty()) continue;
        if (s.scalar(QStringLiteral("SELECT count(*) FROM panel_info WHERE sn_no = ? "
                                    "AND (panel_no <> ? OR map_id <> ? OR map_id IS NULL)"),
                     {serial, p.panelNo, k})
                .toLongLong() > 0)
            return serial;
    }
    return QString();
}

SerialSaved writeSerials(const db::Session& s, const PanelSerials& p, const std::function<void(int)>& progress) {
    // Each early return below skips tx.commit(), so nothing written on those paths is committed
    // here.
    db::Transaction tx(s);
    // The serial numbers' series first: serial numbers are one series over all parts,
    // so a save of the same serials for a panel of another lot waits here until this
    // one ends and then meets them, on a database without keys too.
    if (!lockNumberSeries(s)) return {SerialSave::NoSeriesRow, {}};
    // Then the lot's rows: a second save of its panels waits here until this one ends.
    const db::Recordset lot = s.query(
        s.dialect().lockRows(QStringLiteral("SELECT panel_no, status FROM lot_master WHERE lot_no = ?")), {p.lotNo});
    bool ofLot = false;
    for (int i = 0; i < lot.RecordCount(); ++i) {
        // Any of the lot's rows in status 'LH' or 'LZ' stops the save, whichever the loop meets
        // first.
        if (lot.textAt(i, 1) == QLatin1String("LH")) return {SerialSave::Held, {}};
        if (lot.textAt(i, 1) == QLatin1String("LZ")) return {SerialSave::Completed, {}};
        ofLot = ofLot || lot.textAt(i, 0) == p.panelNo;
    }
    // The panel must belong to the lot and its chip rows must still match those shown; otherwise
    // they changed since they were shown.
    if (!ofLot || panelChipRows(s, p.panelNo) != p.shownRows) return {SerialSave::PanelChanged, {}};
    if (lotSerialsLocked(s, p.lotNo, p.part, p.pcsPerPanel)) return {SerialSave::Locked, {}};

    // The dialect's now-expression is spliced into the statements as SQL text, not bound as a
    // value.
    const QString now = s.dialect().now();
    const bool hadChipRows = !p.shownRows.isEmpty();
    // A panel shown without chip rows first loses every remaining row, those without map_id too,
    // so the positions are inserted fresh.
    if (!hadChipRows) s.execute(QStringLiteral("DELETE FROM panel_info WHERE panel_no = ?"), {p.panelNo});
    for (int k = 1; k <= p.cells.size(); ++k) {
        const QString& serial = p.cells.at(k - 1);
        if (!serial.isEmpty()) {
            int changed = 0;
            // When chip rows were shown, each position is updated first; changed stays 0 when no
            // row has that position.
            if (hadChipRows)
                changed = s.execute(QStringLiteral("UPDATE panel_info SET sn_no = ?, update_user = ?, "
                                                   "update_time = %1 WHERE panel_no = ? AND map_id = ?")
                                        .arg(now),
                                    {serial, p.user, p.panelNo, k});
            // A position without its row gets one.
            if (changed == 0)
                s.execute(QStringLiteral("INSERT INTO panel_info (panel_no, sn_no, map_id, update_user, "
                                         "update_time) VALUES (?, ?, ?, ?, %1)")
                              .arg(now),
                          {p.panelNo, serial, k, p.user});
        }
        // Progress is reported for each position, empty cells too, so it runs from 1 to the number
        // of cells.
        if (progress) progress(k);
    }
    // The collision check runs after all writes, so a serial another chip holds is found before
    // the commit and the save returns uncommitted.
    const QString taken = collidingSerial(s, p.panelNo);
    if (!taken.isEmpty()) return {SerialSave::SerialTaken, taken};
    tx.commit();
    return {};
}

}  // namespace

SerialSaved savePanelSerials(const db::Session& s, const PanelSerials& p, const std::function<void(int)>& progress) {
    try {
        return writeSerials(s, p, progress);
    } catch (const db::DbError&) {
        // A serial saved at another workstation meanwhile is its win, said in words.
        QString taken;
        // The look-up may fail too; its error is swallowed and the plain throw below rethrows the
        // first DbError.
        try {
            taken = serialStoredElsewhere(s, p);
        } catch (const db::DbError&) {
        }
        if (!taken.isEmpty()) return {SerialSave::SerialTaken, taken};
        throw;
    }
}

}  // namespace shopfloor::common
