/*
 * Turns history fields into grid texts and runs the lot-history queries, each one parameterised
 * statement on the session whose recordset is returned unchanged. CellText decides for YieldOf
 * when a yield is empty, and both YieldText and YieldOf hand their ratio to FormatYield, so the
 * yield pattern lives in one place. The lot and master-lot queries differ only in how the set of
 * lots or panels is chosen. A key is bound once per placeholder, so LotStepHistory passes the lot
 * number twice.
 */
#include "shopfloor/common/History.h"

#include "platform/DbError.h"
#include "shell/frame/RegionalTime.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace shopfloor::common {

QString ProcessText(const QString& procId) {
    // The comparison is exact: an id in another case or with padding comes back as it stands.
    if (procId == QLatin1String("00000")) return QStringLiteral("INCOMING");
    if (procId == QLatin1String("ZZZZZ")) return QStringLiteral("Complete");
    return procId;
}

QString GeneralDateText(const QDateTime& t) { return shell::RegionalDateTimeText(t); }

QString CellText(const QVariant& v) {
    // A null variant and an invalid one both read as empty, so a NULL column of any type shows
    // nothing.
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime: return GeneralDateText(v.toDateTime());
    case QMetaType::Double:
    // Format 'g' with 15 significant digits drops trailing zeros: 3.5 shows "3.5" and 30.0 shows
    // "30".
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QString::number(v.toLongLong());
    default: break;
    }
    QString t = v.toString();
    // Decimal texts from drivers that hand numbers over as text ("3.50").
    static const QRegularExpression decimal(QStringLiteral("^-?\\d+\\.\\d+$"));
    // Only a text with digits on both sides of a point is reformatted: "3.50" becomes "3.5", while
    // "3." or "1e5" stay as they are.
    if (decimal.match(t).hasMatch()) return QString::number(t.toDouble(), 'g', 15);
    return t;
}

QString FormatYield(double value) {
    // Only an exact 1 skips the pattern: 0.99999 gives 99.999, formatted "100.00", which the chop
    // turns into "100.%".
    if (value == 1.0) return QStringLiteral("100%");
    const double pct = value * 100.0;
    // The magnitude is formatted and the sign is added last, so the leading-zero removal also
    // works below one when negative: -0.004 gives "0.40", "0.4", ".4", then "-.4%".
    QString t = QString::number(std::fabs(pct), 'f', 2);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.startsWith(QLatin1String("0."))) t.remove(0, 1);
    // -0.001 rounds to nothing: no sign on a zero.
    const bool negative = pct < 0 && t != QLatin1String(".");
    return (negative ? QStringLiteral("-") : QString()) + t + QLatin1Char('%');
}

// Out is tested for emptiness untrimmed, but both texts are trimmed before conversion, so " 12 "
// converts; an out of blanks only is not empty and does not convert, so it throws.
QString YieldText(const QString& inQty, const QString& outQty) {
    if (outQty.isEmpty()) return {};
    bool okOut = false;
    const double out = outQty.trimmed().toDouble(&okOut);
    bool okIn = false;
    const double in = inQty.trimmed().toDouble(&okIn);
    if (!okOut || !okIn) throw db::DbError(13, QStringLiteral("Type mismatch"));
    // An in of 0 or below gives 1, shown "100%"; in 200 and out 190 give 0.95, shown "95.%".
    return FormatYield(in > 0 ? out / in : 1.0);
}

QString YieldOf(const QVariant& inQty, const QVariant& outQty) {
    // Emptiness is judged by CellText, so a NULL out, an invalid variant or an empty text all give
    // an empty yield before any conversion.
    if (CellText(outQty).isEmpty()) return {};
    bool okOut = false;
    const double out = outQty.toDouble(&okOut);
    bool okIn = false;
    // A NULL in becomes 0 without a conversion, so okIn stays false and a set out with a NULL in
    // throws the type mismatch instead of giving 100%.
    const double in = inQty.isNull() ? 0.0 : inQty.toDouble(&okIn);
    if (!okOut || !okIn) throw db::DbError(13, QStringLiteral("Type mismatch"));
    return FormatYield(in > 0 ? out / in : 1.0);
}

