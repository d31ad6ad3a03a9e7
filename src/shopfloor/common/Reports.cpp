/*
 * Runs the report windows' shared reads, each one query on the given session whose recordset goes
 * straight back to the caller; nothing is written or kept between calls.
 */
#include "shopfloor/common/Reports.h"

namespace shopfloor::common {

db::Recordset reportParts(const db::Session& s, bool withPacking) {
    // Both branches join part_info to ltcc_master, so a part missing from either table is not
    // listed; without packing only rows whose pn_type is NULL stay.
    if (withPacking)
        return s.query(QStringLiteral("SELECT a.ltcc_pn, b.ltcc_desc, b.pn_type FROM part_info a, ltcc_master b "
                                      "WHERE a.ltcc_pn = b.ltcc_pn ORDER BY a.ltcc_pn"));
    return s.query(QStringLiteral("SELECT a.ltcc_pn, b.ltcc_desc, b.pn_type FROM part_info a, ltcc_master b "
                                  "WHERE a.ltcc_pn = b.ltcc_pn AND b.pn_type IS NULL ORDER BY a.ltcc_pn"));
}

db::Recordset reportMarkings(const db::Session& s) {
    return s.query(QStringLiteral("SELECT priority, marking_id, marking_desc FROM marking_list ORDER BY priority"));
}

db::Recordset partRouteWithDesc(const db::Session& s, const QString& part) {
    // There is no sub_item filter, so the steps of every sub item come together, ordered by
    // proc_seq alone.
    return s.query(QStringLiteral("SELECT a.proc_id, b.proc_desc, a.proc_seq FROM proc_seq a, proc_list b "
                                  "WHERE a.ltcc_pn = ? AND a.proc_id = b.proc_id ORDER BY a.proc_seq"),
                   {part});
}

db::Recordset partType(const db::Session& s, const QString& part) {
    return s.query(QStringLiteral("SELECT pn_type FROM ltcc_master WHERE ltcc_pn = ?"), {part});
}

}  // namespace shopfloor::common