// The defect total is summed per process over all the lot's panels, not per step, so two passages
// of one process each show the whole count; rows with a NULL code, such as removed chip defects,
// add nothing.
db::Recordset LotStepHistory(const db::Session& s, const QString& lotNo) {
    return s.query(
        QStringLiteral("SELECT a.proc_seq, a.ltcc_pn, a.proc_id, a.in_time, a.in_qty, a.out_time, a.out_qty, "
                       "a.mc_id, a.status, b.user_name, c.status_desc, d.cnt, a.gw21_ip "
                       "FROM wip_info a "
                       "LEFT JOIN user_list b ON a.operator_id = b.user_id "
                       "JOIN status_list c ON a.status = c.status "
                       "LEFT JOIN (SELECT proc_id, SUM(defect_qty) AS cnt FROM panel_info "
                       "  WHERE panel_no IN (SELECT panel_no FROM lot_master WHERE lot_no = ?) "
                       "  AND defect_id IS NOT NULL GROUP BY proc_id) d ON a.proc_id = d.proc_id "
                       "WHERE a.lot_no = ? "
                       "ORDER BY a.proc_seq"),
        {lotNo, lotNo});
}

// The inner join matches on panel_no and sub_item together, so a panel whose prod_master rows
// carry another sub item is left out.
db::Recordset LotPanels(const db::Session& s, const QString& lotNo) {
    return s.query(QStringLiteral("SELECT a.master_lot, a.lot_no, b.marking_desc, a.panel_no, c.chips_qty, c.ltcc_pn "
                                  "FROM lot_master a "
                                  "JOIN prod_master c ON a.panel_no = c.panel_no AND a.sub_item = c.sub_item "
                                  "LEFT JOIN marking_list b ON a.marking_id = b.marking_id "
                                  "WHERE a.lot_no = ? "
                                  "ORDER BY a.panel_no"),
                   {lotNo});
}

// The inner join means a packing lot without any pt_detail row returns no row at all.
db::Recordset PackedLots(const db::Session& s, const QString& ptNo) {
    return s.query(QStringLiteral("SELECT a.pt_no, a.ltcc_pn, a.status, b.lot_no, b.chips_qty "
                                  "FROM pt_list a JOIN pt_detail b ON a.pt_no = b.pt_no "
                                  "WHERE a.pt_no = ? "
                                  "ORDER BY a.pt_no, b.lot_no"),
                   {ptNo});
}

// An empty result is the only case that gives nullopt.
std::optional<QString> PartType(const db::Session& s, const QString& partNo) {
    const db::Recordset rs = s.query(QStringLiteral("SELECT pn_type FROM ltcc_master WHERE ltcc_pn = ?"), {partNo});
    if (rs.isEmpty()) return std::nullopt;
    return rs.text(0);
}

db::Recordset LastMaterialChange(const db::Session& s, const QString& procId, const QString& partNo,
                                 const QString& mcId, const QDateTime& at) {
    // The dialect limits the newest-first list to one row, so the latest change at or before the
    // moment wins. An invalid moment binds a typed NULL date-time; a comparison with NULL is never
    // true, so such a call returns no row.
    return s.query(
        s.dialect().limit(QStringLiteral("SELECT a.chg_time, a.comp_id, b.user_name, c.comp_code, c.vendor_lot_no, "
                                         "c.vendor_id "
                                         "FROM component_chg_hist a "
                                         "LEFT JOIN user_list b ON a.update_user = b.user_id "
                                         "LEFT JOIN component_list c ON a.comp_id = c.comp_id "
                                         "WHERE a.proc_id = ? AND a.ltcc_pn = ? AND a.mc_id = ? AND a.chg_time <= ? "
                                         "ORDER BY a.chg_time DESC"),
                          1),
        {procId, partNo, mcId, at.isValid() ? QVariant(at) : QVariant(QMetaType(QMetaType::QDateTime))});
}

db::Recordset RemarkMarks(const db::Session& s, const QString& lotNo) {
    return s.query(QStringLiteral("SELECT DISTINCT lot_no, proc_id FROM remark_list WHERE lot_no = ? "
                                  "ORDER BY lot_no, proc_id"),
                   {lotNo});
}

// Summing defect_qty counts chips either way: 1 per chip-map defect (0 once removed), or the
// rejected-chip number of a part without chip map.
db::Recordset LotDefects(const db::Session& s, const QString& lotNo) {
    return s.query(QStringLiteral("SELECT b.lot_no, a.proc_id, a.panel_no, a.defect_id, SUM(a.defect_qty) AS cnt "
                                  "FROM panel_info a "
                                  "JOIN (SELECT panel_no, lot_no FROM lot_master WHERE lot_no = ?) b "
                                  "  ON a.panel_no = b.panel_no "
                                  "WHERE a.defect_id IS NOT NULL "
                                  "GROUP BY b.lot_no, a.proc_id, a.panel_no, a.defect_id "
                                  "ORDER BY b.lot_no, a.proc_id, a.panel_no, a.defect_id"),
                   {lotNo});
}

// The nested subquery lists every lot of the master lot; each row still carries its own lot_no, so
// grouping stays per lot as in LotDefects.
db::Recordset MasterLotDefects(const db::Session& s, const QString& masterLot) {
    return s.query(QStringLiteral("SELECT b.lot_no, a.proc_id, a.panel_no, a.defect_id, SUM(a.defect_qty) AS cnt "
                                  "FROM panel_info a "
                                  "JOIN (SELECT panel_no, lot_no FROM lot_master WHERE lot_no IN "
                                  "  (SELECT DISTINCT lot_no FROM lot_master WHERE master_lot = ?)) b "
                                  "  ON a.panel_no = b.panel_no "
                                  "WHERE a.defect_id IS NOT NULL "
                                  "GROUP BY b.lot_no, a.proc_id, a.panel_no, a.defect_id "
                                  "ORDER BY b.lot_no, a.proc_id, a.panel_no, a.defect_id"),
                   {masterLot});
}

// Lines are ordered by the update_time of the remark_list row, not of the detail line, so the
// lines of one remark keep no time order among themselves.
db::Recordset LotRemarks(const db::Session& s, const QString& lotNo) {
    return s.query(QStringLiteral("SELECT a.rmk_id, a.lot_no, a.proc_id, a.status, b.rmk_info, b.sample_size, "
                                  "b.defeat_id, b.defeat_qty, b.rmk_location, b.update_user, b.update_time, "
                                  "c.user_name "
                                  "FROM remark_list a JOIN remark_detail b ON a.rmk_id = b.rmk_id "
                                  "LEFT JOIN user_list c ON b.update_user = c.user_id "
                                  "WHERE a.lot_no = ? "
                                  "ORDER BY a.lot_no, a.proc_id, a.update_time"),
                   {lotNo});
}

// Same columns and order as LotRemarks, over every lot of the master lot.
db::Recordset MasterLotRemarks(const db::Session& s, const QString& masterLot) {
    return s.query(QStringLiteral("SELECT a.rmk_id, a.lot_no, a.proc_id, a.status, b.rmk_info, b.sample_size, "
                                  "b.defeat_id, b.defeat_qty, b.rmk_location, b.update_user, b.update_time, "
                                  "c.user_name "
                                  "FROM remark_list a JOIN remark_detail b ON a.rmk_id = b.rmk_id "
                                  "LEFT JOIN user_list c ON b.update_user = c.user_id "
                                  "WHERE a.lot_no IN (SELECT DISTINCT lot_no FROM lot_master WHERE master_lot = ?) "
                                  "ORDER BY a.lot_no, a.proc_id, a.update_time"),
                   {masterLot});
}

}  // namespace shopfloor::common
